// What the data tree draws in front of a node's text: the expand-button
// pictures by style and fill mode, the tree-line steps of a row and their
// dotted pixels across rows of odd height, the check and radio pictures of
// the tree's own set, the erase message, the frame and the background
// picture behind the rows.
#include "tests/widgets/tree/record_tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/control_drawing.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/canvas/image_list.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/printer.h"
#include "platform/controls/drag_drop.h"
#include "platform/controls/window.h"
#include "platform/controls/window_manager.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "tests/support/temp_dir.h"

#include <map>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// Passes the colour through ColorToRGB, so system colours such as clWindow or clHighlight become
// plain RGB. It then masks off the top byte so the value compares equal to what PixelOf returns.
plat::COLORREF Rgb(plat::TColor color)
{
    return static_cast<plat::COLORREF>(plat::ColorToRGB(color)) & 0xFFFFFF;
}

// Reads one pixel of a pf32bit bitmap, four bytes per pixel stored blue, green, red. It rebuilds a
// COLORREF with red in the low byte, e.g. bytes 0x10 0x20 0x30 give 0x102030. There is no range
// check: x and y must lie inside the bitmap.
plat::COLORREF PixelOf(plat::TBitmap& bitmap, int x, int y)
{
    const std::uint8_t* p = bitmap.ScanLine(y) + 4 * x;
    return static_cast<plat::COLORREF>(p[2] | (p[1] << 8) | (p[0] << 16));
}

// ---- button pictures ----

using ButtonPictures = TreeTest;

