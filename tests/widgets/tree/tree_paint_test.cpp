// Painting the record tree headless into a 32-bit bitmap: rows at their
// tops, the selection fill, shortened texts, the empty-list message, rows
// the application draws itself, selected-only paints, full-row selection,
// grid lines, the fixed column, failing paint events, and what a change
// marks for repainting.
#include "tests/widgets/tree/record_tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/region.h"
#include "platform/controls/cursors.h"
#include "platform/controls/window.h"
#include "platform/controls/window_manager.h"
#include "platform/controls/window_paint.h"
#include "platform/hosts/headless/headless_host.h"
#include "widgets/tree/tree_drawing_utils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// Paints the record tree headless into a 32-bit bitmap, or captures the shown form, and checks
// pixels and the texts handed to the drawing callback against what the tree's own geometry and
// colours predict. The TreePaint fixture builds four columns, fills and fully expands the records,
// and records each drawn cell text in Drawn, keyed by node and column. PaintAll clears that record
// before every paint, so each check sees only the latest paint. Pixel checks read raw scan lines
// and compare them with Rgb and Blend, which reduce colours to 24-bit RGB. TreeInvalidation shows
// the form first and reads the window's update region to see which rows a change marks.
constexpr int kWidth = 520;
constexpr int kHeight = 200;

// Passes the colour through ColorToRGB, which resolves system colours as well, and masks off the
// top byte. Only then does the value compare equal with PixelOf results, whose top byte is always
// zero.
plat::COLORREF Rgb(plat::TColor color)
{
    return static_cast<plat::COLORREF>(plat::ColorToRGB(color)) & 0xFFFFFF;
}

// The colour at (x, y) of a 32-bit bitmap as an RGB value.
plat::COLORREF PixelOf(plat::TBitmap& bitmap, int x, int y)
{
    // A 32-bit scan line holds four bytes per pixel in blue, green, red, spare order, hence the
    // stride of 4 * x and the reversed byte indexes below.
    const std::uint8_t* p = bitmap.ScanLine(y) + 4 * x;
    // Repacks the pixel in COLORREF order, with red in the low byte; the fourth byte is ignored.
    return static_cast<plat::COLORREF>(p[2] | (p[1] << 8) | (p[0] << 16));
}

// Mixes two colours channel by channel with an alpha out of 256, truncating each channel. Alpha 0
// gives under, and 256 gives over. Example: under channel 255, over channel 0, alpha 64 gives (192
// * 255 + 0) / 256 = 191.
plat::COLORREF Blend(plat::COLORREF under, plat::COLORREF over, int alpha)
{
    plat::COLORREF result = 0;
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((under >> shift) & 0xFF);
        const int s = static_cast<int>((over >> shift) & 0xFF);
        result |= static_cast<plat::COLORREF>(((256 - alpha) * d + alpha * s) / 256) << shift;
    }
    return result;
}

// Fixture for painting the tree into Target and recording what it drew; TreeInvalidation derives
// from it for the shown-window tests.
class TreePaint : public RecordTreeTest {
protected:
    // The text handlers are set before Fill so that the filled rows already answer with record
    // fields. Row is read only after FullExpand so that it matches the rows actually laid out.
    TreePaint()
    {
        // The record page's set-up: four columns, header 15 high.
        TDataTreeColumns& columns = Tree->Header()->Columns();
        columns.BeginUpdate();
        // Minimum widths 200, 150, 80 and 80 add up to 510, which fits in the 520 wide tree. The
        // tests treat column 0 as x 0 to 199, both in the caption ink search and in the
        // fixed-column check.
        for (int minWidth : {200, 150, 80, 80}) {
            columns.Add()->SetMinWidth(minWidth);
        }
        columns.EndUpdate();
        Tree->Header()->SetHeight(15);
        // Maps a column to a record field; any column index beyond 2 falls through to Pos.
        Tree->OnGetText = [this](plat::TObject*, PDataNode node, TColumnIndex column, TDSTTextType, std::string& text) {
            const TRecordNodeData* data = Tree->GetNodeData<TRecordNodeData>(node);
            switch (column) {
            case 0:
                text = data->Caption;
                break;
            case 1:
                text = data->Time;
                break;
            case 2:
                text = data->Pages;
                break;
            default:
                text = data->Pos;
                break;
            }
        };
        // Keeps the text the tree finally chose to draw, after any shortening, so tests compare
        // shortened forms here, not the record fields. DrawCalls counts every call, including
        // repeated calls for one cell.
        Tree->OnDrawText = [this](plat::TObject*, plat::TCanvas*, PDataNode node, TColumnIndex column,
                                  const std::string& text, const plat::TRect&, bool&) {
            Drawn[{node, column}] = text;
            ++DrawCalls;
        };
        // The bounds match the bitmap size, so a paint of the whole client area fills Target
        // exactly.
        Tree->SetBounds(0, 0, kWidth, kHeight);
        Fill(SerialsABA);
        Tree->FullExpand();
        // Every row is assumed to have this height; the row-position arithmetic in the tests rests
        // on it.
        Row = Tree->DefaultNodeHeight();
    }

    // One paint of the whole tree area into Target.
    void PaintAll(TDTInternalPaintOptions options = {poColumnColor, poDrawFocusRect, poDrawSelection, poGridLines})
    {
        // Resetting the record first means a cell missing from Drawn was not drawn by this paint.
        // The paint covers the whole 520 by 200 area and lands at Target's origin; the default
        // options turn on column colours, the focus rect, the selection and grid lines.
        Drawn.clear();
        DrawCalls = 0;
        Tree->PaintTree(*Target.Canvas(), plat::Rect(0, 0, kWidth, kHeight), plat::Point(0, 0), options);
    }

    // Prefilling with a colour the tree does not use shows which pixels a paint left untouched.
    void FillTarget(plat::TColor color)
    {
        Target.Canvas()->Brush()->SetColor(color);
        Target.Canvas()->FillRect(plat::Rect(0, 0, kWidth, kHeight));
    }

    void SetPaint(TDTPaintOptions add, TDTPaintOptions remove = {})
    {
        // The additions are applied before the removals, so an option named in both sets ends up
        // off.
        Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + add - remove);
    }

    // The tree background as 24-bit RGB, for comparison with PixelOf.
    plat::COLORREF Background() { return Rgb(Tree->Colors()->BackGroundColor()); }
    // Uses operator[], so reading a cell that was never drawn returns an empty string and also
    // inserts that cell. After such a read, DrawnCount reports 1 for it.
    std::string DrawnText(PDataNode node, TColumnIndex column) { return Drawn[{node, column}]; }
    std::size_t DrawnCount(PDataNode node, TColumnIndex column) const { return Drawn.count({node, column}); }

    // Must stay 32-bit, because PixelOf assumes four bytes per pixel.
    plat::TBitmap Target{kWidth, kHeight, plat::pf32bit};
    std::map<std::pair<PDataNode, TColumnIndex>, std::string> Drawn;
    int DrawCalls = 0;
    // Replaced in the constructor by the tree's default node height.
    int Row = 19;
};

