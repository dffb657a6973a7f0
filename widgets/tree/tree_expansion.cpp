// Expanding and collapsing data tree nodes: the events and their vetoes,
// heights and the visible count, the scrolling animation, where the view
// goes afterwards, and expanding or collapsing whole subtrees.
#include "widgets/tree/base_data_tree.h"

#include "platform/clock.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/controls/application.h"
#include "platform/controls/window_paint.h"
#include "widgets/tree/clock_wait.h"
#include "widgets/tree/toggle_animation.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Asks a changing event; allowed unless its handler says otherwise.
bool Allowed(TBaseDataTree* tree, const TDTChangingEvent& event, PDataNode node)
{
    // Starts as allowed so that, with no handler set, every change goes ahead.
    bool allowed = true;
    if (event) {
        event(tree, node, allowed);
    }
    return allowed;
}

bool ApplicationTerminating()
{
    // True only once an application exists and has terminated; the animation loop and its final
    // call stop on it.
    return plat::Application != nullptr && plat::Application->Terminated();
}

} // namespace

bool TBaseDataTree::DoExpanding(PDataNode node)
{
    return Allowed(this, OnExpanding, node);
}

void TBaseDataTree::DoExpanded(PDataNode node)
{
    OnExpanded(this, node);
    // The accessibility notice is skipped while updates are batched.
    if (FUpdateCount == 0) {
        NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
    }
}

bool TBaseDataTree::DoCollapsing(PDataNode node)
{
    return Allowed(this, OnCollapsing, node);
}

void TBaseDataTree::DoCollapsed(PDataNode node)
{
    OnCollapsed(this, node);
    if (FUpdateCount == 0) {
        NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
    }
    if (!FOptions->SelectionOptions().Contains(toAlwaysSelectNode)) {
        return;
    }
    // A selection that went out of sight moves to what still shows of it.
    const PDataNode selected = GetFirstSelected();
    // A selected node hidden by the collapse is deselected and its nearest shown ancestor selected
    // instead, unless that ancestor is the root.
    if (selected != nullptr && !GetFullyVisible(selected)) {
        const PDataNode shown = GetVisibleParent(selected, false);
        SetSelected(selected, false);
        if (shown != FRoot) {
            SetSelected(shown, true);
        }
    }
    // If the collapse left nothing selected, a node is selected again to keep the
    // toAlwaysSelectNode rule.
    if (SelectedCount() == 0) {
        EnsureNodeSelected(false);
    }
}

void TBaseDataTree::ToggleNode(PDataNode node)
{
    TreeAssert(node != nullptr, "Node must not be nil.");
    // Guards against re-entry, such as a handler toggling the node again, and against nodes being
    // deleted.
    if (node->States.Contains(vsToggling) || node->States.Contains(vsDeleting)) {
        return;
    }
    // Nested toggles, as in FullExpand or from event handlers, leave tsToggling in place; only the
    // outermost call clears it.
    const bool wasToggling = FStates.Contains(tsToggling);
    DoStateChange({tsToggling});
    node->States.Include(vsToggling);
    TryFinally(
        [&] {
            const bool collapsing = node->States.Contains(vsExpanded);
            const bool allowed = collapsing ? DoCollapsing(node) : DoExpanding(node);
            if (!allowed) {
                return;
            }
            // Delta is the change in the node's total height: negative on collapse, positive on
            // expand, zero when an expand finds no children.
            const std::int64_t delta = collapsing ? Collapse(node) : Expand(node);
            InvalidateCache();
            // While updating, cache validation and view scrolling wait; only the scroll bars
            // follow the new height.
            if (IsUpdating()) {
                UpdateScrollBars(true);
                return;
            }
            ValidateCache();
            // No children after the toggle, as when an expand found none or auto-free deleted
            // them: only the node's own row needs repainting.
            if (node->FirstChild == nullptr) {
                InvalidateNode(node);
                return;
            }
            UpdateScrollBars(true);
            // Without a window there is no view to move.
            if (HandleAllocated() && !FStates.Contains(tsPainting) && !FStates.Contains(tsExpanding)) {
                ScrollAfterToggle(node, !collapsing, delta);
            }
        },
        [&] {
            node->States.Exclude(vsToggling);
            if (!wasToggling) {
                DoStateChange({}, {tsToggling});
            }
        });
}