// At 96 dpi: 9 x 9, a frame in the tree-line colour, the fill of the fill
// mode, and strokes over pixels 2 to 6 in the node font colour.
TEST_F(ButtonPictures, ClassicRectanglesByFillMode)
{
    ShowForm();   // the tree-line colour rebuilds the pictures of a tree with a window
    Tree->Colors()->SetByIndex(ciTreeLineColor, plat::clNavy);
    Tree->Font()->SetColor(plat::clMaroon);
    Tree->SetColor(plat::clYellow);
    struct TCase {
        TDTButtonFillMode mode;
        plat::TColor fill;
    };
    // For fmTransparent the expected fill is clFuchsia, the colour that stands for transparency in
    // these pictures. The other two modes take the tree's colour or the system window colour.
    for (const TCase& c : {TCase{fmTreeColor, plat::clYellow}, TCase{fmWindowColor, plat::clWindow},
                           TCase{fmTransparent, plat::clFuchsia}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Tree->SetButtonFillMode(c.mode);
        // The pictures are rebuilt after each fill mode change, so the pixels read below belong to
        // the current mode.
        Tree->PrepareBitmaps(true, false);
        for (const bool plus : {true, false}) {
            plat::TBitmap& button = plus ? *Tree->FPlusBM : *Tree->FMinusBM;
            ASSERT_EQ(button.Width(), 9);
            ASSERT_EQ(button.Height(), 9);
            for (int y = 0; y < 9; ++y) {
                for (int x = 0; x < 9; ++x) {
                    plat::TColor expected = c.fill;
                    // The outer ring of the 9 x 9 picture is the frame. Row 4, columns 2 to 6, is
                    // the bar that both pictures share. Column 4, rows 2 to 6, is added only for
                    // plus, so (4,2) is maroon in plus but fill colour in minus.
                    if (x == 0 || y == 0 || x == 8 || y == 8) {
                        expected = plat::clNavy;
                    } else if ((y == 4 && x >= 2 && x <= 6) || (plus && x == 4 && y >= 2 && y <= 6)) {
                        expected = plat::clMaroon;
                    }
                    ASSERT_EQ(PixelOf(button, x, y), Rgb(expected)) << (plus ? "plus " : "minus ") << x << "," << y;
                }
            }
        }
        EXPECT_EQ(PixelOf(*Tree->FHotPlusBM, 4, 4), PixelOf(*Tree->FPlusBM, 4, 4)) << "hot pictures are copies";
    }
}

// The triangle keeps its 9-pixel shape in the 14-pixel picture of 144 dpi.
TEST_F(ButtonPictures, TrianglesKeepTheirShapeAtHigherResolution)
{
    // At 144 dpi the pictures are 14 pixels wide, but the triangles are still drawn within the
    // top-left 9 x 9 cells. Everything from column or row 9 on stays fuchsia.
    Tree->SetCurrentPPI(144);
    Tree->SetButtonStyle(bsTriangle);
    Tree->PrepareBitmaps(true, false);
    plat::TBitmap& minus = *Tree->FMinusBM;
    plat::TBitmap& plus = *Tree->FPlusBM;
    ASSERT_EQ(minus.Width(), 14);
    EXPECT_EQ(PixelOf(minus, 4, 3), Rgb(plat::clBlack)) << "inside (0,2) (8,2) (4,6)";
    EXPECT_EQ(PixelOf(minus, 4, 7), Rgb(plat::clFuchsia)) << "below the tip";
    EXPECT_EQ(PixelOf(plus, 3, 4), Rgb(plat::clBlack)) << "inside (2,0) (6,4) (2,8)";
    // The minus picture is checked over columns 9 to 13. The plus picture has its x and y swapped
    // in the call, so its rows 9 to 13 are checked instead: minus points down and plus points
    // right.
    for (int y = 0; y < 14; ++y) {
        for (int x = 9; x < 14; ++x) {
            ASSERT_EQ(PixelOf(minus, x, y), Rgb(plat::clFuchsia)) << x << "," << y;
            ASSERT_EQ(PixelOf(plus, y, x), Rgb(plat::clFuchsia)) << y << "," << x;
        }
    }
}

// The application draws the pictures; the tree takes the size it answers.
TEST_F(ButtonPictures, TheApplicationMayDrawThem)
{
    int calls = 0;
    // The handler captures answer by reference, so a later assignment changes what the next
    // preparation is told.
    plat::TSize answer{9, 9};
    // Setting the handler already makes the tree prepare its pictures once, which is why calls is
    // 1 right after. At 96 dpi the handler is offered a 9 x 9 size.
    Tree->SetOnPrepareButtonBitmaps([&calls, &answer](plat::TObject*, plat::TBitmap* plus, plat::TBitmap*,
                                                      plat::TBitmap*, plat::TBitmap*, plat::TBitmap*, plat::TBitmap*,
                                                      plat::TSize& size) {
        ++calls;
        EXPECT_EQ(size.cx, 9);
        EXPECT_EQ(plus->Width(), 9);
        plus->Canvas()->SetPixel(1, 1, plat::clLime);
        // Writing size back is how the handler tells the tree which size the pictures should have.
        size = answer;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PixelOf(*Tree->FPlusBM, 1, 1), Rgb(plat::clLime));

    // A larger size: every picture takes it, the drawing stays and the new
    // part is transparent; the button moves in its indentation step.
    answer = plat::TSize{13, 13};
    // This second preparation runs the handler with answer set to 13 x 13.
    Tree->PrepareBitmaps(true, false);
    for (plat::TBitmap* each : {Tree->FPlusBM.get(), Tree->FMinusBM.get(), Tree->FHotPlusBM.get(),
                                Tree->FSelectedHotMinusBM.get()}) {
        EXPECT_EQ(each->Width(), 13);
        EXPECT_EQ(each->Height(), 13);
    }
    EXPECT_EQ(PixelOf(*Tree->FPlusBM, 1, 1), Rgb(plat::clLime));
    // (11,11) lies outside the old 9 x 9 area, so it belongs to the part added by the enlargement.
    EXPECT_EQ(PixelOf(*Tree->FPlusBM, 11, 11), Rgb(plat::clFuchsia));
    const PDataNode node = Tree->AddChild(nullptr);
    const int margin = Tree->Margin();
    const int indent = Tree->Indent();
    // The button is centred in the indentation step and shifted by its own width. With, say,
    // margin 4 and indent 18: 4 + 18 - (5 / 2 = 2) - 13 + 1 = 8.
    EXPECT_EQ(Tree->GetOffset(ofsToggleButton, node), margin + indent - (indent - 13) / 2 - 13 + 1);
    // A size of nothing is not taken.
    answer = plat::TSize{0, -4};
    Tree->PrepareBitmaps(true, false);
    EXPECT_EQ(Tree->FPlusBM->Width(), 9);
    // The handler is removed because it captures locals of this test, which must not be called
    // after they are gone.
    Tree->SetOnPrepareButtonBitmaps(nullptr);
}

// ---- tree-line steps ----

class TreeLines : public RecordTreeTest {
protected:
    // Every line test starts from the nodes Fill builds from SerialsABA. Loggers, SelectAll and
    // Records below refer to them.
    TreeLines() { Fill(SerialsABA); }

    // DetermineLineImageAndSelectLevel fills the image with one step per indentation level of the
    // node. Its returned level is ignored here.
    TLineImage Steps(PDataNode node)
    {
        TLineImage image;
        Tree->DetermineLineImageAndSelectLevel(node, image);
        return image;
    }
    // Adds first and removes second, so an option present in both ends up removed.
    void SetPaint(TDTPaintOptions add, TDTPaintOptions remove = {})
    {
        Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + add - remove);
    }
};

TEST_F(TreeLines, StepsOfEachRow)
{
    ASSERT_TRUE(Tree->TreeOptions()->PaintOptions().Contains(toShowRoot));
    struct TCase {
        const char* name;
        PDataNode node;
        TLineImage withRoot;
        TLineImage withoutRoot;
    };
    // Without toShowRoot each image loses its first entry, the column of the top level. The
    // records' middle column is ltNone because "Select all" has no later sibling whose line would
    // pass through.
    const std::vector<TCase> cases = {
        {"first of several top-level nodes", Loggers[0], {ltBottomRight}, {}},
        {"middle top-level node", Loggers[1], {ltTopDownRight}, {}},
        {"last top-level node", Loggers[2], {ltTopRight}, {}},
        {"only child under a first logger", SelectAll(0), {ltTopDown, ltTopRight}, {ltTopRight}},
        {"first record", Records(0)[0], {ltTopDown, ltNone, ltTopDownRight}, {ltNone, ltTopDownRight}},
        {"last record", Records(0)[2], {ltTopDown, ltNone, ltTopRight}, {ltNone, ltTopRight}},
        {"record under the last logger", Records(2)[1], {ltNone, ltNone, ltTopRight}, {ltNone, ltTopRight}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Steps(c.node), c.withRoot) << c.name;
    }
    SetPaint({}, {toShowRoot});
    for (const TCase& c : cases) {
        EXPECT_EQ(Steps(c.node), c.withoutRoot) << c.name << ", without toShowRoot";
    }
    SetPaint({toShowRoot});
    // With loggers 1 and 2 hidden, logger 0 has no visible sibling above or below, so its step is
    // a bare ltRight. The first column of its records turns empty as well.
    Tree->SetVisible(Loggers[1], false);
    Tree->SetVisible(Loggers[2], false);
    EXPECT_EQ(Steps(Loggers[0]), TLineImage{ltRight}) << "the only visible top-level node";
    EXPECT_EQ(Steps(Records(0)[0]), (TLineImage{ltNone, ltNone, ltTopDownRight})) << "no visible logger after it";

    // Without tree lines every step becomes ltNone, but the image keeps its length, so indentation
    // does not change.
    SetPaint({}, {toShowTreeLines});
    EXPECT_EQ(Steps(Records(0)[0]), (TLineImage{ltNone, ltNone, ltNone})) << "no lines, the same indentation";
}

TEST_F(TreeLines, ChildrenAboveTheirParentAndSelectedAncestors)
{
    // With children above their parent, a first child's last step becomes ltBottomRight instead of
    // ltTopDownRight. The top-level steps stay as in the normal layout.
    SetPaint({toChildrenAbove});
    EXPECT_EQ(Steps(Loggers[0]), TLineImage{ltBottomRight});
    EXPECT_EQ(Steps(Loggers[1]), TLineImage{ltTopDownRight});
    EXPECT_EQ(Steps(Records(0)[0]), (TLineImage{ltNone, ltNone, ltBottomRight}));
    EXPECT_EQ(Steps(Records(0)[1]), (TLineImage{ltNone, ltNone, ltTopDownRight}));
    EXPECT_EQ(Steps(Records(1)[0]), (TLineImage{ltTopDown, ltNone, ltBottomRight}));

    // Multi-select is needed so that Loggers[0] and SelectAll(0) can both stay selected.
    Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() + TDTSelectionOptions{toMultiSelect});
    Tree->AddToSelection(Loggers[0], false);
    Tree->AddToSelection(SelectAll(0), false);
    TLineImage image;
    // The returned level counts the selected ancestors. Records(0)[0] has two, Loggers[0] and
    // SelectAll(0).
    EXPECT_EQ(Tree->DetermineLineImageAndSelectLevel(Records(0)[0], image), 2);
    EXPECT_EQ(Tree->DetermineLineImageAndSelectLevel(Loggers[0], image), 0) << "a node's own selection is not counted";
}