TEST_F(TreePaint, RowsLieAtMultiplesOfTheNodeHeightWithTheirTexts)
{
    // With the fixture's Row of 19, the ceiling (200 + 18) / 19 gives 11 rows, the last one only
    // partly inside the 200 pixel height.
    PaintAll();
    std::vector<PDataNode> rows;
    for (PDataNode node = Tree->GetFirstVisible(); node != nullptr; node = Tree->GetNextVisible(node)) {
        rows.push_back(node);
    }
    const std::size_t onScreen = static_cast<std::size_t>((kHeight + Row - 1) / Row);
    // There must be a row below the window, so the later check that it was not painted has
    // something to test.
    ASSERT_GT(rows.size(), onScreen);
    for (std::size_t i = 0; i < onScreen; ++i) {
        // Row tops are checked through GetDisplayRect, so the i-th visible row must start at i *
        // Row, with no gaps.
        EXPECT_EQ(Tree->GetDisplayRect(rows[i], NoColumn, false).Top, static_cast<int>(i) * Row);
        EXPECT_EQ(DrawnText(rows[i], 0), Tree->GetNodeData<TRecordNodeData>(rows[i])->Caption) << i;
    }
    EXPECT_EQ(DrawnCount(rows[onScreen], 0), 0u) << "rows below the window are not painted";
    EXPECT_EQ(DrawnText(Records(0)[0], 1), "17.05.2024 08:30:00");
    EXPECT_EQ(DrawnText(Records(0)[0], 2), "42");

    // Some pixel of each painted row's caption differs from the background.
    for (std::size_t i = 0; i < 3; ++i) {
        // Only the first three rows and only column 0 (x below 200) are searched; one
        // non-background pixel in a row counts as ink.
        const int top = static_cast<int>(i) * Row;
        bool inked = false;
        for (int y = top; y < top + Row && !inked; ++y) {
            for (int x = 0; x < 200 && !inked; ++x) {
                inked = PixelOf(Target, x, y) != Background();
            }
        }
        EXPECT_TRUE(inked) << "row " << i;
    }
}

TEST_F(TreePaint, EachCellsTextIsAskedForOncePerPaint)
{
    std::map<std::pair<PDataNode, TColumnIndex>, int> asked;
    // Keeps the fixture's handler so that the counting wrapper can delegate to it and the test can
    // restore it at the end.
    const TDSTGetTextEvent texts = Tree->OnGetText;
    Tree->OnGetText = [&asked, texts](plat::TObject* sender, PDataNode node, TColumnIndex column, TDSTTextType type,
                                      std::string& text) {
        ++asked[{node, column}];
        texts(sender, node, column, type, text);
    };
    // Two paints show that whether or not widths or texts are cached after the first paint, each
    // cell is still asked for exactly once.
    for (int paint = 0; paint < 2; ++paint) {
        asked.clear();
        PaintAll();
        // Four columns times the visible row count: every visible cell is asked for, and no cell
        // outside the window is.
        EXPECT_EQ(asked.size(), 4u * static_cast<std::size_t>((kHeight + Row - 1) / Row));
        for (const auto& [cell, count] : asked) {
            EXPECT_EQ(count, 1) << "column " << cell.second << ", paint " << paint;
        }
    }
    Tree->OnGetText = texts;
}

TEST_F(TreePaint, TheSelectedLoggerGetsTheBlendedSelectionInItsTextBox)
{
    // Blended selection is turned on, so the selection fill is a mix of colours, not a plain
    // colour.
    SetPaint({toUseBlendedSelection});
    Tree->SetSelected(Loggers[1], true);
    PaintAll();
    // The text box of column 0, the area the selection fill should cover.
    const plat::TRect text = Tree->GetDisplayRect(Loggers[1], 0, true);
    // The first pixels of the text box are the left text margin, free of ink.
    const plat::COLORREF selection = Blend(Background(), Rgb(Tree->Colors()->UnfocusedSelectionColor()),
                                           Tree->SelectionBlendFactor());
    // The tree is expected to use the unfocused selection colour here. The one-pixel inset keeps
    // the sample inside the fill and away from its edge.
    EXPECT_EQ(PixelOf(Target, text.Left + 1, text.Top + 1), selection);
    // Two pixels left and right of the box lie outside the fill, so they must show plain
    // background.
    EXPECT_EQ(PixelOf(Target, text.Left - 2, text.Top + 1), Background()) << "left of the text box";
    EXPECT_EQ(PixelOf(Target, text.Right + 2, text.Top + 1), Background()) << "right of the text box";
    const plat::TRect other = Tree->GetDisplayRect(Loggers[0], 0, true);
    EXPECT_EQ(PixelOf(Target, other.Left + 1, other.Top + 1), Background()) << "unselected";
}

TEST_F(TreePaint, ANarrowedColumnShowsTheLongestFittingPrefixWithAnEllipsis)
{
    TDataTreeColumn* time = Tree->Header()->Columns()[1];
    // The minimum width is lowered first; otherwise the minimum of 150 would stop the width of 70
    // from taking effect.
    time->SetMinWidth(10);
    time->SetWidth(70);
    PaintAll();
    const std::string full = "17.05.2024 08:30:00";
    const std::string shown = DrawnText(Records(0)[0], 1);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string prefix = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(full.compare(0, prefix.size(), prefix), 0) << shown;
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Tree->Font());
    // The text may use the cell width less a text margin on each side, less one excluded pixel.
    // For example, a TextMargin of 4 would leave 70 - 8 - 1 = 61 pixels.
    const int room = 70 - 2 * Tree->TextMargin() - 1 /* the cell's excluded right edge */;
    EXPECT_LE(measure.Canvas()->TextWidth(shown), room);
    // Adding the next character of the full text before the ellipsis must overflow the room, so
    // the shown prefix is the longest that fits.
    const std::string longer = full.substr(0, prefix.size() + 1) + "...";
    EXPECT_GT(measure.Canvas()->TextWidth(longer), room) << "one more character would not fit";
    EXPECT_EQ(DrawnText(Records(0)[0], 2), "42") << "other cells are whole";
}

// A cell one pixel too narrow for its text shows the longest prefix that
// fits with "..."; only right alignment survives the shortening, and a cell
// too narrow even for "..." shows nothing.
TEST_F(TreePaint, ShortenedTextsKeepOnlyRightAlignmentAndGiveUpBelowTheEllipsis)
{
    // The first record's column 1 text is measured in the tree font. Every case width is derived
    // from this measurement, so the cases fall exactly at the fit boundary.
    const PDataNode record = Records(0)[0];
    const std::string full = Tree->GetText(record, 1);
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Tree->Font());
    const int textWidth = measure.Canvas()->TextWidth(full);
    const int ellipsisWidth = measure.Canvas()->TextWidth("...");
    // A column's content starts Margin in; the text keeps TextMargin on both sides.
    const int margins = Tree->Margin() + 2 * Tree->TextMargin();
    TDataTreeColumn* time = Tree->Header()->Columns()[1];
    // A minimum of 1 lets the widths below, some far under 150, take effect.
    time->SetMinWidth(1);
    struct TCase {
        const char* name;
        TAlignment alignment;
        int width;
        bool shortened;
        std::uint32_t alignmentFlags;
    };
    // Each case pairs a width equal to the text plus margins (it fits) or one pixel less (it must
    // be shortened) with the alignment bits the draw format should then carry.
    const std::vector<TCase> cases = {
        {"fits exactly", taLeftJustify, textWidth + margins, false, plat::DT_LEFT},
        {"one pixel short", taLeftJustify, textWidth + margins - 1, true, plat::DT_LEFT},
        {"right, fits", taRightJustify, textWidth + margins, false, plat::DT_RIGHT},
        {"right, one pixel short: still right", taRightJustify, textWidth + margins - 1, true, plat::DT_RIGHT},
        {"centred, fits", taCenter, textWidth + margins, false, plat::DT_CENTER},
        {"centred, one pixel short: from the left", taCenter, textWidth + margins - 1, true, plat::DT_LEFT},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        time->SetAlignment(c.alignment);
        time->SetWidth(c.width);
        PaintAll();
        const std::string shown = DrawnText(record, 1);
        // DrawFormats holds the format flags the tree used for each cell's text in the last paint.
        const std::uint32_t format = Tree->DrawFormats[{record, 1}];
        // Only the right and centre bits are kept, so the left-aligned cases expect neither bit to
        // be set.
        EXPECT_EQ(format & (plat::DT_RIGHT | plat::DT_CENTER), c.alignmentFlags);
        if (!c.shortened) {
            EXPECT_EQ(shown, full);
            continue;
        }
        ASSERT_GT(shown.size(), 3u);
        const std::string prefix = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(shown.substr(prefix.size()), "...");
        EXPECT_EQ(full.compare(0, prefix.size(), prefix), 0) << shown;
        // In these cases the room left for the text is one pixel less than the full text's width,
        // so the prefix plus ellipsis must fit in textWidth - 1.
        EXPECT_LE(measure.Canvas()->TextWidth(prefix) + ellipsisWidth, textWidth - 1);
        // One more character before the ellipsis must exceed that room, which shows the shortening
        // is as long as it can be.
        EXPECT_GT(measure.Canvas()->TextWidth(full.substr(0, prefix.size() + 1)) + ellipsisWidth, textWidth - 1)
            << "the longest prefix that fits";
    }
    time->SetAlignment(taLeftJustify);
    // This width leaves room for the ellipsis alone; the test expects an empty text then, not a
    // bare "...".
    time->SetWidth(margins + ellipsisWidth);
    PaintAll();
    EXPECT_EQ(DrawnText(record, 1), "") << "only the ellipsis would fit";
    // Adding the width of one "1", the first character of the full text, gives room for exactly
    // that character plus the ellipsis.
    time->SetWidth(margins + ellipsisWidth + measure.Canvas()->TextWidth("1"));
    PaintAll();
    EXPECT_EQ(DrawnText(record, 1), "1...");
}

