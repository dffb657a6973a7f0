// Selecting many data tree nodes at once: all of them, the inverse, a
// range between two nodes, toggling a range against its anchor, removing
// a range, and what a click does to the selection. Nodes to add are
// gathered in a temporary cache and join in one batch.
#include "widgets/tree/base_data_tree.h"

#include <utility>

namespace qel {

// Appends node at FTempNodeCount. The vector's size serves as capacity, so slots past the count
// are unused. When full, the vector grows to 100 slots if it is smaller than that, otherwise by a
// tenth, e.g. 100 → 110 → 121.
void TBaseDataTree::AddToTempCache(PDataNode node)
{
    if (FTempNodeCount == FTempNodeCache.size()) {
        const std::size_t length = FTempNodeCache.size();
        FTempNodeCache.resize(length < 100 ? 100 : length + length / 10);
    }
    FTempNodeCache[FTempNodeCount++] = node;
}

// Frees the storage and resets the count. Each batch operation calls this first, so no nodes left
// over from an earlier batch can join.
void TBaseDataTree::ClearTempCache()
{
    FTempNodeCache.clear();
    FTempNodeCount = 0;
}

// Only the first FTempNodeCount slots are passed on, so stale slots beyond them are ignored. The
// cache is emptied whether or not anything was added.
void TBaseDataTree::AddTempCacheToSelection()
{
    if (FTempNodeCount > 0) {
        AddToSelection(FTempNodeCache, static_cast<int>(FTempNodeCount), false);
    }
    ClearTempCache();
}

// Does nothing while the selection is locked or multi-select is off. Nodes that are already
// selected are skipped; the rest join in one AddToSelection call between BeginUpdate and
// EndUpdate.
void TBaseDataTree::SelectAll(bool visibleOnly)
{
    if (FSelectionLocked || !FOptions->SelectionOptions().Contains(toMultiSelect)) {
        return;
    }
    ClearTempCache();
    BeginUpdate();
    try {
        for (PDataNode node = visibleOnly ? GetFirstVisible(nullptr, false) : GetFirst(); node != nullptr;
             node = visibleOnly ? GetNextVisible(node, false) : GetNext(node)) {
            if (!node->States.Contains(vsSelected)) {
                AddToTempCache(node);
            }
        }
        AddTempCacheToSelection();
    } catch (...) {
        ClearTempCache();
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (HandleAllocated()) {
        Invalidate();
    }
}

// Selected nodes leave the selection at once. Unselected ones are gathered and added as one batch
// after PackSelection. The walk does not initialise nodes.
void TBaseDataTree::InvertSelection(bool visibleOnly)
{
    if (FSelectionLocked || !FOptions->SelectionOptions().Contains(toMultiSelect)) {
        return;
    }
    ClearTempCache();
    for (PDataNode node = visibleOnly ? GetFirstVisibleNoInit() : FRoot->FirstChild; node != nullptr;
         node = visibleOnly ? GetNextVisibleNoInit(node) : GetNextNoInit(node)) {
        if (node->States.Contains(vsSelected)) {
            InternalRemoveFromSelection(node);
        } else {
            AddToTempCache(node);
        }
    }
    PackSelection();
    // Read before AddTempCacheToSelection, which resets the count.
    const bool adding = FTempNodeCount > 0;
    AddTempCacheToSelection();
    if (HandleAllocated()) {
        Invalidate();
    }
    // Change(nullptr) is called here only when no node was added.
    if (!adding) {
        Change(nullptr);
    }
    if (SelectedCount() == 0) {
        FNextNodeToSelect = nullptr;
    }
}

void TBaseDataTree::OrderByPosition(PDataNode& first, PDataNode& last) const
{
    if (CompareNodePositions(first, last, true) > 0) {
        std::swap(first, last);
    }
}

// Visits visible nodes from first through last inclusive, and stops early at the tree's end. first
// must not come after last.
template <class Visit>
void TBaseDataTree::ForEachVisibleBetween(PDataNode first, PDataNode last, Visit visit)
{
    for (PDataNode node = first; node != nullptr && CompareNodePositions(node, last, true) <= 0;
         node = GetNextVisibleNoInit(node, true)) {
        visit(node);
    }
}

// A startNode that is not fully visible is replaced by the previous visible node, and a null one
// by the first visible node. Unless addOnly is set, the old selection is cleared before the range
// joins.
void TBaseDataTree::SelectNodes(PDataNode startNode, PDataNode endNode, bool addOnly)
{
    TreeAssert(endNode != nullptr, "EndNode must not be nil!");
    if (FSelectionLocked) {
        return;
    }
    ClearTempCache();
    if (startNode != nullptr && !GetFullyVisible(startNode)) {
        startNode = GetPreviousVisible(startNode, true);
    }
    if (startNode == nullptr) {
        startNode = GetFirstVisibleNoInit();
    }
    // FRangeAnchor is written back only if the anchor is selected once the range has joined.
    const PDataNode anchor = FRangeAnchor;
    if (!addOnly) {
        InternalClearSelection();
    }
    if (startNode != nullptr) {
        OrderByPosition(startNode, endNode);
        ForEachVisibleBetween(startNode, endNode, [this](PDataNode node) { AddToTempCache(node); });
    }
    AddTempCacheToSelection();
    if (anchor != nullptr && anchor->States.Contains(vsSelected)) {
        FRangeAnchor = anchor;
    }
}

// Flips every visible node between the two ends. An end counts only if it lies beyond the anchor.
// A null start means the root's first child.
void TBaseDataTree::ToggleSelection(PDataNode startNode, PDataNode endNode)
{
    TreeAssert(endNode != nullptr, "EndNode must not be nil!");
    if (FSelectionLocked) {
        return;
    }
    if (startNode == nullptr) {
        startNode = FRoot->FirstChild;
    } else if (!GetFullyVisible(startNode)) {
        startNode = GetPreviousVisible(startNode, true);
    }
    // A range whose start equals its end changes nothing.
    if (startNode == nullptr || CompareNodePositions(startNode, endNode, true) == 0) {
        return;
    }
    ClearTempCache();
    OrderByPosition(startNode, endNode);
    // The ends change only on the far side of the anchor.
    const PDataNode anchor = FRangeAnchor;
    // Example: with the anchor at the start and the end further down, toggleFirst is false (the
    // compare gives 0) and toggleLast is true. With no anchor, both ends flip.
    const bool toggleFirst = anchor == nullptr || CompareNodePositions(startNode, anchor, true) < 0;
    const bool toggleLast = anchor == nullptr || CompareNodePositions(endNode, anchor, true) > 0;
    ForEachVisibleBetween(startNode, endNode, [&](PDataNode node) {
        if ((node == startNode && !toggleFirst) || (node == endNode && !toggleLast)) {
            return;
        }
        if (node->States.Contains(vsSelected)) {
            InternalRemoveFromSelection(node);
        } else {
            AddToTempCache(node);
        }
    });
    PackSelection();
    // The anchor is added back if the toggle unselected it.
    if (anchor != nullptr && !anchor->States.Contains(vsSelected)) {
        AddToTempCache(anchor);
    }
    AddTempCacheToSelection();
}

// Uses the same start rules as SelectNodes, except that a null start falls back to the root's
// first child. Only removals happen, so PackSelection runs once at the end.
void TBaseDataTree::UnselectNodes(PDataNode startNode, PDataNode endNode)
{
    TreeAssert(endNode != nullptr, "EndNode must not be nil!");
    if (FSelectionLocked) {
        return;
    }
    if (startNode != nullptr && !GetFullyVisible(startNode)) {
        startNode = GetPreviousVisible(startNode, true);
    }
    if (startNode == nullptr) {
        startNode = FRoot->FirstChild;
    }
    if (startNode == nullptr) {
        return;
    }
    OrderByPosition(startNode, endNode);
    ForEachVisibleBetween(startNode, endNode, [this](PDataNode node) { InternalRemoveFromSelection(node); });
    PackSelection();
}

// Ctrl+Shift adds the range from the anchor to newNode. Ctrl alone moves the anchor (unless
// toSiblingSelectConstraint is set) and toggles newNode. Shift alone replaces the selection with
// the range; with no anchor yet, it only sets the anchor. A plain click selects newNode, unselects
// no other node here, and makes newNode the anchor. The first argument is unused.
void TBaseDataTree::HandleClickSelection(PDataNode, PDataNode newNode, plat::TShiftState shift, bool dragPending)
{
    if (shift.Contains(plat::ssCtrl)) {
        if (shift.Contains(plat::ssShift)) {
            SelectNodes(FRangeAnchor, newNode, true);
            return;
        }
        if (!FOptions->SelectionOptions().Contains(toSiblingSelectConstraint)) {
            FRangeAnchor = newNode;
        }
        if (dragPending) {
            // The toggle waits for the button's release.
            DoStateChange({tsToggleFocusedSelection});
        } else if (newNode->States.Contains(vsSelected)) {
            RemoveFromSelection(newNode);
        } else {
            AddToSelection(newNode, true);
        }
    } else if (shift.Contains(plat::ssShift)) {
        if (FRangeAnchor == nullptr) {
            FRangeAnchor = FRoot->FirstChild;
        } else {
            SelectNodes(FRangeAnchor, newNode, false);
            if (HandleAllocated()) {
                Invalidate();
            }
        }
    } else {
        if (!newNode->States.Contains(vsSelected)) {
            AddToSelection(newNode, true);
        }
        FRangeAnchor = newNode;
    }
}

} // namespace qel
