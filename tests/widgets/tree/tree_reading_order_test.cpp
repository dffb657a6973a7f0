// The data tree's reading order is its control's: a tree on a form that
// reads right to left behaves as a tree given that mode itself (the scroll
// position measured from the other edge, columns that follow the tree and
// turn round under toAutoBidiColumnOrdering, header clicks on the mirrored
// columns, the same pixels), and a cell's text reads right to left once.
#include "tests/widgets/tree/form_stream.h"
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/colors.h"
#include "platform/canvas/device_context.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/controls/scroll_bars.h"
#include "platform/controls/window.h"
#include "platform/objects/class_registry.h"
#include "platform/objects/reader.h"
#include "platform/streams.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// A mixed text: Latin letters and digits, then a Hebrew word.
const std::string MixedText = "abc 123 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";

// How a tree comes to read right to left.
enum TWay { wayOwnMode, wayFormsMode };
const std::array<const char*, 2> WayNames = {"the tree's own mode", "its form's mode"};

// For each pixel column of r (client coordinates of a capture at origin),
// whether a pixel of it differs from the background; without the empty
// columns at both ends.
std::vector<bool> InkColumns(plat::TPixelSurface& shot, plat::TPoint origin, const plat::TRect& r,
                             plat::COLORREF background)
{
    std::vector<bool> ink;
    for (int x = static_cast<int>(r.Left); x < r.Right; ++x) {
        bool any = false;
        for (int y = static_cast<int>(r.Top); y < r.Bottom && !any; ++y) {
            any = CapturePixel(shot, origin, x, y) != background;
        }
        ink.push_back(any);
    }
    while (!ink.empty() && !ink.back()) {
        ink.pop_back();
    }
    std::size_t first = 0;
    while (first < ink.size() && !ink[first]) {
        ++first;
    }
    return {ink.begin() + static_cast<std::ptrdiff_t>(first), ink.end()};
}

// Two forms side by side, each with a tree of three columns: one tree is
// given its mode, the other takes its form's.
class TreeReadingOrder : public TreeTest {
protected:
    TreeReadingOrder() : TreeTest(plat::THeadlessOptions{plat::Rect(0, 0, 960, 400)})
    {
        Forms = {Form, App.CreateForm<plat::TForm>()};
        Trees = {Tree, new TTestTree(Forms[wayFormsMode])};
        Trees[wayFormsMode]->SetParent(Forms[wayFormsMode]);
        for (int way : {wayOwnMode, wayFormsMode}) {
            Forms[way]->SetBounds(470 * way, 0, 440, 300);
            SetUpTree(*Trees[way]);
            Forms[way]->Show();
        }
        Host.PumpUntilIdle();
    }

    // Header click handlers refer to a test's locals.
    void TearDown() override
    {
        for (TTestTree* tree : Trees) {
            tree->OnHeaderClick = nullptr;
        }
        TreeTest::TearDown();
    }

    void SetUpTree(TTestTree& tree)
    {
        tree.SetBounds(0, 0, 400, 200);
        TDataTreeColumns& columns = tree.Header()->Columns();
        const char* captions[] = {"Record", "Start", "Pages"};
        for (const char* caption : captions) {
            columns.Add()->SetText(caption);
        }
        SetWidths(tree, {200, 150, 120});
        tree.Header()->SetOptions(tree.Header()->Options() + TDTHeaderOptions{hoVisible});
        TCustomDataTreeOptions* options = tree.TreeOptions();
        options->SetAutoOptions(options->AutoOptions() + TDTAutoOptions{toAutoBidiColumnOrdering});
        options->SetPaintOptions(options->PaintOptions() + TDTPaintOptions{toShowVertGridLines});
        tree.OnGetText = +[](plat::TObject*, PDataNode node, TColumnIndex column, TDSTTextType, std::string& text) {
            text = column <= 0 ? MixedText : "r" + std::to_string(node->fIndex) + "c" + std::to_string(column);
        };
        tree.SetRootNodeCount(3);
    }

    static void SetWidths(TTestTree& tree, const std::array<int, 3>& widths)
    {
        for (int i = 0; i < 3; ++i) {
            tree.Header()->Columns()[i]->SetWidth(widths[static_cast<std::size_t>(i)]);
        }
    }

    void SetMode(plat::TBiDiMode mode)
    {
        Trees[wayOwnMode]->SetBiDiMode(mode);
        Forms[wayFormsMode]->SetBiDiMode(mode);
        Host.PumpUntilIdle();
    }

    // The tree's form as the screen shows it (saved as name.png when asked).
    std::unique_ptr<plat::TPixelSurface> Shot(int way, const std::string& name)
    {
        static_cast<TBaseDataTree*>(Trees[way])->Invalidate();
        Host.PumpUntilIdle();
        auto shot = Host.Capture(Forms[way]->Handle());
        SaveShot(*shot, name);
        return shot;
    }