// The dotted lines are one-pixel checkerboards whose parity follows the
// virtual area, so a line runs on unbroken across rows of odd height.
TEST_F(TreeLines, DotsStayInStepAcrossRowsOfOddHeight)
{
    const int row = Tree->DefaultNodeHeight();
    // An odd row height is what makes this check meaningful: if the dot pattern restarted at each
    // row, its parity would flip at every row boundary.
    ASSERT_EQ(row % 2, 1);
    Tree->FullExpand();
    Tree->Colors()->SetByIndex(ciTreeLineColor, plat::clRed);
    Tree->SetColor(plat::clWhite);
    constexpr int width = 200;
    const int height = 8 * row;
    plat::TBitmap target(width, height, plat::pf32bit);
    // Window rows 1 .. 8: the walk starts in the middle of the line.
    Tree->PaintTree(*target.Canvas(), plat::Rect(0, 1, width, 1 + height), plat::Point(0, 0), {});
    const int x = Tree->Margin() + Tree->Indent() / 2;   // logger 1's line through its subtree
    const int lastRowOfSubtree = 5 * row - 1;            // logger, "Select all", three records
    // Target row y shows virtual row y + 1, because the painted rectangle starts at window row 1.
    // With, say, x = 12 and y = 16: 12 + 17 = 29 is odd, so the pixel is white, and y = 17 gives
    // red. The pattern runs on unchanged from one row into the next.
    for (int y = row - 1; y < lastRowOfSubtree; ++y) {
        const bool dot = (x + y + 1) % 2 == 0;           // y + 1: the virtual row of the target row
        ASSERT_EQ(PixelOf(target, x, y), Rgb(dot ? plat::clRed : plat::clWhite)) << "y " << y;
    }
    // In the solid style every pixel of the same column over the same rows takes the line colour.
    Tree->SetLineStyle(lsSolid);
    Tree->PaintTree(*target.Canvas(), plat::Rect(0, 1, width, 1 + height), plat::Point(0, 0), {});
    for (int y = row - 1; y < lastRowOfSubtree; ++y) {
        ASSERT_EQ(PixelOf(target, x, y), Rgb(plat::clRed)) << "solid, y " << y;
    }
}

// ---- check pictures ----

