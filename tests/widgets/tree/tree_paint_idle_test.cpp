// A tree shown with pictures of every kind gets idle: painting the rows
// (normal, selected, ghosted, cut, state and overlay images, check
// pictures), the header (column images, check boxes) and the drag picture
// never orders another paint, so one invalidation brings one paint.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/image_list.h"
#include "platform/controls/drag_drop.h"
#include "platform/controls/window_manager.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "widgets/tree/data_tree_column.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/dt_data_object.h"
#include "widgets/tree/dt_header.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qel::tree_test {
namespace {

// count 16 x 16 images, each a framed square of its own colour.
std::unique_ptr<plat::TCustomImageList> MakeList(int count)
{
    // The list has no owner, so the returned unique_ptr alone decides its lifetime; the fixture
    // keeps these lists as members so they outlive every tree that points at them.
    auto list = std::make_unique<plat::TCustomImageList>(nullptr);
    list->SetSize(16, 16);
    for (int i = 0; i < count; ++i) {
        // Each picture is drawn black all over first, so a two-pixel black frame stays round the
        // inner coloured square painted next.
        plat::TBitmap picture(16, 16, plat::pf32bit);
        picture.Canvas()->Brush()->SetColor(plat::clBlack);
        picture.Canvas()->FillRect(plat::Rect(0, 0, 16, 16));
        // The colour steps with i, so images at different indexes of one list look different in a
        // screenshot.
        picture.Canvas()->Brush()->SetColor(static_cast<plat::TColor>(0x203040 + 0x1F2F13 * i));
        picture.Canvas()->FillRect(plat::Rect(2, 2, 14, 14));
        // Add takes the picture and no mask, so each image is opaque.
        list->Add(&picture, nullptr);
    }
    return list;
}

// A tree that counts its paint messages: the client's (the rows) and the
// frame's (border and header band).
class TPaintCountingTree : public TTestTree {
public:
    using TTestTree::TTestTree;
    int RowPaints = 0;
    int FramePaints = 0;

protected:
    void WndProc(plat::TMessage& message) override
    {
        // Both counts are taken before the message reaches the base window procedure, so a paint
        // is counted whatever that procedure does with it.
        RowPaints += message.Msg == plat::WM_PAINT ? 1 : 0;
        FramePaints += message.Msg == plat::WM_NCPAINT ? 1 : 0;
        TTestTree::WndProc(message);
    }
};

// A tree made ready to be shown, by name.
struct TCase {
    // Used for the SCOPED_TRACE label and the screenshot file name.
    const char* name;
    // Run after NewTree has made a fresh tree, so each case starts from the same tree and changes
    // only what it sets.
    std::function<void()> setUp;
};

// What the host handled until it had nothing left, or until it gave up.
struct TPump {
    // False when the message limit was reached before the queue ran dry.
    bool Idle = false;
    int RowPaints = 0;
    int FramePaints = 0;
};

class PaintIdle : public TreeTest {
protected:
    PaintIdle()
    {
        // The form is sized to hold the 400 by 280 tree that NewTree places at its origin.
        Form->SetBounds(50, 50, 420, 320);
        ShowForm();
    }

    void TearDown() override
    {
        // The last tree is deleted here, before the base teardown runs.
        DropTree();
        TreeTest::TearDown();
    }

