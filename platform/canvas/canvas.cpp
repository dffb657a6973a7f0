// The canvas over a device context.
#include "platform/canvas/canvas.h"

#include "platform/canvas/graphic.h"

namespace plat {

// TCanvas is registered as a class derived from TPersistent.
PLAT_DEFINE_CLASS(TCanvas, TPersistent)

TCanvas::TCanvas(TDeviceContext* handle)
    : FHandle(handle), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>())
{
    // Each change handler only clears its selected flag. The object is then selected again into
    // the device context the next time RequireState runs.
    FPen->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
    FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
    FFont->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
}

TCanvas::~TCanvas() = default;

void TCanvas::SetHandle(TDeviceContext* handle)
{
    // A new device context has none of the canvas's objects selected, so all three flags are
    // cleared.
    FHandle = handle;
    FPenSelected = FBrushSelected = FFontSelected = false;
}

TCanvasOrientation TCanvas::CanvasOrientation() const
{
    // The layout bit is checked only when there is a handle; without one the canvas is
    // left-to-right.
    return FHandle != nullptr && (FHandle->GetLayout() & LAYOUT_RTL) ? coRightToLeft : coLeftToRight;
}

void TCanvas::PenChanged(TObject*)
{
    FPenSelected = false;
}

void TCanvas::BrushChanged(TObject*)
{
    FBrushSelected = false;
}

void TCanvas::FontChanged(TObject*)
{
    FFontSelected = false;
}

void TCanvas::RequireState()
{
    // Without a device context nothing is selected, and the flags stay as they are.
    if (FHandle == nullptr)
        return;
    if (!FPenSelected) {
        FHandle->SelectPen(FPen->Handle());
        // The pen's mode is applied as the raster operation each time the pen is selected.
        FHandle->SetROP2(PenModeToRop2(FPen->Mode()));
        FPenSelected = true;
    }
    if (!FBrushSelected) {
        FHandle->SelectBrush(FBrush->Handle());
        // A solid brush fills the background of hatches and styled lines
        // with its own colour; other brushes leave it transparent.
        if (FBrush->Style() == bsSolid) {
            FHandle->SetBkColor(ToColorRef(FBrush->Color()));
            FHandle->SetBkMode(OPAQUE);
        } else {
            // The complement is kept to 24 bits. For example, a brush colour of 0x0000FF gives a
            // background colour of 0xFFFF00, which the transparent mode leaves unpainted.
            FHandle->SetBkColor(~ToColorRef(FBrush->Color()) & 0xFFFFFF);
            FHandle->SetBkMode(TRANSPARENT);
        }
        FBrushSelected = true;
    }
    if (!FFontSelected) {
        FHandle->SelectFont(FFont->Handle());
        // The text colour follows the font and is set only when the font is selected again.
        FHandle->SetTextColor(ToColorRef(FFont->Color()));
        FFontSelected = true;
    }
}

void TCanvas::Changing()
{
    // OnChanging is raised before a drawing call, and OnChange after it.
    OnChanging(this);
}

void TCanvas::Changed()
{
    OnChange(this);
}

TPoint TCanvas::PenPos() const
{
    // Without a handle, the pen position is the default TPoint.
    return FHandle != nullptr ? FHandle->CurrentPosition() : TPoint{};
}

void TCanvas::SetPenPos(TPoint value)
{
    // Setting the pen position only moves it; no change events are raised.
    MoveTo(value.X, value.Y);
}

TRect TCanvas::ClipRect() const
{
    // Without a handle, the default rectangle is returned unfilled.
    TRect box;
    if (FHandle != nullptr)
        FHandle->GetClipBox(box);
    return box;
}

TColor TCanvas::Pixel(int x, int y) const
{
    // Without a handle, CLR_INVALID is returned as the colour.
    return FHandle != nullptr ? static_cast<TColor>(FHandle->GetPixel(x, y)) : static_cast<TColor>(CLR_INVALID);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (FHandle == nullptr)
        return;
    // RequireState is skipped here because the pixel's colour is passed directly.
    Changing();
    FHandle->SetPixel(x, y, ToColorRef(color));
    Changed();
}