std::int64_t TBaseDataTree::Collapse(PDataNode node)
{
    // Computed before the height is adjusted; a node of own height 20 and total 100 gives -80.
    const std::int64_t delta = EffectiveOwnHeight(node) - node->TotalHeight;
    // No animation during updates or a FullCollapse, which sets tsCollapsing.
    if (!IsUpdating() && FOptions->AnimationOptions().Contains(toAnimatedToggle) &&
        !FStates.Contains(tsCollapsing)) {
        AnimateToggle(node, delta, false);
    }
    InterruptValidation();
    AdjustTotalHeight(node, EffectiveOwnHeight(node));
    if (GetFullyVisible(node)) {
        // Counted while vsExpanded is still set, so the children are still included; a subtree
        // that was not fully visible was never in the count.
        FVisibleCount -= CountVisibleChildren(node);
    }
    node->States.Exclude(vsExpanded);
    DoCollapsed(node);
    // After freeing, vsHasChildren is restored so the node keeps its button and the next expand
    // fetches children again through EnsureChildren.
    if (FOptions->AutoOptions().Contains(toAutoFreeOnCollapse) && node->FirstChild != nullptr) {
        DeleteChildren(node, false);
        node->States.Include(vsHasChildren);
    }
    return delta;
}

std::int64_t TBaseDataTree::Expand(PDataNode node)
{
    Initialized(node);
    EnsureChildren(node);
    // With no children nothing changes, and vsExpanded is not set.
    if (node->FirstChild == nullptr) {
        return 0;
    }
    InterruptValidation();
    std::int64_t delta = 0;
    // Only visible children add height, each with its whole TotalHeight; children of 18 and of 54
    // (open below) give a delta of 72.
    for (PDataNode child = node->FirstChild; child != nullptr; child = child->fNextSibling) {
        if (child->States.Contains(vsVisible)) {
            MeasureItemHeight(Canvas(), child);
            delta += child->TotalHeight;
        }
    }
    if (!IsUpdating() && !FStates.Contains(tsPainting) && !FStates.Contains(tsExpanding) &&
        FOptions->AnimationOptions().Contains(toAnimatedToggle)) {
        AnimateToggle(node, delta, true);
    }
    AutoSort(node, false);
    // Set before counting, so CountVisibleChildren sees the node as open.
    node->States.Include(vsExpanded);
    AdjustTotalHeight(node, delta, true);
    if (GetFullyVisible(node)) {
        FVisibleCount += CountVisibleChildren(node);
    }
    DoExpanded(node);
    return delta;
}

