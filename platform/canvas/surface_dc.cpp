// The surface device context: state, clipping, and the one pixel painter
// that every shape, fill and line goes through (clip, brush pattern, mix mode).
#include "platform/canvas/surface_dc.h"

#include "platform/canvas/control_drawing.h"
#include "platform/canvas/graphics_errors.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/raster_ops.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace plat {

namespace {

// 8 x 8 hatch patterns: bit x of row y set where the hatch line runs.
bool HatchBit(int hatch, int x, int y)
{
    // Callers pass x and y already reduced to 0..7. As an example, HS_BDIAGONAL sets (2, 5) and
    // (7, 0), so the line runs from the bottom left of the cell to the top right.
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// Division that rounds toward negative infinity instead of toward zero. For a = -3 and b = 2: q =
// -1, the remainder is -1 and the signs differ, so the result is -2. Device pixels left of or
// above zero then still map to the right logical pixel.
int FloorDiv(int a, int b)
{
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The result always lies in [0, m) for positive m. For -3 mod 8: r = -3, so the result is 5. The
// 64-bit argument lets callers subtract the brush origin without int overflow.
int PositiveMod(std::int64_t a, int m)
{
    const auto r = static_cast<int>(a % m);
    return r < 0 ? r + m : r;
}

} // namespace

// The scale is clamped to 1..16, so 0 becomes 1 and 20 becomes 16. FDeviceClip is built here so
// that it agrees with the initial clip state before any painting.
TSurfaceDC::TSurfaceDC(TPixelSurface& surface, int deviceScale)
    : FSurface(surface), FScale(std::clamp(deviceScale, 1, 16))
{
    FCairo = cairo_create(FSurface.DrawingTarget());
    RebuildDeviceClip();
}

TSurfaceDC::~TSurfaceDC()
{
    // The layout and Pango context may still be null, so each is released only if present. The
    // cairo context was created in the constructor and is always destroyed.
    if (FLayout != nullptr)
        g_object_unref(FLayout);
    if (FPangoContext != nullptr)
        g_object_unref(FPangoContext);
    cairo_destroy(FCairo);
}

int TSurfaceDC::Width() const
{
    // Integer division drops partial logical pixels. A surface 101 pixels wide at scale 2 is 50
    // logical pixels wide, and its last device column lies outside LogicalBounds.
    return FSurface.Width() / FScale;
}

int TSurfaceDC::Height() const
{
    return FSurface.Height() / FScale;
}

TLogPen TSurfaceDC::SelectPen(const TLogPen& pen)
{
    return std::exchange(FState.Pen, pen);
}

TLogBrush TSurfaceDC::SelectBrush(const TLogBrush& brush)
{
    return std::exchange(FState.Brush, brush);
}

TLogFont TSurfaceDC::SelectFont(const TLogFont& font)
{
    // A different font drops both realized fonts so that the next text call realizes the new one.
    // Selecting an equal font keeps them cached.
    if (!(font == FState.Font)) {
        FLogicalFont = nullptr;
        FDeviceFont = nullptr;
    }
    return std::exchange(FState.Font, font);
}

int TSurfaceDC::SetROP2(int mode)
{
    // An out-of-range mode returns 0 and leaves the state unchanged, while success returns the
    // previous mode.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(FState.Rop2, mode);
}

int TSurfaceDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(FState.BkMode, mode);
}

COLORREF TSurfaceDC::SetBkColor(COLORREF color)
{
    // Every stored colour keeps only its low 24 bits, so getters and the old values returned never
    // carry the high byte.
    return std::exchange(FState.BkColor, color & 0xFFFFFF);
}

COLORREF TSurfaceDC::SetTextColor(COLORREF color)
{
    return std::exchange(FState.TextColor, color & 0xFFFFFF);
}

std::uint32_t TSurfaceDC::SetTextAlign(std::uint32_t align)
{
    return std::exchange(FState.TextAlign, align);
}

COLORREF TSurfaceDC::SetDCBrushColor(COLORREF color)
{
    return std::exchange(FState.DCBrushColor, color & 0xFFFFFF);
}

COLORREF TSurfaceDC::SetDCPenColor(COLORREF color)
{
    return std::exchange(FState.DCPenColor, color & 0xFFFFFF);
}

int TSurfaceDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(FState.PolyFillMode, mode);
}

int TSurfaceDC::SetArcDirection(int direction)
{
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    return std::exchange(FState.ArcDirection, direction);
}

