// The percent bar: its properties and its painting through a buffer.
#include "widgets/pages/pgc_meter.h"

#include "platform/canvas/control_drawing.h"
#include "platform/canvas/gdi_constants.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qel {

// Draws a percentage bar. Each paint first builds the picture in an off-screen bitmap the size of
// the control. DrawFrame draws the border and returns the area inside it. DrawBar splits that area
// into a used part and a rest and hands them to DrawHorizontal or DrawVertical under a clip. After
// that either the centred percent text is drawn (through a second bitmap when it inverts) or
// OnOwnerDraw is called. Finally the whole buffer is blitted to the control. Every setter stores a
// changed value and invalidates, except SetPercent, which repaints at once and keeps FValueString
// in step with the clamped percent.
PLAT_DEFINE_CLASS(TPgcCustomMeter, TPgcGraphicControl)

PLAT_DEFINE_CLASS(TPgcMeter, TPgcCustomMeter,
                  plat::Published("BorderStyle", &TPgcMeter::BorderStyle, &TPgcMeter::SetBorderStyle,
                                  {"bsNone", "bsSingle"})
                      .Default(TPgcMeter::bsSingle),
                  plat::Published("Ctl3D", &TPgcMeter::Ctl3D, &TPgcMeter::SetCtl3D).Default(true),
                  plat::Published("InvertPercent", &TPgcMeter::InvertPercent, &TPgcMeter::SetInvertPercent)
                      .Default(true),
                  plat::Published("Orientation", &TPgcMeter::Orientation, &TPgcMeter::SetOrientation,
                                  {"moHorizontal", "moVertical"})
                      .Default(moHorizontal),
                  plat::Published("Percent", &TPgcMeter::Percent, &TPgcMeter::SetPercent).Default(33),
                  plat::Published("ShowPercent", &TPgcMeter::ShowPercent, &TPgcMeter::SetShowPercent).Default(false),
                  plat::Published("UsedColor", &TPgcMeter::UsedColor, &TPgcMeter::SetUsedColor).Default(plat::clLime),
                  plat::Published("UnusedColor", &TPgcMeter::UnusedColor, &TPgcMeter::SetUnusedColor)
                      .Default(plat::clWindow))