void TBaseDataTree::AnimateToggle(PDataNode node, std::int64_t delta, bool expanding)
{
    // Nothing to animate without a window or when the node's row is not shown.
    if (!HandleAllocated() || !GetEffectivelyVisible(node) || !GetFullyVisible(node)) {
        return;
    }
    const plat::TRect row = GetDisplayRect(node, NoColumn, false);
    TToggleGeometry geometry;
    geometry.RowLeft = row.Left;
    geometry.RowRight = row.Right;
    geometry.RowTop = row.Top;
    geometry.NodeHeight = plat::SaturateInt(node->fNodeHeight);
    geometry.RowBottom = plat::Plus(geometry.RowTop, node->fNodeHeight);
    geometry.ClientHeight = ClientHeight();
    geometry.OffsetY = FOffsetY;
    geometry.Range = RangeY();
    geometry.Delta = delta;
    geometry.ChildrenAbove = FOptions->PaintOptions().Contains(toChildrenAbove);
    geometry.Advanced = FOptions->AnimationOptions().Contains(toAdvancedAnimatedToggle);
    geometry.AutoScrollOnExpand = FOptions->AutoOptions().Contains(toAutoScrollOnExpand);
    // An expanding row below the client area changes nothing on screen.
    if (expanding && geometry.RowTop >= geometry.ClientHeight) {
        return;
    }
    TToggleAnimation animation =
        expanding ? TToggleAnimation::ForExpand(geometry) : TToggleAnimation::ForCollapse(geometry);
    if (!animation.Runs()) {
        return;
    }
    if (FStates.Contains(tsHint) && plat::Application != nullptr) {
        plat::Application->CancelHint();
    }
    // Pending paints finish first, so the window scroll moves pixels that are up to date.
    Update();
    // A negative step count becomes zero, which runs no steps in Animate but still makes the final
    // call; the callback takes the animation by reference, which holds because Animate runs to its
    // end before returning.
    Animate(static_cast<std::uint32_t>(std::max(animation.Steps(), 0)), FAnimationDuration,
            [&](int step, int stepSize) { return ToggleCallback(step, stepSize, animation); });
    if (animation.RepaintAfter()) {
        Invalidate();
    }
}

bool TBaseDataTree::ToggleCallback(int step, int stepSize, TToggleAnimation& animation)
{
    // The final call from Animate has step size zero and changes nothing; returning true keeps the
    // animation going.
    if (stepSize <= 0) {
        return true;
    }
    ScrollToggleBand(animation, animation.First, stepSize, step == 0);
    // Each step moves both bands; the second derives its amount from the first's step size.
    ScrollToggleBand(animation, animation.Second, animation.SecondStep(stepSize), step == 0);
    return true;
}

void TBaseDataTree::ScrollToggleBand(const TToggleAnimation& animation, const TToggleRegion& band, int amount,
                                     bool fillUncovered)
{
    // Bands without a direction or with nothing to move are skipped.
    if (band.Direction == tdNone || amount <= 0 || !HandleAllocated()) {
        return;
    }
    // The band is clipped to the client area so the scroll never touches pixels outside the
    // window.
    const plat::TRect area = plat::IntersectRect(plat::Rect(animation.Left, band.Top, animation.Right, band.Bottom),
                                                 ClientRect());
    if (area.IsEmpty()) {
        return;
    }
    const bool up = band.Direction == tdUp;
    plat::ScrollWindowEx(Handle(), 0, up ? -amount : amount, &area, &area, nullptr, nullptr, 0);
    // The strip the first step uncovers is filled; later steps of the same
    // size carry its colour along, as the scroll leaves uncovered pixels.
    if (fillUncovered) {
        plat::TRect strip = area;
        if (up) {
            // Scrolling up uncovers the bottom of the area, scrolling down its top; an area from
            // 100 to 300 moved up by 8 fills the strip from 292 to 300.
            strip.Top = plat::SaturateInt(std::max<std::int64_t>(strip.Top, std::int64_t{strip.Bottom} - amount));
        } else {
            strip.Bottom = plat::SaturateInt(std::min<std::int64_t>(strip.Bottom, std::int64_t{strip.Top} + amount));
        }
        FillToggleStrip(strip);
    }
}