// The application makes a node's main-column text larger in OnPaintText
// after its width was cached: the next paint measures it again in the new
// font, invalidates the row once (which clears the cache), and shortens with
// the ellipsis measured in that font; later paints find the width right.
TEST_F(TreePaint, AFontChangedInOnPaintTextRemeasuresTheCellOnce)
{
    // The SelectAll(0) row is used because it lies in column 0 and its text is long enough to be
    // shortened at a width of 100.
    const PDataNode record = SelectAll(0);
    TDataTreeColumn* main = Tree->Header()->Columns()[0];
    main->SetMinWidth(1);
    main->SetWidth(100);
    PaintAll();
    // The first paint, still in the tree font, must have cached a width for the row; the rest of
    // the test watches that cache being cleared and refilled.
    ASSERT_NE(Tree->CachedTextWidth(record), 0);
    // Enlarges only this one cell's font, after its width has already been cached in the smaller
    // font.
    Tree->OnPaintText = [record](plat::TObject*, plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                 TDSTTextType) {
        if (node == record && column == 0) {
            canvas->Font()->SetSize(20);
        }
    };
    int room = 0;
    // This replacement notes the rectangle width given for the cell, which is the room the
    // shortening had to fit into. It does not count DrawCalls.
    Tree->OnDrawText = [&](plat::TObject*, plat::TCanvas*, PDataNode node, TColumnIndex column,
                           const std::string& text, const plat::TRect& r, bool&) {
        Drawn[{node, column}] = text;
        if (node == record && column == 0) {
            room = static_cast<int>(r.Width());
        }
    };
    // Clearing the counts means the check below counts only invalidations caused by this paint.
    Tree->NodeInvalidations.clear();
    PaintAll();
    // Exactly one invalidation: the width mismatch is noticed once, and the paint does not keep
    // invalidating the row.
    EXPECT_EQ(Tree->NodeInvalidations[record], 1);
    EXPECT_EQ(Tree->NodeInvalidations[Records(0)[0]], 0) << "rows painted in the tree font stay";
    EXPECT_EQ(Tree->CachedTextWidth(record), 0) << "the invalidation clears the width";

    // A measuring canvas in the tree font at size 20 reproduces the font the cell was drawn in.
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Tree->Font());
    measure.Canvas()->Font()->SetSize(20);
    const std::string full = Tree->GetText(record, 0);
    const std::string shown = DrawnText(record, 0);
    ASSERT_GT(shown.size(), 3u) << shown;
    const std::string prefix = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(shown.substr(prefix.size()), "...");
    // The shortened text measured in the large font must fit the room, and one more character must
    // not. This shows the ellipsis and prefix were measured in that font.
    EXPECT_LE(measure.Canvas()->TextWidth(shown), room) << shown;
    EXPECT_GT(measure.Canvas()->TextWidth(full.substr(0, prefix.size() + 1) + "..."), room)
        << "the prefix is the longest that fits in the larger font";

    // A third paint must find the cached width matching the larger font: no new invalidation, and
    // the same text.
    Tree->NodeInvalidations.clear();
    PaintAll();
    EXPECT_EQ(Tree->NodeInvalidations[record], 0) << "the width now cached is the larger font's";
    EXPECT_EQ(DrawnText(record, 0), shown);
}

// The static text follows the node's text in the same cell, only with
// toShowStaticText and never for a multi-line node, which gets its whole
// text word-wrapped instead of shortened.
TEST_F(TreePaint, StaticTextAfterTheNodeTextAndMultiLineNodesWrap)
{
    // Static texts are answered with wide capital letters so their ink is easy to find; normal
    // texts still come from the fixture handler.
    const TDSTGetTextEvent texts = Tree->OnGetText;
    Tree->OnGetText = [texts](plat::TObject* sender, PDataNode node, TColumnIndex column, TDSTTextType type,
                              std::string& text) {
        if (type == ttStatic) {
            text = "WWWWWW";
        } else {
            texts(sender, node, column, type, text);
        }
    };
    const plat::TRect text = Tree->GetDisplayRect(Loggers[0], 0, true);
    // The right edge of column 0 in client coordinates; ink is searched only between the node text
    // and this edge.
    const int columnRight = Tree->Header()->Columns()[0]->AbsoluteLeft() + Tree->Header()->Columns()[0]->Width();
    // Counts non-background pixels right of the text box. The scan keeps 2 pixels off the top and
    // bottom and stops 2 short of the column edge, so grid lines are not counted.
    const auto inkRightOfText = [&] {
        int ink = 0;
        for (int y = static_cast<int>(text.Top) + 2; y < text.Bottom - 2; ++y) {
            for (int x = static_cast<int>(text.Right) + 1; x < columnRight - 2; ++x) {
                ink += PixelOf(Target, x, y) != Background() ? 1 : 0;
            }
        }
        return ink;
    };
    PaintAll();
    EXPECT_EQ(inkRightOfText(), 0) << "no static text without its option";
    Tree->TreeOptions()->SetStringOptions(Tree->TreeOptions()->StringOptions() + TDTStringOptions{toShowStaticText});
    PaintAll();
    // Over 20 inked pixels is taken as the static text being drawn.
    EXPECT_GT(inkRightOfText(), 20) << "the static text right of the node's text";
    Tree->SetMultiline(Loggers[0], true);
    PaintAll();
    EXPECT_EQ(inkRightOfText(), 0) << "a multi-line node shows no static text";
    // A multi-line node is drawn with word breaking.
    EXPECT_NE((Tree->DrawFormats[{Loggers[0], 0}] & plat::DT_WORDBREAK), 0u);

    // In a narrowed column a multi-line cell keeps its whole text for
    // wrapping, where a single-line one is shortened.
    TDataTreeColumn* time = Tree->Header()->Columns()[1];
    // The narrowed column is the same width that forces the first record's time text to be
    // shortened in the earlier test.
    time->SetMinWidth(10);
    time->SetWidth(70);
    // Only the second record becomes multi-line; the first stays single-line, for comparison.
    Tree->SetMultiline(Records(0)[1], true);
    PaintAll();
    EXPECT_EQ(DrawnText(Records(0)[1], 1), Tree->GetText(Records(0)[1], 1));
    EXPECT_NE((Tree->DrawFormats[{Records(0)[1], 1}] & plat::DT_WORDBREAK), 0u);
    const std::string single = DrawnText(Records(0)[0], 1);
    ASSERT_GE(single.size(), 3u);
    EXPECT_EQ(single.substr(single.size() - 3), "...");
    // Restores the fixture's text handler for the rest of the fixture's life.
    Tree->OnGetText = texts;
}

