// Painting the data tree's header, recorded call by call: the record
// tree's plates with left-aligned captions, the edges of every style and
// look, the right edge decided by index, shortened, pressed and
// disabled captions, check-box glyphs, parts the application draws, and
// fixed columns staying while the others scroll.
#include "tests/widgets/tree/record_tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/image_list.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/recording_dc.h"
#include "platform/controls/window.h"
#include "platform/controls/window_messages.h"

#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// Fixture that shows the form and gives the tree a 600 by 15 plates header with four non-clickable
// columns. Their minimum widths are 200, 150, 80 and 80, and column 3, the auto-size index, takes
// whatever width the client leaves after the first three.
class HeaderPaint : public RecordTreeTest {
protected:
    HeaderPaint()
    {
        // The form is shown before the tree is sized, so ClientWidth, which the auto-size
        // arithmetic of the first test uses, comes from a real window.
        ShowForm();
        Tree->SetBounds(0, 0, 600, 200);
        TDataTreeColumns& columns = Tree->Header()->Columns();
        // The four adds are batched between BeginUpdate and EndUpdate, and every BeginUpdate must
        // be paired with an EndUpdate.
        columns.BeginUpdate();
        const char* captions[] = {"Record", "Start time", "Pages", "Position"};
        const int minWidths[] = {200, 150, 80, 80};
        for (int i = 0; i < 4; ++i) {
            TDataTreeColumn* column = columns.Add();
            // Clicking is taken off every column. EdgesByStyleAndLook turns it back on for column
            // 1 case by case, because a hot plate only changes its flags when the column allows
            // clicks.
            column->SetOptions(column->Options() - TDTColumnOptions{coAllowClick});
            column->SetText(captions[i]);
            // The first three columns end up exactly at these minimum widths. The first test's
            // auto-size sum takes 200, 150 and 80 as literals.
            column->SetMinWidth(minWidths[i]);
        }
        columns.EndUpdate();
        Tree->Header()->SetHeight(15);
        Tree->Header()->SetStyle(hsPlates);
        // Together with hoAutoResize on the next line, index 3 makes the last column stretch to
        // the client's right edge.
        Tree->Header()->SetAutoSizeIndex(3);
        Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoAutoResize, hoVisible});
        // Pending size and paint messages are handled before any test records, so a later paint
        // does not interleave with them.
        Host.PumpUntilIdle();
    }

    TDataTreeColumns& Columns() { return Tree->Header()->Columns(); }

    // The header painted onto a recording canvas from x = 0.
    void Record(int width = -1)
    {
        // Each recording holds only this paint's calls, because Edges, Captions and EdgeOf index
        // straight into the recorded list.
        Recorder.Clear();
        plat::TCanvas canvas(&Recorder);
        if (width < 0) {
            // By default only the columns are painted. TheBandBeyondTheColumnsAndFixedColumns
            // passes 700 to paint past them.
            width = Columns().TotalWidth();
        }
        // The origin point (0, 0) paints the header unscrolled, so every column's AbsoluteLeft is
        // also its x in the recording.
        Columns().PaintHeader(canvas, plat::Rect(0, 0, width, Tree->Header()->Height()), plat::Point(0, 0));
    }

    // Edge calls come back in paint order. The tests read Args[0] as the left x, Args[2] as the
    // right x, Args[4] as the edge kind and Args[5] as the flags.
    std::vector<const plat::TRecordedCall*> Edges() const { return Recorder.CallsNamed("DrawEdge"); }
    // The recorded captions, text drawing calls only (no measuring).
    std::vector<const plat::TRecordedCall*> Captions() const
    {
        std::vector<const plat::TRecordedCall*> captions;
        for (const plat::TRecordedCall* call : Recorder.CallsNamed("DrawText")) {
            // Args[4] of a DrawText call holds its format flags. Calls with DT_CALCRECT only
            // measure, so dropping them makes index i the i-th caption actually drawn.
            if ((call->Args[4] & plat::DT_CALCRECT) == 0) {
                captions.push_back(call);
            }
        }
        return captions;
    }
    // (kind, flags) of the edge drawn at column's left.
    std::pair<std::int64_t, std::int64_t> EdgeOf(TColumnIndex column) const
    {
        // The edge is found by its left x, so it follows a column that was moved to another
        // position. The first match wins.
        const int left = Tree->Header()->Columns()[column]->AbsoluteLeft();
        for (const plat::TRecordedCall* call : Edges()) {
            if (call->Args[0] == left) {
                return {call->Args[4], call->Args[5]};
            }
        }
        // When no edge starts at that x, the pair (-1, -1) makes the comparison fail instead of
        // the lookup crashing.
        return {-1, -1};
    }

    // The recording surface is 800 by 40, large enough for the 700-pixel band and the 15-pixel
    // header.
    plat::TRecordingDC Recorder{nullptr, 800, 40};
};