    std::array<plat::TForm*, 2> Forms{};
    std::array<TTestTree*, 2> Trees{};
};

TEST_F(TreeReadingOrder, TheFormsModeMovesTheScrollPositionAndTurnsTheColumnsAsTheTreesOwn)
{
    for (TTestTree* tree : Trees) {
        tree->SetOffsetX(-50);
        ASSERT_GT(tree->RangeX(), tree->ClientWidth() + 50);
        ASSERT_EQ(tree->EffectiveOffsetX(), 50);
    }
    struct TCase {
        plat::TBiDiMode mode;
        bool alignsRight;
        std::vector<TColumnIndex> order;
    };
    const TCase cases[] = {
        {bdRightToLeft, true, {2, 1, 0}},
        {bdRightToLeftReadingOnly, false, {0, 1, 2}},
        {bdLeftToRight, false, {0, 1, 2}},
    };
    for (const TCase& c : cases) {
        SetMode(c.mode);
        for (int way : {wayOwnMode, wayFormsMode}) {
            SCOPED_TRACE(std::string(WayNames[way]) + ", mode " + std::to_string(int{c.mode}));
            TTestTree& tree = *Trees[way];
            EXPECT_EQ(tree.BiDiMode(), c.mode);
            EXPECT_EQ(tree.UseRightToLeftAlignment(), c.alignsRight);
            EXPECT_EQ(tree.Header()->Columns().PositionToIndex(), c.order);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(tree.Header()->Columns()[i]->BiDiMode(), c.mode) << "column " << i << " follows";
            }
            // The offset stays; only the edge it is measured from changes.
            EXPECT_EQ(tree.OffsetX(), -50);
            const std::int64_t fromRight = tree.RangeX() - 50 - tree.ClientWidth();
            EXPECT_EQ(tree.EffectiveOffsetX(), c.alignsRight ? fromRight : 50);
            EXPECT_EQ(plat::GetScrollPos(tree.Handle(), plat::SB_HORZ), tree.EffectiveOffsetX())
                << "the bar's thumb where the view is";
        }
    }
    EXPECT_TRUE(Trees[wayFormsMode]->ParentBiDiMode());
    EXPECT_FALSE(Trees[wayOwnMode]->ParentBiDiMode());
}

// A form description read into a form that reads right to left: the tree
// takes the form's mode when it is loaded, and its columns, fixed up after
// loading, stand in the turned order.
TEST_F(TreeReadingOrder, ATreeReadIntoARightToLeftFormTakesItsModeAndTurnsItsColumns)
{
    plat::RegisterClass(TDataStringTree::StaticClass());
    plat::TForm written(nullptr);
    written.SetName("RecordForm");
    auto* tree = new TDataStringTree(&written);
    tree->SetName("Records");
    tree->SetParent(&written);
    for (int i = 0; i < 3; ++i) {
        tree->Header()->Columns().Add()->SetWidth(100 + 10 * i);
    }
    TCustomDataTreeOptions* options = tree->TreeOptions();
    options->SetAutoOptions(options->AutoOptions() + TDTAutoOptions{toAutoBidiColumnOrdering});
    const std::string bytes = WriteTree(&written);

    plat::TForm* form = App.CreateForm<plat::TForm>();
    form->SetBiDiMode(bdRightToLeft);
    plat::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    plat::TReader reader(stream);
    reader.ReadRootComponent(form);
    auto* read = dynamic_cast<TDataStringTree*>(form->FindComponent("Records"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->ParentBiDiMode());
    EXPECT_EQ(read->BiDiMode(), bdRightToLeft);
    const TDataTreeColumns& columns = read->Header()->Columns();
    EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{2, 1, 0}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(columns[i]->BiDiMode(), bdRightToLeft) << "column " << i;
        EXPECT_EQ(columns[i]->Width(), 100 + 10 * i) << "column " << i;
    }
}