    // A new tree in place of the last: two columns under a visible header
    // with sort glyphs and images, a parent with two children and a
    // sibling, every one asking for images through OnGetImage.
    void NewTree()
    {
        DropTree();
        // OnGetImage reads Images and Ghosted, so both go back to their defaults for each new
        // tree; a case that sets neither gets no node images.
        Images.clear();
        Ghosted = false;
        // Tree and Counting point at the same object; Counting keeps the derived type so
        // PumpCounting can read and reset the paint counts.
        Counting = new TPaintCountingTree(Form);
        Tree = Counting;
        Tree->SetParent(Form);
        Tree->SetBounds(0, 0, 400, 280);
        TDataTreeColumns& columns = Tree->Header()->Columns();
        for (const char* caption : {"Record", "Start"}) {
            TDataTreeColumn* column = columns.Add();
            column->SetText(caption);
            column->SetWidth(180);
        }
        // With a sort column set and hoShowSortGlyphs on, the first column's header also paints a
        // sort glyph.
        Tree->Header()->SetSortColumn(0);
        Tree->Header()->SetOptions(Tree->Header()->Options() +
                                   TDTHeaderOptions{hoVisible, hoShowImages, hoShowSortGlyphs});
        Tree->OnGetText = +[](plat::TObject*, PDataNode, TColumnIndex column, TDSTTextType, std::string& text) {
            text = column == 0 ? "Logger 1234" : "2024-05-01";
        };
        Tree->OnGetImage = [this](plat::TObject*, PDataNode, TDTImageKind kind, TColumnIndex column, bool& ghosted,
                                  int& index) {
            // Only column 0 gets images, and only for kinds the case put in Images; for any other
            // kind or column, index and ghosted are left as the tree passed them.
            if (column == 0 && Images.contains(kind)) {
                index = Images.at(kind);
                ghosted = Ghosted;
            }
        };
        // Two children under Parent and a second top-level node after it; Child is the second
        // child, so it is neither the first nor the last row.
        Parent = Tree->AddChild(nullptr);
        Tree->AddChild(Parent);
        Child = Tree->AddChild(Parent);
        Tree->AddChild(nullptr);
        // Expanding Parent makes both children rows that are painted.
        Tree->SetExpanded(Parent, true);
    }

    // The handlers refer to the fixture only, which outlives the tree.
    void DropTree()
    {
        delete Tree;
        // Setting both pointers to null makes a second DropTree, from the next NewTree or from
        // TearDown, delete nothing, since delete on a null pointer does nothing.
        Tree = nullptr;
        Counting = nullptr;
    }

    // Handles what waits, message by message; a program that keeps
    // ordering paints is stopped after a few hundred.
    TPump PumpCounting()
    {
        // Example: a queue holding 30 messages ends the loop with handled 30 and Idle true; a tree
        // that keeps ordering paints drives handled to 401, where the loop stops without calling
        // ProcessMessage again and Idle is false.
        constexpr int maxMessages = 400;
        // Counts are reset here, so each TPump holds only the paints of this one pump.
        Counting->RowPaints = 0;
        Counting->FramePaints = 0;
        plat::TMsg msg;
        int handled = 0;
        while (handled <= maxMessages && App.ProcessMessage(msg)) {
            ++handled;
        }
        // Idle is handled <= maxMessages, the same test that ends the loop.
        return TPump{handled <= maxMessages, Counting->RowPaints, Counting->FramePaints};
    }

    // The tree and its header shown: they get idle, and one invalidation
    // of each then brings exactly one paint of each.
    void ExpectIdleAfterShowing(const std::string& name)
    {
        SCOPED_TRACE(name);
        const TPump shown = PumpCounting();
        ASSERT_TRUE(shown.Idle) << "the tree never gets idle: " << shown.RowPaints << " paints of the rows, "
                                << shown.FramePaints << " of the frame";
        // Showing the tree must paint its rows and its frame at least once before the one-paint
        // check below means anything.
        EXPECT_GE(shown.RowPaints, 1);
        EXPECT_GE(shown.FramePaints, 1);
        // A null rectangle invalidates the whole client area, and false asks for no background
        // erase; this should bring exactly one WM_PAINT.
        plat::InvalidateRect(Tree->Handle(), nullptr, false);
        // The header lies in the frame band, so its repaint counts as a WM_NCPAINT.
        Tree->Header()->Invalidate();
        const TPump again = PumpCounting();
        EXPECT_TRUE(again.Idle);
        EXPECT_EQ(again.RowPaints, 1);
        EXPECT_EQ(again.FramePaints, 1);
        // Screenshots are saved only when ShotFolder gives a folder; otherwise the check ends
        // here.
        if (const char* folder = ShotFolder()) {
            Host.SaveScreenshot(Form->Handle(), std::string(folder) + "/paint_idle_" + name + ".png");
        }
    }

