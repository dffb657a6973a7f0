// What users and programs do with check elements: changing a node's check
// type, setting or clearing the states of many nodes, counting checked
// nodes, the click on a check element, and which image shows a state.
#include "widgets/tree/base_data_tree.h"

#include "platform/controls/screen.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window_input.h"
#include "widgets/tree/try_finally.h"

namespace qel {

namespace {

// True for both kinds of check box, plain and tri-state; the radio button and button kinds are not
// boxes.
bool IsBox(TCheckType type)
{
    return type == ctTriStateCheckBox || type == ctCheckBox;
}

void SetScreenCursor(plat::TCursor cursor)
{
    // Without a screen object the cursor stays as it is.
    if (plat::Screen != nullptr) {
        plat::Screen->SetCursor(cursor);
    }
}

} // namespace

void TBaseDataTree::SetCheckType(PDataNode node, TCheckType value)
{
    // Setting the type a node already has, or any type on a read-only tree, changes nothing and
    // repaints nothing.
    if (node->CheckType == value || ReadOnly()) {
        return;
    }
    node->CheckType = value;
    // Only a tri-state box can show a mixed state, so a node leaving that type drops back to
    // unchecked.
    if (value != ctTriStateCheckBox && (node->CheckState == csMixedNormal || node->CheckState == csMixedPressed)) {
        node->CheckState = csUncheckedNormal;
    }
    const PDataNode parent = node->fParent;
    // Top-level nodes have the root as parent, which has no check state to follow, so tracking
    // stops there. Initialized runs first so that the parent's CheckType is valid before it is
    // read.
    if (FOptions->AutoOptions().Contains(toAutoTristateTracking) && IsBox(value) && parent != FRoot) {
        Initialized(parent);
        if (parent->CheckType == ctTriStateCheckBox) {
            // The node follows a checked or unchecked parent.
            const TCheckState parentState = GetCheckState(parent);
            // A mixed parent leaves the node's state as it was; a disabled parent state gives the
            // child the enabled form.
            if (parentState == csUncheckedNormal || parentState == csUncheckedDisabled) {
                SetCheckState(node, csUncheckedNormal);
            } else if (parentState == csCheckedNormal || parentState == csCheckedDisabled) {
                SetCheckState(node, csCheckedNormal);
            }
        }
    }
    InvalidateNode(node);
}

void TBaseDataTree::SetCheckStateForAll(TCheckState state, bool selectedOnly, bool excludeDisabled)
{
    // The cursor and the update lock are set before the loop and undone in the finally part, so an
    // exception in SetCheckState still restores both.
    SetScreenCursor(plat::crHourGlass);
    BeginUpdate();
    TryFinally(
        [&] {
            PDataNode node = selectedOnly ? GetFirstSelected(false) : GetFirst(false);
            while (node != nullptr) {
                // With excludeDisabled, nodes whose state is a disabled one keep it.
                if (!(excludeDisabled && IsDisabled(GetCheckState(node)))) {
                    SetCheckState(node, state);
                }
                node = selectedOnly ? GetNextSelected(node, false) : GetNext(node, false);
            }
        },
        [&] {
            SetScreenCursor(plat::crDefault);
            EndUpdate();
        });
}

void TBaseDataTree::ClearChecked()
{
    for (PDataNode node = FRoot->FirstChild; node != nullptr; node = GetNextNoInit(node)) {
        // Every other state, disabled ones included, becomes csUncheckedNormal; nodes already in
        // that state are not touched. GetNextNoInit walks the tree without initializing nodes.
        if (node->CheckState != csUncheckedNormal) {
            SetCheckState(node, csUncheckedNormal);
        }
    }
}

std::uint32_t TBaseDataTree::CheckedCount()
{
    std::uint32_t count = 0;
    // Only nodes in exactly csCheckedNormal are counted; disabled, pressed or mixed ones are not.
    for (PDataNode node = GetFirstChecked(csCheckedNormal); node != nullptr;
         node = GetNextChecked(node, csCheckedNormal)) {
        ++count;
    }
    return count;
}

TCheckState TBaseDataTree::DetermineNextCheckState(TCheckType checkType, TCheckState checkState) const
{
    switch (checkType) {
    case ctTriStateCheckBox:
    case ctCheckBox:
    case ctButton:
        // Box and button kinds toggle the current state; a click on a radio button always checks
        // it.
        return GetToggled(checkState);
    case ctRadioButton:
        return csCheckedNormal;
    case ctNone:
        break;
    }
    // ctNone falls through to csMixedNormal.
    return csMixedNormal;
}

void TBaseDataTree::HandleCheckClick(PDataNode node, std::uint32_t keys)
{
    TCheckState newState = DetermineNextCheckState(node->CheckType, node->CheckState);
    // Only the left button toggles.
    if ((keys & plat::MK_LBUTTON) == 0 || !DoChecking(node, newState)) {
        return;
    }
    // With two or more nodes selected and this node among them, the click sets every selected node
    // that is not disabled, unless check boxes are synced with the selection. Example: three nodes
    // selected and a click on one of them leads to SetCheckStateForAll(newState, true, true).
    if (SelectedCount() < 2 || !node->States.Contains(vsSelected) ||
        FOptions->SelectionOptions().Contains(toSyncCheckboxesWithSelection)) {
        ApplyCheckState(node, newState);
    } else {
        SetCheckStateForAll(newState, true, true);
    }
}

bool TBaseDataTree::SyncCheckstateWithSelection(PDataNode node) const
{
    // All four conditions must hold; a tri-state box never qualifies, only ctCheckBox.
    return FOptions->SelectionOptions().Contains(toSyncCheckboxesWithSelection) &&
           FOptions->MiscOptions().Contains(toCheckSupport) && FCheckImages != nullptr &&
           node->CheckType == ctCheckBox;
}

int TBaseDataTree::GetCheckImage(PDataNode node, TCheckType imgCheckType, TCheckState imgCheckState,
                                 bool imgEnabled)
{
    TCheckType type = imgCheckType;
    TCheckState state = imgCheckState;
    bool enabled = imgEnabled;
    bool hot = false;
    // With a node, its own type, state, enabled flag and hot status replace the arguments; without
    // one, the arguments are used and the image is never hot.
    if (node != nullptr) {
        type = node->CheckType;
        state = GetCheckState(node);
        enabled = !node->States.Contains(vsDisabled) && Enabled();
        hot = node == FHotNode;
    }
    // A disabled state is drawn as its enabled form in the disabled column of its group.
    if (IsDisabled(state)) {
        state = GetEnabled(state);
        enabled = false;
    }
    if (type == ctTriStateCheckBox) {
        type = ctCheckBox;
    }
    // While the left button is held on a check box of the hot node, the normal state steps to the
    // next enumerator, which the pressed test below takes as pressed.
    if (hot && (state == csUncheckedNormal || state == csCheckedNormal) &&
        plat::GetKeyState(plat::VK_LBUTTON) < 0 && LastMouseDownOnCheckBox()) {
        state = static_cast<TCheckState>(state + 1);
    }
    if (type == ctNone) {
        return -1;
    }
    // Groups of four: normal, hot, pressed, disabled.
    int group = 0;
    const bool mixed = state == csMixedNormal || state == csMixedPressed;
    const bool checked = state == csCheckedNormal || state == csCheckedPressed;
    if (mixed) {
        group = 17;
    } else if (type == ctRadioButton) {
        group = checked ? 5 : 1;
    } else if (type == ctButton) {
        group = 21;
    } else {
        group = checked ? 13 : 9;
    }
    const bool pressed = state == csUncheckedPressed || state == csCheckedPressed || state == csMixedPressed;
    // Disabled wins over pressed, and pressed over hot. Example: a checked check box (group 13)
    // gives 14 when hot, 15 when pressed and 16 when disabled; a disabled unchecked radio button
    // gives 1 + 3 = 4.
    if (!enabled) {
        return group + 3;
    }
    if (pressed) {
        return group + 2;
    }
    return hot ? group + 1 : group;
}

} // namespace qel