TEST_F(HeaderPaint, TheRecordTreeShowsFourPlatesWithLeftAlignedCaptions)
{
    Record();
    // One edge for each of the four columns.
    ASSERT_EQ(Edges().size(), 4u);
    const std::vector<const plat::TRecordedCall*> captions = Captions();
    ASSERT_EQ(captions.size(), 4u);
    const char* texts[] = {"Record", "Start time", "Pages", "Position"};
    for (TColumnIndex i = 0; i < 4; ++i) {
        const TDataTreeColumn* column = Columns()[i];
        // This is the same kind and flags as the "plates, normal" row of EdgesByStyleAndLook, and
        // here it holds for the auto-size column too.
        EXPECT_EQ(EdgeOf(i), (std::pair<std::int64_t, std::int64_t>{plat::BDR_RAISEDINNER, 0x380F})) << i;
        // No column has moved, so the edges come in index order. Each right edge is left plus
        // width, for example 200 + 150 = 350 for column 1.
        EXPECT_EQ(Edges()[static_cast<std::size_t>(i)]->Args[2], column->AbsoluteLeft() + column->Width());
        EXPECT_EQ(captions[static_cast<std::size_t>(i)]->Text, texts[i]);
        EXPECT_EQ(captions[static_cast<std::size_t>(i)]->Args[4], 0x0800) << "left, no prefix";
        // A caption starts 2 pixels plus the margin inside its column. For column 1, at left 200
        // with margin m, that is 202 + m.
        EXPECT_EQ(captions[static_cast<std::size_t>(i)]->Args[0], column->AbsoluteLeft() + 2 + column->Margin());
    }
    // 600 - 200 - 150 - 80 = 170, less the tree's non-client frame (Width minus ClientWidth). A
    // 4-pixel frame, for example, would leave column 3 at 166.
    EXPECT_EQ(Columns()[3]->Width(), 600 - 200 - 150 - 80 - Tree->Width() + Tree->ClientWidth())
        << "the auto-size column takes the rest of the client";
}

TEST_F(HeaderPaint, EdgesByStyleAndLook)
{
    using TEdge = std::pair<std::int64_t, std::int64_t>;
    // Each case sets the header style, the hover and down indexes (-1 meaning none) and column 1's
    // coAllowClick, and names the edge expected at column 1's left.
    struct TCase {
        const char* name;
        TDTHeaderStyle style;
        int hover;
        int down;
        bool allowClick;
        TEdge edge;
    };
    // Thick buttons keep EDGE_RAISED and only change their flags when pressed. Flat buttons and
    // plates switch to BDR_SUNKENOUTER when pressed. A hot plate changes its flags only while its
    // column allows clicks.
    const std::vector<TCase> cases = {
        {"thick, normal", hsThickButtons, -1, -1, true, {plat::EDGE_RAISED, 0x380F}},
        {"thick, pressed", hsThickButtons, -1, 1, true, {plat::EDGE_RAISED, 0x780F}},
        {"thick, hot: normal", hsThickButtons, 1, -1, true, {plat::EDGE_RAISED, 0x380F}},
        {"flat, normal", hsFlatButtons, -1, -1, true, {plat::BDR_RAISEDINNER, 0x280F}},
        {"flat, pressed", hsFlatButtons, -1, 1, true, {plat::BDR_SUNKENOUTER, 0x280F}},
        {"plates, normal", hsPlates, -1, -1, true, {plat::BDR_RAISEDINNER, 0x380F}},
        {"plates, pressed", hsPlates, -1, 1, true, {plat::BDR_SUNKENOUTER, 0x280F}},
        {"plates, hot", hsPlates, 1, -1, true, {plat::BDR_RAISEDINNER, 0x280F}},
        {"plates, hot without coAllowClick", hsPlates, 1, -1, false, {plat::BDR_RAISEDINNER, 0x380F}},
    };
    // hoHotTrack is set once for all cases, so that a hover index can change the look at all.
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoHotTrack});
    for (const TCase& c : cases) {
        Tree->Header()->SetStyle(c.style);
        TDataTreeColumn* column = Columns()[1];
        // Only column 1 is changed, and the option is set or cleared in every case, so nothing
        // carries over from the previous row.
        column->SetOptions(c.allowClick ? column->Options() + TDTColumnOptions{coAllowClick}
                                        : column->Options() - TDTColumnOptions{coAllowClick});
        // The indexes are set directly rather than by moving the mouse, so each case shows exactly
        // one look.
        Columns().SetHoverIndex(c.hover);
        Columns().SetDownIndex(c.down);
        Record();
        EXPECT_EQ(EdgeOf(1), c.edge) << c.name;
    }
}

