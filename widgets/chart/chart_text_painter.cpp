// The text painter of the drawing chart canvas and the label operations
// built on it.
#include "widgets/chart/chart_text_painter.h"

#include "widgets/chart/blur_filter.h"
#include "widgets/chart/chart_blend.h"
#include "widgets/chart/chart_brush.h"
#include "widgets/chart/chart_canvas.h"
#include "widgets/chart/chart_gradient.h"
#include "widgets/chart/chart_pen.h"
#include "widgets/chart/chart_picture.h"
#include "widgets/chart/chart_shadow.h"
#include "widgets/chart/html_text_out.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/device_context.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_types.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace qel {

namespace {

// Horizontal alignment is 2 for right and 6 for centred; 8 is the bottom flag added on top of
// either.
constexpr int TextAlignRight = 2;
constexpr int TextAlignCenter = 6;
constexpr int TextAlignBottom = 8;

constexpr std::uint8_t QualityDefault = 0;
constexpr std::uint8_t QualityNonAntialiased = 3;
constexpr std::uint8_t QualityAntialiased = 4;
constexpr std::uint8_t QualityClearType = 5;

// Selects a font into the canvas's device context for as long as it lives,
// then the one it replaced. The context is asked for again at the end: a
// blurred shadow may have given the canvas a new one.
class TSelectedFont {
public:
    TSelectedFont(TChtCanvas& ACanvas, plat::TDeviceContext& DC, const plat::TLogFont& Font)
        : FCanvas(ACanvas), FPrevious(DC.SelectFont(Font))
    {
    }
    ~TSelectedFont()
    {
        // With no context on the canvas by then, the former font is not selected back anywhere.
        if (plat::TDeviceContext* DC = FCanvas.GetHandle()) {
            DC->SelectFont(FPrevious);
        }
    }
    TSelectedFont(const TSelectedFont&) = delete;
    TSelectedFont& operator=(const TSelectedFont&) = delete;

private:
    TChtCanvas& FCanvas;
    plat::TLogFont FPrevious;
};

// The advanced graphics mode for as long as it lives, where the glyphs turn
// apart from their line; then the compatible mode again, on the context the
// canvas holds by then.
class TAdvancedGraphicsMode {
public:
    TAdvancedGraphicsMode(TChtCanvas& ACanvas, plat::TDeviceContext& DC) : FCanvas(ACanvas)
    {
        DC.SetGraphicsMode(plat::GM_ADVANCED);
    }
    ~TAdvancedGraphicsMode()
    {
        if (plat::TDeviceContext* DC = FCanvas.GetHandle()) {
            // The compatible mode is set outright, not the mode in force before construction.
            DC->SetGraphicsMode(plat::GM_COMPATIBLE);
        }
    }
    TAdvancedGraphicsMode(const TAdvancedGraphicsMode&) = delete;
    TAdvancedGraphicsMode& operator=(const TAdvancedGraphicsMode&) = delete;

private:
    TChtCanvas& FCanvas;
};

} // namespace

// The font's quality rules unless it is fqDefault, which defers to CanvasQuality; so fqClearType
// on the font gives the antialiased byte but on the canvas the ClearType one. A value outside the
// four cases returns Current.
std::uint8_t FontQualityByte(TFontQuality FontQuality, TFontQuality CanvasQuality, std::uint8_t Current)
{
    switch (FontQuality) {
    case fqBest:
    case fqClearType:
        return QualityAntialiased;
    case fqNormal:
        return QualityNonAntialiased;
    case fqDefault:
        switch (CanvasQuality) {
        case fqBest: return QualityAntialiased;
        case fqNormal: return QualityNonAntialiased;
        case fqDefault: return QualityDefault;
        case fqClearType: return QualityClearType;
        }
        break;
    }
    return Current;
}

void TChtTextPainter::ApplyFontQuality(plat::TLogFont& LogFont) const
{
    // The canvas font's quality goes first and the painter's setting, in the CanvasQuality slot,
    // is the fallback.
    LogFont.Quality = FontQualityByte(Canvas.Font()->Quality(), Settings.FontQuality, LogFont.Quality);
}

plat::TLogFont TChtTextPainter::SizedFont(int Size) const
{
    plat::TLogFont LogFont = Canvas.Font()->Handle();
    // MulDiv: one product, one division, halves away from zero.
    const double Pixels = static_cast<double>(Size) * Canvas.Font()->PixelsPerInch() / 72.0;
    // Points to pixels, negated for a character height: size 9 at 96 pixels per inch gives 12 and
    // Height -12, size 10 gives 13.33 and -13.
    LogFont.Height = -plat::SaturateInt(std::llround(Pixels));
    ApplyFontQuality(LogFont);
    return LogFont;
}

