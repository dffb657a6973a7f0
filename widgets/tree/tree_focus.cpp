// The focused node and column of the data tree: moving the focus with
// the application's veto, what the old and the new focused node do, and
// the notifications of a focus change.
#include "widgets/tree/base_data_tree.h"

namespace qel {

// Starts allowed when only the node moves, or when the header lets the new column take the focus.
// The application's handler may then change that answer either way by writing to allowed.
bool TBaseDataTree::DoFocusChanging(PDataNode oldNode, PDataNode newNode, TColumnIndex oldColumn,
                                    TColumnIndex newColumn)
{
    bool allowed = oldColumn == newColumn || HeaderAllowsFocus(newColumn);
    if (OnFocusChanging) {
        OnFocusChanging(this, oldNode, newNode, oldColumn, newColumn, allowed);
    }
    return allowed;
}

// The application's handler runs first. Then the six accessibility events follow in the order
// listed, with the focus event last.
void TBaseDataTree::DoFocusChange(PDataNode node, TColumnIndex column)
{
    if (OnFocusChanged) {
        OnFocusChanged(this, node, column);
    }
    for (const std::uint32_t event : {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE,
                                      EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_SELECTION, EVENT_OBJECT_FOCUS}) {
        NotifyAccessibleEvent(event);
    }
}

// Moves the focus without reporting it; callers compare the result and call DoFocusChange
// themselves. If an open edit cannot be ended, nothing happens. With ask false the veto is
// skipped. When the node is refused or unchanged, the column fallback, auto expansion, repaint and
// scrolling below still run for the node that keeps the focus.
void TBaseDataTree::DoFocusNode(PDataNode node, bool ask)
{
    if (FStates.Contains(tsEditing) && !EndEditNode()) {
        return;
    }
    // The hidden root never holds the focus, so asking for it clears the focus.
    if (node == FRoot) {
        node = nullptr;
    }
    const bool autoExpand = FOptions->AutoOptions().Contains(toAutoExpand);
    // The veto sees the current column as both old and new. A refused move leaves FFocusedNode as
    // it was.
    if (node != FFocusedNode && (!ask || DoFocusChanging(FFocusedNode, node, FFocusedColumn, FFocusedColumn))) {
        if (FFocusedNode != nullptr) {
            // With auto expansion a sibling taking the focus closes the old one.
            if (autoExpand && node != nullptr && node->fParent == FFocusedNode->fParent &&
                FFocusedNode->States.Contains(vsExpanded)) {
                ToggleNode(FFocusedNode);
            } else {
                InvalidateNode(FFocusedNode);
            }
        }
        FFocusedNode = node;
    }
    if (FFocusedNode != nullptr) {
        // A focused node without a focused column gets the main column, but only when columns are
        // in use and the header allows focus there.
        if (HeaderUsesColumns() && FFocusedColumn < 0 && HeaderAllowsFocus(HeaderMainColumn())) {
            FFocusedColumn = HeaderMainColumn();
        }
        if (autoExpand && !FFocusedNode->States.Contains(vsExpanded)) {
            ToggleNode(FFocusedNode);
        }
        InvalidateNode(FFocusedNode);
        const TDTSelectionOptions selection = FOptions->SelectionOptions();
        if (!IsUpdating() && !FOptions->AutoOptions().Contains(toDisableAutoscrollOnFocus)) {
            const bool buttonDown = FStates.Contains(tsLeftButtonDown) || FStates.Contains(tsMiddleButtonDown) ||
                                    FStates.Contains(tsRightButtonDown);
            // While a mouse button is down the row is never centred. Full-row selection passes
            // false as the third argument.
            ScrollIntoView(FFocusedNode, selection.Contains(toCenterScrollIntoView) && !buttonDown,
                           !selection.Contains(toFullRowSelect));
        }
    }
    // With nothing selected, the range anchor is reset, so a later range starts afresh.
    if (SelectedCount() == 0) {
        ResetRangeAnchor();
    }
}

void TBaseDataTree::SetFocusedNode(PDataNode value)
{
    // The root is mapped to null as DoFocusNode maps it. A veto or a failed edit end leaves the
    // focus elsewhere, and then nothing is reported. For example, asking for the root while node A
    // is focused clears the focus and reports a change with no node.
    const PDataNode wanted = value == FRoot ? nullptr : value;
    const PDataNode old = FFocusedNode;
    DoFocusNode(value, true);
    if (old != wanted && FFocusedNode == wanted) {
        DoFocusChange(FFocusedNode, FFocusedColumn);
    }
}

void TBaseDataTree::SetFocusedColumn(TColumnIndex value)
{
    // The veto sees the focused node as both the old and the new node.
    if (value == FFocusedColumn || !DoFocusChanging(FFocusedNode, FFocusedNode, FFocusedColumn, value)) {
        return;
    }
    // The editor is cancelled, and the whole client is invalidated before the column is stored.
    CancelEditNode();
    if (HandleAllocated()) {
        Invalidate();
    }
    // Once the column is stored, every permitted column change ends in DoFocusChange below.
    FFocusedColumn = value;
    if (FFocusedNode != nullptr && !FOptions->AutoOptions().Contains(toDisableAutoscrollOnFocus) &&
        ScrollIntoView(FFocusedNode, FOptions->SelectionOptions().Contains(toCenterScrollIntoView), true)) {
        InvalidateNode(FFocusedNode);
    }
    if (FDropTargetNode != nullptr) {
        InvalidateNode(FDropTargetNode);
    }
    DoFocusChange(FFocusedNode, FFocusedColumn);
}

void TBaseDataTree::SetFocusedNodeAndColumn(PDataNode node, TColumnIndex column)
{
    // A column the header refuses is replaced by the current one, so only the node moves.
    if (!HeaderAllowsFocus(column)) {
        column = FFocusedColumn;
    }
    // Taken before anything changes. A new column on the same node still counts as a change.
    const bool changed = node != FFocusedNode || column != FFocusedColumn;
    const TColumnIndex oldColumn = FFocusedColumn;
    // Stored before DoFocusNode, so its column fallback already sees the new column.
    FFocusedColumn = column;
    DoFocusNode(node, true);
    if (FFocusedNode == (node == FRoot ? nullptr : node)) {
        CancelEditNode();
        if (changed) {
            DoFocusChange(FFocusedNode, FFocusedColumn);
        }
    } else {
        // If the node was refused or an edit could not end, the old column comes back and nothing
        // is reported.
        FFocusedColumn = oldColumn;
    }
}

} // namespace qel