int TSurfaceDC::SetTextCharacterExtra(int extra)
{
    // Values beyond MaxCharacterExtra in either direction are stored as the limit, and the
    // previous, already clamped value is returned.
    return std::exchange(FState.CharExtra, std::clamp(extra, -MaxCharacterExtra, MaxCharacterExtra));
}

std::uint32_t TSurfaceDC::SetLayout(std::uint32_t layout)
{
    return std::exchange(FState.Layout, layout);
}

int TSurfaceDC::SetGraphicsMode(int mode)
{
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    return std::exchange(FState.GraphicsMode, mode);
}

TPoint TSurfaceDC::SetBrushOrg(int x, int y)
{
    return std::exchange(FState.BrushOrg, TPoint{x, y});
}

TPoint TSurfaceDC::MoveTo(int x, int y)
{
    // While a path is open, each MoveTo starts a new open figure holding just this point.
    if (FPathOpen)
        FPath.push_back({{{static_cast<double>(x), static_cast<double>(y)}}, false});
    return std::exchange(FState.Position, TPoint{x, y});
}

int TSurfaceDC::SaveDC()
{
    FSaved.push_back(FState);
    return static_cast<int>(FSaved.size());
}

bool TSurfaceDC::RestoreDC(int level)
{
    const int depth = static_cast<int>(FSaved.size());
    // A negative level counts back from the newest save. With depth 3, level -1 gives 3 and -3
    // gives 1, while 0 or anything past the depth fails. Restoring target n keeps saves 1..n-1, so
    // the next SaveDC returns n again.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return false;
    FState = FSaved[static_cast<std::size_t>(target - 1)];
    FSaved.resize(static_cast<std::size_t>(target - 1));
    // The restored font may differ, so the realized fonts are dropped. The device clip is rebuilt
    // from the restored logical clip.
    FLogicalFont = nullptr;
    FDeviceFont = nullptr;
    RebuildDeviceClip();
    return true;
}

// --- Clipping -------------------------------------------------------------

void TSurfaceDC::RebuildDeviceClip()
{
    // FDeviceClip holds the active clip region scaled to device pixels, and it is empty when no
    // clip is active.
    FDeviceClip.clear();
    if (FState.Clip.Active())
        FDeviceClip = FState.Clip.Region()->Scaled(FScale).Rects();
}

TRect TSurfaceDC::LogicalBounds() const
{
    return {0, 0, Width(), Height()};
}

int TSurfaceDC::ExtSelectClipRgn(const TRegion* region, int mode)
{
    // The logical surface size is passed as the limits of the selection.
    const int kind = FState.Clip.Select(region, mode, LogicalBounds());
    RebuildDeviceClip();
    return kind;
}

int TSurfaceDC::GetClipRgn(TRegion& region) const
{
    return FState.Clip.CopyTo(region);
}

int TSurfaceDC::GetClipBox(TRect& box) const
{
    return FState.Clip.Box(LogicalBounds(), box);
}

bool TSurfaceDC::PtVisible(int x, int y) const
{
    return FState.Clip.Visible(x, y, LogicalBounds());
}

bool TSurfaceDC::RectVisible(const TRect& rect) const
{
    return FState.Clip.Visible(rect, LogicalBounds());
}

bool TSurfaceDC::DeviceVisible(int deviceX, int deviceY) const
{
    // A pixel off the surface is invisible whatever the clip says.
    if (deviceX < 0 || deviceY < 0 || deviceX >= FSurface.Width() || deviceY >= FSurface.Height())
        return false;
    if (!FState.Clip.Active())
        return true;
    // upper_bound finds the first rectangle whose Bottom lies below y. This relies on the region's
    // rectangles being ordered by band. The loop then checks every rectangle of that band that
    // covers y.
    auto band = std::upper_bound(FDeviceClip.begin(), FDeviceClip.end(), deviceY,
        [](int y, const TRect& r) { return y < r.Bottom; });
    for (; band != FDeviceClip.end() && band->Top <= deviceY; ++band)
        if (deviceX >= band->Left && deviceX < band->Right)
            return true;
    return false;
}

// --- The pixel painter -----------------------------------------------------

TRect TSurfaceDC::DeviceRect(const TRect& logical) const
{
    // Coordinates are multiplied in 64 bits and saturated, so a huge logical coordinate at scale
    // 16 pins at the int limit instead of wrapping.
    return {SaturateInt(std::int64_t{logical.Left} * FScale), SaturateInt(std::int64_t{logical.Top} * FScale),
        SaturateInt(std::int64_t{logical.Right} * FScale), SaturateInt(std::int64_t{logical.Bottom} * FScale)};
}