// With a bevelled frame and hoAutoResize the last column by index leaves
// out its right edge, also after the user moved it into the middle; the
// column now at the last position keeps its edge.
TEST_F(HeaderPaint, TheLastButtonByIndexLeavesOutItsRightEdge)
{
    // The bevelled frame, together with hoAutoResize from the fixture, is what makes one button
    // drop its right side.
    Tree->Bevelled = true;
    Record();
    EXPECT_EQ(EdgeOf(3).second, 0x380B) << "no right side";
    EXPECT_EQ(EdgeOf(2).second, 0x380F);
    // Column 3 moves to display position 1 but keeps index 3, so column 2 is now the rightmost on
    // screen. EdgeOf still finds both by their new lefts.
    Columns()[3]->SetPosition(1);
    Record();
    EXPECT_EQ(EdgeOf(3).second, 0x380B) << "moved into the middle: still the last index";
    EXPECT_EQ(EdgeOf(2).second, 0x380F) << "at the last position: keeps its edge";
    // With hoAutoResize gone, the last-index rule no longer applies to any column.
    Tree->Header()->SetOptions(Tree->Header()->Options() - TDTHeaderOptions{hoAutoResize});
    Record();
    EXPECT_EQ(EdgeOf(2).second, 0x380F) << "without hoAutoResize every button has four sides";
}

TEST_F(HeaderPaint, CaptionsShortenMoveWhenPressedAndEmbossWhenDisabled)
{
    Columns()[1]->SetText("A caption far too long for its button");
    Record();
    // Captions are in painted order and no column moved, so entry 1 is column 1's caption.
    const std::string shortened = Captions()[1]->Text;
    // The length is checked first so that substr below cannot start before the beginning.
    ASSERT_GT(shortened.size(), 3u);
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    const std::int64_t normalLeft = Captions()[1]->Args[0];
    const std::int64_t normalTop = Captions()[1]->Args[1];

    // Pressing column 1 shifts its caption one pixel right and one down, measured against the
    // unpressed position saved above.
    Columns().SetDownIndex(1);
    Record();
    EXPECT_EQ(Captions()[1]->Args[0], normalLeft + 1);
    EXPECT_EQ(Captions()[1]->Args[1], normalTop + 1);
    // The down index is reset, so the disabled paint below shows no pressed offset.
    Columns().SetDownIndex(-1);

    // Disabling column 2 makes its caption paint in an embossed style.
    Columns()[2]->SetOptions(Columns()[2]->Options() - TDTColumnOptions{coEnabled});
    Record();
    std::vector<const plat::TRecordedCall*> pages;
    // Captions are picked by text because column 2's two draws shift the indexes of later
    // captions.
    for (const plat::TRecordedCall* call : Captions()) {
        if (call->Text == "Pages") {
            pages.push_back(call);
        }
    }
    ASSERT_EQ(pages.size(), 2u) << "drawn twice";
    // The highlight copy is drawn first, one pixel right and down of the shadow copy that is drawn
    // over it.
    EXPECT_EQ(pages[0]->State.TextColor, plat::ToColorRef(plat::clBtnHighlight));
    EXPECT_EQ(pages[1]->State.TextColor, plat::ToColorRef(plat::clBtnShadow));
    EXPECT_EQ(pages[0]->Args[0], pages[1]->Args[0] + 1);
    EXPECT_EQ(pages[0]->Args[1], pages[1]->Args[1] + 1);

    // Column 1 now wraps its caption, which is still far longer than its button.
    Columns()[1]->SetOptions(Columns()[1]->Options() + TDTColumnOptions{coWrapCaption});
    Record();
    for (const plat::TRecordedCall* call : Captions()) {
        EXPECT_EQ(call->Text.find("..."), std::string::npos) << "a wrapped caption is never shortened";
    }
}

