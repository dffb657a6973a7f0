// Fuzz target for the data tree's view at the ends of the 32-bit range: a
// string tree on the headless host takes its settings from the input (bottom
// space, default and single node heights, indent, margins, text widths, the
// selection's curve radius, reading order, columns, selection and animation
// options), most of them drawn from the limits of the range, and then a few
// actions: offsets set, scroll-bar codes, keys with modifiers, wheel turns,
// clicks and drawn bands, ScrollIntoView, animated toggles and paints.
// After every action the offsets lie inside their clamp range and a hit
// test finds the row the node heights put under the point.
#include "platform/canvas/bitmap.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/scroll_bars.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/hosts/headless/headless_host.h"
#include "tests/fuzz/input_bytes.h"
#include "widgets/tree/string_data_tree.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace qel;

constexpr int MaxRows = 16;
constexpr int MaxActions = 8;

// A string tree whose texts are as wide as the input says.
class TFuzzTree : public TDataStringTree {
public:
    using TDataStringTree::TDataStringTree;
    int TextWidth = 40;

protected:
    int DoGetNodeWidth(PDataNode, TColumnIndex, plat::TCanvas*) override { return TextWidth; }
};

// Small windows keep the sanitizer runs quick: every window context holds
// a picture of its window.
struct TBench {
    plat::THeadlessHost Host{plat::THeadlessOptions{plat::Rect(0, 0, 320, 240)}};
    plat::TApplication App{Host};
    plat::TForm* Form;
    TFuzzTree* View = nullptr;
    TBench()
    {
        Form = App.CreateForm<plat::TForm>();
        Form->SetBounds(0, 0, 200, 160);
        Form->Show();
        Host.PumpUntilIdle();
    }

    // The tree lives from input to input (making its window costs more
    // than a run); each input starts from its defaults.
    TFuzzTree& Tree()
    {
        if (View == nullptr) {
            View = new TFuzzTree(Form);
            View->SetBounds(0, 0, 160, 120);
            View->SetParent(Form);
        }
        View->Clear();
        View->Header()->Columns().Clear();
        View->SetBiDiMode(plat::bdLeftToRight);
        View->SetDefaultNodeHeight(18);
        View->SetBottomSpace(0);
        View->SetIndent(18);
        View->SetMargin(4);
        View->SetTextMargin(4);
        View->SetSelectionCurveRadius(0);
        View->SetAnimationDuration(0);
        View->TextWidth = 40;
        View->SetFocus();
        Host.PumpUntilIdle();
        return *View;
    }
};