plat::TLogFont TChtTextPainter::CreateSizedFont(plat::TDeviceContext& DC, int Size)
{
    // Returns the font that was replaced; the caller must select it back.
    return DC.SelectFont(SizedFont(Size));
}

void TChtTextPainter::TextOut(int X, int Y, const std::string& Text)
{
    plat::TDeviceContext* DC = Canvas.DeviceContext();
    if (DC == nullptr) {
        return;
    }
    // The sized font stays selected only through Paint and its shadow passes.
    const TSelectedFont Sized(Canvas, *DC, SizedFont(Canvas.Font()->Size()));
    Paint(*DC, X, Y, Text);
}

void TChtTextPainter::TextOut3D(const TPoint& Projected, const std::string& Text, bool AllowHtml)
{
    if (AllowHtml) {
        // The HTML path draws through HtmlTextOut alone; the plain path paints with whatever font
        // the context holds, without the resizing TextOut does.
        HtmlTextOut(Canvas, Projected.X, Projected.Y, Text);
        return;
    }
    if (plat::TDeviceContext* DC = Canvas.DeviceContext()) {
        Paint(*DC, Projected.X, Projected.Y, Text);
    }
}

void TChtTextPainter::RotateLabel(int X, int Y, const std::string& St, double RotDegree)
{
    // Angles above 360 lose whole turns (360 itself stays); a non-finite
    // angle draws the label unturned.
    if (!std::isfinite(RotDegree)) {
        RotDegree = 0;
    } else if (RotDegree > 360) {
        RotDegree = std::fmod(RotDegree, 360.0);
        if (RotDegree == 0) {
            RotDegree = 360;
        }
    }
    // Nothing turned: the plain TextOut with the sized font. Turned labels below use the font's
    // Handle as it is, without SizedFont.
    if (RotDegree == 0 && Settings.CharacterAngle == 0) {
        TextOut(X, Y, St);
        return;
    }
    plat::TDeviceContext* DC = Canvas.DeviceContext();
    if (DC == nullptr) {
        return;
    }
    plat::TLogFont LogFont = Canvas.Font()->Handle();
    // Both angles are in tenths of a degree: 45.5 becomes 455, and 360 gives 3600.
    LogFont.Escapement = RoundToPixel(RotDegree * 10);
    // Orientation keeps the handle's value unless a character angle is set.
    if (Settings.CharacterAngle != 0) {
        LogFont.Orientation = RoundToPixel(Settings.CharacterAngle * 10);
    }
    ApplyFontQuality(LogFont);
    // Declared before Rotated, so on leaving, the font goes back first and the graphics mode
    // after; left empty, the mode is not touched.
    std::optional<TAdvancedGraphicsMode> TurnedGlyphs;
    if (Settings.CharacterAngle != 0) {
        TurnedGlyphs.emplace(Canvas, *DC);
    }
    const TSelectedFont Rotated(Canvas, *DC, LogFont);
    // Turns (X, Y) about TextCenter by the label angle; centred text keeps only its vertical
    // offset. Example: centre (100,100), left-aligned (110,100), 90 degrees: DX 10 and DY 0 give
    // (100, 90).
    if (Settings.UseTextCenter) {
        const double Angle = RotDegree * std::numbers::pi / 180;
        const double Sin = std::sin(Angle);
        const double Cos = std::cos(Angle);
        const TPoint& Center = Settings.TextCenter;
        const float DX = Canvas.GetTextAlign() == TextAlignCenter ? 0.0f : static_cast<float>(X - Center.X);
        const float DY = static_cast<float>(Y - Center.Y);
        X = RoundToPixel(Center.X + DX * Cos + DY * Sin);
        Y = RoundToPixel(Center.Y - DX * Sin + DY * Cos);
    }
    Paint(*DC, X, Y, St);
}

int TChtTextPainter::HorizontalAlign() const
{
    const int Align = Canvas.GetTextAlign();
    // Takes the bottom flag off: 14 gives 6, 10 gives 2, and values below 8 pass through.
    return Align >= TextAlignBottom ? Align - TextAlignBottom : Align;
}