// With the columns narrower than the header, right-to-left alignment puts
// them against the right edge (the gap at the left is the right-to-left
// offset), the last column first; a click left of them all takes the first
// column in view.
TEST_F(TreeReadingOrder, HeaderClicksFindTheMirroredColumns)
{
    std::vector<TColumnIndex> clicked;
    for (TTestTree* tree : Trees) {
        SetWidths(*tree, {100, 80, 60});
        tree->OnHeaderClick = [&clicked](TDTHeader*, const TDTHeaderHitInfo& hit) { clicked.push_back(hit.Column); };
    }
    SetMode(bdRightToLeft);
    for (int way : {wayOwnMode, wayFormsMode}) {
        SCOPED_TRACE(WayNames[way]);
        TTestTree& tree = *Trees[way];
        ASSERT_LT(tree.Header()->Columns().TotalWidth(), tree.ClientWidth());
        const int gap = static_cast<int>(tree.HeaderRect().Width()) - tree.Header()->Columns().TotalWidth();
        EXPECT_EQ(tree.ComputeRTLOffset(true), gap);
        struct TCase {
            const char* name;
            int x;
            TColumnIndex column;
        };
        const TCase cases[] = {
            {"left of the columns", gap / 2, 2},
            {"the last column, now first", gap + 5, 2},
            {"the middle column", gap + 60 + 40, 1},
            {"the first column, now last", gap + 140 + 95, 0},
        };
        for (const TCase& c : cases) {
            clicked.clear();
            const plat::TPoint at = tree.ClientToScreen(plat::Point(c.x, -tree.Header()->Height() / 2));
            Host.MouseDown(at);
            Host.MouseUp(at);
            Host.PumpUntilIdle();
            Host.AdvanceClock(1000);
            EXPECT_EQ(clicked, std::vector<TColumnIndex>{c.column}) << c.name;
        }
    }
}

TEST_F(TreeReadingOrder, RowsShowTheSamePixelsWhetherTheModeIsTheTreesOrItsForms)
{
    const std::array<std::unique_ptr<plat::TPixelSurface>, 2> leftToRight = {
        Shot(wayOwnMode, "tree_left_to_right"), Shot(wayFormsMode, "tree_left_to_right_form")};
    SetMode(bdRightToLeft);
    const std::array<std::unique_ptr<plat::TPixelSurface>, 2> rightToLeft = {
        Shot(wayOwnMode, "tree_right_to_left"), Shot(wayFormsMode, "tree_right_to_left_form")};
    const plat::TPoint origins[] = {ClientOriginInCapture(*Trees[0], *Forms[0]),
                                    ClientOriginInCapture(*Trees[1], *Forms[1])};
    const int rowHeight = static_cast<int>(Trees[0]->DefaultNodeHeight());
    int differ = 0;
    int turned = 0;
    for (int y = 0; y < 3 * rowHeight; ++y) {
        for (int x = 0; x < Trees[0]->ClientWidth(); ++x) {
            const plat::COLORREF own = CapturePixel(*rightToLeft[0], origins[0], x, y);
            differ += own != CapturePixel(*rightToLeft[1], origins[1], x, y) ? 1 : 0;
            turned += own != CapturePixel(*leftToRight[0], origins[0], x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differ, 0) << "pixels of the rows that differ between the two trees";
    EXPECT_GT(turned, 0) << "right to left the rows look different";
}

// The cell's text is drawn with the right-to-left reading flag on a canvas
// that already reads right to left: the mixed text must come out as the
// canvas draws it reading right to left, not turned back.
TEST_F(TreeReadingOrder, ACellsMixedTextReadsRightToLeftOnce)
{
    TTestTree& tree = *Trees[wayFormsMode];
    const PDataNode node = tree.GetFirst();
    const auto inkOfCell = [&] {
        auto shot = Shot(wayFormsMode, tree.UseRightToLeftReading() ? "cell_right_to_left" : "cell_left_to_right");
        const plat::TRect r = tree.GetDisplayRect(node, 0, true);
        const plat::TPoint origin = ClientOriginInCapture(tree, *Forms[wayFormsMode]);
        return InkColumns(*shot, origin, r, plat::ToColorRef(plat::clWindow));
    };
    // The text alone on a plain bitmap in the tree's font, read each way.
    const auto inkOfText = [&](std::uint32_t reading) {
        plat::TBitmap bitmap(300, 30, plat::pf32bit);
        plat::TCanvas& canvas = *bitmap.Canvas();
        canvas.Brush()->SetColor(plat::clWindow);
        canvas.FillRect(plat::Rect(0, 0, 300, 30));
        canvas.Font()->Assign(tree.Font());
        canvas.Font()->SetColor(plat::clWindowText);
        canvas.Brush()->SetStyle(plat::bsClear);
        canvas.RequireState();
        plat::TRect r = plat::Rect(10, 0, 290, 30);
        canvas.Handle()->DrawText(MixedText, r, plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX | reading);
        return InkColumns(*bitmap.PixelSurface(), plat::Point(0, 0), plat::Rect(0, 0, 300, 30),
                          plat::ToColorRef(plat::clWindow));
    };
    const std::vector<bool> readLeftToRight = inkOfText(0);
    const std::vector<bool> readRightToLeft = inkOfText(plat::DT_RTLREADING);
    ASSERT_NE(readLeftToRight, readRightToLeft) << "the two readings place the words differently";

    EXPECT_EQ(inkOfCell(), readLeftToRight);
    SetMode(bdRightToLeft);
    EXPECT_NE((tree.DrawFormats[{node, 0}] & plat::DT_RTLREADING), 0u);
    EXPECT_EQ(inkOfCell(), readRightToLeft);
}

} // namespace
} // namespace qel::tree_test