TEST_F(HeaderPaint, ACheckBoxColumnKeepsWhereItsBoxWentAndASortArrowWins)
{
    // hoShowImages lets a column's check box count as a glyph, so HasImage and ImageRect report
    // it.
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoShowImages});
    TDataTreeColumn* column = Columns()[1];
    column->SetCheckBox(true);
    Record();
    ASSERT_TRUE(column->HasImage());
    // The rect is read after a paint, since it is the paint that sets where the glyph went.
    const plat::TRect box = column->ImageRect();
    EXPECT_EQ(box.Width(), 13);
    // Column 1 starts at 200, so with a margin of 4 the box's left edge is 200 + 2 + 4 - 2 = 204.
    EXPECT_EQ(box.Left, column->AbsoluteLeft() + 2 + column->Margin() - 2) << "glyphs sit two pixels left";
    const std::vector<const plat::TRecordedCall*> captions = Captions();
    EXPECT_GE(captions[1]->Args[0], box.Right) << "the caption after the box";

    // An image that would reach the sort arrow of a narrow column is left out.
    plat::TCustomImageList images(nullptr);
    images.SetSize(16, 16);
    plat::TBitmap picture(16, 16);
    images.Add(&picture, nullptr);
    Tree->Header()->SetImages(&images);
    TDataTreeColumn* pages = Columns()[2];
    pages->SetImageIndex(0);
    pages->SetText("");
    // The minimum width is lowered first so that the 30-pixel width below is not held up at 80.
    pages->SetMinWidth(10);
    pages->SetWidth(30);
    // The sort arrow on column 2 leaves too little room for its image in 30 pixels.
    Tree->Header()->SetSortColumn(2);
    Record();
    EXPECT_FALSE(pages->HasImage());
    Tree->Header()->SetSortColumn(NoColumn);
    Record();
    EXPECT_TRUE(pages->HasImage()) << "without the arrow the image shows";
    // The local list is detached before it goes out of scope, so the header keeps no pointer to
    // it.
    Tree->Header()->SetImages(nullptr);
}

// The header follows its image list: a changed list repaints it, and a
// freed list is dropped (the next paint draws without it).
TEST_F(HeaderPaint, TheHeaderFollowsItsImageListAndDropsAFreedOne)
{
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoShowImages});
    // The list lives on the heap so the test can delete it while the header still uses it.
    auto* images = new plat::TCustomImageList(nullptr);
    images->SetSize(16, 16);
    // Each call appends one 32-bit 16 by 16 image filled with a single colour.
    const auto addFilled = [images](plat::TColor color) {
        plat::TBitmap picture(16, 16, plat::pf32bit);
        picture.Canvas()->Brush()->SetColor(color);
        picture.Canvas()->FillRect(plat::Rect(0, 0, 16, 16));
        images->Add(&picture, nullptr);
    };
    addFilled(plat::clBlue);
    Tree->Header()->SetImages(images);
    TDataTreeColumn* column = Columns()[1];
    column->SetImageIndex(0);
    Host.PumpUntilIdle();
    ASSERT_TRUE(column->HasImage());
    // The image rect is taken after a pump, so it reflects a real paint of the tree.
    const plat::TRect box = column->ImageRect();   // window coordinates
    plat::TRect treeBounds;
    plat::TRect formBounds;
    // The tree's offset inside the form is needed because the capture is of the form while box is
    // in tree coordinates.
    plat::GetWindowRect(Tree->Handle(), treeBounds);
    plat::GetWindowRect(Form->Handle(), formBounds);
    const auto glyphPixel = [&] {
        const auto shot = Host.Capture(Form->Handle());
        // The sample is taken 8 pixels into the box, at the middle of the 16-pixel glyph.
        return CapturePixel(*shot, plat::Point(treeBounds.Left - formBounds.Left, treeBounds.Top - formBounds.Top),
                            static_cast<int>(box.Left) + 8, static_cast<int>(box.Top) + 8);
    };
    EXPECT_EQ(glyphPixel(), 0xFF0000u) << "blue, as RGB";

    // Index 0 is now a red picture. The header is not invalidated here, so only the list's change
    // notice can repaint it.
    images->Clear();
    addFilled(plat::clRed);
    Host.PumpUntilIdle();
    EXPECT_EQ(glyphPixel(), 0x0000FFu) << "the changed list repainted the header";

    // Deleting the list clears the header's pointer to it. The explicit Invalidate then forces a
    // paint that must not touch the freed list.
    delete images;
    EXPECT_EQ(Tree->Header()->Images(), nullptr);
    Tree->Header()->Invalidate();
    Host.PumpUntilIdle();
    EXPECT_FALSE(column->HasImage()) << "painted without the list";
}