    // Four images, so indexes 0 to 3 exist; the cases use each of them.
    std::unique_ptr<plat::TCustomImageList> Normal = MakeList(4);
    std::unique_ptr<plat::TCustomImageList> States = MakeList(2);
    std::unique_ptr<plat::TCustomImageList> Overlays = MakeList(2);
    std::unique_ptr<plat::TCustomImageList> Checks = MakeList(25);
    std::unique_ptr<plat::TCustomImageList> HeaderImages = MakeList(2);
    // A kind missing from the map leaves the tree's index untouched.
    std::map<TDTImageKind, int> Images;   // the index OnGetImage gives per kind
    bool Ghosted = false;
    PDataNode Parent = nullptr;
    PDataNode Child = nullptr;
    TPaintCountingTree* Counting = nullptr;   // the tree, as made by NewTree
};

TEST_F(PaintIdle, ATreeShownWithImagesOfEveryKindGetsIdle)
{
    using TOptions = TDTPaintOptions;
    // With custom false the tree keeps the check images it has itself; with true the fixture's
    // Checks list is used. Child ends up both checked and selected, so a checked selected row is
    // painted.
    const auto checks = [this](bool custom) {
        Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toCheckSupport});
        if (custom) {
            Tree->SetCustomCheckImages(Checks.get());
        }
        for (PDataNode node : AllNodes(*Tree)) {
            Tree->SetCheckType(node, ctCheckBox);
        }
        Tree->SetCheckState(Child, csCheckedNormal);
        Tree->SetSelected(Child, true);
    };
    const auto blended = [this] {
        Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + TOptions{toUseBlendedImages});
    };
    const TCase cases[] = {
        {"normal", [this] {
             Tree->SetImages(Normal.get());
             Images = {{ikNormal, 0}};
         }},
        {"selected_focused", [&, this] {
             Tree->SetImages(Normal.get());
             Images = {{ikNormal, 0}, {ikSelected, 1}};
             blended();
             Tree->SetSelected(Child, true);
             Tree->SetFocus();
         }},
        {"selected_unfocused", [this] {
             Tree->SetImages(Normal.get());
             Images = {{ikNormal, 0}, {ikSelected, 1}};
             Tree->SetSelected(Child, true);
         }},
        {"ghosted", [&, this] {
             Tree->SetImages(Normal.get());
             // Index 2 with Ghosted set, so column 0 draws its normal image ghosted.
             Images = {{ikNormal, 2}};
             Ghosted = true;
             blended();
             Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() +
                                                  TOptions{toGhostedIfUnfocused});
         }},
        {"cut", [&, this] {
             Tree->SetImages(Normal.get());
             Images = {{ikNormal, 0}};
             blended();
             Tree->SetSelected(Child, true);
             // The cut marks the selected Child as cut, so its row is painted in the cut style.
             Tree->CutToClipboard();
             Tree->SetFocus();
         }},
        {"state", [this] {
             Tree->SetImages(Normal.get());
             Tree->SetStateImages(States.get());
             Images = {{ikNormal, 0}, {ikState, 1}};
             Tree->SetSelected(Child, true);
         }},
        {"state_from_normal_list", [this] {
             Tree->SetImages(Normal.get());
             // Only the normal list is set here, no state list, and only the state kind gets an
             // index.
             Images = {{ikState, 3}};
             Tree->SetSelected(Child, true);
         }},
        {"overlay_same_list", [this] {
             // Overlay(3, 0) marks image 3 as overlay 0 of Normal; the mark stays on the fixture's
             // list for the cases that follow.
             Normal->Overlay(3, 0);
             Tree->SetImages(Normal.get());
             Images = {{ikNormal, 0}, {ikOverlay, 0}};
             Tree->SetSelected(Child, true);
         }},
        {"overlay_other_list", [this] {
             Tree->SetImages(Normal.get());
             Images = {{ikNormal, 0}};
             Tree->OnGetImageEx = [this](plat::TObject*, PDataNode, TDTImageKind kind, TColumnIndex column, bool&,
                                         int& index, plat::TCustomImageList*& list) {
                 if (column != 0) {
                     return;
                 }
                 // Example: ikOverlay gives index 1 taken from Overlays, ikNormal or ikSelected
                 // gives 0 from the tree's own list, and any other kind gives -1; list is replaced
                 // for the overlay only.
                 index = kind == ikOverlay ? 1 : kind == ikNormal || kind == ikSelected ? 0 : -1;
                 if (kind == ikOverlay) {
                     list = Overlays.get();
                 }
             };
             Tree->SetSelected(Child, true);
         }},
        {"system_checks", [&] { checks(false); }},
        {"custom_checks", [&] { checks(true); }},
        {"header_images", [this] {
             Tree->Header()->SetImages(HeaderImages.get());
             Tree->Header()->Columns()[0]->SetImageIndex(0);
             Tree->Header()->Columns()[1]->SetImageIndex(1);
         }},
        {"header_check_boxes", [this] {
             // The header check box is drawn from the custom check images.
             Tree->SetCustomCheckImages(Checks.get());
             TDataTreeColumn* column = Tree->Header()->Columns()[1];
             column->SetCheckType(ctCheckBox);
             column->SetCheckState(csCheckedNormal);
             column->SetCheckBox(true);
         }},
        {"text_font_of_the_application", [this] {
             Tree->SetImages(Normal.get());
             Images = {{ikNormal, 0}};
             // The handler changes the canvas font just before text is drawn, so the rows are
             // painted in a font of their own.
             Tree->OnPaintText = +[](plat::TObject*, plat::TCanvas* canvas, PDataNode, TColumnIndex, TDSTTextType) {
                 canvas->Font()->SetStyle(canvas->Font()->Style() + plat::TFontStyles{plat::fsBold});
                 canvas->Font()->SetColor(plat::clNavy);
             };
         }},
    };
    // Every case gets a new tree, so nothing but the shared image lists carries over from one case
    // to the next.
    for (const TCase& c : cases) {
        NewTree();
        c.setUp();
        ExpectIdleAfterShowing(c.name);
    }
}

