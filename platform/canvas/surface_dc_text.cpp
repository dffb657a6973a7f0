// Text of the surface device context. Text is measured in logical pixels
// with the font realised at scale 1 and drawn with the font realised at the
// device scale, every glyph placed at its measured advance times the scale,
// so that a line has the same logical width at any scale.
#include "platform/canvas/surface_dc.h"

#include "platform/canvas/draw_text.h"
#include "platform/canvas/font_map.h"
#include "platform/canvas/glyph_line.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/utf8_text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

// Pango positions are 32-bit in 1/1024 pixel: advances stay well inside.
constexpr long MaxGlyphAdvance = 1 << 16;
// Text whose reference point lies this far off the surface is not drawn
// (Cairo's fixed-point coordinates end near 2^23).
constexpr long long FarAway = 1 << 21;

// Sets each glyph's width to the advance of its characters (in Pango units),
// the first glyph of a cluster taking the cluster's whole advance.
void PlaceGlyphs(PangoLayoutLine* line, const std::vector<TDecodedChar>& chars, const std::vector<int>& advances,
    int scale)
{
    // Sums the advances of the characters whose byte offsets lie in [from, to). The start is found
    // by binary search on Offset, so chars must be in increasing offset order. A character with no
    // entry in advances adds nothing.
    auto advanceOfBytes = [&](std::size_t from, std::size_t to) {
        long total = 0;
        auto it = std::lower_bound(chars.begin(), chars.end(), from,
            [](const TDecodedChar& c, std::size_t offset) { return c.Offset < offset; });
        for (; it != chars.end() && it->Offset < to; ++it) {
            const auto index = static_cast<std::size_t>(it - chars.begin());
            if (index < advances.size())
                total += advances[index];
        }
        return total;
    };
    // Each run of the line carries one Pango item and its glyph string. Each glyph's width is
    // rewritten in place, so the line is drawn with these widths instead of the font's own.
    for (GSList* node = line->runs; node != nullptr; node = node->next) {
        auto* run = static_cast<PangoGlyphItem*>(node->data);
        PangoGlyphString* glyphs = run->glyphs;
        const std::size_t itemStart = static_cast<std::size_t>(run->item->offset);
        const std::size_t itemEnd = itemStart + static_cast<std::size_t>(run->item->length);
        // These are the distinct cluster start offsets within the item, in sorted order, and are
        // used to find where each cluster ends. For example, log_clusters {0,0,3,5} give starts
        // {0,3,5}. Cluster 0 then covers bytes 0 to 3, and cluster 5 runs to the item's end.
        std::vector<int> starts(glyphs->log_clusters, glyphs->log_clusters + glyphs->num_glyphs);
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        int previousCluster = -1;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const int cluster = glyphs->log_clusters[i];
            // A glyph after the first of its cluster gets zero width, so the cluster's advance is
            // counted only once. This merges only consecutive glyphs with the same cluster, which
            // holds for both increasing and decreasing cluster order.
            if (cluster == previousCluster) {
                glyphs->glyphs[i].geometry.width = 0;
                continue;
            }
            previousCluster = cluster;
            const auto next = std::upper_bound(starts.begin(), starts.end(), cluster);
            const std::size_t from = itemStart + static_cast<std::size_t>(cluster);
            // The cluster ends at the next larger start. The last cluster in byte order ends at
            // the item's end.
            const std::size_t to = next == starts.end() ? itemEnd : itemStart + static_cast<std::size_t>(*next);
            const long advance = std::clamp(advanceOfBytes(from, to), -MaxGlyphAdvance, MaxGlyphAdvance);
            // The width is in Pango units at device size. For example, a 7-pixel logical advance
            // at scale 2 gives 7 × 2 × 1024 = 14336.
            glyphs->glyphs[i].geometry.width = static_cast<int>(advance * scale * PANGO_SCALE);
        }
    }
}

double Radians(int tenthsOfADegree)
{
    // For example, 900 tenths gives 90 degrees, which is π/2 radians.
    return tenthsOfADegree / 10.0 * std::numbers::pi / 180.0;
}

} // namespace

