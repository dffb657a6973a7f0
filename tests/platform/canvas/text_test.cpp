// Text through the canvas's own fonts: widths that add up, metrics pinned by
// a golden file, the family list, DrawText formats, ExtTextOut options,
// alignment, escapement, right-to-left reading order and glyphs turned
// apart from their line.
#include "platform/canvas/draw_text.h"
#include "platform/canvas/font_map.h"
#include "platform/canvas/recording_dc.h"
#include "tests/platform/canvas/canvas_fixture.h"
#include "tests/support/ink_blobs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace plat::test {
namespace {

// Only face, height, weight and italic are set; escapement, orientation, underline and the other
// fields keep TLogFont's defaults unless a test sets them afterwards.
TLogFont Font(const std::string& face, int height, int weight = FW_NORMAL, bool italic = false)
{
    TLogFont font;
    font.FaceName = face;
    font.Height = height;
    font.Weight = weight;
    font.Italic = italic;
    return font;
}

// Fonts of ever new sizes (from outside data, say) do not pile up: the map
// lets go of the fonts nobody holds, and a font a canvas holds stays.
TEST(Text, TheFontMapKeepsABoundedCacheAndTheFontsInUse)
{
    // The map is one instance for the whole process, so fonts realized by other tests live in it
    // too; the loop below adds enough fresh sizes to overflow the cache no matter what was there
    // before.
    TFontMap& map = TFontMap::Instance();
    // held shares ownership of the size -13 font, while dropped only watches size -14, so after
    // this line the map is the only owner of -14.
    const std::shared_ptr<const TRealizedFont> held = map.Realize(Font("DejaVu Sans", -13), 1);
    const std::weak_ptr<const TRealizedFont> dropped = map.Realize(Font("DejaVu Sans", -14), 1);
    // The loop runs MaxCachedFonts + 1 times (size 0 through MaxCachedFonts inclusive) with
    // heights -1000, -1001 and so on, each one new, so the cache must evict older fonts nobody
    // holds, -14 among them.
    for (int size = 0; size <= static_cast<int>(TFontMap::MaxCachedFonts); ++size) {
        map.Realize(Font("DejaVu Sans", -1000 - size), 1);
    }
    EXPECT_TRUE(dropped.expired());
    // Realizing -13 again gives back the very object held, compared by pointer, so a font still in
    // use is never replaced by a second copy.
    EXPECT_EQ(map.Realize(Font("DejaVu Sans", -13), 1), held);
    EXPECT_EQ(held->Metric().Height, map.Realize(Font("DejaVu Sans", -13), 1)->Metric().Height);
}

// Each pair's width must equal its two letters measured apart, for regular, bold, italic and
// fixed-pitch faces alike; pairs such as "AV" and "To" are ones a kerning table would usually
// tighten.
TEST(Text, WidthOfAPairIsTheSumOfItsCharactersWithoutKerning)
{
    TCanvasSurface s(10, 10);
    const TLogFont fonts[] = {Font("DejaVu Sans", -12), Font("Segoe UI", -16), Font("Arial", -12, FW_BOLD),
        Font("Courier New", -13), Font("Tahoma", -11, FW_NORMAL, true)};
    for (const TLogFont& font : fonts) {
        s.DC.SelectFont(font);
        for (const char* pair : {"AV", "To", "fi", "Wa", "LT"}) {
            // a and b are one-character strings copied from the first and second byte of the pair.
            const std::string a(pair, 1);
            const std::string b(pair + 1, 1);
            EXPECT_EQ(s.DC.GetTextExtent(pair).cx, s.DC.GetTextExtent(a).cx + s.DC.GetTextExtent(b).cx)
                << font.FaceName << " " << pair;
        }
        EXPECT_EQ(s.DC.GetTextExtent("").cx, 0);
    }
}

TEST(Text, CharacterExtraIsAddedAfterEveryCharacter)
{
    TCanvasSurface s(10, 10);
    // No font is selected, so the default font is measured; "abc" has three characters and an
    // extra of 2 adds 3 × 2 = 6 pixels.
    const int plain = s.DC.GetTextExtent("abc").cx;
    s.DC.SetTextCharacterExtra(2);
    EXPECT_EQ(s.DC.GetTextExtent("abc").cx, plain + 6);
}

// Builds one text line per font with its face ("(default)" for an empty face), height, weight,
// italic flag and every metric, plus whether the TMPF_TRUETYPE bit is set; cases include a
// positive height (Arial 16) and an empty face with height 0.
std::string MetricsReport()
{
    TCanvasSurface s(10, 10);
    struct TCase {
        TLogFont Font;
    } cases[] = {{Font("Segoe UI", -12)}, {Font("Segoe UI", -12, FW_BOLD)}, {Font("Arial", -11)},
        {Font("Arial", 16)}, {Font("Tahoma", -13, FW_NORMAL, true)}, {Font("Courier New", -11)},
        {Font("Fixedsys", -11)}, {Font("DejaVu Sans", -12)}, {Font("", 0)}};
    std::ostringstream out;
    for (const TCase& c : cases) {
        s.DC.SelectFont(c.Font);
        const TTextMetric m = s.DC.GetTextMetrics();
        out << (c.Font.FaceName.empty() ? "(default)" : c.Font.FaceName) << " " << c.Font.Height << " w"
            << c.Font.Weight << (c.Font.Italic ? " italic" : "") << ": height " << m.Height << " ascent " << m.Ascent
            << " descent " << m.Descent << " internal " << m.InternalLeading << " external " << m.ExternalLeading
            << " average " << m.AveCharWidth << " maximum " << m.MaxCharWidth << " pitch-family "
            << int{m.PitchAndFamily} << " truetype " << ((m.PitchAndFamily & TMPF_TRUETYPE) != 0) << "\n";
    }
    return out.str();
}

TEST(Text, MetricsMatchTheGoldenFile)
{
    // QEL_TEXT_GOLDEN_DIR is a compile-time definition pointing at the golden files; the whole
    // file text is compared with the report, so any changed metric, including the pitch-family
    // byte, fails the test.
    const std::filesystem::path golden = std::filesystem::path(QEL_TEXT_GOLDEN_DIR) / "text_metrics.golden";
    std::ifstream in(golden);
    std::stringstream expected;
    expected << in.rdbuf();
    const std::string actual = MetricsReport();
    EXPECT_EQ(actual, expected.str()) << "golden file " << golden;
    // A second report must equal the first, so metrics do not depend on what the first run left
    // realized in the font map.
    EXPECT_EQ(MetricsReport(), actual);
}

TEST(Text, PositiveHeightIsTheCellAndNegativeTheEmHeight)
{
    TCanvasSurface s(10, 10);
    // A positive height asks for the cell height, matched within one pixel; a negative height asks
    // for the em height, so Height minus InternalLeading is exactly 20 and the cell comes out
    // taller than 20.
    s.DC.SelectFont(Font("DejaVu Sans", 20));
    const TTextMetric cell = s.DC.GetTextMetrics();
    EXPECT_NEAR(cell.Height, 20, 1);
    s.DC.SelectFont(Font("DejaVu Sans", -20));
    const TTextMetric em = s.DC.GetTextMetrics();
    EXPECT_EQ(em.Height - em.InternalLeading, 20);
    EXPECT_GT(em.Height, cell.Height);
}

TEST(Text, FixedPitchFamiliesStartWithDejaVuSansMonoAndKnowTheMappedNames)
{
    std::vector<std::string> fixed;
    std::vector<std::string> all;
    // Names are collected in the order EnumFontFamilies returns them, so fixed.front() is the
    // first fixed-pitch family listed.
    for (const TFontFamily& family : EnumFontFamilies()) {
        all.push_back(family.Name);
        if (family.FixedPitch)
            fixed.push_back(family.Name);
    }
    ASSERT_FALSE(fixed.empty());
    EXPECT_EQ(fixed.front(), "DejaVu Sans Mono");
    // Courier New and Fixedsys must appear as fixed-pitch families, while DejaVu Sans, Segoe UI
    // and Arial must be listed but not as fixed pitch.
    for (const char* name : {"Courier New", "Fixedsys"})
        EXPECT_NE(std::find(fixed.begin(), fixed.end(), name), fixed.end()) << name;
    for (const char* name : {"DejaVu Sans", "Segoe UI", "Arial"}) {
        EXPECT_EQ(std::find(fixed.begin(), fixed.end(), name), fixed.end()) << name;
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    }
}

// The recorded text calls of a DrawText on a real surface.
std::vector<const TRecordedCall*> DrawnLines(TRecordingDC& recorder)
{
    return recorder.CallsNamed("ExtTextOut");
}

TEST(Text, DrawTextHidesThePrefixAndUnderlinesItsCharacter)
{
    TCanvasSurface s(120, 30);
    s.DC.SelectFont(Font("Segoe UI", -12));
    // An empty rectangle at the origin, so after DT_CALCRECT its Right is exactly the measured
    // width.
    TRect calc{0, 0, 0, 0};
    s.DC.DrawText("E&xit", calc, DT_CALCRECT | DT_SINGLELINE);
    // The ampersand is hidden, so the measured width is that of "Exit"; with DT_NOPREFIX the
    // ampersand is ordinary text and is measured too.
    EXPECT_EQ(calc.Right, s.DC.GetTextExtent("Exit").cx);
    TRect noPrefix{0, 0, 0, 0};
    s.DC.DrawText("E&xit", noPrefix, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(noPrefix.Right, s.DC.GetTextExtent("E&xit").cx);

    TRecordingDC recorder(&s.DC);
    TRect r{10, 5, 110, 25};
    recorder.SetBkMode(TRANSPARENT);
    recorder.DrawText("E&xit", r, DT_SINGLELINE);
    // The recorder keeps DrawText itself as a single call while the drawing lands on s.
    ASSERT_EQ(recorder.CallsNamed("DrawText").size(), 1u);
    const TTextMetric m = s.DC.GetTextMetrics();
    // The underline row is one pixel below the baseline: the rectangle's top (5) plus the ascent
    // plus 1.
    const int underlineRow = 5 + m.Ascent + 1;
    // The underlined character "x" spans from the end of "E" to the end of "x"; every pixel of
    // that span on the underline row must be black.
    const int xStart = 10 + s.DC.GetTextExtent("E").cx;
    const int xEnd = xStart + s.DC.GetTextExtent("x").cx;
    for (int x = xStart; x < xEnd; ++x)
        EXPECT_EQ(s.Device(x, underlineRow), Black) << x;
    // Under "E" the row stays white, stopping one pixel short of xStart so that a pixel of spill
    // at the underline's start is not counted.
    for (int x = 10; x < xStart - 1; ++x)
        EXPECT_EQ(s.Device(x, underlineRow), White) << x;
}

TEST(Text, DrawTextFormats)
{
    // The formatting runs over the recorder, which keeps each line it writes.
    TCanvasSurface s(300, 100);
    s.DC.SelectFont(Font("Segoe UI", -12));
    // The cell height is the step from one line to the next and the unit of every expected height
    // below.
    const int lineHeight = s.DC.GetTextMetrics().Height;
    const int oneTwo = s.DC.GetTextExtent("one two").cx;

    {   // DT_WORDBREAK breaks at spaces within the width.
        TRecordingDC recorder(&s.DC);
        // Two pixels more than "one two" fits those two words but not "three", so the break falls
        // at the second space.
        TRect r{0, 0, oneTwo + 2, 100};
        const int height = DrawTextOn(recorder, "one two three", r, DT_WORDBREAK);
        const auto lines = DrawnLines(recorder);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->Text, "one two");
        EXPECT_EQ(lines[1]->Text, "three");
        // Args[1] is the y at which a line was written, so consecutive lines lie one lineHeight
        // apart; DrawTextOn returns the height of all drawn lines.
        EXPECT_EQ(lines[1]->Args[1] - lines[0]->Args[1], lineHeight);
        EXPECT_EQ(height, 2 * lineHeight);
    }
    {   // DT_END_ELLIPSIS cuts the line so that it fits with "...".
        TRecordingDC recorder(&s.DC);
        TRect r{0, 0, 60, 20};
        DrawTextOn(recorder, "A rather long caption for a cell", r, DT_SINGLELINE | DT_END_ELLIPSIS);
        const auto lines = DrawnLines(recorder);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->Text.substr(lines[0]->Text.size() - 3), "...");
        // The cut text with its "..." still fits the 60-pixel width, and more than the ellipsis is
        // left, so the cut keeps part of the caption.
        EXPECT_LE(s.DC.GetTextExtent(lines[0]->Text).cx, 60);
        EXPECT_GT(lines[0]->Text.size(), 3u);
    }
    {   // DT_CALCRECT measures lines without drawing.
        TRecordingDC recorder(&s.DC);
        // The rectangle starts empty at (5, 7); DT_CALCRECT keeps that corner and grows it to the
        // widest line and two lines' height.
        TRect r{5, 7, 5, 7};
        const int height = DrawTextOn(recorder, "a\nlonger line", r, DT_CALCRECT);
        EXPECT_TRUE(DrawnLines(recorder).empty());
        EXPECT_EQ(height, 2 * lineHeight);
        EXPECT_EQ(r, (TRect{5, 7, 5 + s.DC.GetTextExtent("longer line").cx, 7 + 2 * lineHeight}));
    }
    {   // DT_EXPANDTABS turns a tab into blanks up to the next stop.
        TRecordingDC recorder(&s.DC);
        TRect r{0, 0, 300, 20};
        DrawTextOn(recorder, "a\tb", r, DT_SINGLELINE | DT_EXPANDTABS);
        const auto lines = DrawnLines(recorder);
        ASSERT_EQ(lines.size(), 1u);
        // The tab is gone, and the text before the final "b" is at least eight average character
        // widths wide, so the blanks reach a stop at least that far from the start.
        EXPECT_EQ(lines[0]->Text.find('\t'), std::string::npos);
        EXPECT_GE(s.DC.GetTextExtent(lines[0]->Text.substr(0, lines[0]->Text.size() - 1)).cx,
            8 * s.DC.GetTextMetrics().AveCharWidth);
    }
    {   // DT_VCENTER centres a single line; DT_RIGHT and DT_CENTER place it.
        TRecordingDC recorder(&s.DC);
        TRect r{0, 0, 200, 60};
        DrawTextOn(recorder, "mid", r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        TRect right{0, 0, 200, 60};
        DrawTextOn(recorder, "end", right, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
        const auto lines = DrawnLines(recorder);
        ASSERT_EQ(lines.size(), 2u);
        // DT_VCENTER sets the top to (60 - lineHeight) / 2 with integer division, e.g. a 15-pixel
        // line gives 22; DT_BOTTOM gives 60 - lineHeight, DT_CENTER and DT_RIGHT take the text's
        // width from 200 in the same way.
        EXPECT_EQ(lines[0]->Args[1], (60 - lineHeight) / 2);
        EXPECT_EQ(lines[0]->Args[0], (200 - s.DC.GetTextExtent("mid").cx) / 2);
        EXPECT_EQ(lines[1]->Args[1], 60 - lineHeight);
        EXPECT_EQ(lines[1]->Args[0], 200 - s.DC.GetTextExtent("end").cx);
    }
}

TEST(Text, ExtTextOutClipsFillsAndPlacesCharactersAtTheGivenAdvances)
{
    TCanvasSurface s(200, 40);
    s.DC.SelectFont(Font("Segoe UI", -20));
    s.DC.SetBkMode(TRANSPARENT);
    const TRect clip{20, 5, 40, 30};
    // The text starts at x = 10, left of the clip, but with ETO_CLIPPED its ink must stay within
    // the clip's columns 20 to 40 and still show.
    s.DC.ExtTextOut(10, 5, ETO_CLIPPED, &clip, "WWWW", nullptr);
    const TRect ink = s.InkBox();
    EXPECT_GE(ink.Left, 20);
    EXPECT_LE(ink.Right, 40);
    EXPECT_FALSE(ink.IsEmpty());

    TCanvasSurface opaque(100, 30);
    opaque.DC.SetBkColor(RGB(255, 255, 0));
    const TRect box{10, 5, 60, 25};
    // An empty string with ETO_OPAQUE only paints the box in the background colour: 50 × 20 = 1000
    // yellow pixels and none outside it.
    opaque.DC.ExtTextOut(12, 6, ETO_OPAQUE | ETO_CLIPPED, &box, "", nullptr);
    EXPECT_EQ(opaque.CountAll(RGB(255, 255, 0)), 50 * 20);

    TCanvasSurface spaced(200, 40);
    spaced.DC.SelectFont(Font("DejaVu Sans Mono", -16));
    spaced.DC.SetBkMode(TRANSPARENT);
    // Advances override the font's widths, so the three glyphs start at 10, 50 and 90, each owning
    // a 40-pixel cell.
    const int advances[] = {40, 40, 40};
    spaced.DC.ExtTextOut(10, 5, 0, nullptr, "III", advances);
    // Each glyph's ink lies in its own 40-pixel cell, none in the gaps.
    for (int cell = 0; cell < 3; ++cell) {
        int inkColumns = 0;
        for (int x = 10 + cell * 40; x < 10 + cell * 40 + 40; ++x)
            inkColumns += spaced.CountInColumn(x, White) < 40;
        EXPECT_GT(inkColumns, 0) << cell;
        EXPECT_LT(inkColumns, 12) << cell;
    }
}

TEST(Text, AlignmentFlagsPlaceTheReferencePoint)
{
    const int x = 100;
    const int y = 40;
    struct TCase {
        std::uint32_t Align;
    } cases[] = {{TA_LEFT | TA_TOP}, {TA_RIGHT}, {TA_CENTER}, {TA_BOTTOM}, {TA_BASELINE}};
    for (const TCase& c : cases) {
        TCanvasSurface s(200, 80);
        s.DC.SelectFont(Font("DejaVu Sans", -16));
        s.DC.SetBkMode(TRANSPARENT);
        s.DC.SetTextAlign(c.Align);
        const TTextMetric m = s.DC.GetTextMetrics();
        const int width = s.DC.GetTextExtent("HH").cx;
        s.DC.TextOut(x, y, "HH");
        const TRect ink = s.InkBox();
        // Masking with TA_CENTER keeps just the horizontal bits and with TA_BASELINE just the
        // vertical bits, so TA_LEFT | TA_TOP gives zero for both and falls to the last branch.
        const std::uint32_t horizontal = c.Align & TA_CENTER;
        const std::uint32_t vertical = c.Align & TA_BASELINE;
        // The ink must lie within the string's expected span: centred text starts half its width
        // left of x, right-aligned text a whole width left, and left-aligned text at x.
        const int left = horizontal == TA_CENTER ? x - width / 2 : horizontal == TA_RIGHT ? x - width : x;
        EXPECT_GE(ink.Left, left) << c.Align;
        EXPECT_LE(ink.Right, left + width) << c.Align;
        // The baseline is y itself for TA_BASELINE, the descent above y for TA_BOTTOM (y is the
        // cell's bottom) and the ascent below y for top alignment.
        const int baseline = vertical == TA_BASELINE ? y : vertical == TA_BOTTOM ? y - m.Descent : y + m.Ascent;
        // Capital H stands on the baseline.
        EXPECT_EQ(ink.Bottom, baseline) << c.Align;
    }
}

TEST(Text, EscapementNineHundredWritesUpward)
{
    TCanvasSurface s(80, 200);
    TLogFont font = Font("DejaVu Sans", -16);
    font.Escapement = 900;
    s.DC.SelectFont(font);
    s.DC.SetBkMode(TRANSPARENT);
    s.DC.TextOut(20, 150, "Upward");
    const TRect ink = s.InkBox();
    const int width = s.DC.GetTextExtent("Upward").cx;
    EXPECT_GT(ink.Height(), ink.Width());
    EXPECT_LE(ink.Bottom, 151);
    EXPECT_NEAR(static_cast<double>(ink.Top), 150.0 - width, 3.0);
    EXPECT_GE(ink.Left, 20);
}

// Right to left, a text reads from its right end: "abc!" shows as "!abc"
// does left to right, in the same place and width. Numbers keep their
// order, and paired marks turn to face their text.
TEST(Text, RightToLeftReadingLaysTheTextOutFromTheRight)
{
    struct TWay {
        const char* Name;
        std::function<void(TSurfaceDC& dc, int x, int y, const std::string& text)> Write;
    };
    // Each way asks for right-to-left reading by a different route: an alignment flag, an
    // ExtTextOut option, the layout, or a DrawText format.
    const TWay ways[] = {
        {"TA_RTLREADING",
            [](TSurfaceDC& dc, int x, int y, const std::string& text) {
                dc.SetTextAlign(TA_LEFT | TA_TOP | TA_RTLREADING);
                dc.TextOut(x, y, text);
            }},
        {"ETO_RTLREADING",
            [](TSurfaceDC& dc, int x, int y, const std::string& text) {
                dc.ExtTextOut(x, y, ETO_RTLREADING, nullptr, text, nullptr);
            }},
        {"LAYOUT_RTL",
            [](TSurfaceDC& dc, int x, int y, const std::string& text) {
                dc.SetLayout(LAYOUT_RTL);
                dc.TextOut(x, y, text);
            }},
        {"DT_RTLREADING",
            [](TSurfaceDC& dc, int x, int y, const std::string& text) {
                TRect rect{x, y, x + 300, y + 40};
                dc.DrawText(text, rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_RTLREADING);
            }},
    };
    struct TCase {
        std::string Text;
        std::string Shown;   // the same text as it shows right to left, written left to right
    } cases[] = {{"abc!", "!abc"}, {"(12) abc", "abc (12)"}, {"33%", "33%"}};
    for (const TWay& way : ways) {
        for (const TCase& c : cases) {
            // Fresh surfaces for every way and case, so a layout or alignment set by one way never
            // reaches the next; the plain surface writes Shown at the same point, and byte
            // equality plus equal extents prove both the placement and the width.
            TCanvasSurface rtl(220, 40);
            TCanvasSurface ltr(220, 40);
            for (TCanvasSurface* s : {&rtl, &ltr}) {
                s->DC.SelectFont(Font("DejaVu Sans", -20));
                s->DC.SetBkMode(TRANSPARENT);
            }
            way.Write(rtl.DC, 10, 5, c.Text);
            ltr.DC.TextOut(10, 5, c.Shown);
            EXPECT_EQ(rtl.Bytes(), ltr.Bytes()) << way.Name << " " << c.Text;
            EXPECT_EQ(rtl.DC.GetTextExtent(c.Text).cx, ltr.DC.GetTextExtent(c.Shown).cx) << way.Name << " " << c.Text;
        }
    }
}

// Without a right-to-left flag a text reads left to right, even when it
// starts with a right-to-left script: Hebrew first, then the Latin word.
TEST(Text, LeftToRightReadingHoldsForTextThatStartsRightToLeft)
{
    const std::string hebrew = "\u05D0\u05D1\u05D2";
    TCanvasSurface whole(220, 40);
    TCanvasSurface pieces(220, 40);
    for (TCanvasSurface* s : {&whole, &pieces}) {
        s->DC.SelectFont(Font("DejaVu Sans", -20));
        s->DC.SetBkMode(TRANSPARENT);
    }
    whole.DC.TextOut(10, 5, hebrew + " ab");
    pieces.DC.TextOut(10, 5, hebrew);
    // The second piece starts exactly where the Hebrew's extent ends, so equality means the whole
    // string was laid out in its stored order, with no reordering around the script change.
    pieces.DC.TextOut(10 + pieces.DC.GetTextExtent(hebrew).cx, 5, " ab");
    EXPECT_EQ(whole.Bytes(), pieces.Bytes());
}

// In the advanced graphics mode each glyph turns by the font's orientation
// about its own origin while the line runs at the escapement; in the
// compatible mode the glyphs follow the line. Two upright bars ("I") show
// both: their own slant and the direction from one to the other.
TEST(Text, OrientationTurnsEachGlyphInTheAdvancedModeOnly)
{
    struct TCase {
        int Escapement;
        int Orientation;
        int Mode;
        bool ThroughPath;
        // Escapement and Orientation are tenths of a degree; GlyphAxis is the direction of each
        // bar's long axis and LineAngle the direction from the first bar to the second, both in
        // degrees.
        double GlyphAxis;   // degrees, counter-clockwise
        double LineAngle;
    } cases[] = {
        {0, 0, GM_ADVANCED, false, 90, 0},
        {0, 450, GM_ADVANCED, false, 135, 0},
        {0, 450, GM_COMPATIBLE, false, 90, 0},
        {300, 750, GM_ADVANCED, false, 165, 30},
        {300, 0, GM_ADVANCED, false, 90, 30},
        {300, 750, GM_COMPATIBLE, false, 120, 30},
        {0, 900, GM_ADVANCED, false, 0, 0},
        {300, 750, GM_ADVANCED, true, 165, 30},
    };
    for (const TCase& c : cases) {
        const std::string name = std::to_string(c.Escapement) + "/" + std::to_string(c.Orientation) + " mode "
            + std::to_string(c.Mode) + (c.ThroughPath ? " path" : "");
        TCanvasSurface s(260, 200);
        TLogFont font = Font("DejaVu Sans", -48);
        font.Escapement = c.Escapement;
        font.Orientation = c.Orientation;
        s.DC.SelectFont(font);
        s.DC.SetBkMode(TRANSPARENT);
        s.DC.SetGraphicsMode(c.Mode);
        if (c.ThroughPath) {
            s.DC.SelectBrush(CreateSolidBrush(Black));
            s.DC.SelectPen(NullPen());
            s.DC.BeginPath();
            // Four spaces keep the two bars far enough apart to form two separate blobs; the path
            // case fills the glyph outlines with a black brush and no pen instead of drawing the
            // text.
            s.DC.TextOut(60, 120, "I    I");
            s.DC.EndPath();
            s.DC.FillPath();
        } else {
            s.DC.TextOut(60, 120, "I    I");
        }
        // Any pixel that is not white counts as ink; exactly two blobs must appear, one per "I",
        // before their axes and the angle between them are checked.
        const auto blobs = qeltest::FindInkBlobs(260, 200, [&](int x, int y) { return s.Device(x, y) != White; });
        ASSERT_EQ(blobs.size(), 2u) << name;
        for (const qeltest::InkBlob& glyph : blobs) {
            EXPECT_LT(qeltest::AxisDifference(glyph.AxisDegrees, c.GlyphAxis), 4.0)
                << name << ": the glyph runs at " << glyph.AxisDegrees;
        }
        EXPECT_NEAR(qeltest::DegreesBetween(blobs[0], blobs[1]), c.LineAngle, 4.0) << name;
    }
}

// Underline runs along the line under glyphs that turn apart from it.
TEST(Text, TurnedGlyphsKeepTheirUnderlineAlongTheLine)
{
    TCanvasSurface s(200, 80);
    TLogFont font = Font("DejaVu Sans", -24);
    font.Orientation = 450;
    font.Underline = true;
    s.DC.SelectFont(font);
    s.DC.SetBkMode(TRANSPARENT);
    s.DC.SetGraphicsMode(GM_ADVANCED);
    // Orientation turns the glyphs 45 degrees while the escapement stays 0, so only an underline
    // that follows the line can give a horizontal run of ink close to the text's full width.
    s.DC.TextOut(20, 20, "IIII");
    const int width = s.DC.GetTextExtent("IIII").cx;
    int longest = 0;
    // Scans rows 20 to 59 for the longest unbroken run of non-white pixels; the run resets at each
    // white pixel and starts again at the next row.
    for (int y = 20; y < 60; ++y) {
        int run = 0;
        for (int x = 0; x < 200; ++x) {
            run = s.Device(x, y) != White ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GE(longest, width - 2) << "an unbroken line as long as the text";
}

TEST(Text, FontsAddedFromMemoryRegisterAndLeave)
{
    const std::string bytes = [] {
        // Reads the font file from a fixed system path; when it is missing the size check below
        // fails the test before any font call is made.
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", std::ios::binary);
        std::stringstream data;
        data << in.rdbuf();
        return data.str();
    }();
    ASSERT_GT(bytes.size(), 1000u);
    int count = -1;
    // A real font gives a positive handle and a count of 1; junk bytes give 0 and set the count to
    // 0, and null data with a null count also gives 0.
    const int handle = AddFontMemResourceEx(bytes.data(), bytes.size(), &count);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(count, 1);
    const std::string junk(4096, 'x');
    EXPECT_EQ(AddFontMemResourceEx(junk.data(), junk.size(), &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(AddFontMemResourceEx(nullptr, 100, nullptr), 0);
    // Text still measures the same after the font set changed.
    TCanvasSurface s(10, 10);
    s.DC.SelectFont(Font("Segoe UI", -12));
    const int before = s.DC.GetTextExtent("Width").cx;
    // A handle can be removed once only; removing it again, or removing handle 0, reports false.
    EXPECT_TRUE(RemoveFontMemResourceEx(handle));
    EXPECT_FALSE(RemoveFontMemResourceEx(handle));
    EXPECT_FALSE(RemoveFontMemResourceEx(0));
    EXPECT_EQ(s.DC.GetTextExtent("Width").cx, before);
}

TEST(Text, DeviceScaleKeepsLogicalWidthsAndDrawsTwiceAsLarge)
{
    TCanvasSurface one(100, 30);
    // The last argument sets a device scale of 2: logical widths stay the same, while the ink on
    // the device comes out about twice as wide and starts about twice as far from the left edge.
    TCanvasSurface two(100, 30, 32, 2);
    for (TCanvasSurface* s : {&one, &two}) {
        s->DC.SelectFont(Font("Segoe UI", -12));
        s->DC.SetBkMode(TRANSPARENT);
        s->DC.TextOut(5, 5, "Scaled text");
    }
    EXPECT_EQ(one.DC.GetTextExtent("Scaled text").cx, two.DC.GetTextExtent("Scaled text").cx);
    const TRect a = one.InkBox();
    const TRect b = two.InkBox();
    EXPECT_NEAR(static_cast<double>(b.Width()), 2.0 * a.Width(), 3.0);
    EXPECT_NEAR(static_cast<double>(b.Left), 2.0 * a.Left, 2.0);
}

} // namespace
} // namespace plat::test