TEST(CheckPictures, TheTreesOwnSetFollowsTheCheckImageOrder)
{
    // The tree is made without a parent window, so the check set is asked for directly rather than
    // from painting.
    TTestTree tree(nullptr);
    const std::unique_ptr<plat::TCustomImageList> images = tree.CreateSystemCheckImages();
    // Image 0 is empty. The other 20 are the 13 x 13 glyphs of the combinations checked below.
    ASSERT_EQ(images->Count(), 21);
    ASSERT_EQ(images->Width(), 13);
    ASSERT_EQ(images->Height(), 13);
    for (int i = 0; i <= 20; ++i) {
        plat::TBitmap drawn(13, 13, plat::pf32bit);
        drawn.Canvas()->Brush()->SetColor(plat::clLime);
        drawn.Canvas()->FillRect(plat::Rect(0, 0, 13, 13));
        images->Draw(drawn.Canvas(), 0, 0, i, plat::dsTransparent, plat::itImage);
        if (i == 0) {
            for (int y = 0; y < 13; ++y) {
                for (int x = 0; x < 13; ++x) {
                    ASSERT_EQ(PixelOf(drawn, x, y), Rgb(plat::clLime)) << "image 0 is empty";
                }
            }
            continue;
        }
        // n picks the glyph: 0 to 7 are radio buttons, 8 to 15 check boxes, 16 to 19 three-state
        // check boxes. The checked ones are 4 to 7 and 12 to 19, and n % 4 chooses normal, hot,
        // pushed or inactive. For example, i = 6 gives n = 5, a checked radio button, hot.
        const int n = i - 1;
        std::uint32_t state = n < 8 ? plat::DFCS_BUTTONRADIO : plat::DFCS_BUTTONCHECK;
        state |= n >= 16 ? plat::DFCS_BUTTON3STATE : 0u;
        state |= (n >= 4 && n <= 7) || n >= 12 ? plat::DFCS_CHECKED : 0u;
        const std::uint32_t looks[] = {0, plat::DFCS_HOT, plat::DFCS_PUSHED, plat::DFCS_INACTIVE};
        state |= looks[n % 4];
        const plat::TGlyph glyph = plat::FrameControlGlyph(state);
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 13; ++x) {
                // Where the glyph has no pixel (nullopt), the lime background drawn first must
                // still show through the transparent draw.
                const std::optional<plat::COLORREF> expected = glyph.At(x, y);
                ASSERT_EQ(PixelOf(drawn, x, y), expected ? *expected & 0xFFFFFF : Rgb(plat::clLime))
                    << "image " << i << " at " << x << "," << y;
            }
        }
    }
    // At 192 dpi the set doubles to 26-pixel pictures.
    tree.SetCurrentPPI(192);
    EXPECT_EQ(tree.CreateSystemCheckImages()->Width(), 26);
}

class CheckPainting : public RecordTreeTest {
protected:
    CheckPainting()
    {
        // The form is shown before filling because the check set is made with the window.
        // FullExpand makes the records visible rows.
        ShowForm();
        Fill(SerialsABA);
        Tree->FullExpand();
    }