TRect TSurfaceDC::DeviceBounds() const
{
    return {0, 0, FSurface.Width(), FSurface.Height()};
}

std::uint32_t* TSurfaceDC::Row(int deviceY)
{
    // Rows lie DrawingStride bytes apart with one 32-bit word per pixel. Each shown caller uses it
    // between BeginDrawing and EndDrawing with y on the surface.
    return reinterpret_cast<std::uint32_t*>(FSurface.DrawingBytes()
        + static_cast<std::size_t>(deviceY) * static_cast<std::size_t>(FSurface.DrawingStride()));
}

void TSurfaceDC::ForEachVisibleSpan(const TSpan& span, const std::function<void(int, int, int)>& paint)
{
    if (span.Y < 0 || span.Y >= FSurface.Height())
        return;
    // The span is first cut to the surface. For example, X0 = -5 and X1 = 10 on an 8-pixel-wide
    // surface become 0..8.
    const int x0 = std::max(span.X0, 0);
    const int x1 = std::min(span.X1, FSurface.Width());
    if (x0 >= x1)
        return;
    if (!FState.Clip.Active()) {
        paint(span.Y, x0, x1);
        return;
    }
    auto band = std::upper_bound(FDeviceClip.begin(), FDeviceClip.end(), span.Y,
        [](int y, const TRect& r) { return y < r.Bottom; });
    // Every clip rectangle of the band containing y yields at most one piece, and rectangles that
    // miss the span are skipped.
    for (; band != FDeviceClip.end() && band->Top <= span.Y; ++band) {
        const int from = std::max(x0, band->Left);
        const int to = std::min(x1, band->Right);
        if (from < to)
            paint(span.Y, from, to);
    }
}

bool TSurfaceDC::BrushPixel(const TLogBrush& brush, int deviceX, int deviceY, std::uint32_t& pixel) const
{
    // A false result means the brush leaves this pixel untouched.
    switch (brush.Style) {
    case BS_SOLID:
        pixel = PixelFromColor(brush.UsesDCColor ? FState.DCBrushColor : brush.Color);
        return true;
    case BS_HATCHED: {
        // The hatch is indexed in logical pixels relative to the brush origin, so each cell covers
        // FScale x FScale device pixels. At scale 2 with origin 0, device x = -1 gives FloorDiv
        // -1, then PositiveMod 7.
        const int x = PositiveMod(std::int64_t{FloorDiv(deviceX, FScale)} - FState.BrushOrg.X, 8);
        const int y = PositiveMod(std::int64_t{FloorDiv(deviceY, FScale)} - FState.BrushOrg.Y, 8);
        if (HatchBit(brush.Hatch, x, y)) {
            pixel = PixelFromColor(brush.Color);
            return true;
        }
        // In transparent mode the gaps between hatch lines are not painted.
        if (FState.BkMode != OPAQUE)
            return false;
        pixel = PixelFromColor(FState.BkColor);
        return true;
    }
    case BS_PATTERN: {
        const TBrushPattern* p = brush.Pattern.get();
        // A missing or empty pattern paints nothing.
        if (p == nullptr || p->Width <= 0 || p->Height <= 0)
            return false;
        const int x = PositiveMod(std::int64_t{FloorDiv(deviceX, FScale)} - FState.BrushOrg.X, p->Width);
        const int y = PositiveMod(std::int64_t{FloorDiv(deviceY, FScale)} - FState.BrushOrg.Y, p->Height);
        const COLORREF c = p->Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p->Width)
            + static_cast<std::size_t>(x)];
        // In a monochrome pattern, nonzero entries take the background colour and zero entries
        // take the text colour.
        pixel = PixelFromColor(p->Monochrome ? (c != 0 ? FState.BkColor : FState.TextColor) : c);
        return true;
    }
    default:
        return false;
    }
}

std::uint32_t TSurfaceDC::PenPixel() const
{
    return PixelFromColor(FState.Pen.Color);
}