// With toAutoSpanColumns a text runs on over the empty cells after it (a
// logger's long name over its row's empty columns); cells with a text of
// their own stop it. A multi-line text wraps in the wider cell.
TEST_F(TreePaint, WithSpanningATextRunsOnIntoTheEmptyCellsAfterIt)
{
    // Thirty wide letters are assumed to be wider than column 0, so without spanning the name must
    // be cut.
    const std::string name = std::string(30, 'W');
    Tree->GetNodeData<TRecordNodeData>(Loggers[0])->Caption = name;
    const TDataTreeColumns& columns = Tree->Header()->Columns();
    const plat::TRect row = Tree->GetDisplayRect(Loggers[0], NoColumn, false);
    const auto inkInColumn = [&](TColumnIndex column) {
        int ink = 0;
        for (int y = static_cast<int>(row.Top) + 2; y < row.Bottom - 2; ++y) {
            // Ink is looked for from 2 to 60 pixels into the column, the part the spilled-over
            // name would cover.
            for (int x = columns[column]->AbsoluteLeft() + 2; x < columns[column]->AbsoluteLeft() + 60; ++x) {
                ink += PixelOf(Target, x, y) != Background() ? 1 : 0;
            }
        }
        return ink;
    };
    // Grid lines are switched off so that their pixels are not counted as ink in column 1.
    SetPaint({}, {toShowVertGridLines, toShowHorzGridLines});
    PaintAll();
    const std::string shortened = DrawnText(Loggers[0], 0);
    ASSERT_GE(shortened.size(), 3u);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...") << "without spanning the name is cut at its column";
    EXPECT_EQ(inkInColumn(1), 0);
    // Kept so that after spanning is switched on the record's own text can be shown to be
    // unchanged.
    const std::string recordTime = DrawnText(Records(0)[0], 1);

    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + TDTAutoOptions{toAutoSpanColumns});
    PaintAll();
    EXPECT_EQ(DrawnText(Loggers[0], 0), name) << "the whole name";
    EXPECT_GT(inkInColumn(1), 20) << "drawn over the next column";
    EXPECT_EQ(DrawnText(Records(0)[0], 1), recordTime) << "a cell with a text keeps it";

    const std::string words = "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz";
    Tree->GetNodeData<TRecordNodeData>(Loggers[0])->Caption = words;
    Tree->SetMultiline(Loggers[0], true);
    // The height is computed with no canvas, while spanning is still on; turning spanning off then
    // lets the same text wrap in column 0 alone for comparison.
    const int spanned = Tree->ComputeNodeHeight(nullptr, Loggers[0], 0);
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() - TDTAutoOptions{toAutoSpanColumns});
    const int alone = Tree->ComputeNodeHeight(nullptr, Loggers[0], 0);
    EXPECT_LT(spanned, alone) << "fewer lines in the wider cell";
}

// The drop target's text takes the selected colour while a drop would
// land on it (or it is selected); the explorer look keeps the node's own
// colour for a focused selection unless high contrast is on.
TEST_F(TreePaint, TextColoursOfTheDropTargetAndTheExplorerLook)
{
    // Notes the font colour in effect when each column 0 text is drawn.
    std::map<PDataNode, plat::TColor> colours;
    Tree->OnDrawText = [&colours](plat::TObject*, plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                  const std::string&, const plat::TRect&, bool&) {
        if (column == 0) {
            colours[node] = canvas->Font()->Color();
        }
    };
    // A distinctive font colour, so that any highlight colour can be told apart from it.
    Tree->Font()->SetColor(0x123456);
    const PDataNode target = Records(0)[0];
    // The drag state is set directly on the tree's fields, with no drag running, and cleared again
    // after the loop.
    Tree->FDropTargetNode = target;
    struct TCase {
        TDropMode mode;
        plat::TColor colour;
    };
    // Only a drop on the node gives the highlight text colour; a drop above or below keeps the
    // font colour.
    for (const TCase& c : {TCase{dmOnNode, plat::clHighlightText}, TCase{dmAbove, 0x123456},
                           TCase{dmBelow, 0x123456}}) {
        Tree->FLastDropMode = c.mode;
        PaintAll();
        EXPECT_EQ(colours[target], c.colour) << "drop mode " << c.mode;
    }
    Tree->FDropTargetNode = nullptr;

    TDTColors* set = Tree->Colors();
    // Without focus the unfocused colour is used, and with focus the selection text colour.
    EXPECT_EQ(set->GetSelectedNodeFontColor(false), set->UnfocusedColor());
    EXPECT_EQ(set->GetSelectedNodeFontColor(true), set->SelectionTextColor());
    // Switching to the explorer look makes a focused selection keep the tree font colour set
    // above.
    Tree->DoStateChange({tsUseExplorerTheme});
    EXPECT_EQ(set->GetSelectedNodeFontColor(true), 0x123456u) << "the explorer look keeps the text colour";
    // High contrast is a flag on the shared window manager, so it is reset right after the check
    // to keep it away from other tests.
    plat::TWindowManager::Instance()->HighContrast = true;
    EXPECT_TRUE(IsHighContrastEnabled());
    EXPECT_EQ(set->GetSelectedNodeFontColor(true), set->SelectionTextColor()) << "but not in high contrast";
    plat::TWindowManager::Instance()->HighContrast = false;
    EXPECT_FALSE(IsHighContrastEnabled());
    Tree->DoStateChange({}, {tsUseExplorerTheme});

    EXPECT_TRUE(IsMouseCursorVisible());
    // ShowCursor returns the new display counter: hiding from 0 gives -1 and the cursor is hidden,
    // and showing again gives 0 and makes it visible.
    EXPECT_EQ(plat::ShowCursor(false), -1);
    EXPECT_FALSE(IsMouseCursorVisible());
    EXPECT_EQ(plat::ShowCursor(true), 0);
    EXPECT_TRUE(IsMouseCursorVisible());
}

TEST_F(TreePaint, EmptyListMessageInTheEnlargedFont)
{
    Tree->Clear();
    // A black prefill shows that the paint covered the whole area with the background even when
    // the tree has no rows.
    FillTarget(plat::clBlack);
    PaintAll();
    // Sampling every 7th pixel row at x = 100 is enough to see any message text, since without a
    // message there must be none.
    for (int y = 0; y < kHeight; y += 7) {
        ASSERT_EQ(PixelOf(Target, 100, y), Background()) << "nothing but the background without a message";
    }
    Tree->SetEmptyListMessage("No recordings on this card");
    PaintAll();
    // After painting the message, the target canvas font is 1.25 times the tree font, rounded. For
    // example, 9 points gives lround(11.25) = 11.
    EXPECT_EQ(Target.Canvas()->Font()->Size(), static_cast<int>(std::lround(Tree->Font()->Size() * 1.25)));
    int ink = 0;
    // Only the top 40 pixel rows are searched, so the message must sit near the top.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ink += PixelOf(Target, x, y) != Background() ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 50) << "the message is drawn near the top";
}