// What the rows are painted with besides images (grid lines, bands, a
// background picture, a fixed column, measured and multi-line rows, hot
// tracking, blended selection, static text, right to left, the empty-list
// message) orders no paint either.
TEST_F(PaintIdle, ATreeShownWithEveryPaintOptionGetsIdle)
{
    using TOptions = TDTPaintOptions;
    // Options are added to what the tree has, never replacing them.
    const auto paint = [this](TOptions add) {
        Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + add);
    };
    // Only the top-left quarter is filled silver, so the tile has a visible pattern when repeated.
    plat::TPicture background;
    background.Bitmap()->SetSize(24, 24);
    background.Bitmap()->Canvas()->Brush()->SetColor(plat::clSilver);
    background.Bitmap()->Canvas()->FillRect(plat::Rect(0, 0, 12, 12));
    const TCase cases[] = {
        {"grid_lines", [&] { paint({toShowHorzGridLines, toShowVertGridLines, toFullVertGridLines}); }},
        {"bands", [&, this] {
             paint({toShowHorzGridLines});
             Tree->SetLineMode(lmBands);
         }},
        {"tiled_background", [&, this] {
             Tree->SetBackground(&background);
             paint({toShowBackground});
         }},
        {"static_background", [&, this] {
             Tree->SetBackground(&background);
             paint({toShowBackground, toStaticBackground});
         }},
        {"fixed_column", [this] {
             TDataTreeColumn* column = Tree->Header()->Columns()[0];
             column->SetOptions(column->Options() + TDTColumnOptions{coFixed});
         }},
        {"measured_and_multiline_rows", [this] {
             Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() +
                                                 TDTMiscOptions{toVariableNodeHeight});
             // Every row measures 34 pixels high; with toVariableNodeHeight on, the tree asks this
             // for each row.
             Tree->OnMeasureItem = +[](plat::TObject*, plat::TCanvas*, PDataNode, TDimension& height) {
                 height = 34;
             };
             Tree->SetMultiline(Child, true);
         }},
        {"hot_tracking", [&, this] {
             paint({toHotTrack});
             // The pointer is placed over a row, so a hot row is painted.
             Host.MouseMove(Tree->ClientToScreen(plat::Point(90, 30)));
         }},
        {"blended_full_row_selection", [&, this] {
             paint({toUseBlendedSelection});
             Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() +
                                                      TDTSelectionOptions{toFullRowSelect});
             Tree->SetSelected(Child, true);
             Tree->SetFocus();
         }},
        {"static_text", [&, this] {
             Tree->TreeOptions()->SetStringOptions(Tree->TreeOptions()->StringOptions() +
                                                   TDTStringOptions{toShowStaticText});
             Tree->OnGetText = +[](plat::TObject*, PDataNode, TColumnIndex, TDSTTextType type, std::string& text) {
                 // Static text is asked with ttStatic; every other text type gets the normal
                 // caption.
                 text = type == ttStatic ? "(static)" : "Logger 1234";
             };
         }},
        {"right_to_left", [this] { Tree->SetBiDiMode(bdRightToLeft); }},
        {"empty_list_message", [this] {
             // Clearing leaves no nodes, so the message is painted in place of rows.
             Tree->Clear();
             Tree->SetEmptyListMessage("No records on this card");
         }},
    };
    for (const TCase& c : cases) {
        NewTree();
        // Each case starts with normal and selected images, so every option is painted together
        // with row images.
        Tree->SetImages(Normal.get());
        Images = {{ikNormal, 0}, {ikSelected, 1}};
        c.setUp();
        ExpectIdleAfterShowing(c.name);
    }
}