void TBaseDataTree::FillToggleStrip(const plat::TRect& strip)
{
    // A background picture keeps the brush clear.
    const bool clearBrush = FOptions->PaintOptions().Contains(toShowBackground) && FBackground->Graphic() != nullptr;
    // The device context is taken once for the whole fill and released at the end.
    const plat::HDC dc = plat::GetDC(Handle());
    if (dc == nullptr) {
        return;
    }
    const auto fill = [&](const plat::TRect& r, plat::TColor colour) {
        if (!r.IsEmpty()) {
            dc->FillRect(r, plat::CreateSolidBrush(plat::ColorToRGB(colour)));
        }
    };
    if (FHeader->UseColumns()) {
        for (const TDataTreeColumn* column : FHeader->Columns().GetVisibleColumns()) {
            // Column edges are turned into window positions by subtracting the horizontal offset
            // and clipped to the strip; a column outside the strip yields an empty part, which
            // fill skips.
            const std::int64_t left = std::int64_t{column->AbsoluteLeft()} - FEffectiveOffsetX;
            const std::int64_t right = left + column->Width();
            const plat::TRect part = plat::Rect(plat::SaturateInt(std::max<std::int64_t>(left, strip.Left)), strip.Top,
                                                plat::SaturateInt(std::min<std::int64_t>(right, strip.Right)),
                                                strip.Bottom);
            // A column with its own colour is always filled; a parent-coloured one uses the tree
            // background, unless a background picture keeps the brush clear.
            if (!column->Options().Contains(coParentColor)) {
                fill(part, column->Color());
            } else if (!clearBrush) {
                fill(part, FColors->BackGroundColor());
            }
        }
    } else if (!clearBrush) {
        fill(strip, FColors->BackGroundColor());
    }
    plat::ReleaseDC(Handle(), dc);
}

void TBaseDataTree::ScrollAfterToggle(PDataNode node, bool expanded, std::int64_t delta)
{
    const bool childrenAbove = FOptions->PaintOptions().Contains(toChildrenAbove);
    const bool autoScroll = FOptions->AutoOptions().Contains(toAutoScrollOnExpand);
    const std::int64_t clientHeight = ClientHeight();
    // Fits when the node row and the rows it gained together fit in the client height.
    const bool fits = node->fNodeHeight + delta <= clientHeight;
    // Rows below the node with auto-scroll: a block too tall puts the node at the top; otherwise
    // the last visible descendant is scrolled into view, repainting all after a scroll and only
    // from the node down without one.
    if (expanded && !childrenAbove && autoScroll) {
        if (!fits) {
            SetTopNode(node);
            Invalidate();
        } else if (ScrollIntoView(GetLastVisible(node, true, false), false, false)) {
            Invalidate();
        } else {
            InvalidateToBottom(node);
        }
        return;
    }
    if (expanded && childrenAbove) {
        const std::int64_t rowTop = GetNodeTop(node) + FOffsetY;
        // Room means the rows added above fit above the node's current top; inside means the node
        // row ends within the client height.
        const bool room = rowTop - delta >= 0;
        const bool inside = rowTop + node->fNodeHeight <= clientHeight;
        if (!autoScroll || (fits && RangeY() >= clientHeight && room && inside)) {
            // Moving the offset by delta keeps the node where it was while the new rows appear
            // above it.
            SetOffsetY(plat::SaturateInt(FOffsetY - delta));
        } else if (fits && inside) {
            const PDataNode first = GetFirstVisible(node, true, false);
            // The offset is changed by the first visible child's top, bringing that child to the
            // top of the view.
            SetOffsetY(plat::SaturateInt(FOffsetY - (first != nullptr ? GetNodeTop(first) + FOffsetY : 0)));
        } else {
            SetBottomNode(node);
        }
    } else if (childrenAbove) {
        // After a collapse with children above, delta is negative, so the offset grows by the
        // removed height; -80 gives an offset larger by 80.
        SetOffsetY(plat::SaturateInt(FOffsetY - delta));
    }
    Invalidate();
}