TEST_F(TreePaint, EventsComeInOrderAndACustomDrawnRowIsLeftToTheApplication)
{
    std::vector<std::string> calls;
    // Each handler appends a label, so the test sees the exact order in which the events fire
    // during one paint.
    Tree->OnBeforePaint = [&calls](plat::TObject*, plat::TCanvas*) { calls.push_back("before paint"); };
    Tree->OnAfterPaint = [&calls](plat::TObject*, plat::TCanvas*) { calls.push_back("after paint"); };
    Tree->OnBeforeItemErase = [&calls](plat::TObject*, plat::TCanvas*, PDataNode, const plat::TRect&, plat::TColor&,
                                       TItemEraseAction&) { calls.push_back("erase"); };
    Tree->OnBeforeCellPaint = [&calls](plat::TObject*, plat::TCanvas*, PDataNode, TColumnIndex column,
                                       TDTCellPaintMode, const plat::TRect&,
                                       plat::TRect&) { calls.push_back("cell " + std::to_string(column)); };
    // For the first logger the application fills the row rectangle itself and sets customDraw, so
    // the tree skips erasing, cells and the after-item event for that row.
    Tree->OnBeforeItemPaint = [this, &calls](plat::TObject*, plat::TCanvas* canvas, PDataNode node,
                                             const plat::TRect& r, bool& customDraw) {
        calls.push_back("item");
        if (node == Loggers[0]) {
            canvas->Brush()->SetColor(plat::clLime);
            canvas->FillRect(r);
            customDraw = true;
        }
    };
    Tree->OnAfterItemPaint = [&calls](plat::TObject*, plat::TCanvas*, PDataNode,
                                      const plat::TRect&) { calls.push_back("after item"); };
    // Only two rows are painted, with selection drawing alone, so the expected event list stays
    // short and complete.
    Tree->PaintTree(*Target.Canvas(), plat::Rect(0, 0, kWidth, 2 * Row), plat::Point(0, 0), {poDrawSelection});
    const std::vector<std::string> expected = {
        "before paint", "item", // the custom drawn first row: nothing more
        "item", "erase", "cell 0", "cell 1", "cell 2", "cell 3", "after item", "after paint"};
    EXPECT_EQ(calls, expected);
    // The lime fill sits in the middle of the first row, which shows that what the application
    // drew reaches the target.
    EXPECT_EQ(PixelOf(Target, 300, Row / 2), Rgb(plat::clLime)) << "the application's row is copied";
    EXPECT_EQ(DrawnCount(Loggers[0], 0), 0u);
    // The second row is drawn normally, so its caption appears once.
    EXPECT_EQ(DrawnCount(Loggers[0]->FirstChild, 0), 1u);
}

TEST_F(TreePaint, SelectedOnlyLeavesGapsForTheOtherRows)
{
    Tree->SetSelected(Loggers[0]->FirstChild, true); // "Select all" and its records below it
    FillTarget(plat::clFuchsia);
    // With poSelectedOnly, only selected rows are drawn; rows 1 to 4 are expected to be painted,
    // while the logger above and the next logger keep the fuchsia prefill.
    PaintAll({poSelectedOnly, poColumnColor});
    const plat::COLORREF gap = Rgb(plat::clFuchsia);
    EXPECT_EQ(PixelOf(Target, 300, Row / 2), gap) << "the logger row stays untouched";
    for (int row = 1; row <= 4; ++row) {
        EXPECT_NE(PixelOf(Target, 300, row * Row + Row / 2), gap) << "row " << row;
    }
    EXPECT_EQ(PixelOf(Target, 300, 5 * Row + Row / 2), gap) << "the next logger";
}

TEST_F(TreePaint, FullRowSelectionIsARoundedRectangleOfTheSelectionColours)
{
    // Blending is switched off so the fill is exactly the unfocused selection colour, with no
    // mixing.
    SetPaint({}, {toUseBlendedSelection});
    Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() +
                                             TDTSelectionOptions{toFullRowSelect});
    Tree->SetSelected(Loggers[0], true);
    const plat::COLORREF fill = Rgb(Tree->Colors()->UnfocusedSelectionColor());
    const plat::COLORREF border = Rgb(Tree->Colors()->UnfocusedSelectionBorderColor());
    // The radius is kept as given; a negative one rounds as much as its size.
    struct TCase {
        int radius;
        plat::COLORREF corner;
    };
    // With radius 0 the corner pixel is the square border. With 12 or -12 the corner is cut away
    // and shows background.
    const TCase cases[] = {{0, border}, {12, Background()}, {-12, Background()}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.radius);
        Tree->SetSelectionCurveRadius(c.radius);
        // The radius is stored unchanged, including a negative value.
        EXPECT_EQ(Tree->SelectionCurveRadius(), c.radius);
        PaintAll({poDrawSelection});
        EXPECT_EQ(PixelOf(Target, 0, 0), c.corner) << "the corner";
        // x = 450 lies in the last column, so the fill spans the whole row.
        EXPECT_EQ(PixelOf(Target, 450, Row / 2), fill) << "across every column";
    }
}

TEST_F(TreePaint, GridLinesTakeTheCellsLastRowAndColumn)
{
    SetPaint({toShowHorzGridLines, toShowVertGridLines});
    PaintAll();
    const plat::COLORREF grid = Rgb(Tree->Colors()->GridLineColor());
    // The right edge of column 1 in client coordinates.
    const int columnRight = Tree->Header()->Columns()[1]->AbsoluteLeft() + Tree->Header()->Columns()[1]->Width();
    // The horizontal grid line takes the cell's bottom pixel row, y = Row - 1.
    EXPECT_EQ(PixelOf(Target, 300, Row - 1), grid) << "bottom row of the cell";
    EXPECT_EQ(PixelOf(Target, columnRight - 1, Row / 2), grid) << "right column of the cell";
    // A pixel just inside both lines stays background, so each line is one pixel thick at this
    // spot.
    EXPECT_EQ(PixelOf(Target, columnRight - 2, Row - 2), Background());
    // The tree option alone is not enough; the paint options must include poGridLines.
    PaintAll({poColumnColor});
    EXPECT_EQ(PixelOf(Target, 300, Row - 1), Background()) << "no grid lines without poGridLines";
}