TEST_F(PaintIdle, TheDragPictureOfRowsWithImagesInvalidatesNothing)
{
    NewTree();
    Tree->SetImages(Normal.get());
    Tree->SetStateImages(States.get());
    Tree->SetCustomCheckImages(Checks.get());
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toCheckSupport});
    Tree->SetCheckType(Child, ctCheckBox);
    Images = {{ikNormal, 0}, {ikSelected, 1}, {ikState, 0}};
    Tree->SetSelected(Child, true);
    Tree->SetFocus();
    // The tree is first brought to idle, so the invalidation count and the paint count below
    // reflect only the drag picture.
    ASSERT_TRUE(PumpCounting().Idle);
    const int invalidations = Tree->Invalidations;
    const auto data = std::make_shared<TDTDataObject>(Tree, false);
    const plat::TRect row = Tree->GetDisplayRect(Child, NoColumn, false);
    // The point is 60 pixels in and at the row's vertical middle; for example a row from 18 to 36
    // gives 27.
    Tree->PrepareDragImage(plat::Point(60, (row.Top + row.Bottom) / 2), data);
    plat::TDragDropState& service = plat::TWindowManager::Current().DragDrop();
    EXPECT_EQ(service.Pictures.count(data.get()), 1u) << "the picture was made";
    service.Pictures.clear();
    EXPECT_EQ(Tree->Invalidations, invalidations);
    const TPump after = PumpCounting();
    EXPECT_TRUE(after.Idle);
    // The pump must find no row paint waiting, so making the picture ordered no paint of the rows.
    EXPECT_EQ(after.RowPaints, 0) << "making the picture repaints nothing";
}

} // namespace
} // namespace qel::tree_test
