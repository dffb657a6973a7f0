// The recording device context.
#include "platform/canvas/recording_dc.h"

#include "platform/canvas/draw_text.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/surface_dc.h"

#include <utility>

namespace plat {

// Negative sizes become 0; this size only matters when there is no target, as SurfaceBox shows.
TRecordingDC::TRecordingDC(TDeviceContext* target, int width, int height)
    : FTarget(target), FWidth(std::max(width, 0)), FHeight(std::max(height, 0))
{
}

TRecordingDC::~TRecordingDC() = default;

// The pointers point into the recording itself, in call order; the result is empty when no call
// has the name.
std::vector<const TRecordedCall*> TRecordingDC::CallsNamed(std::string_view name) const
{
    std::vector<const TRecordedCall*> found;
    for (const TRecordedCall& call : FCalls)
        if (call.Name == name)
            found.push_back(&call);
    return found;
}

void TRecordingDC::Record(std::string_view name, std::initializer_list<std::int64_t> args, std::string_view text)
{
    // The snapshot is taken before the call changes anything, so a SelectPen record holds the pen
    // selected before it, and ClipBox is the clip box at that moment.
    TRecordedCall call{std::string(name), args, std::string(text), FState, {}};
    GetClipBox(call.ClipBox);
    FCalls.push_back(std::move(call));
}

void TRecordingDC::RecordPoints(std::string_view name, const TPoint* points, int count)
{
    // Args start with the count, then X and Y of each point: points (1, 2) and (3, 4) give {2, 1,
    // 2, 3, 4}; with null points only the count is kept.
    Record(name, {count});
    if (points != nullptr)
        for (int i = 0; i < count; ++i) {
            FCalls.back().Args.push_back(points[i].X);
            FCalls.back().Args.push_back(points[i].Y);
        }
}

TDeviceContext& TRecordingDC::Measurer()
{
    // With a target, measurements come from it; otherwise from a private 1 x 1 surface made on
    // first need.
    if (FTarget != nullptr)
        return *FTarget;
    if (!FMeasureDC) {
        FMeasureSurface = std::make_unique<TPixelSurface>(1, 1, 32);
        FMeasureDC = std::make_unique<TSurfaceDC>(*FMeasureSurface);
    }
    // The recorded font and extra spacing are copied on every call, so measurements follow the
    // recorded state.
    FMeasureDC->SelectFont(FState.Font);
    FMeasureDC->SetTextCharacterExtra(FState.CharExtra);
    return *FMeasureDC;
}

TRect TRecordingDC::SurfaceBox() const
{
    if (FTarget != nullptr && FTarget->Surface() != nullptr) {
        // Dividing the target's surface size by its scale (at least 1) gives the box in drawing
        // units, e.g. a 200 x 100 surface at scale 2 gives (0, 0, 100, 50).
        const int scale = std::max(FTarget->DeviceScale(), 1);
        return {0, 0, FTarget->Surface()->Width() / scale, FTarget->Surface()->Height() / scale};
    }
    return {0, 0, FWidth, FHeight};
}

TPixelSurface* TRecordingDC::Surface()
{
    // Without a target the recording has no pixels of its own.
    return FTarget != nullptr ? FTarget->Surface() : nullptr;
}

int TRecordingDC::DeviceScale() const
{
    return FTarget != nullptr ? FTarget->DeviceScale() : 1;
}

// --- State ------------------------------------------------------------------

TLogPen TRecordingDC::SelectPen(const TLogPen& pen)
{
    // Each state call records first, forwards to the target, then swaps the recorded state and
    // answers its old value, whatever the target answered.
    Record("SelectPen", {pen.Style, pen.Width, pen.Color});
    if (FTarget != nullptr)
        FTarget->SelectPen(pen);
    return std::exchange(FState.Pen, pen);
}

TLogBrush TRecordingDC::SelectBrush(const TLogBrush& brush)
{
    Record("SelectBrush", {brush.Style, brush.Color, brush.Hatch});
    if (FTarget != nullptr)
        FTarget->SelectBrush(brush);
    return std::exchange(FState.Brush, brush);
}

TLogFont TRecordingDC::SelectFont(const TLogFont& font)
{
    Record("SelectFont", {font.Height, font.Weight, font.Escapement}, font.FaceName);
    if (FTarget != nullptr)
        FTarget->SelectFont(font);
    return std::exchange(FState.Font, font);
}

// The setter's name is recorded as the call name and its value widened to 64 bits.
#define QEL_RECORDED_SETTER(Name, Field, Type)                                                                          \
    Type TRecordingDC::Name(Type value)                                                                              \
    {                                                                                                                \
        Record(#Name, {static_cast<std::int64_t>(value)});                                                           \
        if (FTarget != nullptr)                                                                                      \
            FTarget->Name(value);                                                                                    \
        return std::exchange(FState.Field, value);                                                                   \
    }

QEL_RECORDED_SETTER(SetROP2, Rop2, int)
QEL_RECORDED_SETTER(SetBkMode, BkMode, int)
QEL_RECORDED_SETTER(SetBkColor, BkColor, COLORREF)
QEL_RECORDED_SETTER(SetTextColor, TextColor, COLORREF)
QEL_RECORDED_SETTER(SetTextAlign, TextAlign, std::uint32_t)
QEL_RECORDED_SETTER(SetDCBrushColor, DCBrushColor, COLORREF)
QEL_RECORDED_SETTER(SetDCPenColor, DCPenColor, COLORREF)
QEL_RECORDED_SETTER(SetPolyFillMode, PolyFillMode, int)
QEL_RECORDED_SETTER(SetArcDirection, ArcDirection, int)
QEL_RECORDED_SETTER(SetLayout, Layout, std::uint32_t)
#undef QEL_RECORDED_SETTER

int TRecordingDC::SetTextCharacterExtra(int extra)
{
    // Clamped before recording, so the record, the target and the state all hold the same value.
    extra = std::clamp(extra, -MaxCharacterExtra, MaxCharacterExtra);
    Record("SetTextCharacterExtra", {extra});
    if (FTarget != nullptr)
        FTarget->SetTextCharacterExtra(extra);
    return std::exchange(FState.CharExtra, extra);
}

int TRecordingDC::SetGraphicsMode(int mode)
{
    Record("SetGraphicsMode", {mode});
    if (FTarget != nullptr)
        FTarget->SetGraphicsMode(mode);
    // An unknown mode is still recorded and forwarded, but leaves the state unchanged and answers
    // 0.
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    return std::exchange(FState.GraphicsMode, mode);
}

TPoint TRecordingDC::SetBrushOrg(int x, int y)
{
    Record("SetBrushOrg", {x, y});
    if (FTarget != nullptr)
        FTarget->SetBrushOrg(x, y);
    return std::exchange(FState.BrushOrg, TPoint{x, y});
}

TPoint TRecordingDC::MoveTo(int x, int y)
{
    Record("MoveTo", {x, y});
    if (FTarget != nullptr)
        FTarget->MoveTo(x, y);
    return std::exchange(FState.Position, TPoint{x, y});
}

int TRecordingDC::SaveDC()
{
    Record("SaveDC", {});
    if (FTarget != nullptr)
        FTarget->SaveDC();
    // Levels count from 1, so the first SaveDC answers 1.
    FSaved.push_back(FState);
    return static_cast<int>(FSaved.size());
}

bool TRecordingDC::RestoreDC(int level)
{
    Record("RestoreDC", {level});
    if (FTarget != nullptr)
        FTarget->RestoreDC(level);
    const int depth = static_cast<int>(FSaved.size());
    // Negative levels count back from the top: with 3 saved states, -1 gives 3 and restores the
    // last one, -3 gives 1. Level 0 or one beyond the depth answers false and keeps the stack,
    // though the target has already received the call.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return false;
    FState = FSaved[static_cast<std::size_t>(target - 1)];
    // Restoring drops that state and every state saved after it.
    FSaved.resize(static_cast<std::size_t>(target - 1));
    return true;
}

// --- Drawing ----------------------------------------------------------------

void TRecordingDC::LineTo(int x, int y)
{
    Record("LineTo", {x, y});
    if (FTarget != nullptr)
        FTarget->LineTo(x, y);
    // LineTo and PolylineTo move the recorded position; Polyline and Polygon do not.
    FState.Position = {x, y};
}

void TRecordingDC::Polyline(const TPoint* points, int count)
{
    RecordPoints("Polyline", points, count);
    if (FTarget != nullptr)
        FTarget->Polyline(points, count);
}

void TRecordingDC::PolylineTo(const TPoint* points, int count)
{
    RecordPoints("PolylineTo", points, count);
    if (FTarget != nullptr)
        FTarget->PolylineTo(points, count);
    if (points != nullptr && count > 0)
        FState.Position = points[count - 1];
}

void TRecordingDC::Polygon(const TPoint* points, int count)
{
    RecordPoints("Polygon", points, count);
    if (FTarget != nullptr)
        FTarget->Polygon(points, count);
}

// Box shapes record only their four coordinates and forward them.
#define QEL_RECORDED_BOX(Name)                                                                                          \
    void TRecordingDC::Name(int left, int top, int right, int bottom)                                               \
    {                                                                                                                \
        Record(#Name, {left, top, right, bottom});                                                                   \
        if (FTarget != nullptr)                                                                                      \
            FTarget->Name(left, top, right, bottom);                                                                 \
    }
QEL_RECORDED_BOX(Rectangle)
QEL_RECORDED_BOX(Ellipse)
#undef QEL_RECORDED_BOX

void TRecordingDC::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    Record("RoundRect", {left, top, right, bottom, cornerWidth, cornerHeight});
    if (FTarget != nullptr)
        FTarget->RoundRect(left, top, right, bottom, cornerWidth, cornerHeight);
}

#define QEL_RECORDED_ARC(Name)                                                                                          \
    void TRecordingDC::Name(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)               \
    {                                                                                                                \
        Record(#Name, {left, top, right, bottom, x3, y3, x4, y4});                                                   \
        if (FTarget != nullptr)                                                                                      \
            FTarget->Name(left, top, right, bottom, x3, y3, x4, y4);                                                 \
    }
QEL_RECORDED_ARC(Arc)
QEL_RECORDED_ARC(Pie)
QEL_RECORDED_ARC(Chord)
#undef QEL_RECORDED_ARC

void TRecordingDC::ArcTo(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    Record("ArcTo", {left, top, right, bottom, x3, y3, x4, y4});
    if (FTarget != nullptr) {
        FTarget->ArcTo(left, top, right, bottom, x3, y3, x4, y4);
        // Where an arc ends is only known from the target, so without one the recorded position
        // stays where it was.
        FState.Position = FTarget->CurrentPosition();
    }
}

void TRecordingDC::FillRect(const TRect& rect, const TLogBrush& brush)
{
    Record("FillRect", {rect.Left, rect.Top, rect.Right, rect.Bottom, brush.Style, brush.Color});
    if (FTarget != nullptr)
        FTarget->FillRect(rect, brush);
}

void TRecordingDC::FrameRect(const TRect& rect, const TLogBrush& brush)
{
    Record("FrameRect", {rect.Left, rect.Top, rect.Right, rect.Bottom, brush.Style, brush.Color});
    if (FTarget != nullptr)
        FTarget->FrameRect(rect, brush);
}

void TRecordingDC::InvertRect(const TRect& rect)
{
    Record("InvertRect", {rect.Left, rect.Top, rect.Right, rect.Bottom});
    if (FTarget != nullptr)
        FTarget->InvertRect(rect);
}

void TRecordingDC::FillRgn(const TRegion& region, const TLogBrush& brush)
{
    // A region is recorded by its bounding box only.
    const TRect box = region.Box();
    Record("FillRgn", {box.Left, box.Top, box.Right, box.Bottom, brush.Style, brush.Color});
    if (FTarget != nullptr)
        FTarget->FillRgn(region, brush);
}

COLORREF TRecordingDC::SetPixel(int x, int y, COLORREF color)
{
    Record("SetPixel", {x, y, color});
    // Without a target the colour passed is answered as if it had been set exactly.
    return FTarget != nullptr ? FTarget->SetPixel(x, y, color) : color;
}

COLORREF TRecordingDC::GetPixel(int x, int y)
{
    // Reads are not recorded; without a target there are no pixels, so the answer is CLR_INVALID.
    return FTarget != nullptr ? FTarget->GetPixel(x, y) : CLR_INVALID;
}

// --- Clipping ---------------------------------------------------------------

int TRecordingDC::ExtSelectClipRgn(const TRegion* region, int mode)
{
    const TRect box = region != nullptr ? region->Box() : TRect{};
    // The last argument is 1 when a region was given and 0 for a null one, whose box is recorded
    // as zeros.
    Record("ExtSelectClipRgn", {box.Left, box.Top, box.Right, box.Bottom, mode, region != nullptr});
    if (FTarget != nullptr)
        FTarget->ExtSelectClipRgn(region, mode);
    // The answer comes from the recorded clip, measured against SurfaceBox, not from the target.
    return FState.Clip.Select(region, mode, SurfaceBox());
}

int TRecordingDC::GetClipRgn(TRegion& region) const
{
    // Clip queries read the recorded state only and are not themselves recorded.
    return FState.Clip.CopyTo(region);
}

int TRecordingDC::GetClipBox(TRect& box) const
{
    return FState.Clip.Box(SurfaceBox(), box);
}

bool TRecordingDC::PtVisible(int x, int y) const
{
    return FState.Clip.Visible(x, y, SurfaceBox());
}

bool TRecordingDC::RectVisible(const TRect& rect) const
{
    return FState.Clip.Visible(rect, SurfaceBox());
}

// --- Paths ------------------------------------------------------------------

#define QEL_RECORDED_PATH_CALL(Name)                                                                                    \
    void TRecordingDC::Name()                                                                                        \
    {                                                                                                                \
        Record(#Name, {});                                                                                           \
        if (FTarget != nullptr)                                                                                      \
            FTarget->Name();                                                                                         \
    }
// The recorder keeps no path of its own; these calls are recorded and forwarded only.
QEL_RECORDED_PATH_CALL(BeginPath)
QEL_RECORDED_PATH_CALL(EndPath)
QEL_RECORDED_PATH_CALL(AbortPath)
QEL_RECORDED_PATH_CALL(CloseFigure)
QEL_RECORDED_PATH_CALL(StrokePath)
QEL_RECORDED_PATH_CALL(FillPath)
QEL_RECORDED_PATH_CALL(StrokeAndFillPath)
QEL_RECORDED_PATH_CALL(WidenPath)
#undef QEL_RECORDED_PATH_CALL

int TRecordingDC::SelectClipPath(int mode)
{
    Record("SelectClipPath", {mode});
    // Without a target there is no path to clip with.
    if (FTarget == nullptr)
        return RGN_ERROR;
    const int kind = FTarget->SelectClipPath(mode);
    TRegion clip;
    // The recorded clip copies the target's after the call; when GetClipRgn answers other than 1
    // the recorded clip is left as it was.
    if (FTarget->GetClipRgn(clip) == 1)
        FState.Clip.Select(&clip, RGN_COPY, SurfaceBox());
    return kind;
}

TRegion TRecordingDC::PathToRegion()
{
    Record("PathToRegion", {});
    // Without a target the answer is an empty region.
    return FTarget != nullptr ? FTarget->PathToRegion() : TRegion();
}

// --- Text -------------------------------------------------------------------

TTextMetric TRecordingDC::GetTextMetrics()
{
    // Measuring calls are not recorded.
    return Measurer().GetTextMetrics();
}

TSize TRecordingDC::GetTextExtent(std::string_view text)
{
    return Measurer().GetTextExtent(text);
}

void TRecordingDC::TextOut(int x, int y, std::string_view text)
{
    Record("TextOut", {x, y}, text);
    if (FTarget != nullptr)
        FTarget->TextOut(x, y, text);
}

void TRecordingDC::ExtTextOut(int x, int y, std::uint32_t options, const TRect* rect, std::string_view text,
    const int* dx)
{
    const TRect r = rect != nullptr ? *rect : TRect{};
    // A null rectangle is recorded as zeros; the last argument says only whether spacing was
    // given, not its values.
    Record("ExtTextOut", {x, y, options, r.Left, r.Top, r.Right, r.Bottom, dx != nullptr}, text);
    if (FTarget != nullptr)
        FTarget->ExtTextOut(x, y, options, rect, text, dx);
}

int TRecordingDC::DrawText(std::string_view text, TRect& rect, std::uint32_t format)
{
    Record("DrawText", {rect.Left, rect.Top, rect.Right, rect.Bottom, format}, text);
    if (FTarget != nullptr)
        return FTarget->DrawText(text, rect, format);
    // Only measuring: the private surface answers as a real one would.
    TRect measured = rect;
    // DT_CALCRECT is always added so nothing is drawn on the private surface; the caller's
    // rectangle changes only when it asked for DT_CALCRECT itself.
    const int height = DrawTextOn(Measurer(), text, measured, format | DT_CALCRECT);
    if (format & DT_CALCRECT)
        rect = measured;
    return height;
}

// --- Block transfers and control drawings -------------------------------------

void TRecordingDC::BitBlt(int x, int y, int width, int height, TDeviceContext* source, int sx, int sy,
    std::uint32_t rop)
{
    // Block transfers record coordinates and operation only, not the source or its pixels.
    Record("BitBlt", {x, y, width, height, sx, sy, rop});
    if (FTarget != nullptr)
        FTarget->BitBlt(x, y, width, height, source, sx, sy, rop);
}

void TRecordingDC::StretchBlt(int x, int y, int width, int height, TDeviceContext* source, int sx, int sy,
    int sourceWidth, int sourceHeight, std::uint32_t rop)
{
    Record("StretchBlt", {x, y, width, height, sx, sy, sourceWidth, sourceHeight, rop});
    if (FTarget != nullptr)
        FTarget->StretchBlt(x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, rop);
}

void TRecordingDC::PatBlt(int x, int y, int width, int height, std::uint32_t rop)
{
    Record("PatBlt", {x, y, width, height, rop});
    if (FTarget != nullptr)
        FTarget->PatBlt(x, y, width, height, rop);
}

void TRecordingDC::MaskBlt(int x, int y, int width, int height, TDeviceContext* source, int sx, int sy,
    TPixelSurface* mask, int mx, int my, std::uint32_t rop4)
{
    Record("MaskBlt", {x, y, width, height, sx, sy, mx, my, rop4});
    if (FTarget != nullptr)
        FTarget->MaskBlt(x, y, width, height, source, sx, sy, mask, mx, my, rop4);
}

void TRecordingDC::AlphaBlend(int x, int y, int width, int height, TDeviceContext* source, int sx, int sy,
    int sourceWidth, int sourceHeight, TBlendFunction blend)
{
    // Of the blend only the constant alpha and the alpha format are recorded.
    Record("AlphaBlend", {x, y, width, height, sx, sy, sourceWidth, sourceHeight, blend.SourceConstantAlpha,
                             blend.AlphaFormat});
    if (FTarget != nullptr)
        FTarget->AlphaBlend(x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, blend);
}

bool TRecordingDC::DrawEdge(TRect& rect, std::uint32_t edge, std::uint32_t flags)
{
    Record("DrawEdge", {rect.Left, rect.Top, rect.Right, rect.Bottom, edge, flags});
    if (FTarget != nullptr)
        return FTarget->DrawEdge(rect, edge, flags);
    if (flags & BF_ADJUST) {
        // One ring for each of the two edge bit pairs in use: edge 0x5 uses both, so rings is 2,
        // and (0, 0, 10, 10) adjusted on left and top becomes (2, 2, 10, 10).
        const int rings = ((edge & 0x3) != 0) + ((edge & 0xC) != 0);
        rect = {rect.Left + ((flags & BF_LEFT) ? rings : 0), rect.Top + ((flags & BF_TOP) ? rings : 0),
            rect.Right - ((flags & BF_RIGHT) ? rings : 0), rect.Bottom - ((flags & BF_BOTTOM) ? rings : 0)};
    }
    // Without a target the edge counts as drawn.
    return true;
}

bool TRecordingDC::DrawFrameControl(const TRect& rect, std::uint32_t kind, std::uint32_t state)
{
    Record("DrawFrameControl", {rect.Left, rect.Top, rect.Right, rect.Bottom, kind, state});
    // Without a target only DFC_BUTTON answers true.
    return FTarget != nullptr ? FTarget->DrawFrameControl(rect, kind, state) : kind == DFC_BUTTON;
}

void TRecordingDC::DrawFocusRect(const TRect& rect)
{
    Record("DrawFocusRect", {rect.Left, rect.Top, rect.Right, rect.Bottom});
    if (FTarget != nullptr)
        FTarget->DrawFocusRect(rect);
}

} // namespace plat