// Below a dragged node the drop target shows its drop mode: a bar along
// its top or bottom edge for a drop above or below it, the drop target
// colour over its text for a drop on it (selected or not).
TEST_F(TreePaint, TheDropTargetShowsTheDropMode)
{
    // Distinct mark and target colours let each pixel be classed as mark or not.
    Tree->Colors()->SetByIndex(ciDropMarkColor, plat::clRed);
    Tree->Colors()->SetByIndex(ciDropTargetColor, plat::clLime);
    // The focused column is set to 0, the column whose text box shows the drop target colour.
    Tree->SetFocusedColumn(0);
    const PDataNode target = Records(0)[1];
    const plat::TRect row = Tree->GetDisplayRect(target, NoColumn, false);
    const plat::TRect text = Tree->GetDisplayRect(target, 0, true);
    const int t = static_cast<int>(row.Top);
    const int b = static_cast<int>(row.Bottom);
    const plat::COLORREF mark = Rgb(plat::clRed);
    const plat::COLORREF onNode = Rgb(plat::clLime);
    Tree->FDropTargetNode = target;
    struct TCase {
        TDropMode mode;
        std::vector<std::pair<plat::TPoint, bool>> marked;   // point, whether it has the mark's colour
        bool textHighlighted;
    };
    const TCase cases[] = {
        {dmAbove, {{plat::Point(300, t), true}, {plat::Point(300, t + 1), true}, {plat::Point(300, t + 2), false},
                   {plat::Point(kWidth - 4, t + 4), true}, {plat::Point(3, t + 3), true}, {plat::Point(1, t), false}},
         false},
        {dmBelow, {{plat::Point(300, b - 2), true}, {plat::Point(300, b - 3), true}, {plat::Point(300, b - 4), false},
                   {plat::Point(kWidth - 4, b - 6), true}, {plat::Point(3, b - 6), true}, {plat::Point(300, t), false}},
         false},
        {dmOnNode, {{plat::Point(300, t), false}, {plat::Point(300, b - 1), false}}, true},
        {dmNowhere, {{plat::Point(300, t), false}}, false},
    };
    const TDTInternalPaintOptions options{poDrawSelection, poDrawDropMark};
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Tree->FLastDropMode = c.mode;
        PaintAll(options);
        for (const auto& [p, marked] : c.marked) {
            EXPECT_EQ(PixelOf(Target, p.X, p.Y) == mark, marked) << p.X << ", " << p.Y;
        }
        // The drop target colour is sampled two pixels into the text box, halfway down the row.
        EXPECT_EQ(PixelOf(Target, static_cast<int>(text.Left) + 2, (t + b) / 2) == onNode, c.textHighlighted);
    }
    Tree->FLastDropMode = dmAbove;
    // Same drop mode, without poDrawDropMark: no bar may be drawn.
    PaintAll(options - TDTInternalPaintOptions{poDrawDropMark});
    EXPECT_NE(PixelOf(Target, 300, t), mark) << "only with poDrawDropMark";
    Tree->FDropTargetNode = nullptr;
}