    // The painted check area of node against the set's image index.
    void ExpectCheckImage(PDataNode node, int index)
    {
        // The index is confirmed first, so a pixel mismatch can only come from the drawing, not
        // from a wrong state mapping.
        ASSERT_EQ(Tree->GetCheckImage(node), index);
        const int row = static_cast<int>(Tree->GetNodeHeight(node));
        plat::TBitmap target(300, row, plat::pf32bit);
        // The display rectangle is in virtual coordinates. Subtracting OffsetY gives the window
        // row, and only that one row is painted into the target.
        const int top = static_cast<int>(Tree->GetDisplayRect(node, NoColumn, false).Top) - Tree->OffsetY();
        Tree->PaintTree(*target.Canvas(), plat::Rect(0, top, 300, top + row), plat::Point(0, 0), {});
        TDTOffsets offsets{};
        Tree->GetOffsets(node, offsets, ofsStateImage);
        // The reference picture is drawn over the tree's colour, so transparent pixels match the
        // row's background.
        plat::TBitmap expected(13, 13, plat::pf32bit);
        expected.Canvas()->Brush()->SetColor(Tree->Color());
        expected.Canvas()->FillRect(plat::Rect(0, 0, 13, 13));
        Tree->CheckImages()->Draw(expected.Canvas(), 0, 0, index, plat::dsTransparent, plat::itImage);
        // The picture's centre on the row's centre line, which the 9-pixel
        // button gives.
        const int checkY = plat::MulDiv(row - 9, 50, 100) + 9 / 2 - 13 / 2;
        int differing = 0;
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 13; ++x) {
                // Differing pixels are counted instead of asserted one by one, so a failure
                // reports a single total for the index.
                differing += PixelOf(target, offsets[ofsCheckBox] + x, checkY + y) != PixelOf(expected, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "index " << index;
    }
};

TEST_F(CheckPainting, RowsShowThePictureOfTheirCheckState)
{
    ASSERT_NE(Tree->CheckImages(), nullptr) << "made with the window";
    // FHotNode is set directly to give the row its hot look without moving the mouse. It is
    // cleared afterwards so the next states show no hot look.
    Tree->FHotNode = Loggers[0];
    ExpectCheckImage(Loggers[0], 6);   // checked radio button, hot
    Tree->FHotNode = nullptr;
    // csCheckedPressed maps to 7 (n = 6, checked radio button, pushed). csCheckedDisabled maps to
    // 8 (n = 7, inactive).
    Loggers[0]->CheckState = csCheckedPressed;
    ExpectCheckImage(Loggers[0], 7);
    Loggers[0]->CheckState = csCheckedDisabled;
    ExpectCheckImage(Loggers[0], 8);
    // A mixed state maps to 17, the first three-state glyph (n = 16). The unchanged first record
    // shows 9, a plain unchecked check box (n = 8).
    SelectAll(0)->CheckState = csMixedNormal;
    ExpectCheckImage(SelectAll(0), 17);
    ExpectCheckImage(Records(0)[0], 9);
}

TEST_F(CheckPainting, CustomPicturesReplaceTheTreesOwn)
{
    // Setting a custom list switches the kind to ckCustom. Passing nullptr returns to
    // ckSystemDefault with the tree's own 21-picture set.
    plat::TCustomImageList custom(nullptr);
    custom.SetSize(16, 16);
    Tree->SetCustomCheckImages(&custom);
    EXPECT_EQ(Tree->CheckImageKind(), ckCustom);
    EXPECT_EQ(Tree->CheckImages(), &custom);
    Tree->SetCustomCheckImages(nullptr);
    EXPECT_EQ(Tree->CheckImageKind(), ckSystemDefault);
    ASSERT_NE(Tree->CheckImages(), nullptr);
    EXPECT_EQ(Tree->CheckImages()->Count(), 21);
}

// ---- normal images ----

// A node's normal image with an overlay of the same list drawn over it; a
// selected node's image is blended half with the list's default colour,
// the highlight, a ghosted one with the tree's colour; the list keeps the
// colour the paint set.
using ImagePainting = TreeTest;

TEST_F(ImagePainting, NormalImagesWithOverlayAndBlending)
{
    // An empty default text keeps text pixels out of the row, so the colour counts below see only
    // the images and the background.
    Tree->SetDefaultText("");
    plat::TCustomImageList images(nullptr);
    images.SetSize(16, 16);
    plat::TBitmap blue(16, 16, plat::pf32bit);
    blue.Canvas()->Brush()->SetColor(plat::clBlue);
    blue.Canvas()->FillRect(plat::Rect(0, 0, 16, 16));
    images.Add(&blue, nullptr);
    // The mark is fuchsia with a red 4 x 4 top-left corner. AddMasked makes the fuchsia
    // transparent, so only the corner is drawn.
    plat::TBitmap mark(16, 16, plat::pf32bit);
    mark.Canvas()->Brush()->SetColor(plat::clFuchsia);
    mark.Canvas()->FillRect(plat::Rect(0, 0, 16, 16));
    mark.Canvas()->Brush()->SetColor(plat::clRed);
    mark.Canvas()->FillRect(plat::Rect(0, 0, 4, 4));
    images.AddMasked(&mark, plat::clFuchsia);
    // Image 1 becomes overlay 0, which is what the handler's index 0 for ikOverlay refers to.
    ASSERT_TRUE(images.Overlay(1, 0));
    Tree->SetImages(&images);
    bool ghosted = false;
    Tree->OnGetImage = [&ghosted](plat::TObject*, PDataNode, TDTImageKind kind, TColumnIndex, bool& ghost,
                                       int& index) {
        if (kind == ikNormal || kind == ikSelected) {
            index = 0;
            ghost = ghosted;
        } else if (kind == ikOverlay) {
            index = 0;
        }
    };
    const PDataNode node = Tree->AddChild(nullptr);
    const int row = static_cast<int>(Tree->GetNodeHeight(node));
    plat::TBitmap target(200, row, plat::pf32bit);
    // How many pixels of the row have each colour.
    const auto count = [&](plat::COLORREF colour) {
        Tree->PaintTree(*target.Canvas(), plat::Rect(0, 0, 200, row), plat::Point(0, 0), {});
        int n = 0;
        for (int y = 0; y < row; ++y) {
            for (int x = 0; x < 200; ++x) {
                n += PixelOf(target, x, y) == colour ? 1 : 0;
            }
        }
        return n;
    };
    // The list's own half blend of blue with a colour.
    const auto blended = [&](plat::TColor with) {
        plat::TBitmap one(16, 16, plat::pf32bit);
        images.SetBlendColor(with);
        images.Draw(one.Canvas(), 0, 0, 0, plat::dsSelected, plat::itImage);
        images.SetBlendColor(plat::clNone);
        return PixelOf(one, 8, 8);
    };
    // The overlay covers 16 of the image's 256 pixels: 240 blue and 16 red.
    EXPECT_EQ(count(Rgb(plat::clBlue)), 16 * 16 - 4 * 4);
    EXPECT_EQ(count(Rgb(plat::clRed)), 4 * 4) << "the overlay over the image's corner";

    // Which images are blended: only ghosted, selected (outside the
    // full-row look) and cut images, and only in a tree that is focused or
    // ghosts when unfocused and blends images.
    Tree->OnGetImage = [&ghosted](plat::TObject*, PDataNode, TDTImageKind kind, TColumnIndex, bool& ghost,
                                  int& index) {
        if (kind == ikNormal || kind == ikSelected) {
            index = 0;
            ghost = ghosted;
        }
    };
    Tree->SetColor(plat::clYellow);
    const plat::COLORREF plain = Rgb(plat::clBlue);
    const plat::COLORREF highlighted = blended(plat::clHighlight);
    const plat::COLORREF yellowed = blended(plat::clYellow);
    ASSERT_NE(highlighted, plain);
    ASSERT_NE(yellowed, plain);
    // The tree is not focused here. Adding toGhostedIfUnfocused is what lets selected images
    // blend, as the "selected, tree unfocused" case without it shows.
    const TDTPaintOptions ghostsUnfocused = DefaultPaintOptions + TDTPaintOptions{toGhostedIfUnfocused};
    const TDTPaintOptions notBlending = ghostsUnfocused - TDTPaintOptions{toUseBlendedImages};
    struct Case {
        const char* name;
        bool selected;
        bool ghost;
        bool cut;
        TDTPaintOptions paint;
        TDTSelectionOptions selection;
        plat::COLORREF expected;
        plat::TColor blendLeft;   // the list's blend colour after the paint
    };
    const plat::TColor yellow = plat::clYellow;
    // After a selected, unghosted paint the list's blend colour is left at clDefault. For every
    // other case it is left at the tree's yellow.
    const plat::TColor highlight = plat::clDefault;
    const Case cases[] = {
        {"plain image", false, false, false, ghostsUnfocused, DefaultSelectionOptions, plain, yellow},
        {"selected", true, false, false, ghostsUnfocused, DefaultSelectionOptions, highlighted, highlight},
        {"selected, tree unfocused", true, false, false, DefaultPaintOptions, DefaultSelectionOptions, plain,
         highlight},
        {"selected, full row", true, false, false, ghostsUnfocused,
         DefaultSelectionOptions + TDTSelectionOptions{toFullRowSelect}, plain, highlight},
        {"selected and ghosted", true, true, false, ghostsUnfocused, DefaultSelectionOptions, yellowed, yellow},
        {"ghosted", false, true, false, ghostsUnfocused, DefaultSelectionOptions, yellowed, yellow},
        {"ghosted, images not blended", false, true, false, notBlending, DefaultSelectionOptions, plain, yellow},
        {"cut", false, false, true, ghostsUnfocused, DefaultSelectionOptions, yellowed, yellow},
    };
    for (const Case& each : cases) {
        Tree->TreeOptions()->SetPaintOptions(each.paint);
        Tree->TreeOptions()->SetSelectionOptions(each.selection);
        Tree->SetSelected(node, each.selected);
        ghosted = each.ghost;
        if (each.cut) {
            // A cut image needs both the node's vsCutOrCopy state and the tree's tsCutPending
            // state.
            node->States.Include(vsCutOrCopy);
            Tree->DoStateChange({tsCutPending});
        }
        // Red is set before each paint, so blendLeft shows what the paint itself wrote, not a
        // value left over from the previous case.
        images.SetBlendColor(plat::clRed);
        EXPECT_EQ(count(each.expected), 16 * 16) << each.name;
        EXPECT_EQ(images.BlendColor(), each.blendLeft) << each.name << ": the colour the paint set stays";
        // Cut and selection are undone after each case, so the next case starts from an
        // unselected, uncut node.
        node->States.Exclude(vsCutOrCopy);
        Tree->DoStateChange({}, {tsCutPending});
        Tree->SetSelected(node, false);
    }

    // A same-list overlay takes the blend of its image.
    Tree->TreeOptions()->SetPaintOptions(ghostsUnfocused);
    Tree->OnGetImage = +[](plat::TObject*, PDataNode, TDTImageKind kind, TColumnIndex, bool& ghost, int& index) {
        // The state image is turned off with -1. Only the normal and selected images ask to be
        // ghosted, yet the overlay is still expected to come out blended.
        index = kind == ikState ? -1 : 0;
        ghost = kind != ikOverlay;
    };
    // The reference is image 1 blended with yellow. Pixel (1,1) lies inside its red corner.
    images.SetBlendColor(plat::clYellow);
    plat::TBitmap one(16, 16, plat::pf32bit);
    images.Draw(one.Canvas(), 0, 0, 1, plat::dsSelected, plat::itImage);
    images.SetBlendColor(plat::clNone);
    EXPECT_EQ(count(PixelOf(one, 1, 1)), 4 * 4) << "the blended overlay";
    EXPECT_EQ(count(yellowed), 16 * 16 - 4 * 4);
    // The list lives on the stack, so it is detached from the tree before it goes away.
    Tree->SetImages(nullptr);
}

// ---- the window: erase, frame, background ----

class TreeWindow : public RecordTreeTest {
protected:
    TreeWindow()
    {
        ShowForm();
        // A fixed size and an idle pump give the later frame and capture checks settled window
        // geometry.
        Tree->SetBounds(0, 0, 300, 160);
        Host.PumpUntilIdle();
    }
};

TEST_F(TreeWindow, EraseNeverErasesAndABorderColourOnlyRedrawsTheFrame)
{
    plat::HDC dc = plat::GetDC(Tree->Handle());
    // The erase message reports that it was handled (1).
    EXPECT_EQ(plat::SendMessage(Tree->Handle(), plat::WM_ERASEBKGND, reinterpret_cast<plat::WPARAM>(dc), 0), 1);
    plat::ReleaseDC(Tree->Handle(), dc);

    int paints = 0;
    Tree->OnBeforePaint = [&paints](plat::TObject*, plat::TCanvas*) { ++paints; };
    Tree->Colors()->SetByIndex(ciBorderColor, plat::clRed);
    plat::TRect update;
    // Changing the border colour leaves no update region in the client, and the pump that follows
    // runs no paint.
    EXPECT_FALSE(plat::GetUpdateRect(Tree->Handle(), &update, false)) << "nothing of the client";
    Host.PumpUntilIdle();
    EXPECT_EQ(paints, 0);
}

// A frame of bevels and a border width lies between the window's own edge
// and the header and client area; the border takes the border colour.
TEST_F(TreeWindow, BevelsAndBorderWidthFrameHeaderAndClient)
{
    // The header rectangle read next depends on this set-up. The plain values are taken before the
    // frame is added, as the baseline.
    SetUpAsRecordPage();
    Host.PumpUntilIdle();
    const plat::TRect plainHeader = Tree->HeaderRect();
    const plat::TRect plainClient = plat::GetClientAreaInWindow(Tree->Handle());
    Tree->Colors()->SetByIndex(ciBorderColor, plat::clRed);
    Tree->SetBorderWidth(3);
    Tree->SetBevelKind(bkFlat);
    Tree->SetBevelEdges({beLeft, beTop});
    Host.PumpUntilIdle();
    // Inner and outer bevel, one pixel each, on the left and top edges only.
    const plat::TRect header = Tree->HeaderRect();
    // Each shift is 3 for the border width plus 2 for the flat bevel's inner and outer pixel.
    EXPECT_EQ(header.Left, plainHeader.Left + 3 + 2);
    EXPECT_EQ(header.Top, plainHeader.Top + 3 + 2);
    EXPECT_EQ(header.Right, plainHeader.Right - 3 - 2) << "both sides as the left edge has it";
    EXPECT_EQ(header.Height(), Tree->Header()->Height());
    const plat::TRect client = plat::GetClientAreaInWindow(Tree->Handle());
    // The client area moves 5 on the bevelled left and top edges but only 3, the border alone, on
    // the right and bottom.
    EXPECT_EQ(client.Left, plainClient.Left + 5);
    EXPECT_EQ(client.Top, plainClient.Top + 5);
    EXPECT_EQ(client.Right, plainClient.Right - 3);
    EXPECT_EQ(client.Bottom, plainClient.Bottom - 3);
    EXPECT_EQ(header.Bottom, client.Top) << "the header sits right above the client area";

    plat::TRect treeBounds;
    plat::TRect formBounds;
    plat::GetWindowRect(Tree->Handle(), treeBounds);
    plat::GetWindowRect(Form->Handle(), formBounds);
    const auto shot = Host.Capture(Form->Handle());
    // The tree's offset inside the form, because the capture is of the whole form window.
    const plat::TPoint origin = plat::Point(treeBounds.Left - formBounds.Left, treeBounds.Top - formBounds.Top);
    const int edge = static_cast<int>(plainClient.Left);   // the window's own edge
    // 0x0000FF is red as a COLORREF. Two pixels in from the window's own edge is past both bevel
    // pixels, so inside the border.
    EXPECT_EQ(CapturePixel(*shot, origin, edge + 2, 60), 0x0000FFu) << "border on the left, inside the bevels";
    // With no bevel on the right, two pixels in from the right side already lies in the 3-pixel
    // border.
    EXPECT_EQ(CapturePixel(*shot, origin, static_cast<int>(treeBounds.Width()) - edge - 2, 60), 0x0000FFu)
        << "border on the right, no bevel there";
    EXPECT_NE(CapturePixel(*shot, origin, edge, 60), 0x0000FFu) << "the bevel, not the border";
    SaveShot(*shot, "tree_bevels_and_border");
}

// A colour change draws the button pictures anew (their fill is the
// tree's colour); printing in white leaves them in the tree's colour.
TEST_F(TreeWindow, AColourChangeDrawsTheButtonPicturesAnew)
{
    Tree->SetButtonFillMode(fmTreeColor);
    Tree->SetColor(plat::clYellow);
    // With fmTreeColor, (1,1), just inside the frame, carries the tree's colour. Each SetColor is
    // expected to redraw it.
    EXPECT_EQ(PixelOf(*Tree->FPlusBM, 1, 1), Rgb(plat::clYellow));
    Tree->SetColor(plat::clAqua);
    EXPECT_EQ(PixelOf(*Tree->FPlusBM, 1, 1), Rgb(plat::clAqua));
    qeltest::TempDir dir;
    // The printer writes to a file in a temporary directory, so printing leaves nothing behind.
    plat::TPrinter printer(200, 200, 1);
    printer.SetFileName(dir.File("buttons.pdf"));
    Tree->Print(&printer, false);
    EXPECT_EQ(PixelOf(*Tree->FPlusBM, 1, 1), Rgb(plat::clAqua)) << "back in the tree's colour after printing";
}

// A theme change of the desktop makes the window anew half a second later;
// one the tree makes itself (SetWindowTheme) does not. Themes stay off.
TEST_F(TreeWindow, AThemeChangeMakesTheWindowAnewUnlessTheTreeCausedIt)
{
    const int made = Tree->WindowsMade;
    // A theme set by the tree itself must not recreate the window, even after 600 ms, which is
    // past the delay.
    Tree->SetWindowTheme("explorer");
    Host.AdvanceClock(600);
    EXPECT_EQ(Tree->WindowsMade, made) << "the tree's own change";
    plat::SendMessage(Tree->Handle(), plat::WM_THEMECHANGED, 0, 0);
    // A desktop theme change is expected to recreate the window only once 500 ms have passed: 499
    // is not enough, and one more millisecond plus a pump is.
    Host.AdvanceClock(499);
    EXPECT_EQ(Tree->WindowsMade, made);
    Host.AdvanceClock(1);
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->WindowsMade, made + 1);
    EXPECT_FALSE(Tree->TreeStates().Contains(tsUseThemes));
}