TRect TChtTextPainter::TextRect(int X, int Y, const std::string& Text)
{
    const TPointFloat Size = Canvas.TextSize(Text);
    const int W = RoundToPixel(Size.X);
    const int H = RoundToPixel(Size.Y);
    // Only the horizontal alignment counts; the box always runs from Y down by H. Centred boxes
    // halve W in integers, so a W of 11 spans X-5 to X+5.
    switch (HorizontalAlign()) {
    case TextAlignRight: return {plat::Minus(X, W), Y, X, plat::Plus(Y, H)};
    case TextAlignCenter: return {plat::Minus(X, W / 2), Y, plat::Plus(X, W / 2), plat::Plus(Y, H)};
    default: return {X, Y, plat::Plus(X, W), plat::Plus(Y, H)};
    }
}

void TChtTextPainter::RecordGlyphPath(plat::TDeviceContext& DC, int X, int Y, const std::string& Text)
{
    // Between BeginPath and EndPath the text is recorded as a path of glyph outlines rather than
    // drawn.
    DC.BeginPath();
    DC.TextOut(X, Y, Text);
    DC.EndPath();
}

void TChtTextPainter::Paint(plat::TDeviceContext& DC, int X, int Y, const std::string& Text)
{
    TChtFont& Font = *Canvas.Font();
    plat::TDeviceContext* Device = &DC;
    // The shadow pass, then the emboss with Sign -1, may each move X and Y and replace Device, so
    // both run before the text colour is set on the context in use.
    if (const TChtShadow* Shadow = Font.ShadowIfAny()) {
        ShadowPass(Device, *Shadow, +1, X, Y, Text);
    }
    if (const TChtEmboss* Emboss = Font.EmbossIfAny()) {
        ShadowPass(Device, *Emboss, -1, X, Y, Text);
    }
    Device->SetTextColor(plat::ToColorRef(TChtCanvas::SystemColor(Font.Color())));

    const TChtHiddenPen* OutLinePen = Font.OutLineIfAny();
    bool OutLine = OutLinePen != nullptr && OutLinePen->Visible();
    const TChtBrush& FontBrush = *Font.Brush();
    const bool Gradient = FontBrush.BrushIsGradientVisible();
    const bool Picture = FontBrush.HasImage();
    if (!OutLine && !Gradient && !Picture) {
        Device->TextOut(X, Y, Text);
        return;
    }

    // With no outline the pen is cleared, so the path fill below draws no stroke.
    if (OutLine) {
        Canvas.AssignVisiblePenColor(*OutLinePen, OutLinePen->Color());
    } else {
        Canvas.Pen()->SetStyle(plat::psClear);
    }
    Canvas.Brush()->SetStyle(plat::bsSolid);
    Canvas.Brush()->SetColor(Font.Color());
    Device = Canvas.DeviceContext();
    Canvas.SetBackMode(cbmTransparent);
    RecordGlyphPath(*Device, X, Y, Text);

    if (Gradient || Picture) {
        // When the outline pen also shows a gradient, the path is widened by the pen so that one
        // gradient fill covers both text and outline, and the separate stroke is dropped.
        const bool Widen = Gradient && OutLine && OutLinePen->IsGradientVisible();
        if (Widen) {
            Device->WidenPath();
        }
        // Clips to the glyph shapes, intersected with the clip already set, so the fill over the
        // whole text box shows only inside the letters.
        Device->SelectClipPath(plat::RGN_AND);
        const TRect Rect = TextRect(X, Y, Text);
        if (Gradient) {
            Font.Gradient()->Draw(Canvas, Rect, 0);
        } else {
            Canvas.StretchDraw(Rect, FontBrush.Image()->Filtered());
        }
        Canvas.UnClipRectangle();
        if (Widen) {
            OutLine = false;
        } else if (OutLine) {
            // The glyph path is recorded again so the stroke has one after the clip has taken the
            // first, and the clear brush keeps StrokeAndFillPath from covering the fill just
            // drawn.
            Device = Canvas.DeviceContext();
            RecordGlyphPath(*Device, X, Y, Text);
            Canvas.Brush()->SetStyle(plat::bsClear);
        }
    }

    if (OutLine) {
        Device = Canvas.DeviceContext();
        // A font colour of clNone strokes only; otherwise the path is stroked and filled and the
        // text is written again, moved by half the outline width (width 3 moves by 1).
        if (Font.Color() == clNone) {
            Device->StrokePath();
        } else {
            Device->StrokeAndFillPath();
            const int Half = OutLinePen->Width() / 2;
            Device->TextOut(plat::Plus(X, Half), plat::Plus(Y, Half), Text);
        }
    }
}