bool TSurfaceDC::ReadsRightToLeft(std::uint32_t options) const
{
    // Text reads right to left if any one of these asks for it: the DC's text alignment, this
    // call's options or the DC's layout.
    return (FState.TextAlign & TA_RTLREADING) || (options & ETO_RTLREADING) || (FState.Layout & LAYOUT_RTL);
}

double TSurfaceDC::GlyphTurn() const
{
    // Glyphs are turned against the baseline only in advanced graphics mode. In other modes they
    // follow the escapement. With escapement 900 and orientation 0, the turn is Radians(-900),
    // which is -π/2.
    if (FState.GraphicsMode != GM_ADVANCED)
        return 0;
    return Radians(FState.Font.Orientation - FState.Font.Escapement);
}

PangoLayout* TSurfaceDC::TextLayout(bool rightToLeft)
{
    // The context and layout are created once and then reused for every call.
    if (FPangoContext == nullptr) {
        FPangoContext = TFontMap::Instance().CreateContext();
        FLayout = pango_layout_new(FPangoContext);
        // The reading order is the caller's, never guessed from the text.
        pango_layout_set_auto_dir(FLayout, FALSE);
    }
    const PangoDirection direction = rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR;
    // The base direction is changed only when it differs. The layout is told its context changed,
    // so it lays out again under the new direction.
    if (pango_context_get_base_dir(FPangoContext) != direction) {
        pango_context_set_base_dir(FPangoContext, direction);
        pango_layout_context_changed(FLayout);
    }
    return FLayout;
}

const TRealizedFont& TSurfaceDC::LogicalFont()
{
    TFontMap& map = TFontMap::Instance();
    // The scale-1 font is realised again whenever the font map's generation moves on. The device
    // font is dropped at the same time, so both come from the same generation.
    if (FLogicalFont == nullptr || FFontGeneration != map.Generation()) {
        FFontGeneration = map.Generation();
        FLogicalFont = map.Realize(FState.Font, 1);
        FDeviceFont = nullptr;
    }
    return *FLogicalFont;
}

const TRealizedFont& TSurfaceDC::DeviceFont()
{
    // This refreshes the logical font first, which may clear FDeviceFont. At scale 1 the device
    // font is the same object as the logical font.
    LogicalFont();
    if (FDeviceFont == nullptr)
        FDeviceFont = FScale == 1 ? FLogicalFont : TFontMap::Instance().Realize(FState.Font, FScale);
    return *FDeviceFont;
}

TTextMetric TSurfaceDC::GetTextMetrics()
{
    // Metrics come from the scale-1 font, so they are in logical pixels whatever the device scale.
    return LogicalFont().Metric();
}

TSize TSurfaceDC::GetTextExtent(std::string_view text)
{
    const TRealizedFont& font = LogicalFont();
    // The width includes the character extra spacing. The height is the font's full line height.
    return {TFontMap::Instance().TextWidth(font, text, FState.CharExtra), font.Metric().Height};
}

void TSurfaceDC::TextOut(int x, int y, std::string_view text)
{
    ExtTextOut(x, y, 0, nullptr, text, nullptr);
}

void TSurfaceDC::ExtTextOut(int x, int y, std::uint32_t options, const TRect* rect, std::string_view text,
    const int* dx)
{
    DrawTextRun(x, y, options, rect, text, dx);
}

int TSurfaceDC::DrawText(std::string_view text, TRect& rect, std::uint32_t format)
{
    return DrawTextOn(*this, text, rect, format);
}