// The platform's drag picture steps aside while the tree paints.
TEST_F(TreeWindow, APaintHidesTheDragPictureWhileItRuns)
{
    // The drag state is a global of the window manager. The test restores it at the end so other
    // tests see no active drag.
    plat::TDragDropState& drag = plat::TWindowManager::Instance()->DragDrop();
    drag.Active = true;
    drag.Picture.Bitmap = std::make_shared<plat::TPixelSurface>(8, 8, 32);
    std::vector<bool> shownWhilePainting;
    // Records, at each paint, whether the drag picture was showing at that moment.
    Tree->OnBeforePaint = [&](plat::TObject*, plat::TCanvas*) { shownWhilePainting.push_back(plat::DragImageShown()); };
    ASSERT_TRUE(plat::DragImageShown());
    static_cast<TBaseDataTree*>(Tree)->Invalidate();
    Host.PumpUntilIdle();
    // Exactly one paint ran, and the drag picture was hidden during it.
    EXPECT_EQ(shownWhilePainting, std::vector<bool>{false});
    EXPECT_TRUE(plat::DragImageShown()) << "shown again after the paint";
    Tree->OnBeforePaint = nullptr;
    drag.Active = false;
    drag.Picture = plat::TDragImage();
}

class TreeBackground : public TreeTest {
protected:
    TreeBackground() { Tree->SetDefaultText(""); }