// Across a full row the focus mark stands only in the focused column.
TEST_F(TreePaint, TheFocusMarkOfAFullRowStaysInTheFocusedColumn)
{
    // Popup mode is switched on, together with full-row selection, for this focused row.
    SetPaint({toPopupMode});
    Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() +
                                             TDTSelectionOptions{toFullRowSelect});
    const PDataNode record = Records(0)[0];
    Tree->SetFocusedNode(record);
    Tree->SetFocusedColumn(1);
    const TDTInternalPaintOptions options{poDrawFocusRect};
    PaintAll(options);
    // Keeps the paint made with the focus rect, so it can be compared with a paint made without
    // it.
    plat::TBitmap focused(kWidth, kHeight, plat::pf32bit);
    focused.Canvas()->CopyRect(plat::Rect(0, 0, kWidth, kHeight), Target.Canvas(), plat::Rect(0, 0, kWidth, kHeight));
    PaintAll({});
    const plat::TRect row = Tree->GetDisplayRect(record, NoColumn, false);
    // Counts pixels in the record's row, within the given column's span, that differ between the
    // two paints; the differing pixels are the focus mark.
    const auto marked = [&](TColumnIndex column) {
        const TDataTreeColumn* item = Tree->Header()->Columns()[column];
        int n = 0;
        for (int y = static_cast<int>(row.Top); y < row.Bottom; ++y) {
            for (int x = item->AbsoluteLeft(); x < item->AbsoluteLeft() + item->Width(); ++x) {
                n += PixelOf(focused, x, y) != PixelOf(Target, x, y) ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(marked(1), 0);
    EXPECT_EQ(marked(0), 0);
    EXPECT_EQ(marked(2), 0);
}

// Tree lines in bands leave the indentation of the main column to the
// bands: the grid line under a row starts at the check box.
TEST_F(TreePaint, BandsKeepTheGridLineOutOfTheIndentation)
{
    SetPaint({toShowHorzGridLines});
    const PDataNode record = Records(0)[0];
    const plat::TRect row = Tree->GetDisplayRect(record, NoColumn, false);
    // The x offset where the check box starts for this record; in band mode the grid line starts
    // ImagesMargin to its left.
    const int checkBox = Tree->GetOffset(ofsCheckBox, record);
    const plat::COLORREF grid = Rgb(Tree->Colors()->GridLineColor());
    // The grid line's pixel row is the last row of the cell.
    const int y = static_cast<int>(row.Bottom) - 1;
    PaintAll();
    EXPECT_EQ(PixelOf(Target, 1, y), grid) << "normal lines: the whole cell";
    Tree->SetLineMode(lmBands);
    PaintAll();
    EXPECT_NE(PixelOf(Target, 1, y), grid);
    EXPECT_NE(PixelOf(Target, checkBox - Tree->ImagesMargin() - 1, y), grid);
    // These two checks pin the boundary: one pixel left of checkBox - ImagesMargin has no line,
    // and that pixel itself has it.
    EXPECT_EQ(PixelOf(Target, checkBox - Tree->ImagesMargin(), y), grid);
    EXPECT_EQ(PixelOf(Target, 300, y), grid) << "other columns keep their whole line";
}

// Unbuffered, the rows go straight onto the target where a buffered paint
// copies them, clipped to the painted window (a buffered paint copies
// whole rows).
TEST_F(TreePaint, AnUnbufferedPaintLooksLikeABufferedOne)
{
    SetPaint({toShowHorzGridLines, toShowVertGridLines});
    Tree->SetSelected(Records(0)[1], true);
    Tree->SetFocusedNode(Records(0)[1]);
    // A horizontal scroll of 30 pixels, so both paints must handle a scrolled origin as well.
    Tree->SetOffsetX(-30);
    // The painted part of the tree is 300 by 120 at (25, 7); PaintTree places it at the target
    // offset (40, 30).
    const plat::TRect window = plat::Rect(25, 7, 25 + 300, 7 + 120);
    const TDTInternalPaintOptions options{poColumnColor, poDrawFocusRect, poDrawSelection, poGridLines};
    constexpr int shiftX = 40;
    constexpr int shiftY = 30;
    plat::TBitmap buffered(kWidth, kHeight, plat::pf32bit);
    plat::TBitmap unbuffered(kWidth, kHeight, plat::pf32bit);
    for (plat::TBitmap* each : {&buffered, &unbuffered}) {
        each->Canvas()->Brush()->SetColor(plat::clFuchsia);
        each->Canvas()->FillRect(plat::Rect(0, 0, kWidth, kHeight));
    }
    Tree->PaintTree(*buffered.Canvas(), window, plat::Point(shiftX, shiftY), options);
    Tree->PaintTree(*unbuffered.Canvas(), window, plat::Point(shiftX, shiftY), options + TDTInternalPaintOptions{poUnbuffered});
    int differing = 0;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The painted window's place on the target is the offset plus the window size.
            const bool inWindow = x >= shiftX && x < shiftX + 300 && y >= shiftY && y < shiftY + 120;
            differing += inWindow && PixelOf(buffered, x, y) != PixelOf(unbuffered, x, y) ? 1 : 0;
            // Outside that place the unbuffered paint must leave the fuchsia prefill untouched.
            outside += !inWindow && PixelOf(unbuffered, x, y) != Rgb(plat::clFuchsia) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_NE(PixelOf(unbuffered, shiftX + 5, shiftY + 5), Rgb(plat::clFuchsia)) << "the window was painted";
    // Writes the unbuffered picture under this name.
    SaveShot(*unbuffered.PixelSurface(), "tree_unbuffered");
}

TEST_F(TreePaint, AFailingPaintEventLeavesTheTreeReadyForTheNextPaint)
{
    bool fail = true;
    Tree->OnBeforeItemPaint = [&fail](plat::TObject*, plat::TCanvas*, PDataNode, const plat::TRect&, bool&) {
        if (fail) {
            throw std::runtime_error("drawing failed");
        }
    };
    // A paint with no failure gives the reference number of texts drawn.
    fail = false;
    PaintAll();
    const int complete = DrawCalls;
    fail = true;
    // The exception from the item event comes out of PaintTree itself.
    EXPECT_THROW(PaintAll(), std::runtime_error);
    // The painting state must be cleared even though the paint failed, or the next paint would not
    // run normally.
    EXPECT_FALSE(Tree->TreeStates().Contains(tsPainting));
    // The first row's before-item event throws before any cell text is drawn, so nothing was
    // drawn.
    EXPECT_EQ(DrawCalls, 0);
    fail = false;
    PaintAll();
    EXPECT_EQ(DrawCalls, complete) << "every text of every row";
    // More draw calls than visible rows, so the recovered paint drew several columns per row.
    EXPECT_GT(complete, (kHeight + Row - 1) / Row);
}

TEST_F(TreePaint, TheFixedColumnStaysWhileTheOthersScroll)
{
    ShowForm();
    // A width of 380 is narrower than the four columns together, so the offset of -60 can scroll.
    Tree->SetBounds(0, 0, 380, 200);
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
    TDataTreeColumn* first = Tree->Header()->Columns()[0];
    // Only column 0 is fixed; the columns after it scroll.
    first->SetOptions(first->Options() + TDTColumnOptions{coFixed});
    Host.PumpUntilIdle();
    // The tree's client area as the screen shows it.
    auto capture = [&] {
        static_cast<TBaseDataTree*>(Tree)->Invalidate();
        Host.PumpUntilIdle();
        return Host.Capture(Form->Handle());
    };
    const plat::TPoint origin = ClientOriginInCapture(*Tree, *Form);
    auto pixel = [&origin](plat::TPixelSurface& surface, int x, int y) {
        return CapturePixel(surface, origin, x, y);
    };
    const auto before = capture();
    // The offset must take hold in full for the 60 pixel shift checked below.
    Tree->SetOffsetX(-60);
    ASSERT_EQ(Tree->OffsetX(), -60);
    const auto after = capture();
    int fixedDiffers = 0;
    int scrolledDiffers = 0;
    for (int y = 0; y < Tree->ClientHeight(); ++y) {
        // The fixed column's pixels must be the same before and after scrolling.
        for (int x = 0; x < 200; ++x) {
            fixedDiffers += pixel(*before, x, y) != pixel(*after, x, y) ? 1 : 0;
        }
        // A scrolled pixel at x now shows what was at x + 60 before; the loop stops 60 short of
        // the right edge, where new content appears.
        for (int x = 200; x < Tree->ClientWidth() - 60; ++x) {
            scrolledDiffers += pixel(*before, x + 60, y) != pixel(*after, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(fixedDiffers, 0) << "the fixed column did not move";
    EXPECT_EQ(scrolledDiffers, 0) << "the other columns moved 60 pixels left";

    // The extra staging and picture run only when a shot folder is configured.
    if (ShotFolder() != nullptr) {
        Tree->SetOffsetX(0);
        Tree->SetFocus();
        Tree->SetSelected(Records(0)[1], true);
        Tree->SetFocusedNode(Records(0)[1]);
        Tree->Header()->Columns()[1]->SetMinWidth(10);
        Tree->Header()->Columns()[1]->SetWidth(90);
        const char* captions[] = {"Logger", "Start", "Pages", "Position"};
        for (int i = 0; i < 4; ++i) {
            Tree->Header()->Columns()[i]->SetText(captions[i]);
        }
        Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() +
                                             TDTPaintOptions{toShowHorzGridLines, toShowVertGridLines});
        Host.PumpUntilIdle();
        SaveShot(*Host.Capture(Form->Handle()), "record_tree");
    }
}

// ---- what a change marks for repainting ----

class TreeInvalidation : public TreePaint {
protected:
    // Shows the form and makes the tree 120 pixels high, so that some rows lie below the client
    // area.
    void Show()
    {
        ShowForm();
        Tree->SetBounds(0, 0, 380, 120);
        Host.PumpUntilIdle();
    }

    // Reads the window's pending update region without erasing it; the tests compare it with rows
    // they expect to be marked.
    plat::TRegion UpdateRegion()
    {
        plat::TRegion region;
        plat::GetUpdateRgn(Tree->Handle(), region, false);
        return region;
    }
};

TEST_F(TreeInvalidation, NodeRowsInsideAndOutsideAnUpdate)
{
    Show();
    const PDataNode node = Records(0)[1];
    // Marking the height as measured shows whether the invalidation resets it.
    node->States.Include(vsHeightMeasured);
    Tree->BeginUpdate();
    // Inside an update no rectangle is marked, and (-1, -1, -1, -1) is returned, yet the measured
    // flag is cleared.
    EXPECT_EQ(Tree->InvalidateNode(node), plat::Rect(-1, -1, -1, -1));
    EXPECT_FALSE(node->States.Contains(vsHeightMeasured)) << "measured again at the next paint";
    Tree->EndUpdate();
    // Pumping lets the pending paint run, so the update region is empty before each check.
    Host.PumpUntilIdle();
    const plat::TRect row = Tree->InvalidateNode(node);
    EXPECT_EQ(row, Tree->GetDisplayRect(node, NoColumn, false));
    // The marked area is the row clipped to the client rectangle.
    EXPECT_EQ(UpdateRegion().Box(), plat::IntersectRect(row, Tree->ClientRect()));
    EXPECT_THROW(Tree->InvalidateNode(nullptr), EAssertionFailed);
    Host.PumpUntilIdle();
    Tree->RootNode()->States.Include(vsHeightMeasured);
    // The root has no row, so it gets the same empty answer and still loses its measured flag.
    EXPECT_EQ(Tree->InvalidateNode(Tree->RootNode()), plat::Rect(-1, -1, -1, -1)) << "the root takes no row";
    EXPECT_FALSE(Tree->RootNode()->States.Contains(vsHeightMeasured)) << "the root is measured again too";
    EXPECT_TRUE(UpdateRegion().IsEmpty());

    Host.PumpUntilIdle();
    Tree->InvalidateColumn(2);
    const TDataTreeColumn* column = Tree->Header()->Columns()[2];
    // A column is marked over the whole client height, cut at the client's right edge.
    EXPECT_EQ(UpdateRegion().Box(), plat::Rect(column->AbsoluteLeft(), 0,
                                               std::min(column->AbsoluteLeft() + column->Width(), Tree->ClientWidth()),
                                               Tree->ClientHeight()));
    Host.PumpUntilIdle();
    // With a client height of 120, the last node's row lies below the client area.
    Tree->InvalidateToBottom(Tree->GetLast());
    EXPECT_TRUE(UpdateRegion().IsEmpty()) << "a row below the client area marks nothing";
    Tree->InvalidateToBottom(Records(0)[0]);
    const plat::TRect fromRow = Tree->GetDisplayRect(Records(0)[0], NoColumn, false);
    // Everything from the row's top down to the client bottom, across the full width.
    EXPECT_EQ(UpdateRegion().Box(), plat::Rect(0, fromRow.Top, Tree->ClientWidth(), Tree->ClientHeight()));
}

// InvalidateChildren marks the node's row and its children's rows, with
// recursion every descendant's; without a node the top-level rows (and
// with recursion all rows). The window gets exactly those rows.
TEST_F(TreeInvalidation, ChildrenWithAndWithoutRecursionFromANodeAndFromNil)
{
    Show();
    // Without recursion, the logger and its direct child, the Select all node. With recursion,
    // also the records beneath it.
    const std::vector<PDataNode> firstLogger = {Loggers[0], SelectAll(0)};
    std::vector<PDataNode> firstLoggerDeep = firstLogger;
    for (PDataNode record : Records(0)) {
        firstLoggerDeep.push_back(record);
    }
    struct TCase {
        const char* name;
        PDataNode node;
        bool recursive;
        std::vector<PDataNode> rows;
    };
    const TCase cases[] = {
        {"a node", Loggers[0], false, firstLogger},
        {"a node, recursively", Loggers[0], true, firstLoggerDeep},
        {"nil", nullptr, false, Loggers},
        {"nil, recursively", nullptr, true, AllNodes(*Tree)},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Pumping before each case leaves the update region holding only that case's marks.
        Host.PumpUntilIdle();
        Tree->NodeInvalidations.clear();
        Tree->InvalidateChildren(each.node, each.recursive);
        std::vector<PDataNode> invalidated;
        // NodeInvalidations is a map ordered by node, so the expected list is sorted before the
        // two are compared.
        for (const auto& [node, count] : Tree->NodeInvalidations) {
            invalidated.push_back(node);
        }
        std::vector<PDataNode> expected = each.rows;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(invalidated, expected);
        plat::TRegion rows;
        for (PDataNode node : each.rows) {
            // The rows expected to be marked, each clipped to the client, are joined into one
            // region.
            const plat::TRect row = plat::IntersectRect(Tree->GetDisplayRect(node, NoColumn, false), Tree->ClientRect());
            rows.Combine(rows, plat::TRegion(row), plat::RGN_OR);
        }
        EXPECT_FALSE(rows.IsEmpty());
        // Region equality requires exactly those rows, no more and no fewer.
        EXPECT_TRUE(UpdateRegion() == rows);
    }
}

// A node not yet initialised is initialised first, and children it has but
// that are not made yet are made, so that their rows are asked for too.
TEST_F(TreeInvalidation, ChildrenOfANodeNotYetInitialisedAreMadeFirst)
{
    // Auto sorting is switched off before the record gets its child.
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() - TDTAutoOptions{toAutoSort});
    const PDataNode parent = Records(0)[0];
    Tree->SetChildCount(parent, 1);
    const PDataNode fresh = parent->FirstChild;
    // Only the fresh child reports that it has children, which makes InvalidateChildren create
    // them.
    Tree->OnInitNode = [fresh](plat::TObject*, PDataNode, PDataNode node, TDataNodeInitStates& states) {
        if (node == fresh) {
            states.Include(ivsHasChildren);
        }
    };
    // The unary plus turns the capture-free lambda into a plain function pointer; every node that
    // creates children this way gets two.
    Tree->OnInitChildren = +[](plat::TObject*, PDataNode, std::uint32_t& count) { count = 2; };
    Show();
    // The new child is still uninitialised after the form has been shown.
    ASSERT_FALSE(fresh->States.Contains(vsInitialized));
    Tree->NodeInvalidations.clear();
    Tree->InvalidateChildren(fresh, false);
    EXPECT_TRUE(fresh->States.Contains(vsInitialized));
    ASSERT_EQ(fresh->fChildCount, 2u);
    // Three invalidations: the fresh node and the two children made for it.
    EXPECT_EQ(Tree->NodeInvalidations.size(), 3u);
    EXPECT_EQ(Tree->NodeInvalidations.count(fresh), 1u);
    for (PDataNode child : Children(*Tree, fresh)) {
        EXPECT_EQ(Tree->NodeInvalidations.count(child), 1u);
    }
}

// RepaintNode paints the node's row before it returns: no paint message
// waits, and only that row's cells were drawn.
TEST_F(TreeInvalidation, ARepaintedNodeIsPaintedAtOnce)
{
    Show();
    const PDataNode record = Records(0)[1];
    // The record's row must lie inside the client area, or there would be nothing to paint.
    ASSERT_LT(Tree->GetDisplayRect(record, NoColumn, false).Bottom, Tree->ClientHeight());
    // Pending paints are finished first, so only RepaintNode's own drawing is recorded.
    Host.PumpUntilIdle();
    Drawn.clear();
    DrawCalls = 0;
    Tree->RepaintNode(record);
    EXPECT_GT(DrawCalls, 0);
    // Every cell drawn belongs to the repainted record; no other row was drawn.
    for (const auto& [cell, text] : Drawn) {
        EXPECT_EQ(cell.first, record) << "column " << cell.second << ": " << text;
    }
    EXPECT_EQ(DrawnText(record, 0), "2");
    EXPECT_TRUE(UpdateRegion().IsEmpty()) << "nothing left to paint";

    // Nil and the hidden root have no row: nothing is painted.
    for (PDataNode none : {PDataNode{nullptr}, Tree->RootNode()}) {
        // Neither a nil node nor the root may cause any drawing.
        DrawCalls = 0;
        Tree->RepaintNode(none);
        EXPECT_EQ(DrawCalls, 0);
    }
}

TEST_F(TreeInvalidation, ARecordsCheckClickMarksTheChangedRowsOnceTheUpdateEnds)
{
    // Tristate tracking passes a record's check change on to its parent.
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + TDTAutoOptions{toAutoTristateTracking});
    Show();
    std::vector<PDataNode> all;
    std::vector<TCheckState> before;
    // The check state of every node is recorded, so the nodes that changed can be found
    // afterwards.
    for (PDataNode node = Tree->GetFirst(); node != nullptr; node = Tree->GetNext(node)) {
        all.push_back(node);
        before.push_back(node->CheckState);
    }
    // Inside the program's own update nothing is marked; the check change
    // and its propagation run in an update of their own, whose end marks
    // the client area once.
    Tree->BeginUpdate();
    // Simulates a left-button click on the first record's check box.
    Tree->HandleCheckClick(Records(0)[0], plat::MK_LBUTTON);
    EXPECT_TRUE(UpdateRegion().IsEmpty()) << "nothing inside the update";
    Tree->EndUpdate();
    const plat::TRegion marked = UpdateRegion();
    int changed = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->CheckState == before[i]) {
            continue;
        }
        ++changed;
        const plat::TRect row = plat::IntersectRect(Tree->GetDisplayRect(all[i], NoColumn, false), Tree->ClientRect());
        // A changed row is counted as marked when both its top-left and bottom-right pixels lie in
        // the region; rows outside the client area are skipped.
        EXPECT_TRUE(row.IsEmpty() || (marked.Contains(row.Left, row.Top) && marked.Contains(row.Right - 1, row.Bottom - 1)))
            << "row " << i;
    }
    EXPECT_EQ(changed, 2) << "the record and its Select all parent";

    // Outside updates a row change marks that row alone.
    Host.PumpUntilIdle();
    // Outside any update, invalidating one record marks exactly its clipped row.
    const PDataNode record = Records(1)[1];
    const plat::TRect row = Tree->InvalidateNode(record);
    EXPECT_TRUE(UpdateRegion() == plat::TRegion(plat::IntersectRect(row, Tree->ClientRect())));
}

} // namespace
} // namespace qel::tree_test
