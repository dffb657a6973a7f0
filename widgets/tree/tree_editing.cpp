// The tree's side of in-place editing: whether a cell may be edited, the
// start of an edit (by a call, a key or the edit timer), its end or
// cancellation through the link, and the editor kept on the cell.
#include "widgets/tree/base_data_tree.h"

#include "platform/controls/application.h"
#include "widgets/tree/data_tree_column.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/data_tree_errors.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/string_data_tree.h"
#include "widgets/tree/tree_edit_links.h"
#include "widgets/tree/tree_options.h"

namespace qel {

bool TBaseDataTree::IsEditing() const
{
    return FStates.Contains(tsEditing);
}

// Editing is allowed only when the tree has toEditable, is enabled and lacks toReadOnly; a
// negative column skips the column check, while a real column must be valid and carry coEditable.
// The computed value then goes to DoCanEdit, whose handler may turn it either way.
bool TBaseDataTree::CanEdit(PDataNode node, TColumnIndex column)
{
    const TDTMiscOptions misc = FOptions->MiscOptions();
    const TDataTreeColumns& columns = FHeader->Columns();
    bool allowed = misc.Contains(toEditable) && Enabled() && !misc.Contains(toReadOnly) &&
                   (column < 0 ||
                    (columns.IsValidColumn(column) && columns.Items(column)->Options().Contains(coEditable)));
    DoCanEdit(node, column, allowed);
    return allowed;
}

void TBaseDataTree::DoCanEdit(PDataNode node, TColumnIndex column, bool& allowed)
{
    // Without an OnEditing handler the value computed by CanEdit stands unchanged.
    if (OnEditing) {
        OnEditing(this, node, column, allowed);
    }
}

PDTEditLink TBaseDataTree::DoCreateEditor(PDataNode node, TColumnIndex column)
{
    // The link starts empty and stays empty unless OnCreateEditor fills it; an empty link makes
    // DoEdit give up without entering the editing state.
    PDTEditLink link;
    if (OnCreateEditor) {
        OnCreateEditor(this, node, column, link);
    }
    return link;
}

bool TBaseDataTree::EditNode(PDataNode node, TColumnIndex column)
{
    TreeAssert(node != nullptr, "Node must not be nil.");
    // Valid columns run from NoColumn (-1) up to one below the column count.
    TreeAssert(column >= NoColumn && column < static_cast<TColumnIndex>(FHeader->Columns().Count()),
               "Column must be a valid column index (-1 if no header is shown).");
    // A running edit makes this return true without starting a second one; a read-only tree
    // returns false.
    if (FStates.Contains(tsEditing) || ReadOnly()) {
        return FStates.Contains(tsEditing);
    }
    // Focus is checked again afterwards, because the node that ends up focused may be another one
    // or none, and then no edit starts.
    SetFocusedNode(node);
    if (FFocusedNode == nullptr || FFocusedNode != node || !CanEdit(FFocusedNode, column)) {
        return false;
    }
    // Set before DoEdit, which passes it to the editor factory and the link, and before
    // UpdateEditBounds reads it.
    FEditColumn = column;
    if (!node->States.Contains(vsInitialized)) {
        InitNode(node);
    }
    DoEdit();
    return FStates.Contains(tsEditing);
}

void TBaseDataTree::DoEdit()
{
    // Cancelling the hint, stopping both timers and clearing tsEditPending keeps a delayed edit
    // start from firing once this edit is under way.
    if (plat::Application != nullptr) {
        plat::Application->CancelHint();
    }
    StopTimer(ScrollTimer);
    StopTimer(EditTimer);
    DoStateChange({}, {tsEditPending});
    // A new editor is made only for an enabled focused node in a writable tree; an existing link
    // is reused as it is.
    if (FFocusedNode != nullptr && !FFocusedNode->States.Contains(vsDisabled) && !ReadOnly() && !FEditLink) {
        ScrollIntoView(FFocusedNode, FOptions->SelectionOptions().Contains(toCenterScrollIntoView),
                       !FOptions->AutoOptions().Contains(toDisableAutoscrollOnEdit));
        FEditLink = DoCreateEditor(FFocusedNode, FEditColumn);
    }
    if (!FEditLink) {
        return;
    }
    // The link may end the edit (and drop the tree's reference) while it
    // prepares or begins.
    const PDTEditLink link = FEditLink;
    // tsEditing is set before PrepareEdit because UpdateEditBounds does nothing without it; mouse
    // selection, drag and scroll states are cleared so they cannot act while the editor is up.
    DoStateChange({tsEditing}, {tsToggleFocusedSelection, tsClearPending, tsDrawSelPending, tsDrawSelecting,
                                tsOLEDragging, tsOLEDragPending, tsScrolling, tsScrollPending});
    // Order: prepare, size the editor to the cell, repaint the row, then begin; a refusal at
    // either step clears tsEditing.
    if (link->PrepareEdit(this, FFocusedNode, FEditColumn)) {
        UpdateEditBounds();
        if (FFocusedNode != nullptr) {
            InvalidateNode(FFocusedNode);
        }
        if (!link->BeginEdit()) {
            DoStateChange({}, {tsEditing});
        }
    } else {
        DoStateChange({}, {tsEditing});
    }
    // Whether the link refused or ended the edit itself, the tree keeps no link once tsEditing is
    // gone.
    if (!FStates.Contains(tsEditing)) {
        FEditLink = nullptr;
    }
}

bool TBaseDataTree::DoEndEdit(bool cancel)
{
    StopTimer(EditTimer);
    // A pending edit start is dropped even when no edit is running, in which case there is nothing
    // more to end.
    DoStateChange({}, {tsEditPending});
    if (!FStates.Contains(tsEditing)) {
        return true;
    }
    const PDTEditLink link = FEditLink;
    bool result = true;
    if (link) {
        // The link decides; false leaves the edit running, tsEditing and the link stay, and
        // OnEdited is not raised.
        result = cancel ? link->CancelEdit() : link->EndEdit();
    }
    if (result) {
        DoStateChange({}, {tsEditing});
        FEditLink = nullptr;
        // OnEdited is raised both for a finished and for a cancelled edit, after the state is
        // cleared.
        if (OnEdited) {
            OnEdited(this, FFocusedNode, FEditColumn);
        }
    }
    // Focus goes back to the tree whatever the link answered, unless the tree is being destroyed
    // or cannot take focus.
    if (!IsDestroying() && Visible() && CanFocus()) {
        SetFocus();
    }
    return result;
}

bool TBaseDataTree::DoCancelEdit()
{
    return DoEndEdit(true);
}

bool TBaseDataTree::EndEditNode()
{
    // A pending but unstarted edit also counts; DoEndEdit then just clears it and returns true.
    if (FStates.Contains(tsEditing) || FStates.Contains(tsEditPending)) {
        return DoEndEdit(false);
    }
    return true;
}

bool TBaseDataTree::CancelEditNode()
{
    // Without a window handle nothing is cancelled and the call reports success.
    if (HandleAllocated() && (FStates.Contains(tsEditing) || FStates.Contains(tsEditPending))) {
        return DoCancelEdit();
    }
    return true;
}

void TBaseDataTree::UpdateEditBounds()
{
    if (!FStates.Contains(tsEditing) || FFocusedNode == nullptr || !FEditLink || !InUIThread()) {
        return;
    }
    const TDataTreeColumns& columns = FHeader->Columns();
    // NoColumn passes this check; only indices beyond the column count are skipped.
    if (FEditColumn >= static_cast<TColumnIndex>(columns.Count())) {
        return;
    }
    PDataNode node = FFocusedNode;
    plat::TRect r;
    // With grid extensions the editor covers the whole cell, narrowed by the label offset in the
    // main column on the side the reading direction puts it.
    if (FOptions->MiscOptions().Contains(toGridExtensions)) {
        r = GetDisplayRect(node, FEditColumn, false);
        const int offset = FEditColumn == FHeader->MainColumn() ? GetOffset(ofsLabel, node) : 0;
        const TBiDiMode bidi = FEditColumn < 0 || !columns.IsValidColumn(FEditColumn)
                                   ? BiDiMode()
                                   : columns.Items(FEditColumn)->BiDiMode();
        if (bidi != bdLeftToRight) {
            r.Right -= offset;
        } else {
            r.Left += offset;
        }
    } else if (node->States.Contains(vsMultiline)) {
        // Otherwise the editor gets the cell's text rectangle; single-line nodes pass one more
        // flag.
        r = GetDisplayRect(node, FEditColumn, true);
    } else {
        r = GetDisplayRect(node, FEditColumn, true, true);
    }
    if (FOptions->PaintOptions().Contains(toShowHorzGridLines)) {
        // One pixel less keeps the editor off the horizontal grid line.
        --r.Bottom;
    }
    FEditLink->SetBounds(r);
}

// ---- the string tree's default editor ----

PDTEditLink TCustomDataStringTree::DoCreateEditor(PDataNode node, TColumnIndex column)
{
    // A link from OnCreateEditor wins; the string tree falls back to a TStringEditLink only when
    // none was given.
    PDTEditLink link = TBaseDataTree::DoCreateEditor(node, column);
    if (!link) {
        link = std::make_shared<TStringEditLink>();
    }
    return link;
}

} // namespace qel
