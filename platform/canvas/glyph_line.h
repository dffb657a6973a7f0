// One laid-out line of text put on a Cairo context: drawn or added to the
// context's path, its glyphs either following the line or each turned about
// its own origin on the baseline while the line keeps its direction.
#pragma once

typedef struct _cairo cairo_t;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace plat {

enum class TGlyphOutput { Draw, Path };

// Puts the line at the context's current point, which must be set. With a
// turn (radians, counter-clockwise in the context's space) each glyph is
// turned by it about its origin; underline and strike-out still run along
// the line.
void PutGlyphLine(cairo_t* cr, PangoLayoutLine* line, double turn, TGlyphOutput output);

} // namespace plat