void TBaseDataTree::Animate(std::uint32_t steps, std::uint32_t duration, const TDTAnimationCallback& callback)
{
    // A nested animation or zero duration returns at once, without even the final callback.
    if (FStates.Contains(tsInAnimation) || duration == 0) {
        return;
    }
    DoStateChange({tsInAnimation});
    TryFinally(
        [&] {
            // The step size grows when the machine cannot keep the step
            // rate, so that the whole animation keeps its duration.
            int stepSize = static_cast<int>(std::nearbyint(std::max(1.0, static_cast<double>(steps) / duration)));
            std::int64_t remainingSteps = steps / stepSize;
            std::int64_t remainingTime = duration;
            int step = 0;
            while (remainingSteps > 0 && remainingTime > 0 && !ApplicationTerminating()) {
                const std::int64_t start = plat::Clock().NowMs();
                // Each step aims at an equal share of the time left.
                const std::int64_t target = start + remainingTime / remainingSteps;
                if (!callback(step, stepSize)) {
                    break;
                }
                SleepUntil(target);
                const std::int64_t elapsed = plat::Clock().NowMs() - start;
                // A step that overran the time left ends the loop.
                if (elapsed > remainingTime) {
                    remainingTime = 0;
                    remainingSteps = 0;
                } else {
                    remainingTime -= elapsed;
                    --remainingSteps;
                }
                // With less than 1 ms left per step the step size grows; 30 ms and 40 steps move
                // to size 2 and 15 steps.
                while (remainingSteps > 0 && remainingTime / remainingSteps < 1) {
                    ++stepSize;
                    remainingSteps = remainingTime / stepSize;
                }
                // The step index counts steps done so far, which the callback uses to fill only on
                // the first one.
                step = static_cast<int>(steps - remainingSteps);
            }
            if (!ApplicationTerminating()) {
                // The zero-size call marks the end of the animation, unless the application is
                // terminating.
                callback(0, 0);
            }
        },
        [&] { DoStateChange({}, {tsInAnimation}); });
}

void TBaseDataTree::FullExpand(PDataNode node)
{
    if (FRoot->FirstChild == nullptr) {
        return;
    }
    // The root stands for the whole tree, which the null node handles.
    if (node == FRoot) {
        node = nullptr;
    }
    DoStateChange({tsExpanding});
    BeginOperation(okExpand);
    BeginUpdate();
    TryFinally(
        [&] {
            PDataNode stop = nullptr;
            // Stop is the next sibling of the node or of its nearest ancestor that has one: the
            // first node past the subtree in tree order; none means the walk runs to the end.
            for (PDataNode up = node; up != nullptr && stop == nullptr && up != FRoot; up = up->fParent) {
                stop = up->fNextSibling;
            }
            PDataNode run = node != nullptr ? Initialized(node) : GetFirst();
            // GetNext goes in tree order, so children opened by a toggle are visited next and the
            // whole subtree opens; a cancelled operation stops the walk.
            while (run != nullptr && run != stop && !OperationCanceled()) {
                if (!run->States.Contains(vsExpanded)) {
                    ToggleNode(run);
                }
                run = GetNext(run);
            }
        },
        [&] {
            // Runs even when a toggle throws, so the operation, the update count and tsExpanding
            // are always restored.
            EndOperation(okExpand);
            EndUpdate();
            DoStateChange({}, {tsExpanding});
        });
}

void TBaseDataTree::FullCollapse(PDataNode node)
{
    if (FRoot->FirstChild == nullptr) {
        return;
    }
    if (node == FRoot) {
        node = nullptr;
    }
    // tsCollapsing keeps Collapse from animating each node.
    DoStateChange({tsCollapsing});
    BeginUpdate();
    TryFinally(
        [&] {
            const auto open = [](PDataNode each) {
                // A node counts as open only when it is expanded and marked as having children.
                return each->States.Contains(vsExpanded) && each->States.Contains(vsHasChildren);
            };
            // Walking backwards from the last visible node closes the deepest nodes before their
            // ancestors; the NoInit calls leave uninitialised nodes untouched, and the walk stops
            // at the node itself.
            for (PDataNode run = GetLastVisibleNoInit(node, true, false); run != nullptr && run != node;
                 run = GetPreviousNoInit(run, true)) {
                if (open(run)) {
                    ToggleNode(run);
                }
            }
            // The starting node is closed last; for the whole tree there is no such node.
            if (node != nullptr && open(node)) {
                ToggleNode(node);
            }
        },
        [&] {
            EndUpdate();
            DoStateChange({}, {tsCollapsing});
        });
}

} // namespace qel