namespace {

// Stores a new value; false when it was the same.
template <class T>
bool StoreChange(T& Field, T Value)
{
    // The comma operator assigns and then yields true. Short-circuiting means the assignment only
    // happens when the values differ.
    return Field != Value && (Field = Value, true);
}

std::string PercentText(int Percent)
{
    // Callers pass the clamped value, so 33 gives "33%" and 150 gives "100%".
    return std::to_string(Percent) + "%";
}

void FillWith(plat::TCanvas& Canvas, plat::TColor Color, const plat::TRect& Rect)
{
    // The brush is set back to solid here because the percent-text path leaves the buffer canvas
    // with a clear brush, and that would leave this fill undrawn.
    Canvas.Brush()->SetStyle(plat::bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(Rect);
}

// Writes the text, laid out right to left for the writing alone when asked.
void WriteText(plat::TCanvas& Canvas, int X, int Y, const std::string& Text, bool RightToLeft)
{
    if (RightToLeft) {
        // The right-to-left layout is set on the device context only around TextOut. It is set
        // back to 0 afterwards, so the bar's drawing keeps left-to-right coordinates.
        Canvas.Handle()->SetLayout(plat::LAYOUT_RTL);
    }
    Canvas.TextOut(X, Y, Text);
    if (RightToLeft) {
        Canvas.Handle()->SetLayout(0);
    }
}

// The buffer, made anew when it is missing or of another size.
plat::TBitmap& BufferOfSize(std::unique_ptr<plat::TBitmap>& Buffer, int Width, int Height)
{
    // A buffer of the wrong size is dropped rather than resized, so its old contents are lost and
    // the caller draws it afresh.
    if (Buffer && (Buffer->Width() != Width || Buffer->Height() != Height)) {
        Buffer.reset();
    }
    if (!Buffer) {
        Buffer = std::make_unique<plat::TBitmap>(Width, Height);
    }
    return *Buffer;
}

// Copies the picture's source rectangle stretched onto the destination.
void Stretch(plat::TCanvas& Canvas, const plat::TRect& Dest, plat::TBitmap& Image, const plat::TRect& Source)
{
    // The canvas is brought to its required state before its raw device context is used directly.
    Canvas.RequireState();
    Canvas.Handle()->StretchBlt(Dest.Left, Dest.Top, static_cast<int>(Dest.Width()), static_cast<int>(Dest.Height()),
                                Image.DeviceContext(), Source.Left, Source.Top, static_cast<int>(Source.Width()),
                                static_cast<int>(Source.Height()), plat::SRCCOPY);
}

} // namespace

// FValueString starts as "33%" to match the default FPercent of 33. The control is marked opaque
// because Paint copies a full Width x Height buffer over it.
TPgcCustomMeter::TPgcCustomMeter(plat::TComponent* AOwner)
    : TPgcGraphicControl(AOwner), FUnusedImage(std::make_unique<plat::TBitmap>()),
      FUsedImage(std::make_unique<plat::TBitmap>()), FValueString(PercentText(33))
{
    FControlStyle.Include(plat::csOpaque);
    FWidth = 200;
    FHeight = 24;
}

TPgcCustomMeter::~TPgcCustomMeter() = default;

int TPgcCustomMeter::ClampedPercent() const
{
    // For example, 150 becomes 100 and -5 becomes 0.
    return std::clamp(FPercent, 0, 100);
}

void TPgcCustomMeter::SetPercent(int Value)
{
    // This compares the raw value, so going from 150 to 200 still stores and repaints, although
    // the text stays "100%".
    if (Value == FPercent) {
        return;
    }
    FPercent = Value;
    FValueString = PercentText(ClampedPercent());
    // Repaint rather than Invalidate: a new percentage is shown at once, while the other setters
    // wait for the next paint.
    Repaint();
}

void TPgcCustomMeter::SetBorderStyle(TBorderStyle Value)
{
    if (StoreChange(FBorderStyle, Value)) {
        Invalidate();
    }
}

void TPgcCustomMeter::SetCtl3D(bool Value)
{
    if (StoreChange(FCtl3D, Value)) {
        Invalidate();
    }
}

void TPgcCustomMeter::SetShowPercent(bool Value)
{
    if (StoreChange(FShowPercent, Value)) {
        Invalidate();
    }
}

void TPgcCustomMeter::SetInvertPercent(bool Value)
{
    // The value is always stored, but inversion only matters while the text is shown, so only then
    // is the control invalidated.
    if (StoreChange(FInvertPercent, Value) && FShowPercent) {
        Invalidate();
    }
}

void TPgcCustomMeter::SetOrientation(TMeterOrientation Value)
{
    if (Value == FOrientation) {
        return;
    }
    FOrientation = Value;
    // Width and height are swapped only outside loading, where the stored bounds already fit the
    // orientation, and only without a used picture. For example, 200 x 24 becomes 24 x 200.
    if (!ComponentState().Contains(plat::csLoading) && FUsedImage->Empty()) {
        SetBounds(Left(), Top(), Height(), Width());
    }
    Invalidate();
}

void TPgcCustomMeter::SetUsedColor(plat::TColor Value)
{
    if (StoreChange(FUsedColor, Value)) {
        Invalidate();
    }
}

void TPgcCustomMeter::SetUnusedColor(plat::TColor Value)
{
    if (StoreChange(FUnusedColor, Value)) {
        Invalidate();
    }
}

void TPgcCustomMeter::SetUsedImage(plat::TBitmap* Value)
{
    // The picture is copied into the control's own bitmap, so the caller keeps ownership of Value.
    TakeImage(*FUsedImage, Value);
}

void TPgcCustomMeter::SetUnusedImage(plat::TBitmap* Value)
{
    TakeImage(*FUnusedImage, Value);
}

void TPgcCustomMeter::TakeImage(plat::TBitmap& Own, const plat::TBitmap* Value)
{
    if (Value != nullptr) {
        Own.Assign(Value);
    } else {
        // An empty picture makes the drawing code fall back to the matching colour.
        Own.SetSize(0, 0);
    }
    FitToImage(Own);
    Invalidate();
}

void TPgcCustomMeter::FitToImage(const plat::TBitmap& Image)
{
    // Outside design mode, or with an empty picture, the bounds stay as they are.
    if (!ComponentState().Contains(plat::csDesigning) || Image.Empty()) {
        return;
    }
    // A 100 x 20 picture in a 3D frame gives 102 x 22; with a single frame it gives 101 x 21.
    const int border = FBorderStyle == bsNone ? 0 : FCtl3D ? 2 : 1;
    SetBounds(Left(), Top(), Image.Width() + border, Image.Height() + border);
    // The field is set directly, bypassing SetOrientation and its swap. Taller than wide means
    // vertical; a square counts as horizontal.
    FOrientation = Width() < Height() ? moVertical : moHorizontal;
}

plat::TBitmap& TPgcCustomMeter::DrawingBuffer()
{
    return BufferOfSize(MemBM, Width(), Height());
}

plat::TBitmap& TPgcCustomMeter::TextBuffer()
{
    return BufferOfSize(TxtBM, Width(), Height());
}

void TPgcCustomMeter::Paint()
{
    // A control with no area draws nothing and asks for no zero-sized buffer.
    if (Width() <= 0 || Height() <= 0) {
        return;
    }
    plat::TCanvas& target = *Canvas();
    plat::TBitmap& buffer = DrawingBuffer();
    plat::TCanvas& canvas = *buffer.Canvas();
    // The frame is drawn straight into the buffer's device context. The rectangle it returns
    // bounds both the bar and the text.
    const plat::TRect inside = DrawFrame(*buffer.DeviceContext());
    DrawBar(canvas, inside);
    // ShowPercent takes precedence, so OnOwnerDraw is only called while no text is shown.
    if (FShowPercent) {
        DrawPercentText(canvas, inside, target.CanvasOrientation() == plat::coRightToLeft);
    } else if (OnOwnerDraw.Assigned()) {
        // The handler gets the whole control, frame included, not just the inside.
        plat::TRect whole = plat::Rect(0, 0, Width(), Height());
        OnOwnerDraw(&canvas, whole);
    }
    target.RequireState();
    // The finished buffer reaches the control in a single copy.
    target.Handle()->BitBlt(0, 0, Width(), Height(), buffer.DeviceContext(), 0, 0, plat::SRCCOPY);
}

// Each frame draws the outermost line of the rectangle and shrinks it by one.
plat::TRect TPgcCustomMeter::DrawFrame(plat::TDeviceContext& DC) const
{
    plat::TRect r = plat::Rect(0, 0, Width(), Height());
    // Only bsSingle draws a frame; bsNone answers the whole control.
    if (FBorderStyle != bsSingle) {
        return r;
    }
    const plat::COLORREF black = plat::ToColorRef(plat::clBlack);
    const plat::COLORREF highlight = plat::ToColorRef(plat::clBtnHighlight);
    if (FCtl3D) {
        // Shadow and highlight make the outer line, black and highlight the inner one. Each call
        // shrinks r by one, so the inside starts 2 pixels in on every side, against 1 for a single
        // frame.
        plat::Frame3D(DC, r, plat::ToColorRef(plat::clBtnShadow), highlight, 1);
        plat::Frame3D(DC, r, black, highlight, 1);
    } else {
        plat::Frame3D(DC, r, black, black, 1);
    }
    return r;
}

// The bar's length L counts one more than the pixels inside the frame, as
// the fills end one short: a part below 3 pixels is not drawn, and any bar
// short of full leaves at least 3 for the rest. Everything is clipped to the
// inside of the frame, which the fills never reach into.
void TPgcCustomMeter::DrawBar(plat::TCanvas& Canvas, const plat::TRect& Inside)
{
    // At 200 x 24 with a 3D frame the inside is (2,2,198,22), so w = 197 and h = 21.
    const int w = Inside.Right - Inside.Left + 1;
    const int h = Inside.Bottom - Inside.Top + 1;
    const int length = FOrientation == moVertical ? h : w;
    // At 33 % and length 197: used = 6501 / 100 = 65, and rest = 197 - 65 - 1 = 131. At 1 %, used
    // = 1, which is below 3, so the whole length is rest. At 99 %, used = 195, capped at 194,
    // leaving rest = 2. At 100 %, used = 197 and rest stays 0.
    int used = ClampedPercent() * length / 100;
    int rest = 0;
    if (used < 3) {
        used = 0;
        rest = length;
    } else if (used != length) {
        used = std::min(used, length - 3);
        rest = length - used - 1;
    }
    plat::TDeviceContext& dc = *Canvas.Handle();
    // The clip sits between SaveDC and RestoreDC, so the percent text and the owner-draw handler
    // drawn afterwards are not clipped to the inside.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(Inside.Left, Inside.Top, Inside.Right, Inside.Bottom);
    if (FOrientation == moVertical) {
        DrawVertical(Canvas, Inside, w, h, used, rest);
    } else {
        DrawHorizontal(Canvas, Inside, w, h, used, rest);
    }
    dc.RestoreDC(saved);
}

// The rest first, then the used part from the left. The column between
// them (the used fill ends one short of where the rest would begin) takes
// the rest colour.
void TPgcCustomMeter::DrawHorizontal(plat::TCanvas& Canvas, const plat::TRect& R, int W, int H, int Used, int Rest)
{
    if (Rest > 0) {
        if (FUnusedImage->Empty()) {
            // With used 65 and left 2, the rest fills from 66 to 2 + 197 - 1 = 198.
            const int start = R.Left + std::max(Used - 1, 0);
            FillWith(Canvas, FUnusedColor, plat::Rect(start, R.Top, R.Left + W - 1, R.Top + H - 1));
        } else {
            // The unused picture stretches over the whole inside, and the used part is then drawn
            // over its left end.
            Stretch(Canvas, plat::Rect(R.Left, R.Top, R.Left + W, R.Top + H - 1), *FUnusedImage,
                    plat::Rect(0, 0, FUnusedImage->Width() - 1, FUnusedImage->Height() - 1));
        }
    }
    if (Used > 0) {
        if (FUsedImage->Empty()) {
            FillWith(Canvas, FUsedColor, plat::Rect(R.Left, R.Top, R.Left + Used - 1, R.Top + H - 1));
        } else {
            // Only the used share of the picture is taken, not the whole picture squeezed. A
            // 300-wide picture at used 65 of W 197 gives lround(98.98) = 99 source columns.
            const int sourceWidth =
                static_cast<int>(std::lround(static_cast<double>(FUsedImage->Width()) * Used / (W)));
            Stretch(Canvas, plat::Rect(R.Left, R.Top, R.Left + Used, R.Top + H - 1), *FUsedImage,
                    plat::Rect(0, 0, sourceWidth - 1, FUsedImage->Height() - 1));
        }
    }
}

// The used part at the bottom first, then the rest above it.
void TPgcCustomMeter::DrawVertical(plat::TCanvas& Canvas, const plat::TRect& R, int W, int H, int Used, int Rest)
{
    if (Used > 0) {
        if (FUsedImage->Empty()) {
            // For a 24 x 200 bar at 33 %, inside top 2, h 197, rest 131: the used part fills from
            // 132 to 198.
            FillWith(Canvas, FUsedColor, plat::Rect(R.Left, R.Top + Rest - 1, R.Left + W - 1, R.Top + H - 1));
        } else {
            // The used picture stretches over the whole inside, and the rest drawn next covers its
            // top.
            Stretch(Canvas, plat::Rect(R.Left, R.Top, R.Left + W - 1, R.Top + H - 1), *FUsedImage,
                    plat::Rect(0, 0, FUsedImage->Width() - 1, FUsedImage->Height() - 1));
        }
    }
    if (Rest > 0) {
        if (FUnusedImage->Empty()) {
            // This bottom edge is Rest + 1, not offset by R.Top. With rest 131 it is 132.
            FillWith(Canvas, FUnusedColor, plat::Rect(R.Left, R.Top, R.Left + W - 1, Rest + 1));
        } else {
            const int sourceHeight =
                static_cast<int>(std::lround(static_cast<double>(FUnusedImage->Height()) * Rest / H - 1));
            Stretch(Canvas, plat::Rect(R.Left, R.Top, R.Left + W - 1, R.Top + Rest - 1), *FUnusedImage,
                    plat::Rect(0, 0, FUnusedImage->Width() - 1, sourceHeight));
        }
    }
}

// White glyphs on black, laid over the bar by exclusive or: whatever the
// bar shows under a glyph turns to its opposite. Right to left, the canvas
// the text is written on reads so for the text alone.
void TPgcCustomMeter::DrawPercentText(plat::TCanvas& Canvas, const plat::TRect& Inside, bool RightToLeft)
{
    const int w = Inside.Right - Inside.Left + 1;
    const int h = Inside.Bottom - Inside.Top + 1;
    // The control's font is copied onto the buffer canvas first, so TextExtent measures the text
    // as it will be drawn.
    Canvas.Font()->Assign(Font());
    const plat::TSize extent = Canvas.TextExtent(FValueString);
    // With w 197 and a 30-pixel text: x = 2 + 83 = 85. Text wider than the inside gets a negative
    // offset and starts left of it.
    const int x = Inside.Left + (w - extent.cx) / 2;
    const int y = Inside.Top + (h - extent.cy) / 2;
    if (!FInvertPercent) {
        // A clear brush draws the glyphs in the font colour with no background box, so the bar
        // shows around them.
        Canvas.Brush()->SetStyle(plat::bsClear);
        WriteText(Canvas, x, y, FValueString, RightToLeft);
        return;
    }
    plat::TBitmap& buffer = TextBuffer();
    plat::TCanvas& text = *buffer.Canvas();
    // A black background leaves the bar unchanged under XOR, so only the pixels under the white
    // glyphs turn to their opposites.
    FillWith(text, plat::clBlack, plat::Rect(0, 0, Width(), Height()));
    text.Font()->Assign(Font());
    text.Font()->SetColor(plat::clWhite);
    text.Brush()->SetStyle(plat::bsClear);
    WriteText(text, x, y, FValueString, RightToLeft);
    Canvas.RequireState();
    // SRCINVERT XORs the whole text buffer onto the bar at the same origin. That is why x and y
    // stay the same in both canvases.
    Canvas.Handle()->BitBlt(0, 0, Width(), Height(), buffer.DeviceContext(), 0, 0, plat::SRCINVERT);
}

} // namespace qel