TEST_F(HeaderPaint, TheApplicationMayDrawTheCaptionItself)
{
    std::vector<std::pair<TDataTreeColumn*, THeaderPaintElements>> drawn;
    // For each painted column the application claims both text and background. When info.Column is
    // null it claims nothing.
    Tree->OnHeaderDrawQueryElements = +[](TDTHeader*, THeaderPaintInfo& info, THeaderPaintElements& elements) {
        if (info.Column != nullptr) {
            elements = {hpeText, hpeBackground};
        }
    };
    // Every advanced-draw call is recorded with its column and the elements it was asked to draw.
    Tree->OnAdvancedHeaderDraw = [&drawn](TDTHeader*, THeaderPaintInfo& info, const THeaderPaintElements& elements) {
        drawn.emplace_back(info.Column, elements);
    };
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoOwnerDraw});
    Record();
    EXPECT_TRUE(Captions().empty());
    EXPECT_TRUE(Edges().empty()) << "the buttons' backgrounds are the application's too";
    // Four columns with two calls each make 8.
    ASSERT_EQ(drawn.size(), 8u) << "per column: the background, then the rest once";
    // The first call for column 0 covers only the background, and the second covers only the text.
    EXPECT_EQ(drawn[0].second, THeaderPaintElements{hpeBackground});
    EXPECT_EQ(drawn[1].second, THeaderPaintElements{hpeText});
    EXPECT_EQ(drawn[1].first, Columns()[0]);
}