TBench& Bench()
{
    static TBench* bench = new TBench();
    return *bench;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

class TRun {
public:
    TRun(TBench& bench, TFuzzTree& tree, const std::uint8_t* data, std::size_t size)
        : FBench(bench), FTree(tree), FIn(data, size)
    {
    }

    // Mostly the limits of the range and the values next to them.
    int Value()
    {
        static constexpr int picks[] = {INT32_MIN, INT32_MIN + 1, -65536, -1, 0,
                                        1,         18,            65536,  INT32_MAX - 1, INT32_MAX};
        const std::uint8_t pick = FIn.Next<std::uint8_t>();
        return pick < std::size(picks) ? picks[pick] : FIn.Next<std::int32_t>();
    }
    int Below(int count) { return FIn.Next<std::uint8_t>() % count; }
    bool AtEnd() const { return FIn.AtEnd(); }

    void Settle()
    {
        const std::uint32_t settings = FIn.Next<std::uint32_t>();
        const auto wanted = [settings](int bit) { return (settings >> bit & 1) != 0; };
        if (wanted(0)) {
            FTree.SetDefaultNodeHeight(Value());
        }
        FTree.SetRootNodeCount(static_cast<std::uint32_t>(Below(MaxRows)));
        if (FTree.GetFirst() != nullptr) {
            FTree.SetChildCount(FTree.GetFirst(), static_cast<std::uint32_t>(Below(5)));
        }
        if (wanted(1)) {
            FTree.SetBottomSpace(Value());
        }
        if (wanted(2) && FTree.GetLast() != nullptr) {
            FTree.SetNodeHeight(FTree.GetLast(), Value());
        }
        if (wanted(3)) {
            FTree.SetIndent(Value());
        }
        if (wanted(4)) {
            FTree.SetMargin(Value());
        }
        if (wanted(5)) {
            FTree.SetTextMargin(Value());
        }
        if (wanted(6)) {
            FTree.TextWidth = Value();
        }
        if (wanted(7)) {
            FTree.SetSelectionCurveRadius(Value());
        }
        if (wanted(8)) {
            FTree.SetBiDiMode(plat::bdRightToLeft);
        }
        if (wanted(9)) {
            for (int i = Below(4); i >= 0; --i) {
                TDataTreeColumn* column = FTree.Header()->Columns().Add();
                column->SetMaxWidth(65536);
                column->SetWidth(Value());
            }
            FTree.Header()->SetOptions(FTree.Header()->Options() + TDTHeaderOptions{hoVisible});
        }
        TDTSelectionOptions selection;
        if (wanted(10)) {
            selection.Include(toFullRowSelect);
        }
        if (wanted(11)) {
            selection.Include(toMultiSelect);
        }
        FTree.TreeOptions()->SetSelectionOptions(selection);
        if (wanted(12)) {
            FTree.SetAnimationDuration(1);
        }
        FTree.UpdateScrollBars(true);
        FBench.Host.PumpUntilIdle();
    }

    void Act()
    {
        const int w = FTree.ClientWidth();
        const int h = FTree.ClientHeight();
        switch (Below(9)) {
        case 0:
            FTree.SetOffsetXY(plat::Point(Value(), Value()));
            break;
        case 1:
            plat::SendMessage(FTree.Handle(), Below(2) == 0 ? plat::WM_VSCROLL : plat::WM_HSCROLL,
                              static_cast<plat::WPARAM>(Below(9)), 0);
            break;
        case 2: {
            static constexpr plat::TVirtualKey keys[] = {plat::VK_UP,   plat::VK_DOWN, plat::VK_PRIOR, plat::VK_NEXT,
                                                         plat::VK_HOME, plat::VK_END,  plat::VK_LEFT,  plat::VK_RIGHT,
                                                         plat::VK_APPS, plat::VK_ADD,  plat::VK_SUBTRACT};
            FBench.Host.Key(keys[Below(static_cast<int>(std::size(keys)))],
                            static_cast<std::uint8_t>(Below(8) & (plat::ModShift | plat::ModControl)));
            break;
        }
        case 3:
            FBench.Host.Wheel(Screen(w / 2, h / 2), Below(2) == 0 ? -120 : 120);
            break;
        case 4:
            FBench.Host.Click(Screen(Below(w + 1), Below(h + 1)));
            FBench.Host.AdvanceClock(1000);
            break;
        case 5: {
            const plat::TPoint from = Screen(Below(w + 1), Below(h + 1));
            const plat::TPoint to = Screen(Below(w + 1), Below(h + 1));
            FBench.Host.MouseDown(from);
            FBench.Host.PumpUntilIdle();
            FBench.Host.MouseMove(to);
            FBench.Host.PumpUntilIdle();
            FBench.Host.MouseUp(to);
            FBench.Host.AdvanceClock(1000);
            break;
        }
        case 6:
            if (const PDataNode node = Below(2) == 0 ? FTree.GetFirstVisible() : FTree.GetLastVisible()) {
                FTree.ScrollIntoView(node, Below(2) == 0, Below(2) == 0);
            }
            break;
        case 7:
            if (const PDataNode first = FTree.GetFirst()) {
                FTree.SetExpanded(first, !FTree.GetExpanded(first));
            }
            break;
        default: {
            // A window of the client's size anywhere in the virtual area.
            const int top = Value();
            plat::TBitmap target(std::max(w, 1), std::max(h, 1), plat::pf32bit);
            FTree.PaintTree(*target.Canvas(), plat::Rect(0, top, w, plat::SaturateInt(std::int64_t{top} + h)),
                            plat::Point(0, 0), {poDrawSelection, poGridLines});
            FTree.InvalidateToBottom(nullptr);
            break;
        }
        }
        FBench.Host.PumpUntilIdle();
    }

    void Check()
    {
        const std::int64_t lowestY = Lowest(FTree.ClientHeight(), FTree.RangeY());
        const std::int64_t lowestX = Lowest(FTree.ClientWidth(), FTree.RangeX());
        const auto within = [](int offset, std::int64_t lowest, const char* what) {
            if (offset < lowest || offset > 0) {
                Fail(std::string(what) + " offset " + std::to_string(offset) + " outside " + std::to_string(lowest) +
                     " .. 0");
            }
        };
        within(FTree.OffsetY(), lowestY, "vertical");
        within(FTree.OffsetX(), lowestX, "horizontal");
        const int y = Below(std::max(FTree.ClientHeight(), 1));
        THitInfo info;
        FTree.GetHitTestInfoAt(FTree.ClientWidth() / 2, y, true, info);
        if (!info.HitPositions.Contains(hiBelow) && info.HitNode != NodeAt(std::int64_t{y} - FTree.OffsetY())) {
            Fail("the hit test at client y " + std::to_string(y) + " finds another row");
        }
    }

private:
    // The offsets reach down to the view's far edge at the range's end, the
    // range counted up to the largest int.
    static std::int64_t Lowest(std::int64_t client, std::int64_t range)
    {
        return std::min<std::int64_t>(client - std::min<std::int64_t>(range, INT32_MAX), 0);
    }

    // The row at y of the virtual area, its top summed in 64 bits.
    PDataNode NodeAt(std::int64_t y)
    {
        std::int64_t top = 0;
        for (PDataNode node = FTree.GetFirstVisible(); node != nullptr; node = FTree.GetNextVisible(node)) {
            top += FTree.GetNodeHeight(node);
            if (y < top) {
                return node;
            }
        }
        return nullptr;
    }

    plat::TPoint Screen(int x, int y) { return FTree.ClientToScreen(plat::Point(x, y)); }

    TBench& FBench;
    TFuzzTree& FTree;
    fuzz::TInputBytes FIn;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TBench& bench = Bench();
    TRun run(bench, bench.Tree(), data, size);
    run.Settle();
    run.Check();
    for (int i = 0; i < MaxActions && !run.AtEnd(); ++i) {
        run.Act();
        run.Check();
    }
    return 0;
}