void TCanvas::MoveTo(int x, int y)
{
    // Moving draws nothing, so no state is needed and no change events are raised.
    if (FHandle != nullptr)
        FHandle->MoveTo(x, y);
}

// Each drawing call: the attributes it needs, the change events around it.
#define QEL_CANVAS_DRAW(call)                                                                                          \
    if (FHandle == nullptr)                                                                                         \
        return;                                                                                                     \
    RequireState();                                                                                                 \
    Changing();                                                                                                     \
    FHandle->call;                                                                                                  \
    Changed();

// Every drawing call below goes through the macro: it returns at once without a handle, brings
// pen, brush and font up to date, then raises the change events around the call.
void TCanvas::LineTo(int x, int y) { QEL_CANVAS_DRAW(LineTo(x, y)) }
void TCanvas::Polyline(const TPoint* points, int count) { QEL_CANVAS_DRAW(Polyline(points, count)) }
void TCanvas::Polygon(const TPoint* points, int count) { QEL_CANVAS_DRAW(Polygon(points, count)) }
void TCanvas::Rectangle(int left, int top, int right, int bottom) { QEL_CANVAS_DRAW(Rectangle(left, top, right, bottom)) }
void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    QEL_CANVAS_DRAW(RoundRect(left, top, right, bottom, cornerWidth, cornerHeight))
}
void TCanvas::Ellipse(int left, int top, int right, int bottom) { QEL_CANVAS_DRAW(Ellipse(left, top, right, bottom)) }
void TCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    QEL_CANVAS_DRAW(Arc(left, top, right, bottom, x3, y3, x4, y4))
}
void TCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    QEL_CANVAS_DRAW(Pie(left, top, right, bottom, x3, y3, x4, y4))
}
void TCanvas::Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    QEL_CANVAS_DRAW(Chord(left, top, right, bottom, x3, y3, x4, y4))
}
// The brush handle is passed explicitly, but RequireState still selects the brush, which also sets
// the background colour and mode.
void TCanvas::FillRect(const TRect& rect) { QEL_CANVAS_DRAW(FillRect(rect, FBrush->Handle())) }
void TCanvas::FrameRect(const TRect& rect) { QEL_CANVAS_DRAW(FrameRect(rect, FBrush->Handle())) }
void TCanvas::DrawFocusRect(const TRect& rect) { QEL_CANVAS_DRAW(DrawFocusRect(rect)) }
void TCanvas::TextOut(int x, int y, std::string_view text) { QEL_CANVAS_DRAW(TextOut(x, y, text)) }
void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text)
{
    // The text is always clipped to rect. Except with bsClear, rect is also filled with the
    // background colour that RequireState set.
    QEL_CANVAS_DRAW(ExtTextOut(x, y, ETO_CLIPPED | (FBrush->Style() != bsClear ? ETO_OPAQUE : 0u), &rect, text, nullptr))
}
#undef QEL_CANVAS_DRAW

TSize TCanvas::TextExtent(std::string_view text)
{
    if (FHandle == nullptr)
        return {};
    // The font must be selected before measuring, or the extent would come from the previous font.
    // Measuring raises no change events.
    RequireState();
    return FHandle->GetTextExtent(text);
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (graphic == nullptr || graphic->Empty() || FHandle == nullptr)
        return;
    // Draw is StretchDraw at the graphic's own size, placed with its corner at (x, y).
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (graphic == nullptr || graphic->Empty() || FHandle == nullptr)
        return;
    RequireState();
    Changing();
    // The graphic draws back through this canvas, inside the change events.
    graphic->Draw(*this, rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    if (FHandle == nullptr || source == nullptr || source->Handle() == nullptr)
        return;
    RequireState();
    // Both canvases bring their objects up to date before the copy. The copy stretches sourceRect
    // onto dest using FCopyMode.
    source->RequireState();
    Changing();
    FHandle->StretchBlt(dest.Left, dest.Top, static_cast<int>(dest.Width()), static_cast<int>(dest.Height()),
        source->Handle(), sourceRect.Left, sourceRect.Top, static_cast<int>(sourceRect.Width()),
        static_cast<int>(sourceRect.Height()), FCopyMode);
    Changed();
}

} // namespace plat