    // A picture ten pixels wide whose column i has red i * 20.
    void UseStripes(bool transparentMiddle = false)
    {
        // Column x is drawn with TColor x * 20, which has only a red part, so pixels read back as
        // 0 to 180.
        plat::TBitmap stripes(10, 4, plat::pf32bit);
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 4; ++y) {
                stripes.Canvas()->SetPixel(x, y, static_cast<plat::TColor>(x * 20));
            }
        }
        if (transparentMiddle) {
            // Only (5,1) becomes transparent, so one pixel per tile must show the tree's colour.
            stripes.Canvas()->SetPixel(5, 1, plat::clFuchsia);
            stripes.SetTransparentColor(plat::clFuchsia);
            stripes.SetTransparent(true);
        }
        plat::TPicture picture;
        picture.SetGraphic(&stripes);
        Tree->SetBackground(&picture);
        Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + TDTPaintOptions{toShowBackground});
    }

    // Paints a 60 x 40 area with poBackground, so the background picture is drawn.
    void Paint() { Tree->PaintTree(*Target.Canvas(), plat::Rect(0, 0, 60, 40), plat::Point(0, 0), {poBackground}); }

    plat::TBitmap Target{60, 40, plat::pf32bit};
};

TEST_F(TreeBackground, ATiledPictureStartsAtItsOffsetModuloItsWidth)
{
    Tree->AddChild(nullptr);                       // one row of 18 without text, then the strip below
    UseStripes();
    Tree->SetBackgroundOffset(0, -5);
    Paint();
    for (const int y : {2, 30}) {                  // above the row's tree line, and in the strip below
        for (int x = 0; x < 60; ++x) {
            // The double modulo keeps the column non-negative, since % keeps the sign of its left
            // operand. For x = 0: -5 % 10 = -5, then +10 gives 5, so red 100. For x = 7: column 2,
            // red 40.
            const int column = ((x - 5) % 10 + 10) % 10;
            ASSERT_EQ(PixelOf(Target, x, y), static_cast<plat::COLORREF>(column * 20)) << x << "," << y;
        }
    }
    EXPECT_EQ(PixelOf(Target, 0, 30), static_cast<plat::COLORREF>(5 * 20)) << "source column W - 5 first";
    EXPECT_THROW(Tree->SetBackgroundOffset(2, 1), EDataTreeError);
}

TEST_F(TreeBackground, ATransparentPictureShowsTheBackgroundColour)
{
    Tree->SetColor(plat::clAqua);
    UseStripes(true);
    Paint();
    // Without an offset, tiles start at x = 0. So (5,1) and (15,1) are the transparent pixel of
    // the first and second tile, while (6,1) keeps its stripe.
    EXPECT_EQ(PixelOf(Target, 5, 1), Rgb(plat::clAqua));
    EXPECT_EQ(PixelOf(Target, 6, 1), static_cast<plat::COLORREF>(6 * 20));
    EXPECT_EQ(PixelOf(Target, 15, 1), Rgb(plat::clAqua)) << "every tile";
}

} // namespace
} // namespace qel::tree_test