void TSurfaceDC::PaintSpans(const std::vector<TSpan>& spans, const TPaintSource& source)
{
    // A null-style brush returns before the surface is locked.
    if (spans.empty() || (source.Brush != nullptr && source.Brush->Style == BS_NULL))
        return;
    FSurface.BeginDrawing();
    // With R2_COPYPEN and either no brush or a solid brush, every pixel of a piece gets the same
    // value. The brush is sampled once at the span's start and the row is filled with the alpha
    // byte forced opaque.
    const bool plainCopy = source.Brush == nullptr && source.Rop2 == R2_COPYPEN;
    const bool solidBrushCopy = source.Brush != nullptr && source.Brush->Style == BS_SOLID
        && source.Rop2 == R2_COPYPEN;
    for (const TSpan& span : spans) {
        ForEachVisibleSpan(span, [&](int y, int x0, int x1) {
            std::uint32_t* row = Row(y);
            if (plainCopy || solidBrushCopy) {
                std::uint32_t pixel = source.Solid;
                if (solidBrushCopy)
                    BrushPixel(*source.Brush, x0, y, pixel);
                std::fill(row + x0, row + x1, pixel | 0xFF000000u);
                return;
            }
            // The general path mixes pixel by pixel with the existing destination. Pixels where
            // BrushPixel returns false keep their old value.
            for (int x = x0; x < x1; ++x) {
                std::uint32_t pixel = source.Solid;
                if (source.Brush != nullptr && !BrushPixel(*source.Brush, x, y, pixel))
                    continue;
                row[x] = MixRop2(source.Rop2, pixel, row[x]);
            }
        });
    }
    FSurface.EndDrawing();
}

void TSurfaceDC::PaintDeviceRect(const TRect& deviceRect, const TPaintSource& source)
{
    // Normalizing lets a rectangle given with reversed corners still paint. The result is cut to
    // the surface and becomes one span per row.
    const TRect r = IntersectRect(NormalizedRect(deviceRect), DeviceBounds());
    if (r.IsEmpty())
        return;
    std::vector<TSpan> spans;
    spans.reserve(static_cast<std::size_t>(r.Height()));
    for (int y = r.Top; y < r.Bottom; ++y)
        spans.push_back({y, r.Left, r.Right});
    PaintSpans(spans, source);
}

// --- Fills and pixels --------------------------------------------------------

void TSurfaceDC::FillRect(const TRect& rect, const TLogBrush& brush)
{
    if (rect.IsEmpty())
        return;
    TPaintSource source;
    source.Brush = &brush;
    PaintDeviceRect(DeviceRect(rect), source);
}

void TSurfaceDC::FrameRect(const TRect& rect, const TLogBrush& brush)
{
    if (rect.IsEmpty())
        return;
    // Not empty: Top < Bottom and Left < Right, so these steps cannot wrap.
    const int topEnd = rect.Top + 1;
    const int bottomStart = rect.Bottom - 1;
    FillRect({rect.Left, rect.Top, rect.Right, topEnd}, brush);
    // A rectangle 1 high gets only the top row, and one 2 high gets top and bottom. The sides are
    // added only when there are rows between them, and the right side only when width exceeds 1.
    if (rect.Height() > 1)
        FillRect({rect.Left, bottomStart, rect.Right, rect.Bottom}, brush);
    if (rect.Height() > 2) {
        FillRect({rect.Left, topEnd, rect.Left + 1, bottomStart}, brush);
        if (rect.Width() > 1)
            FillRect({rect.Right - 1, topEnd, rect.Right, bottomStart}, brush);
    }
}

void TSurfaceDC::InvertRect(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    TPaintSource source;
    // With R2_NOT the Solid value is ignored and each destination pixel is inverted.
    source.Rop2 = R2_NOT;
    PaintDeviceRect(DeviceRect(rect), source);
}

void TSurfaceDC::FillRgn(const TRegion& region, const TLogBrush& brush)
{
    TPaintSource source;
    source.Brush = &brush;
    // Each rectangle of the region is painted on its own, scaled to device pixels.
    for (const TRect& r : region.Rects())
        PaintDeviceRect(DeviceRect(r), source);
}

COLORREF TSurfaceDC::SetPixel(int x, int y, COLORREF color)
{
    // An invisible point paints nothing and returns CLR_INVALID.
    if (!PtVisible(x, y))
        return CLR_INVALID;
    TPaintSource source;
    source.Solid = PixelFromColor(color);
    // One logical pixel becomes an FScale x FScale device block, painted with R2_COPYPEN.
    PaintDeviceRect(DeviceRect({x, y, x + 1, y + 1}), source);
    return color & 0xFFFFFF;
}

COLORREF TSurfaceDC::GetPixel(int x, int y)
{
    if (!PtVisible(x, y))
        return CLR_INVALID;
    FSurface.BeginDrawing();
    // This reads the top-left device pixel of the logical pixel's block. PtVisible has already
    // kept x and y inside the logical size, so the index stays on the surface.
    const std::uint32_t pixel = Row(y * FScale)[x * FScale];
    FSurface.EndDrawing();
    return ColorFromPixel(pixel);
}

