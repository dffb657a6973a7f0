// The selection of the data tree: a sorted array of node addresses with
// lazy removal, single nodes joining and leaving it with their events and
// the level and sibling constraints, clearing it, the selection kept after
// deletions, and check boxes that follow it.
#include "widgets/tree/base_data_tree.h"

#include "widgets/tree/node_array.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <functional>
#include <string>

namespace qel {

namespace {

// Orders node addresses with std::less, which gives a total order on any pointers. The selection
// array is sorted by this address order, not by position in the tree.
bool Before(PDataNode a, PDataNode b)
{
    return std::less<PDataNode>()(a, b);
}

} // namespace

bool TBaseDataTree::GetSelected(PDataNode node) const
{
    return node != nullptr && node->States.Contains(vsSelected);
}

// Returns -1 for a null or disabled node. InternalAddToSelection also uses -1 to mean that no
// constraint level has been recorded yet.
int TBaseDataTree::GetNodeLevelForSelectConstraint(PDataNode node) const
{
    if (node == nullptr || node->States.Contains(vsDisabled)) {
        return -1;
    }
    return static_cast<int>(GetNodeLevel(node));
}

bool TBaseDataTree::IsMouseSelecting() const
{
    return FStates.Contains(tsDrawSelPending) || FStates.Contains(tsDrawSelecting);
}

// Binary search over FSelection from lowBound to highBound, where a negative bound means the whole
// used range. On a miss, index is the slot where node would be inserted to keep the order.
// Example: with {A,C,E} in address order, searching for D goes middle 1 (C before D, low=2), then
// middle 2 (E not before D, high=1), and ends with index 2.
bool TBaseDataTree::FindNodeInSelection(PDataNode node, int& index, int lowBound, int highBound) const
{
    bool found = false;
    int low = lowBound < 0 ? 0 : lowBound;
    int high = highBound < 0 ? FSelectionCount - 1 : highBound;
    while (high >= low) {
        const int middle = (low + high) / 2;
        if (Before(FSelection[middle], node)) {
            low = middle + 1;
        } else {
            high = middle - 1;
            // A hit ends the loop at once, because low becomes middle and so passes high. The
            // index is then that slot.
            if (FSelection[middle] == node) {
                found = true;
                low = middle;
            }
        }
    }
    index = low;
    return found;
}

// PackArray returns the number of entries it keeps. The vector is then trimmed so that its size
// again equals FSelectionCount.
void TBaseDataTree::PackSelection()
{
    FSelectionCount = PackArray(FSelection, FSelectionCount);
    FSelection.resize(static_cast<std::size_t>(FSelectionCount));
}

bool TBaseDataTree::InternalAddToSelection(PDataNode node, bool forceInsert)
{
    TNodeArray items{node};
    return InternalAddToSelection(items, 1, forceInsert);
}

// Filters newItems, sorts them and merges them into the sorted selection, then flags each node and
// fires its events. With forceInsert the filters and the duplicate pass are skipped, so every
// given node is inserted as it is.
bool TBaseDataTree::InternalAddToSelection(TNodeArray& newItems, int newLength, bool forceInsert)
{
    const TDTSelectionOptions options = FOptions->SelectionOptions();
    const bool constrainByLevel = options.Contains(toLevelSelectConstraint);
    // The first node offered fixes the level, even if it is filtered out below.
    if (constrainByLevel && FLastSelectionLevel == -1) {
        FLastSelectionLevel = GetNodeLevelForSelectConstraint(newItems[0]);
    }
    if (!forceInsert) {
        const bool siblingsOnly = options.Contains(toSiblingSelectConstraint);
        // The sibling constraint compares parents with the range anchor. With no anchor, the first
        // offered node becomes the anchor.
        if (siblingsOnly && FRangeAnchor == nullptr) {
            FRangeAnchor = newItems[0];
        }
        for (int i = 0; i < newLength; ++i) {
            const PDataNode item = newItems[i];
            // Nodes that are already selected, disabled, on another level or under another parent
            // are marked here and packed out next.
            if (item->States.Contains(vsSelected) || item->States.Contains(vsDisabled) ||
                (constrainByLevel && GetNodeLevelForSelectConstraint(item) != FLastSelectionLevel) ||
                (siblingsOnly && item->fParent != FRangeAnchor->fParent)) {
                MarkForRemoval(newItems[i]);
            }
        }
    }
    newLength = PackArray(newItems, newLength);
    if (newLength <= 0) {
        return false;
    }
    // The merge below needs both arrays in the same order.
    std::sort(newItems.begin(), newItems.begin() + newLength, Before);
    if (!forceInsert) {
        // A node given twice joins once.
        for (int i = newLength - 1; i > 0; --i) {
            if (newItems[i] == newItems[i - 1]) {
                MarkForRemoval(newItems[i]);
            }
        }
        newLength = PackArray(newItems, newLength);
    }
    const int added = newLength;
    // Grows the vector to hold the old and the new entries together.
    if (FSelectionCount + newLength >= static_cast<int>(FSelection.size())) {
        FSelection.resize(static_cast<std::size_t>(FSelectionCount + newLength));
    }
    // Merge from the back: each run of old entries above the next new one
    // moves up once.
    int current = FSelectionCount - 1;
    // Example: old {B,D}, new {A,C}. D moves to slot 3 and C lands in slot 2. B moves to slot 1
    // and A is copied to slot 0, giving {A,B,C,D}.
    int i = newLength - 1;
    while (i >= 0) {
        if (current < 0) {
            std::copy(newItems.begin(), newItems.begin() + i + 1, FSelection.begin());
            break;
        }
        // A new node above the top old entry goes straight to slot current+i+1, because exactly i
        // new nodes still lie below it.
        while (i >= 0 && Before(FSelection[current], newItems[i])) {
            FSelection[current + i + 1] = newItems[i];
            --i;
        }
        if (i < 0) {
            break;
        }
        int place = 0;
        // place is the first old entry not before newItems[i]. Entries from place to current shift
        // up by i+1 in one move.
        FindNodeInSelection(newItems[i], place, 0, current);
        std::move_backward(FSelection.begin() + place, FSelection.begin() + current + 1,
                           FSelection.begin() + current + i + 2);
        current = place - 1;
    }
    FSelectionCount += added;
    // All nodes are flagged before any event runs, so handlers already see the whole batch as
    // selected.
    for (int j = 0; j < added; ++j) {
        newItems[j]->States.Include(vsSelected);
    }
    for (int j = 0; j < added; ++j) {
        DoAddToSelection(newItems[j]);
        if (SyncCheckstateWithSelection(newItems[j])) {
            SetCheckState(newItems[j], csCheckedNormal);
        }
    }
    return true;
}

void TBaseDataTree::AddToSelection(TNodeArray& newItems, int newLength, bool forceInsert)
{
    // Taken before the call, because the call packs and reorders newItems.
    const PDataNode single = newLength == 1 ? newItems[0] : nullptr;
    if (!InternalAddToSelection(newItems, newLength, forceInsert)) {
        return;
    }
    if (single != nullptr) {
        InvalidateNode(single);
        Change(single);
    } else {
        // A batch repaints the whole control, but only once a window exists. Change(nullptr) then
        // reports a change with no single node.
        if (HandleAllocated()) {
            Invalidate();
        }
        Change(nullptr);
    }
}

// Returns without effect while the selection is locked. The first node to join the selection also
// becomes the focused node.
void TBaseDataTree::AddToSelection(PDataNode node, bool notifySynced)
{
    if (FSelectionLocked) {
        return;
    }
    TreeAssert(node != nullptr, "Node must not be nil!");
    if (!InternalAddToSelection(node, false)) {
        return;
    }
    UpdateNextNodeToSelect(node);
    if (FSelectionCount == 1) {
        SetFocusedNode(node);
    }
    InvalidateNode(node);
    if (!notifySynced || FStates.Contains(tsSynchMode)) {
        Change(node);
        return;
    }
    // The change is told at once.
    FStates.Include(tsSynchMode);
    // The flag is cleared on both paths, so an exception from Change does not leave the tree in
    // synch mode.
    try {
        Change(node);
    } catch (...) {
        FStates.Exclude(tsSynchMode);
        throw;
    }
    FStates.Exclude(tsSynchMode);
}

// Removes the entry at once by erasing it. InternalRemoveFromSelection, by contrast, only marks
// the entry.
void TBaseDataTree::RemoveFromSelection(PDataNode node)
{
    if (FSelectionLocked) {
        return;
    }
    TreeAssert(node != nullptr, "Node must not be nil!");
    if (!InUIThread()) {
        throw EAssertionFailed(std::string(ClassName()) + ".RemoveFromSelection() must only be called from UI thread.");
    }
    if (!node->States.Contains(vsSelected)) {
        return;
    }
    TreeAssert(FSelectionCount > 0, "if one node has set the vsSelected flag, SelectionCount must be >0.");
    node->States.Exclude(vsSelected);
    if (SyncCheckstateWithSelection(node)) {
        node->CheckState = csUncheckedNormal;
    }
    int index = 0;
    if (FindNodeInSelection(node, index, -1, -1)) {
        FSelection.erase(FSelection.begin() + index);
        --FSelectionCount;
    }
    // Trims any slack left by an earlier growth, so the vector size matches the count.
    FSelection.resize(static_cast<std::size_t>(FSelectionCount));
    if (FSelectionCount == 0) {
        ResetRangeAnchor();
    }
    if (FSelectionCount <= 1) {
        UpdateNextNodeToSelect(node);
    }
    DoRemoveFromSelection(node);
    InvalidateNode(node);
    Change(node);
}

// FSelectionCount is not lowered here. The marked entry stays until the next PackSelection, which
// InternalClearSelection runs first.
void TBaseDataTree::InternalRemoveFromSelection(PDataNode node)
{
    int index = 0;
    if (!FindNodeInSelection(node, index, -1, -1)) {
        return;
    }
    node->States.Exclude(vsSelected);
    if (SyncCheckstateWithSelection(node)) {
        node->CheckState = csUncheckedNormal;
    }
    MarkForRemoval(FSelection[index]);
    DoRemoveFromSelection(node);
    Change(node);
}

void TBaseDataTree::UncheckWhileClearing(PDataNode node)
{
    // The selection stays locked meanwhile: the check change ends an update,
    // which must not select a node again (toAlwaysSelectNode) while the
    // loop empties the selection.
    const bool locked = FSelectionLocked;
    FSelectionLocked = true;
    TryFinally([&] { SetCheckState(node, csUncheckedNormal); }, [&] { FSelectionLocked = locked; });
}

// Empties the array from the back, so each step only lowers the count. Per-node events fire, and
// then the range anchor is reset.
void TBaseDataTree::InternalClearSelection()
{
    // Marked entries name nodes that may be gone: they go first.
    PackSelection();
    while (FSelectionCount > 0) {
        --FSelectionCount;
        const PDataNode node = FSelection[FSelectionCount];
        node->States.Exclude(vsSelected);
        if (SyncCheckstateWithSelection(node)) {
            UncheckWhileClearing(node);
        }
        DoRemoveFromSelection(node);
    }
    ResetRangeAnchor();
    FSelection.clear();
    DoStateChange({}, {tsClearPending});
}

// Must run on the UI thread. A locked or empty selection, or a tree being destroyed, returns
// without any event.
void TBaseDataTree::ClearSelection(bool fireChangeEvent)
{
    if (!InUIThread()) {
        throw EAssertionFailed(std::string(ClassName()) + ".ClearSelection() must only be called from UI thread.");
    }
    if (FSelectionLocked || FSelectionCount <= 0 || IsDestroying()) {
        return;
    }
    if (!IsUpdating() && HandleAllocated() && FVisibleCount > 0) {
        // Rows are invalidated before clearing, while their vsSelected flags still identify them.
        InvalidateSelectedRowsOnScreen();
    }
    InternalClearSelection();
    if (fireChangeEvent) {
        Change(nullptr);
    }
}

// Walks visible rows from the top of the client area. It stops once all selected nodes are found,
// the rows pass the client height, or the nodes run out. top is 64-bit so summed heights cannot
// overflow an int.
void TBaseDataTree::InvalidateSelectedRowsOnScreen()
{
    int nodeTop = 0;
    PDataNode node = GetNodeAt(0, 0, true, nodeTop);
    std::int64_t top = nodeTop;
    int left = FSelectionCount;
    const int clientHeight = ClientHeight();
    for (; node != nullptr && left > 0 && top < clientHeight; node = GetNextVisibleNoInit(node, true)) {
        if (node->States.Contains(vsSelected)) {
            InvalidateNode(node);
            --left;
        }
        top += GetNodeHeight(node);
    }
}

void TBaseDataTree::SetSelected(PDataNode node, bool value)
{
    // Null, the root, and a value equal to the current state are all ignored.
    if (FSelectionLocked || node == nullptr || node == FRoot || value == node->States.Contains(vsSelected)) {
        return;
    }
    if (!value) {
        RemoveFromSelection(node);
        if (SelectedCount() == 0) {
            ResetRangeAnchor();
        }
        return;
    }
    const bool multiSelect = FOptions->SelectionOptions().Contains(toMultiSelect);
    // Without toMultiSelect the old selection is cleared first. The node becomes the range anchor
    // when there is none.
    if (SelectedCount() > 0) {
        if (!multiSelect) {
            ClearSelection();
        }
        if (FRangeAnchor == nullptr) {
            FRangeAnchor = node;
        }
    } else {
        FRangeAnchor = node;
    }
    AddToSelection(node, true);
    if (!multiSelect) {
        SetFocusedNode(GetFirstSelected());
    }
    // The focused column falls back to one that can take the focus.
    if ((FFocusedColumn >= 0 && ColumnIsVisible(FFocusedColumn)) || HeaderMainColumn() < 0) {
        return;
    }
    // The main column is used if it is visible and accepts focus; otherwise the first focusable
    // column is used.
    const TColumnIndex main = HeaderMainColumn();
    FFocusedColumn = ColumnIsVisible(main) && HeaderAllowsFocus(main) ? main : FirstFocusableColumn();
}

// Acts only on a non-empty tree, and only with toAlwaysSelectNode, or after a deletion with
// toSelectNextNodeOnRemoval. A focused node is ensured whether or not anything was selected.
void TBaseDataTree::EnsureNodeSelected(bool afterDeletion)
{
    const TDTSelectionOptions options = FOptions->SelectionOptions();
    if (IsEmpty() ||
        !(options.Contains(toAlwaysSelectNode) || (afterDeletion && options.Contains(toSelectNextNodeOnRemoval)))) {
        return;
    }
    if (SelectedCount() == 0 && !FSelectionLocked) {
        // With no candidate stored, the first visible node that is not disabled is chosen.
        if (FNextNodeToSelect == nullptr) {
            FNextNodeToSelect = GetFirstVisible();
            while (FNextNodeToSelect != nullptr && FNextNodeToSelect->States.Contains(vsDisabled)) {
                FNextNodeToSelect = GetNextVisible(FNextNodeToSelect);
            }
        }
        SetSelected(FNextNodeToSelect, true);
        if (const PDataNode selected = GetFirstSelected()) {
            ScrollIntoView(selected, false, false);
        }
    }
    EnsureNodeFocused();
}

// Focuses the first selected node, else the first visible one, but only when nothing is focused
// yet.
void TBaseDataTree::EnsureNodeFocused()
{
    if (FFocusedNode != nullptr) {
        return;
    }
    PDataNode node = GetFirstSelected();
    if (node == nullptr) {
        node = GetFirstVisible();
    }
    if (node != nullptr) {
        SetFocusedNode(node);
    }
}

void TBaseDataTree::DoAddToSelection(PDataNode node)
{
    if (OnAddToSelection) {
        OnAddToSelection(this, node);
    }
}

void TBaseDataTree::DoRemoveFromSelection(PDataNode node)
{
    if (OnRemoveFromSelection) {
        OnRemoveFromSelection(this, node);
    }
}

TNodeArray TBaseDataTree::GetSortedSelection(bool resolve)
{
    if (FSelectionCount <= 0) {
        return {};
    }
    return NodesInTreeOrderWith(vsSelected, resolve);
}

// Collects the nodes carrying state in tree order. With resolve, the subtree of each match is
// skipped. Example: A and its child A1 both selected gives [A] with resolve and [A, A1] without.
TNodeArray TBaseDataTree::NodesInTreeOrderWith(TDataNodeState state, bool resolve)
{
    TNodeArray nodes;
    PDataNode run = FRoot->FirstChild;
    while (run != nullptr) {
        if (run->States.Contains(state)) {
            nodes.push_back(run);
            if (resolve) {
                // The subtree goes with it.
                while (run != FRoot && run->fNextSibling == nullptr) {
                    run = run->fParent;
                }
                run = run == FRoot ? nullptr : run->fNextSibling;
                continue;
            }
        }
        run = GetNextNoInit(run);
    }
    return nodes;
}

} // namespace qel