void TSurfaceDC::DrawTextRun(int x, int y, std::uint32_t options, const TRect* rect, std::string_view text,
    const int* dx)
{
    TFontMap& map = TFontMap::Instance();
    const TRealizedFont& logical = LogicalFont();
    const TRealizedFont& device = DeviceFont();
    const TTextMetric& metric = logical.Metric();
    // Invalid UTF-8 is repaired before decoding. Advances are indexed by decoded character, not by
    // byte.
    const std::string repaired = RepairUtf8(text);
    const std::vector<TDecodedChar> chars = DecodeUtf8(repaired);

    std::vector<int> advances;
    bool placed = true;
    // The caller's dx must hold one entry per decoded character.
    if (dx != nullptr)
        advances.assign(dx, dx + chars.size());
    else
        placed = map.CharacterAdvances(logical, repaired, FState.CharExtra, advances);
    long long width = 0;
    if (placed)
        for (int a : advances)
            width += a;
    else
        width = map.TextWidth(logical, repaired, FState.CharExtra);

    const bool updateCP = FState.TextAlign & TA_UPDATECP;
    // With TA_UPDATECP the x and y arguments are ignored, and the text starts at the current
    // position.
    const TPoint reference = updateCP ? FState.Position : TPoint{x, y};
    const std::uint32_t horizontal = FState.TextAlign & TA_CENTER;
    const std::uint32_t vertical = FState.TextAlign & TA_BASELINE;
    // The width is split with integer division. For example, a centred width of 101 starts at -50.
    const double startX = horizontal == TA_CENTER ? -static_cast<double>(width / 2)
        : horizontal == TA_RIGHT                   ? -static_cast<double>(width)
                                                   : 0.0;
    // The offset moves the baseline below the reference point for top alignment, by the ascent.
    // For bottom alignment it moves it above, by the descent.
    const double baselineY = vertical == TA_BASELINE ? 0.0 : vertical == TA_BOTTOM ? -metric.Descent : metric.Ascent;
    if (updateCP)
        FState.Position.X = SaturateInt(reference.X + (horizontal == TA_RIGHT ? -width : width));

    const bool rightToLeft = ReadsRightToLeft(options);
    // While a path is open, the text only adds outlines to it. Nothing is painted and no
    // background is filled.
    if (FPathOpen) {
        AddTextToPath(reference, startX, baselineY, repaired, chars, placed ? &advances : nullptr, rightToLeft);
        return;
    }
    if ((options & ETO_OPAQUE) && rect != nullptr)
        FillRect(*rect, CreateSolidBrush(FState.BkColor));
    // Text too far off the surface is skipped. The current position has already moved, and any
    // ETO_OPAQUE rectangle has already been filled.
    if (std::llabs(static_cast<long long>(reference.X) * FScale) > FarAway
        || std::llabs(static_cast<long long>(reference.Y) * FScale) > FarAway || std::llabs(width) > FarAway)
        return;

    FSurface.BeginDrawing();
    // Tells Cairo that the target's pixels may have been changed outside Cairo.
    cairo_surface_mark_dirty(cairo_get_target(FCairo));
    cairo_save(FCairo);
    // The clip is rebuilt from the device clip rectangles. The ETO_CLIPPED rectangle is then
    // intersected with it.
    cairo_reset_clip(FCairo);
    if (FState.Clip.Active()) {
        for (const TRect& r : FDeviceClip)
            cairo_rectangle(FCairo, r.Left, r.Top, static_cast<double>(r.Width()), static_cast<double>(r.Height()));
        cairo_clip(FCairo);
    }
    if ((options & ETO_CLIPPED) && rect != nullptr) {
        const TRect r = DeviceRect(NormalizedRect(*rect));
        cairo_rectangle(FCairo, r.Left, r.Top, static_cast<double>(r.Width()), static_cast<double>(r.Height()));
        cairo_clip(FCairo);
    }
    // The rotation is negated because y grows downward. The scale lets the background box be given
    // in logical units.
    cairo_translate(FCairo, static_cast<double>(reference.X) * FScale, static_cast<double>(reference.Y) * FScale);
    cairo_rotate(FCairo, -Radians(FState.Font.Escapement));
    cairo_scale(FCairo, FScale, FScale);
    // The background box is drawn only when ETO_OPAQUE has not already filled a rectangle. It runs
    // from the ascent above the baseline for the full line height, without antialiasing.
    if (FState.BkMode == OPAQUE && !(options & ETO_OPAQUE)) {
        const COLORREF bk = FState.BkColor;
        cairo_set_source_rgb(FCairo, GetRValue(bk) / 255.0, GetGValue(bk) / 255.0, GetBValue(bk) / 255.0);
        cairo_set_antialias(FCairo, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(FCairo, startX, baselineY - metric.Ascent, static_cast<double>(width), metric.Height);
        cairo_fill(FCairo);
    }
    PangoLayout* layout = TextLayout(rightToLeft);
    // The scale is dropped again because the device font's glyphs are already at device size. For
    // this reason the start point below is multiplied by FScale.
    cairo_identity_matrix(FCairo);
    cairo_translate(FCairo, static_cast<double>(reference.X) * FScale, static_cast<double>(reference.Y) * FScale);
    cairo_rotate(FCairo, -Radians(FState.Font.Escapement));
    pango_cairo_update_context(FCairo, FPangoContext);
    // The layout's font is prepared only when the device font object or the decorations differ
    // from the last draw. AddTextToPath clears FLayoutFont to force this.
    if (FLayoutFont != &device || FLayoutDecorated[0] != FState.Font.Underline
        || FLayoutDecorated[1] != FState.Font.StrikeOut) {
        map.PrepareLayoutFont(layout, device, FState.Font.Underline, FState.Font.StrikeOut);
        FLayoutFont = &device;
        FLayoutDecorated[0] = FState.Font.Underline;
        FLayoutDecorated[1] = FState.Font.StrikeOut;
    }
    pango_layout_set_text(layout, repaired.data(), static_cast<int>(repaired.size()));
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (line != nullptr) {
        // Glyphs are placed only when their advances can differ from the device font's own: at a
        // scale other than 1, with caller dx, or with extra spacing.
        if (placed && (FScale != 1 || dx != nullptr || FState.CharExtra != 0))
            PlaceGlyphs(line, chars, advances, FScale);
        const COLORREF color = FState.TextColor;
        cairo_set_source_rgb(FCairo, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
        cairo_move_to(FCairo, startX * FScale, baselineY * FScale);
        PutGlyphLine(FCairo, line, GlyphTurn(), TGlyphOutput::Draw);
    }
    cairo_restore(FCairo);
    FSurface.EndDrawing();
    // The state is checked after restore and EndDrawing, so an error from any step above is caught
    // here.
    if (cairo_status(FCairo) != CAIRO_STATUS_SUCCESS) {
        // A Cairo context stays broken after an error: start a fresh one.
        cairo_destroy(FCairo);
        FCairo = cairo_create(FSurface.BeginDrawing());
        FSurface.EndDrawing();
    }
}

void TSurfaceDC::AddTextToPath(TPoint reference, double startX, double baselineY, const std::string& text,
    const std::vector<TDecodedChar>& chars, const std::vector<int>* advances, bool rightToLeft)
{
    TFontMap& map = TFontMap::Instance();
    const TRealizedFont& logical = LogicalFont();
    // An unbounded surface: glyphs are outlined wherever they lie, not only
    // those near a small surface's area.
    cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(scratch);
    PangoLayout* layout = TextLayout(rightToLeft);
    // The outline is built with the logical font in logical units, with no device scale.
    cairo_translate(cr, reference.X, reference.Y);
    cairo_rotate(cr, -Radians(FState.Font.Escapement));
    pango_cairo_update_context(cr, FPangoContext);
    map.PrepareLayout(layout, logical, text, FState.Font.Underline, FState.Font.StrikeOut);
    // The shared layout now holds the logical font, so the next draw must prepare its font again.
    FLayoutFont = nullptr;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (line != nullptr) {
        if (advances != nullptr)
            PlaceGlyphs(line, chars, *advances, 1);
        cairo_move_to(cr, startX, baselineY);
        PutGlyphLine(cr, line, GlyphTurn(), TGlyphOutput::Path);
    }
    // The path is kept in the points of the placed, turned text: copied
    // through the identity, not the placement it was built under.
    cairo_identity_matrix(cr);
    // The flattened copy turns curves into line segments, so only move, line and close entries are
    // expected.
    cairo_path_t* path = cairo_copy_path_flat(cr);
    // Each entry's header gives its length, so the index skips over the entry's points. data[i +
    // 1] is its first point.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        // Each move starts a new open subpath.
        case CAIRO_PATH_MOVE_TO: FPath.push_back({{{path->data[i + 1].point.x, path->data[i + 1].point.y}}, false}); break;
        case CAIRO_PATH_LINE_TO:
            // A line or close before any subpath exists is dropped.
            if (!FPath.empty())
                FPath.back().Points.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
            break;
        case CAIRO_PATH_CLOSE_PATH:
            if (!FPath.empty())
                FPath.back().Closed = true;
            break;
        default: break;
        }
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}

} // namespace plat
