// Putting a line of glyphs on a Cairo context, whole or glyph by glyph.
#include "platform/canvas/glyph_line.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace plat {

namespace {

void PutWholeLine(cairo_t* cr, PangoLayoutLine* line, TGlyphOutput output)
{
    if (output == TGlyphOutput::Draw)
        pango_cairo_show_layout_line(cr, line);
    else
        pango_cairo_layout_line_path(cr, line);
}

// Whether the line carries underline or strike-out, which Pango draws with
// the line rather than with each glyph.
bool HasDecoration(PangoLayoutLine* line)
{
    for (GSList* node = line->runs; node != nullptr; node = node->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(node->data);
        for (GSList* a = run->item->analysis.extra_attrs; a != nullptr; a = a->next) {
            const auto type = static_cast<const PangoAttribute*>(a->data)->klass->type;
            if (type == PANGO_ATTR_UNDERLINE || type == PANGO_ATTR_STRIKETHROUGH)
                return true;
        }
    }
    return false;
}

} // namespace

void PutGlyphLine(cairo_t* cr, PangoLayoutLine* line, double turn, TGlyphOutput output)
{
    // An exact zero takes Pango's own whole-line path, which puts glyphs and decorations in one
    // go.
    if (turn == 0) {
        PutWholeLine(cr, line, output);
        return;
    }
    double originX = 0;
    double originY = 0;
    // The current point is the baseline origin of the line, and every glyph is placed relative to
    // it.
    cairo_get_current_point(cr, &originX, &originY);
    // One reusable one-glyph string: each glyph is copied into it in turn, with log cluster 0
    // since it is the string's only glyph.
    PangoGlyphString* single = pango_glyph_string_new();
    pango_glyph_string_set_size(single, 1);
    single->log_clusters[0] = 0;
    double penX = originX;   // the glyph origins advance along the line
    for (GSList* node = line->runs; node != nullptr; node = node->next) {
        auto* run = static_cast<PangoGlyphItem*>(node->data);
        PangoFont* font = run->item->analysis.font;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
            single->glyphs[0] = glyph;
            // The offsets go into the translation below instead, so the glyph turns about its own
            // shifted origin rather than about a point beside it.
            single->glyphs[0].geometry.x_offset = 0;
            single->glyphs[0].geometry.y_offset = 0;
            cairo_save(cr);
            cairo_translate(cr, penX + static_cast<double>(glyph.geometry.x_offset) / PANGO_SCALE,
                originY + static_cast<double>(glyph.geometry.y_offset) / PANGO_SCALE);
            // Cairo's y axis points down, so the negative angle turns the glyph counter-clockwise
            // as seen.
            cairo_rotate(cr, -turn);
            cairo_move_to(cr, 0, 0);
            if (output == TGlyphOutput::Draw)
                pango_cairo_show_glyph_string(cr, font, single);
            else
                pango_cairo_glyph_string_path(cr, font, single);
            cairo_restore(cr);
            // Pango geometry is in Pango units, PANGO_SCALE per device unit, so a width of 10240
            // advances the pen by 10. Only x advances, so the line stays horizontal in the
            // context's space.
            penX += static_cast<double>(glyph.geometry.width) / PANGO_SCALE;
        }
    }
    pango_glyph_string_free(single);
    if (!HasDecoration(line))
        return;
    // The line once more with every glyph blank leaves only its decoration.
    for (GSList* node = line->runs; node != nullptr; node = node->next) {
        // Swapping glyph ids for PANGO_GLYPH_EMPTY keeps each glyph's width, so underline and
        // strike-out span the same length as the turned glyphs.
        PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(node->data)->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i)
            glyphs->glyphs[i].glyph = PANGO_GLYPH_EMPTY;
    }
    // Drawing glyph by glyph moved the current point, so the origin is set again before the whole
    // line is put.
    cairo_move_to(cr, originX, originY);
    PutWholeLine(cr, line, output);
}

} // namespace plat
