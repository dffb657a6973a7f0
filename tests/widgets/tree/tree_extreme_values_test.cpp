// The data tree at the ends of the 32-bit range: settings it keeps as given
// (bottom space, node heights, indent and margins, text widths, the
// selection's curve radius) and offsets at their limits, each met by the
// actions that add to them: hit tests and clicks, the scroll-bar messages,
// the wheel and the scrolling keys, bringing nodes into view, painting, a
// drawn selection and an animated toggle. Each case checks what the action
// must give (the offsets inside their clamp range, the node under a point,
// the colours painted, the rows selected); the sanitizer builds stop at any
// sum that overflows on the way.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/scroll_bars.h"
#include "platform/controls/system_metrics.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace qel::tree_test {
namespace {

constexpr int Rows = 12;

// The colour at (x, y) of a bitmap.
plat::COLORREF PixelOf(plat::TBitmap& bitmap, int x, int y)
{
    return CapturePixel(*bitmap.PixelSurface(), plat::Point(0, 0), x, y);
}

class TreeAtTheLimits : public TreeTest,
                        public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
public:
    using TreeTest::Form;
    using TreeTest::Host;
    using TreeTest::Tree;

    TreeAtTheLimits()
    {
        Form->SetBounds(0, 0, 400, 300);
        ShowForm();
        Tree->SetBounds(0, 0, 300, 200);
        Tree->SetDefaultText("");
        Tree->SetColor(plat::clWhite);
        Tree->NodeWidth = [this](PDataNode, TColumnIndex) { return TextWidth; };
        MakeRows();
        Tree->SetFocus();
        Host.PumpUntilIdle();
    }

    // Twelve top-level rows; the first has four children, collapsed.
    void MakeRows()
    {
        Tree->Clear();
        Tree->SetRootNodeCount(Rows);
        Tree->SetChildCount(Tree->GetFirst(), 4);
        Tree->ValidateNode(nullptr, true);
    }

    PDataNode RootChild(int index)
    {
        PDataNode node = Tree->GetFirst();
        for (int i = 0; i < index; ++i) {
            node = node->fNextSibling;
        }
        return node;
    }

    // ---- the model the cases are checked against, in 64 bits ----

    std::int64_t Top(PDataNode node)
    {
        std::int64_t top = 0;
        for (PDataNode run = Tree->GetFirstVisible(); run != nullptr && run != node; run = Tree->GetNextVisible(run)) {
            top += Tree->GetNodeHeight(run);
        }
        return top;
    }

    // The row at y of the virtual area; a point above it counts as its top.
    PDataNode NodeAt(std::int64_t y)
    {
        y = std::max<std::int64_t>(y, 0);
        std::int64_t top = 0;
        for (PDataNode run = Tree->GetFirstVisible(); run != nullptr; run = Tree->GetNextVisible(run)) {
            const std::int64_t height = Tree->GetNodeHeight(run);
            if (y < top + height) {
                return run;
            }
            top += height;
        }
        return nullptr;
    }

    // The visible column over x of the virtual area, its lefts summed in 64
    // bits; InvalidColumn right of them all, NoColumn without columns.
    TColumnIndex ColumnAt(std::int64_t x)
    {
        if (!Tree->Header()->UseColumns()) {
            return NoColumn;
        }
        std::int64_t left = 0;
        for (const TDataTreeColumn* column : Tree->Header()->Columns().GetVisibleColumns()) {
            if (x >= left && x < left + column->Width()) {
                return column->Index();
            }
            left += column->Width();
        }
        return InvalidColumn;
    }

    // The offsets reach down to where the view's far edge meets the end of
    // the range, the range counted as the scroll bar counts it: up to the
    // largest int.
    static std::int64_t Lowest(std::int64_t client, std::int64_t range)
    {
        return std::min<std::int64_t>(client - std::min<std::int64_t>(range, INT32_MAX), 0);
    }
    std::int64_t ClampY(std::int64_t y)
    {
        return std::clamp<std::int64_t>(y, Lowest(Tree->ClientHeight(), Tree->RangeY()), 0);
    }
    std::int64_t ClampX(std::int64_t x)
    {
        return std::clamp<std::int64_t>(x, Lowest(Tree->ClientWidth(), Tree->RangeX()), 0);
    }

    bool RightToLeft() { return Tree->UseRightToLeftAlignment(); }