void TSurfaceDC::DrawFocusRect(const TRect& rect)
{
    const TRect r = DeviceRect(NormalizedRect(rect));
    if (r.IsEmpty())
        return;
    // Frame pixels on the even squares of a checkerboard of logical pixels;
    // each pixel is inverted once, so that a second call restores it.
    FSurface.BeginDrawing();
    // The frame is one logical pixel thick, which is FScale device pixels.
    const int thick = FScale;
    auto invertIfEven = [&](int y, int x0, int x1) {
        std::uint32_t* row = Row(y);
        for (int x = x0; x < x1; ++x)
            if (((FloorDiv(x, FScale) + FloorDiv(y, FScale)) & 1) == 0)
                row[x] = ~row[x] | 0xFF000000u;
    };
    // When the rectangle is no taller than the frame, or no wider, only one band or strip is
    // drawn. Otherwise overlapping pixels would be inverted twice and restored.
    const bool twoRows = r.Height() > thick;
    const bool twoColumns = r.Width() > thick;
    const int firstRow = std::max(r.Top, 0);
    const int endRow = std::min(r.Bottom, FSurface.Height());
    for (int y = firstRow; y < endRow; ++y) {
        const bool edgeRow = y < r.Top + thick || (twoRows && y >= r.Bottom - thick);
        if (edgeRow) {
            ForEachVisibleSpan({y, r.Left, r.Right}, invertIfEven);
            continue;
        }
        // Middle rows get only the left strip and, when wide enough, the right strip.
        ForEachVisibleSpan({y, r.Left, r.Left + thick}, invertIfEven);
        if (twoColumns)
            ForEachVisibleSpan({y, r.Right - thick, r.Right}, invertIfEven);
    }
    FSurface.EndDrawing();
}

bool TSurfaceDC::DrawEdge(TRect& rect, std::uint32_t edge, std::uint32_t flags)
{
    return DrawEdgeOn(*this, rect, edge, flags);
}

namespace {

// Check box and radio glyphs, made once per state as premultiplied 32-bit
// pictures whose alpha leaves the background where the glyph has no pixel.
struct TGlyphPicture {
    std::unique_ptr<TPixelSurface> Pixels;
    std::unique_ptr<TSurfaceDC> DC;
};

TSurfaceDC& GlyphPicture(std::uint32_t state)
{
    // The cache is shared by every context behind one mutex. Entries are never erased and std::map
    // nodes do not move, so the returned reference stays valid.
    static std::mutex lock;
    static std::map<std::uint32_t, TGlyphPicture> pictures;
    std::lock_guard guard(lock);
    // operator[] inserts an empty entry on first use, and a null DC marks it as not yet built.
    TGlyphPicture& picture = pictures[state];
    if (!picture.DC) {
        const TGlyph glyph = FrameControlGlyph(state);
        picture.Pixels = std::make_unique<TPixelSurface>(GlyphSize, GlyphSize, 32);
        for (int y = 0; y < GlyphSize; ++y) {
            std::uint8_t* row = picture.Pixels->ScanLine(y);
            for (int x = 0; x < GlyphSize; ++x) {
                const std::optional<COLORREF> c = glyph.At(x, y);
                // Bytes are stored in blue, green, red, alpha order. Empty pixels are all zero and
                // glyph pixels have alpha 255, so their colour values are already premultiplied.
                row[4 * x] = c ? GetBValue(*c) : 0;
                row[4 * x + 1] = c ? GetGValue(*c) : 0;
                row[4 * x + 2] = c ? GetRValue(*c) : 0;
                row[4 * x + 3] = c ? 255 : 0;
            }
        }
        // The picture's context uses the default scale 1.
        picture.DC = std::make_unique<TSurfaceDC>(*picture.Pixels);
    }
    return *picture.DC;
}

} // namespace

bool TSurfaceDC::DrawFrameControl(const TRect& rect, std::uint32_t kind, std::uint32_t state)
{
    // Only non-push buttons with a non-empty rectangle use the cached glyph, and every other kind
    // goes to the shared control drawing.
    if (kind != DFC_BUTTON || rect.IsEmpty() || (state & DFCS_BUTTONPUSH))
        return DrawFrameControlOn(*this, rect, kind, state);
    const TPoint at = GlyphPosition(rect);
    // The glyph is blended unscaled at GlyphPosition, using source-over with constant alpha 255
    // and the picture's per-pixel alpha.
    AlphaBlend(at.X, at.Y, GlyphSize, GlyphSize, &GlyphPicture(state), 0, 0, GlyphSize, GlyphSize,
        {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    return true;
}

} // namespace plat