void TChtTextPainter::ShadowPass(plat::TDeviceContext*& DC, const TChtShadow& Shadow, int Sign, int& X, int& Y,
    const std::string& Text)
{
    // Hidden or with no offset either way: nothing is drawn and X and Y stay as they are.
    if (!Shadow.Visible() || (Shadow.HorizSize() == 0 && Shadow.VertSize() == 0)) {
        return;
    }
    // A negative offset draws the effect in place and moves the text.
    const auto Place = [Sign](int& Main, int Size) {
        // Example: a shadow (Sign 1) of size 3 draws at X+3 and leaves X; size -3 draws at X and
        // moves the text to X+3. An emboss (Sign -1) of size 2 draws at X-2; of size -2 it draws
        // at X and moves the text to X-2.
        const std::int64_t Offset = std::int64_t{Sign} * Size;
        if (Size < 0) {
            const int At = Main;
            Main = plat::Minus(Main, Offset);
            return At;
        }
        return plat::Plus(Main, Offset);
    };
    const int SX = Place(X, Shadow.HorizSize());
    const int SY = Place(Y, Shadow.VertSize());

    std::unique_ptr<TChtBlend> Blend;
    if (Shadow.Transparency() > 0) {
        // Without alpha support the blend is limited to the shadow's text box; with it, an empty
        // rectangle is passed.
        Blend = Canvas.BeginBlending(Canvas.SupportsAlpha() ? TRect{} : TextRect(SX, SY, Text), Shadow.Transparency());
    }
    DC->SetTextColor(plat::ToColorRef(TChtCanvas::SystemColor(Shadow.Color())));
    DC->TextOut(SX, SY, Text);
    if (Shadow.Smooth() && Canvas.OffscreenBitmap() != nullptr) {
        BlurShadow(Shadow, SX, SY, Text);
        // The blur can leave the canvas on a new context, so the caller's Device is replaced
        // through the reference.
        DC = Canvas.GetHandle();
    }
    if (Shadow.Transparency() > 0) {
        Canvas.EndBlending(std::move(Blend));
    }
}

// Blurs the shadow just written, over its text box clamped to the bitmap;
// the canvas then writes with the horizontal alignment on a clear background.
void TChtTextPainter::BlurShadow(const TChtShadow& Shadow, int SX, int SY, const std::string& Text)
{
    plat::TBitmap& Bitmap = *Canvas.OffscreenBitmap();
    plat::TDeviceContext& DC = *Canvas.GetHandle();
    // Read before the blur so it can be selected onto whatever context follows.
    const plat::TLogFont Font = DC.CurrentFont();
    const plat::TSize Extent = DC.GetTextExtent(Text);
    const int Align = HorizontalAlign();
    // Right-aligned text was written ending at SX and centred text around it, so SX moves to the
    // text's left edge.
    if (Align == TextAlignRight) {
        SX = plat::Minus(SX, Extent.cx);
    } else if (Align == TextAlignCenter) {
        SX = plat::Minus(SX, Extent.cx / 2);
    }
    const int MaxX = Bitmap.Width() - 1;
    const int MaxY = Bitmap.Height() - 1;
    TRect Region;
    // Clamped to the bitmap with one spare pixel on the left: in a 200 by 100 bitmap, text at
    // (10,20) with an extent of 50 by 16 blurs 9..60 across and 20..35 down.
    Region.Left = std::min(std::max(0, plat::Minus(SX, 1)), MaxX);
    Region.Right = std::min(plat::Plus(SX, Extent.cx), MaxX);
    Region.Top = std::min(std::max(0, SY), MaxY - 1);
    Region.Bottom = std::min(plat::Plus(SY, std::int64_t{Extent.cy} - 1), MaxY);
    TBlurFilter Blur(nullptr);
    // At least one step, even for a SmoothBlur of 0 or less.
    Blur.SetSteps(std::max(1, Shadow.SmoothBlur()));
    Blur.Apply(Bitmap, Region);
    // Blurring a bitmap of another row format converts it, and the canvas
    // then draws through a new device context: the text's font goes on it.
    Canvas.GetHandle()->SelectFont(Font);
    Canvas.SetTextAlign(Align);
    Canvas.SetBackMode(cbmTransparent);
}

} // namespace qel