    void ExpectOffsetsInRange()
    {
        EXPECT_EQ(Tree->OffsetY(), ClampY(Tree->OffsetY())) << "range " << Tree->RangeY();
        EXPECT_EQ(Tree->OffsetX(), ClampX(Tree->OffsetX())) << "range " << Tree->RangeX();
        const std::int64_t effective = RightToLeft()
                                           ? Tree->RangeX() + Tree->OffsetX() - Tree->ClientWidth()
                                           : -std::int64_t{Tree->OffsetX()};
        EXPECT_EQ(Tree->EffectiveOffsetX(), effective);
    }

    // The node's row meets the view, or the view is as near to it as the
    // clamp lets it go.
    void ExpectInView(PDataNode node)
    {
        const std::int64_t viewTop = -std::int64_t{Tree->OffsetY()};
        const std::int64_t top = Top(node);
        if (top + Tree->GetNodeHeight(node) <= viewTop) {
            EXPECT_EQ(Tree->OffsetY(), 0) << "the row lies above the view";
        } else if (top >= viewTop + Tree->ClientHeight()) {
            EXPECT_EQ(Tree->OffsetY(), ClampY(INT64_MIN)) << "the row lies below the view";
        }
        ExpectOffsetsInRange();
    }

    // The vertical offset that brings the node into view, before the clamp:
    // a row above the view comes to its top, one below to its bottom;
    // centred, the row's top (bottom) comes to the middle.
    std::int64_t IntoView(PDataNode node, bool centre)
    {
        const std::int64_t client = Tree->ClientHeight();
        const std::int64_t top = Top(node) + Tree->OffsetY();
        const std::int64_t bottom = top + Tree->GetNodeHeight(node);
        std::int64_t wanted = Tree->OffsetY();
        if (top < 0) {
            wanted += (centre ? client / 2 : 0) - top;
        } else if (bottom > client || centre) {
            wanted += (centre ? client / 2 : client) - bottom;
        }
        return wanted;
    }

    plat::TPoint Screen(int x, int y) { return Tree->ClientToScreen(plat::Point(x, y)); }

    // ---- scrolling steps ----

    enum TAxis { Vertical, Horizontal };
    struct TWanted {
        TAxis axis;
        std::int64_t offset; // before the clamp
    };
    struct TScrollStep {
        const char* name;
        std::function<void()> run;
        std::function<TWanted()> wanted; // asked before the step runs
    };

    // Each step starts from the offsets the setting left.
    void RunSteps(const std::vector<TScrollStep>& steps)
    {
        const plat::TPoint start = Tree->OffsetXY();
        for (const TScrollStep& step : steps) {
            SCOPED_TRACE(step.name);
            Tree->SetOffsetXY(start);
            const TWanted wanted = step.wanted();
            step.run();
            Host.PumpUntilIdle();
            if (wanted.axis == Vertical) {
                EXPECT_EQ(Tree->OffsetY(), ClampY(wanted.offset));
            } else {
                EXPECT_EQ(Tree->OffsetX(), ClampX(wanted.offset));
            }
            ExpectOffsetsInRange();
        }
        Tree->SetOffsetXY(start);
    }

    TWanted ByY(std::int64_t delta) { return {Vertical, std::int64_t{Tree->OffsetY()} + delta}; }
    TWanted ByX(std::int64_t delta) { return {Horizontal, std::int64_t{Tree->OffsetX()} + delta}; }
    int Sign() { return RightToLeft() ? -1 : 1; }
    std::int64_t ScrollWidth() { return Tree->Header()->Columns().GetScrollWidth(); }
    std::int64_t HorizontalPage()
    {
        return std::int64_t{Tree->ClientWidth()} - Tree->Header()->Columns().GetVisibleFixedWidth();
    }

    void SendScroll(unsigned message, int code)
    {
        plat::SendMessage(Tree->Handle(), message, static_cast<plat::WPARAM>(code), 0);
    }

    // The bar's thumb held at position.
    void Track(unsigned message, int bar, int position)
    {
        plat::TWindowRecord* record = plat::TWindowManager::RecordOf(Tree->Handle());
        plat::TScrollBarState& state = bar == plat::SB_VERT ? record->VertScroll : record->HorzScroll;
        state.Tracking = true;
        state.TrackPos = position;
        SendScroll(message, plat::SB_THUMBTRACK);
        state.Tracking = false;
        SendScroll(message, plat::SB_ENDSCROLL);
    }

    int TextWidth = 40;
};

// ---- the settings ----

struct TSetting {
    const char* name;
    std::function<void(TreeAtTheLimits&)> apply;
};