// A header wider than its columns fills the rest with its background; a
// fixed column stays in place while the others move with the view.
TEST_F(HeaderPaint, TheBandBeyondTheColumnsAndFixedColumns)
{
    // Without hoAutoResize, column 3 keeps the width set next. The columns then total 200 + 150 +
    // 80 + 80 = 510, so a 700-pixel paint leaves 190 pixels of band.
    Tree->Header()->SetOptions(Tree->Header()->Options() - TDTHeaderOptions{hoAutoResize});
    Columns()[3]->SetWidth(80);
    Tree->Header()->SetBackground(plat::clTeal);
    Record(700);
    // The first fill is read as Args[2] for its right x and Args[5] for its colour.
    const std::vector<const plat::TRecordedCall*> fills = Recorder.CallsNamed("FillRect");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0]->Args[2], 700) << "the whole band";
    EXPECT_EQ(fills[0]->Args[5], plat::ToColorRef(plat::clTeal));
    EXPECT_EQ(Edges().size(), 4u) << "buttons only where columns are";

    // Column 0, which is 200 pixels wide, is fixed and must not move with the horizontal offset.
    Columns()[0]->SetOptions(Columns()[0]->Options() + TDTColumnOptions{coFixed});
    const plat::TRect band = plat::Rect(0, 0, 600, 15);
    // Each paint goes into a fresh 600 by 15 bitmap over the same band, so only the offset
    // differs.
    const auto paintBand = [&](int hOffset) {
        auto bitmap = std::make_unique<plat::TBitmap>(600, 15, plat::pf32bit);
        Columns().PaintHeader(bitmap->DeviceContext(), band, hOffset);
        return bitmap;
    };
    const auto still = paintBand(0);
    // An offset of -60 shifts the non-fixed columns 60 pixels left.
    const auto scrolled = paintBand(-60);
    int fixedDiffers = 0;
    int movedDiffers = 0;
    for (int y = 0; y < 15; ++y) {
        // The fixed column covers x from 0 to 199, and those pixels must match exactly.
        for (int x = 0; x < 200; ++x) {
            fixedDiffers += still->Canvas()->Pixel(x, y) != scrolled->Canvas()->Pixel(x, y) ? 1 : 0;
        }
        // Scrolled x matches still x + 60. For example, scrolled pixel 200 equals still pixel 260.
        // Stopping at 540 keeps x + 60 inside the 600-pixel bitmap.
        for (int x = 200; x < 540; ++x) {
            movedDiffers += still->Canvas()->Pixel(x + 60, y) != scrolled->Canvas()->Pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(fixedDiffers, 0);
    EXPECT_EQ(movedDiffers, 0);
}

// The print message copies the header band, composed off screen, into the
// given device context; with PRF_CHECKVISIBLE a hidden tree prints nothing.
TEST_F(HeaderPaint, ThePrintMessageCopiesTheHeaderUnlessHiddenAndAskedToCheck)
{
    // WM_PRINT carries the recording DC in wParam and the PRF flags in lParam. Only the BitBlt
    // calls are returned, because the band is copied from an off-screen image.
    const auto print = [this](plat::LPARAM flags) {
        Recorder.Clear();
        plat::SendMessage(Tree->Handle(), plat::WM_PRINT,
                          reinterpret_cast<plat::WPARAM>(static_cast<plat::HDC>(&Recorder)), flags);
        return Recorder.CallsNamed("BitBlt");
    };
    const std::vector<const plat::TRecordedCall*> copies = print(plat::PRF_CLIENT | plat::PRF_CHECKVISIBLE);
    ASSERT_EQ(copies.size(), 1u);
    // The single copy covers the header band: Args[2] holds its width and Args[3] its height.
    EXPECT_EQ(copies[0]->Args[2], Tree->HeaderRect().Width()) << "the band's width";
    EXPECT_EQ(copies[0]->Args[3], Tree->Header()->Height()) << "and its height";
    // The tree is hidden, so only PRF_CHECKVISIBLE decides whether anything is printed.
    Tree->SetVisible(false);
    EXPECT_TRUE(print(plat::PRF_CLIENT | plat::PRF_CHECKVISIBLE).empty());
    EXPECT_EQ(print(plat::PRF_CLIENT).size(), 1u) << "without the check a hidden tree prints too";
    // With no visible header there is no band, whatever the flags.
    Tree->Header()->SetOptions(Tree->Header()->Options() - TDTHeaderOptions{hoVisible});
    EXPECT_TRUE(print(plat::PRF_CLIENT).empty()) << "no band, nothing to print";
}

TEST_F(HeaderPaint, CaptionWidthCountsTextGlyphAndSortArrow)
{
    TDataTreeColumn* column = Columns()[1];
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Tree->Header()->Font());
    // The text alone adds 2 pixels to its measured width, with the font taken from the header.
    const int text = measure.Canvas()->TextWidth("Start time") + 2;
    EXPECT_EQ(column->CaptionWidth(), text);
    Tree->Header()->SetSortColumn(1);
    // The sort arrow adds 16 plus Spacing plus 2. With text = 52 and Spacing = 4, that gives 52 +
    // 16 + 4 + 2 = 74.
    EXPECT_EQ(column->CaptionWidth(), text + 16 + column->Spacing() + 2);
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoShowImages});
    column->SetCheckBox(true);
    // The check box adds 13 plus Spacing in front of the text-and-arrow width.
    EXPECT_EQ(column->CaptionWidth(), text + 13 + column->Spacing() + 16 + column->Spacing() + 2);
    column->SetText("");
    Tree->Header()->SetSortColumn(NoColumn);
    // With no text and no arrow, only the box and its spacing remain, and the 2 pixels that come
    // with the text are gone too.
    EXPECT_EQ(column->CaptionWidth(), 13 + column->Spacing());
}

} // namespace
} // namespace qel::tree_test