// Indent, margin and text margin at one value, scrolled to the far end.
std::function<void(TreeAtTheLimits&)> IndentAndMargins(int value)
{
    return [value](TreeAtTheLimits& t) {
        t.Tree->SetIndent(value);
        t.Tree->SetMargin(value);
        t.Tree->SetTextMargin(value);
        t.Tree->SetOffsetXY(plat::Point(INT32_MIN, INT32_MIN));
    };
}

// The string tree measuring its texts, text margins included.
std::function<void(TreeAtTheLimits&)> MeasuredTextMargin(int value)
{
    return [value](TreeAtTheLimits& t) {
        t.Tree->NodeWidth = nullptr;
        t.Tree->SetDefaultText("Node");
        t.Tree->SetTextMargin(value);
        t.Tree->SetOffsetXY(plat::Point(INT32_MIN, INT32_MIN));
    };
}

const std::vector<TSetting>& Settings()
{
    static const std::vector<TSetting> settings = {
        {"BottomSpaceLargestAtTheEnd",
         [](TreeAtTheLimits& t) {
             t.Tree->SetBottomSpace(INT32_MAX);
             t.Tree->SetOffsetXY(plat::Point(INT32_MIN, INT32_MIN));
         }},
        {"BottomSpaceLowest",
         [](TreeAtTheLimits& t) {
             t.Tree->SetBottomSpace(INT32_MIN);
             t.Tree->SetOffsetXY(plat::Point(INT32_MIN, INT32_MIN));
         }},
        {"ColumnsAndBottomSpaceLargestAtTheEnd",
         [](TreeAtTheLimits& t) {
             for (int i = 0; i < 3; ++i) {
                 t.Tree->Header()->Columns().Add()->SetWidth(150);
             }
             t.Tree->Header()->SetOptions(t.Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
             t.Tree->SetBottomSpace(INT32_MAX);
             t.Tree->SetOffsetXY(plat::Point(INT32_MIN, INT32_MIN));
         }},
        {"ColumnsPastTheLargestIntAtTheRight",
         [](TreeAtTheLimits& t) {
             // Lefts beyond the largest int stay at it.
             TDataTreeColumns& columns = t.Tree->Header()->Columns();
             columns.BeginUpdate();
             for (int i = 0; i < 33000; ++i) {
                 TDataTreeColumn* column = columns.Add();
                 column->SetMaxWidth(65536);
                 column->SetWidth(65536);
             }
             columns.EndUpdate();
             t.Tree->Header()->SetOptions(t.Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
             t.Tree->SetOffsetXY(plat::Point(INT32_MIN, INT32_MIN));
         }},
        {"TallestRowInView",
         [](TreeAtTheLimits& t) {
             t.Tree->SetNodeHeight(t.RootChild(2), INT32_MAX);
             t.Tree->SetOffsetY(-1000000000);
         }},
        {"TallestRowOverAPicture",
         [](TreeAtTheLimits& t) {
             // A picture of the background's colour tiles the row.
             plat::TBitmap tile(10, 4, plat::pf32bit);
             tile.Canvas()->Brush()->SetColor(plat::clWhite);
             tile.Canvas()->FillRect(plat::Rect(0, 0, 10, 4));
             plat::TPicture picture;
             picture.SetGraphic(&tile);
             t.Tree->SetBackground(&picture);
             TCustomDataTreeOptions* options = t.Tree->TreeOptions();
             options->SetPaintOptions(options->PaintOptions() + TDTPaintOptions{toShowBackground});
             t.Tree->SetNodeHeight(t.RootChild(2), INT32_MAX);
             t.Tree->SetOffsetY(-1000000000);
         }},
        {"TallestRowAtTheEnd",
         [](TreeAtTheLimits& t) {
             t.Tree->SetNodeHeight(t.RootChild(2), INT32_MAX);
             t.Tree->SetOffsetY(INT32_MIN);
         }},
        {"DefaultHeightLargest",
         [](TreeAtTheLimits& t) {
             t.Tree->SetDefaultNodeHeight(INT32_MAX);
             t.MakeRows();
             t.Tree->SetOffsetY(INT32_MIN);
         }},
        {"DefaultHeightLowest",
         [](TreeAtTheLimits& t) {
             t.Tree->SetDefaultNodeHeight(INT32_MIN);
             t.MakeRows();
             t.Tree->SetOffsetY(INT32_MIN);
         }},
        {"IndentAndMarginsLargest", IndentAndMargins(INT32_MAX)},
        {"IndentAndMarginsLowest", IndentAndMargins(INT32_MIN)},
        {"TextMarginsLargestMeasured", MeasuredTextMargin(INT32_MAX)},
        {"TextMarginsLowestMeasured", MeasuredTextMargin(INT32_MIN)},
        {"TextWidestAtTheRight",
         [](TreeAtTheLimits& t) {
             t.TextWidth = INT32_MAX;
             t.Tree->UpdateScrollBars(true);
             t.Tree->SetOffsetXY(plat::Point(INT32_MIN, INT32_MIN));
         }},
        {"TextWidestRightToLeft",
         [](TreeAtTheLimits& t) {
             t.Tree->SetBiDiMode(bdRightToLeft);
             t.TextWidth = INT32_MAX;
             t.Tree->UpdateScrollBars(true);
             t.Tree->SetOffsetXY(plat::Point(INT32_MAX, INT32_MIN));
         }},
        {"CurveRadiusLargest", [](TreeAtTheLimits& t) { t.Tree->SetSelectionCurveRadius(INT32_MAX); }},
        {"CurveRadiusLowest", [](TreeAtTheLimits& t) { t.Tree->SetSelectionCurveRadius(INT32_MIN); }},
    };
    return settings;
}

// ---- the actions ----

struct TAction {
    const char* name;
    std::function<void(TreeAtTheLimits&)> run;
};

// Points in and around the client area: the node under each is the row
// the model finds there.
void HitTest(TreeAtTheLimits& t)
{
    const int w = t.Tree->ClientWidth();
    const int h = t.Tree->ClientHeight();
    for (const int x : {0, w / 2, w - 1, INT32_MIN, INT32_MAX}) {
        for (const int y : {0, h / 2, h - 1, INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            THitInfo info;
            t.Tree->GetHitTestInfoAt(x, y, true, info);
            const std::int64_t treeY = std::int64_t{y} - t.Tree->OffsetY();
            EXPECT_EQ(info.HitPoint.Y, plat::SaturateInt(treeY));
            const bool outside = x < 0 || x > std::max<std::int64_t>(w, t.Tree->RangeX()) || y < 0 ||
                                 y > std::max<std::int64_t>(h, t.Tree->RangeY());
            if (outside) {
                EXPECT_EQ(info.HitNode, nullptr);
                EXPECT_FALSE(info.HitPositions.Empty());
                continue;
            }
            EXPECT_EQ(info.HitNode, t.NodeAt(treeY));
            if (info.HitNode != nullptr) {
                EXPECT_EQ(info.HitColumn, t.ColumnAt(std::int64_t{x} + t.Tree->EffectiveOffsetX()));
            }
            EXPECT_EQ(info.HitPositions.Contains(hiNowhere),
                      info.HitNode == nullptr || info.HitColumn == InvalidColumn);
        }
    }
}

// A click on a row of a full-row tree focuses that row.
void Click(TreeAtTheLimits& t)
{
    t.Tree->TreeOptions()->SetSelectionOptions(TDTSelectionOptions{toFullRowSelect});
    const int x = t.Tree->ClientWidth() / 2;
    for (const int y : {1, t.Tree->ClientHeight() / 2, t.Tree->ClientHeight() - 2}) {
        SCOPED_TRACE(y);
        const PDataNode row = t.NodeAt(std::int64_t{y} - t.Tree->OffsetY());
        THitInfo info;
        t.Tree->GetHitTestInfoAt(x, y, true, info);
        const PDataNode focusedBefore = t.Tree->FocusedNode();
        const bool expandedBefore = row != nullptr && t.Tree->GetExpanded(row);
        t.Host.Click(t.Screen(x, y));
        t.Host.PumpUntilIdle();
        t.Host.AdvanceClock(1000);
        if (row == nullptr) {
            EXPECT_EQ(t.Tree->FocusedNode(), focusedBefore);
        } else if (info.HitPositions.Contains(hiOnItemButton)) {
            EXPECT_NE(t.Tree->GetExpanded(row), expandedBefore) << "the button toggles";
        } else {
            EXPECT_EQ(t.Tree->FocusedNode(), row);
            EXPECT_TRUE(t.Tree->GetSelected(row));
        }
        t.ExpectOffsetsInRange();
    }
}

void ScrollBarSteps(TreeAtTheLimits& t)
{
    const int increment = t.Tree->ScrollBarOptions()->VerticalIncrement();
    const int hIncrement = t.Tree->ScrollBarOptions()->HorizontalIncrement();
    const auto v = [&t](int code) { return [&t, code] { t.SendScroll(plat::WM_VSCROLL, code); }; };
    const auto hs = [&t](int code) { return [&t, code] { t.SendScroll(plat::WM_HSCROLL, code); }; };
    t.RunSteps({
        {"line down", v(plat::SB_LINEDOWN), [&] { return t.ByY(-increment); }},
        {"line up", v(plat::SB_LINEUP), [&] { return t.ByY(increment); }},
        {"page down", v(plat::SB_PAGEDOWN), [&] { return t.ByY(-t.Tree->ClientHeight()); }},
        {"page up", v(plat::SB_PAGEUP), [&] { return t.ByY(t.Tree->ClientHeight()); }},
        {"bottom", v(plat::SB_BOTTOM),
         [&] { return TreeAtTheLimits::TWanted{TreeAtTheLimits::Vertical, -t.Tree->RootNode()->TotalHeight}; }},
        {"top", v(plat::SB_TOP), [&] { return TreeAtTheLimits::TWanted{TreeAtTheLimits::Vertical, 0}; }},
        {"line right", hs(plat::SB_LINERIGHT), [&] { return t.ByX(-t.Sign() * std::int64_t{hIncrement}); }},
        {"line left", hs(plat::SB_LINELEFT), [&] { return t.ByX(t.Sign() * std::int64_t{hIncrement}); }},
        {"page right", hs(plat::SB_PAGERIGHT), [&] { return t.ByX(-t.Sign() * t.HorizontalPage()); }},
        {"page left", hs(plat::SB_PAGELEFT), [&] { return t.ByX(t.Sign() * t.HorizontalPage()); }},
        {"right end", hs(plat::SB_RIGHT),
         [&] { return TreeAtTheLimits::TWanted{TreeAtTheLimits::Horizontal, -t.Tree->RangeX()}; }},
        {"left end", hs(plat::SB_LEFT), [&] { return TreeAtTheLimits::TWanted{TreeAtTheLimits::Horizontal, 0}; }},
    });
}

void Thumbs(TreeAtTheLimits& t)
{
    t.RunSteps({
        {"vertical thumb at the far end", [&] { t.Track(plat::WM_VSCROLL, plat::SB_VERT, INT32_MAX); },
         [&] { return TreeAtTheLimits::TWanted{TreeAtTheLimits::Vertical, -std::int64_t{INT32_MAX}}; }},
        {"vertical thumb at the start", [&] { t.Track(plat::WM_VSCROLL, plat::SB_VERT, 0); },
         [&] { return TreeAtTheLimits::TWanted{TreeAtTheLimits::Vertical, 0}; }},
        {"horizontal thumb at the far end", [&] { t.Track(plat::WM_HSCROLL, plat::SB_HORZ, INT32_MAX); },
         [&] {
             const std::int64_t x = t.RightToLeft()
                                        ? t.Tree->ClientWidth() + std::int64_t{INT32_MAX} - t.Tree->RangeX()
                                        : -std::int64_t{INT32_MAX};
             return TreeAtTheLimits::TWanted{TreeAtTheLimits::Horizontal, x};
         }},
    });
}

// One notch towards the user: three lines of DefaultNodeHeight, a page
// with Ctrl, three column steps sideways with Shift or when nothing
// scrolls vertically.
void Wheel(TreeAtTheLimits& t)
{
    const auto turn = [&t](std::uint8_t modifiers) {
        return [&t, modifiers] {
            for (const plat::TVirtualKey key : {plat::VK_CONTROL, plat::VK_SHIFT}) {
                if (modifiers & (key == plat::VK_CONTROL ? plat::ModControl : plat::ModShift)) {
                    t.Host.KeyDown(key);
                }
            }
            t.Host.Wheel(t.Screen(40, 40), -120);
            t.Host.PumpUntilIdle();
            t.Host.KeyUp(plat::VK_CONTROL);
            t.Host.KeyUp(plat::VK_SHIFT);
        };
    };
    const auto wanted = [&t](bool ctrl, bool shift) {
        return [&t, ctrl, shift] {
            const std::int64_t lines = plat::WheelScrollLines;
            if (t.Tree->ClientHeight() >= t.Tree->RangeY() || shift) {
                const double amount = ctrl ? -double(t.HorizontalPage()) : -double(lines * t.ScrollWidth());
                return t.ByX(t.Sign() * static_cast<std::int64_t>(std::trunc(amount)));
            }
            const double amount = ctrl ? -double(t.Tree->ClientHeight()) : -double(lines * t.Tree->DefaultNodeHeight());
            return t.ByY(static_cast<std::int64_t>(std::trunc(amount)));
        };
    };
    t.RunSteps({
        {"plain", turn(0), wanted(false, false)},
        {"Ctrl", turn(plat::ModControl), wanted(true, false)},
        {"Shift", turn(plat::ModShift), wanted(false, true)},
    });
}

void Key(TreeAtTheLimits& t, plat::TVirtualKey key, std::uint8_t modifiers)
{
    t.Host.Key(key, modifiers);
    t.Host.PumpUntilIdle();
}

// Home and End focus the first and last row (the other way round right to
// left) and bring it into view; with Ctrl they only scroll, End (and, right
// to left, Home) to the far right.
void HomeAndEnd(TreeAtTheLimits& t)
{
    const PDataNode first = t.Tree->GetFirstVisible();
    const PDataNode last = t.Tree->GetLastVisible();
    const bool rtl = t.RightToLeft();
    Key(t, plat::VK_END, 0);
    EXPECT_EQ(t.Tree->FocusedNode(), rtl ? first : last);
    t.ExpectInView(rtl ? first : last);
    Key(t, plat::VK_HOME, 0);
    EXPECT_EQ(t.Tree->FocusedNode(), rtl ? last : first);
    t.ExpectInView(rtl ? last : first);
    const PDataNode focused = t.Tree->FocusedNode();
    Key(t, plat::VK_END, plat::ModControl);
    EXPECT_EQ(t.Tree->FocusedNode(), focused) << "Ctrl+End only scrolls";
    t.ExpectInView(rtl ? first : last);
    EXPECT_EQ(t.Tree->OffsetX(), t.ClampX(-INT32_MAX));
    Key(t, plat::VK_HOME, plat::ModControl);
    t.ExpectInView(rtl ? last : first);
    EXPECT_EQ(t.Tree->OffsetX(), rtl ? t.ClampX(-INT32_MAX) : 0);
}

void ScrollKeys(TreeAtTheLimits& t)
{
    const auto key = [&t](plat::TVirtualKey k, std::uint8_t modifiers) {
        return [&t, k, modifiers] { Key(t, k, modifiers); };
    };
    const std::uint8_t ctrl = plat::ModControl;
    const std::uint8_t ctrlShift = plat::ModControl | plat::ModShift;
    t.RunSteps({
        {"Ctrl+Down", key(plat::VK_DOWN, ctrl), [&] { return t.ByY(-std::int64_t{t.Tree->DefaultNodeHeight()}); }},
        {"Ctrl+Up", key(plat::VK_UP, ctrl), [&] { return t.ByY(t.Tree->DefaultNodeHeight()); }},
        {"Ctrl+PageDown", key(plat::VK_NEXT, ctrl), [&] { return t.ByY(-std::int64_t{t.Tree->ClientHeight()}); }},
        {"Ctrl+PageUp", key(plat::VK_PRIOR, ctrl), [&] { return t.ByY(t.Tree->ClientHeight()); }},
        {"Ctrl+Shift+PageDown", key(plat::VK_NEXT, ctrlShift),
         [&] { return t.ByX(-std::int64_t{t.Tree->ClientWidth()}); }},
        {"Ctrl+Shift+PageUp", key(plat::VK_PRIOR, ctrlShift), [&] { return t.ByX(t.Tree->ClientWidth()); }},
        {"Ctrl+Right", key(plat::VK_RIGHT, ctrl), [&] { return t.ByX(-t.Sign() * t.ScrollWidth()); }},
        {"Ctrl+Left", key(plat::VK_LEFT, ctrl), [&] { return t.ByX(t.Sign() * t.ScrollWidth()); }},
    });
}

// Rows at the top, in the middle and at the end, brought into view plainly
// and centred.
void ScrollIntoView(TreeAtTheLimits& t)
{
    for (const bool centre : {false, true}) {
        for (const PDataNode node : {t.Tree->GetLastVisible(), t.Tree->GetFirstVisible(), t.RootChild(Rows / 2)}) {
            SCOPED_TRACE(std::to_string(node->fIndex) + (centre ? " centred" : ""));
            const std::int64_t wanted = t.IntoView(node, centre);
            t.Tree->ScrollIntoView(node, centre, false);
            EXPECT_EQ(t.Tree->OffsetY(), t.ClampY(wanted));
            t.ExpectOffsetsInRange();
        }
    }
}

// Every other row selected in a full-row tree: the middle of each row on
// screen has the selection's colour or the background's, and so has the
// space below the rows, painted into a bitmap and through the window.
void Paint(TreeAtTheLimits& t)
{
    const plat::TPoint start = t.Tree->OffsetXY();
    t.Tree->TreeOptions()->SetSelectionOptions(TDTSelectionOptions{toFullRowSelect, toMultiSelect});
    bool even = true;
    for (PDataNode node = t.Tree->GetFirstVisible(); node != nullptr; node = t.Tree->GetNextVisible(node)) {
        t.Tree->SetSelected(node, even);
        even = !even;
    }
    t.Tree->SetOffsetXY(start); // the first selection brings its row into view
    const int w = t.Tree->ClientWidth();
    const int h = t.Tree->ClientHeight();
    const std::int64_t windowLeft = t.Tree->EffectiveOffsetX();
    const std::int64_t windowTop = -std::int64_t{t.Tree->OffsetY()};
    ASSERT_LE(windowLeft + w, INT32_MAX);
    ASSERT_LE(windowTop + h, INT32_MAX);
    const plat::TRect window = plat::Rect(static_cast<int>(windowLeft), static_cast<int>(windowTop),
                                          static_cast<int>(windowLeft + w), static_cast<int>(windowTop + h));
    plat::TBitmap target(w, h, plat::pf32bit);
    t.Tree->PaintTree(*target.Canvas(), window, plat::Point(0, 0), {poDrawSelection});
    t.Tree->InvalidateToBottom(nullptr);
    t.Host.PumpUntilIdle();
    const std::unique_ptr<plat::TPixelSurface> shot = t.Host.Capture(t.Form->Handle());
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    SaveShot(*shot, name);
    const plat::TPoint origin = ClientOriginInCapture(*t.Tree, *t.Form);
    for (const int y : {1, h / 2, h - 2}) {
        const PDataNode row = t.NodeAt(windowTop + y);
        int sampleY = y;
        if (row != nullptr) {
            const std::int64_t top = t.Top(row) - windowTop;
            sampleY = static_cast<int>(std::clamp<std::int64_t>(top + t.Tree->GetNodeHeight(row) / 2, 1, h - 2));
        }
        SCOPED_TRACE(sampleY);
        const bool selected = row != nullptr && t.Tree->GetSelected(row);
        const plat::COLORREF wanted = plat::ToColorRef(selected ? t.Tree->Colors()->FocusedSelectionColor()
                                                                : t.Tree->Colors()->BackGroundColor());
        EXPECT_EQ(PixelOf(target, w / 2, sampleY), wanted);
        EXPECT_EQ(CapturePixel(*shot, origin, w / 2, sampleY), wanted) << "through the window";
    }
    t.ExpectOffsetsInRange();
}

// A band drawn from the right of the client area to its left in a
// multi-selection tree selects the rows it meets (the simple test: the
// rows it overlaps whose text starts left of its right edge).
void DrawSelection(TreeAtTheLimits& t)
{
    t.Tree->TreeOptions()->SetSelectionOptions(TDTSelectionOptions{toMultiSelect, toSimpleDrawSelection});
    const int w = t.Tree->ClientWidth();
    const int h = t.Tree->ClientHeight();
    const plat::TPoint from = plat::Point(w - 10, 10);
    const plat::TPoint to = plat::Point(20, h - 10);
    t.Host.MouseDown(t.Screen(from.X, from.Y));
    t.Host.PumpUntilIdle();
    t.Host.MouseMove(t.Screen(to.X, to.Y));
    t.Host.PumpUntilIdle();
    const std::int64_t top = std::int64_t{from.Y} - t.Tree->OffsetY();
    const std::int64_t bottom = std::int64_t{to.Y} - t.Tree->OffsetY();
    const std::int64_t right = std::int64_t{from.X} + t.Tree->EffectiveOffsetX();
    const std::int64_t nodeLeft = t.Tree->EffectiveOffsetX();
    for (PDataNode node = t.Tree->GetFirstVisible(); node != nullptr; node = t.Tree->GetNextVisible(node)) {
        const std::int64_t rowTop = t.Top(node);
        const std::int64_t rowBottom = rowTop + t.Tree->GetNodeHeight(node);
        const std::int64_t textLeft = nodeLeft + t.Tree->GetOffset(ofsLabel, node);
        const bool met = top < rowBottom && rowTop < bottom && textLeft < right;
        EXPECT_EQ(t.Tree->GetSelected(node), met) << "row " << node->fIndex;
    }
    t.Host.MouseUp(t.Screen(to.X, to.Y));
    t.Host.PumpUntilIdle();
    t.ExpectOffsetsInRange();
}

// The first row expands and collapses again with the animation on.
void AnimatedToggle(TreeAtTheLimits& t)
{
    t.Tree->SetAnimationDuration(20);
    TDTAnimationOptions animation = t.Tree->TreeOptions()->AnimationOptions();
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "plain");
        if (advanced) {
            animation.Include(toAdvancedAnimatedToggle);
        }
        t.Tree->TreeOptions()->SetAnimationOptions(animation);
        const PDataNode first = t.Tree->GetFirst();
        const std::uint32_t visible = t.Tree->VisibleCount();
        t.Tree->SetExpanded(first, true);
        t.Host.PumpUntilIdle();
        EXPECT_TRUE(t.Tree->GetExpanded(first));
        EXPECT_EQ(t.Tree->VisibleCount(), visible + 4);
        t.ExpectOffsetsInRange();
        t.Tree->SetExpanded(first, false);
        t.Host.PumpUntilIdle();
        EXPECT_FALSE(t.Tree->GetExpanded(first));
        EXPECT_EQ(t.Tree->VisibleCount(), visible);
        t.ExpectOffsetsInRange();
    }
}

const std::vector<TAction>& Actions()
{
    static const std::vector<TAction> actions = {
        {"HitTest", HitTest},
        {"Click", Click},
        {"ScrollBarSteps", ScrollBarSteps},
        {"Thumbs", Thumbs},
        {"Wheel", Wheel},
        {"HomeAndEnd", HomeAndEnd},
        {"ScrollKeys", ScrollKeys},
        {"ScrollIntoView", ScrollIntoView},
        {"Paint", Paint},
        {"DrawSelection", DrawSelection},
        {"AnimatedToggle", AnimatedToggle},
    };
    return actions;
}

TEST_P(TreeAtTheLimits, ActionGivesItsResultWithoutWrapping)
{
    const auto [setting, action] = GetParam();
    Settings()[setting].apply(*this);
    Host.PumpUntilIdle();
    ExpectOffsetsInRange();
    Actions()[action].run(*this);
    EXPECT_EQ(CheckInvariants(*Tree), "");
}

INSTANTIATE_TEST_SUITE_P(
    SettingsAndActions, TreeAtTheLimits,
    ::testing::Combine(::testing::Range<std::size_t>(0, Settings().size()),
                       ::testing::Range<std::size_t>(0, Actions().size())),
    [](const ::testing::TestParamInfo<TreeAtTheLimits::ParamType>& param) {
        return std::string(Settings()[std::get<0>(param.param)].name) + "_" + Actions()[std::get<1>(param.param)].name;
    });

// The text margin at the limits where it sizes things of its own: the
// empty-list message keeps twice the margin (at least 8 pixels) from the
// edges, and the automatic node height is the font's height plus the margin.
class TextMarginAtTheLimits : public TreeTest {
protected:
    TextMarginAtTheLimits()
    {
        Form->SetBounds(0, 0, 400, 300);
        ShowForm();
        Tree->SetBounds(0, 0, 300, 200);
        Tree->SetColor(plat::clWhite);
    }
};

TEST_F(TextMarginAtTheLimits, EmptyListMessageAndAutomaticHeight)
{
    struct TCase {
        int margin;
        bool messageShows;
    };
    const TCase cases[] = {{INT32_MIN, true}, {4, true}, {INT32_MAX, false}};
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Tree->Font());
    const std::int64_t fontHeight = measure.Canvas()->TextHeight("Tg");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.margin);
        Tree->SetTextMargin(c.margin);
        Tree->Clear();
        Tree->SetEmptyListMessage("No records on this card");
        const int w = Tree->ClientWidth();
        const int h = Tree->ClientHeight();
        plat::TBitmap target(w, h, plat::pf32bit);
        Tree->PaintTree(*target.Canvas(), plat::Rect(0, 0, w, h), plat::Point(0, 0), {});
        int ink = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ink += PixelOf(target, x, y) != plat::ToColorRef(plat::clWhite) ? 1 : 0;
            }
        }
        EXPECT_EQ(ink > 0, c.messageShows);

        Tree->SetEmptyListMessage("");
        Tree->SetDefaultNodeHeight(18);
        Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() + TDTAutoOptions{toAutoChangeScale});
        Tree->Perform(plat::CM_FONTCHANGED, 0, 0);
        EXPECT_EQ(Tree->DefaultNodeHeight(), plat::SaturateInt(fontHeight + c.margin));
    }
}

} // namespace
} // namespace qel::tree_test
