// The edit links and the string tree's editor: preparing an editor over a
// cell, the stop flag that makes end and cancel happen once, writing the
// text back, the editor's key table and its size that follows the text.
#include "widgets/tree/tree_edit_links.h"

#include "platform/controls/control_messages.h"
#include "platform/controls/standard/edit_messages.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_styles.h"
#include "widgets/tree/data_tree_column.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/string_data_tree.h"
#include "widgets/tree/tree_options.h"

#include <algorithm>
#include <stdexcept>

namespace qel {

// ---- TBaseEditLink ----

TBaseEditLink::~TBaseEditLink()
{
    // FEdit is cleared before releasing, so nothing reached through the release sees a half-gone
    // editor.
    if (FEdit != nullptr) {
        plat::TControl* edit = FEdit;
        FEdit = nullptr;
        ReleaseEdit(edit);
    }
}

void TBaseEditLink::ReleaseEdit(plat::TControl* edit)
{
    // The editor's back pointer is cleared only if it still points here. Otherwise the editor's
    // destructor would write into this destroyed link.
    if (auto* dtEdit = dynamic_cast<TDTEdit*>(edit)) {
        if (dtEdit->FLink == this) {
            dtEdit->FLink = nullptr;
        }
        // A TDTEdit with a window is deleted later through a posted message, not at once.
        dtEdit->Release();
        return;
    }
    delete edit;
}

void TBaseEditLink::SetEdit(plat::TControl* edit)
{
    // Passing the current editor again is a no-op. Releasing it would destroy the editor just
    // being kept.
    if (edit == FEdit) {
        return;
    }
    plat::TControl* old = FEdit;
    FEdit = edit;
    if (old != nullptr) {
        ReleaseEdit(old);
    }
}

// Begin is refused once the link is stopping. OnBeginEdit may also veto through result.
bool TBaseEditLink::BeginEdit()
{
    bool result = !FStopping;
    if (result) {
        DoBeginEdit(result);
    }
    return result;
}

// FStopping is set only if OnEndEdit left result true. A vetoed end leaves the link live so it can
// be ended again later. Once stopping, further ends and cancels return false.
bool TBaseEditLink::EndEdit()
{
    bool result = !FStopping;
    if (result) {
        DoEndEdit(result);
        if (result) {
            FStopping = true;
        }
    }
    return result;
}

bool TBaseEditLink::CancelEdit()
{
    bool result = !FStopping;
    if (result) {
        DoCancelEdit(result);
        if (result) {
            FStopping = true;
            // An edit cancelled from this side ends on the tree's side too;
            // the nested call finds the link stopping.
            if (FTree != nullptr) {
                FTree->CancelEditNode();
            }
        }
    }
    return result;
}

// Only string trees are accepted. Direction and alignment come from the column when it is valid,
// else from the tree. Any earlier editor is released before OnPrepareEdit runs.
bool TBaseEditLink::PrepareEdit(TBaseDataTree* tree, PDataNode node, TColumnIndex column)
{
    auto* stringTree = dynamic_cast<TCustomDataStringTree*>(tree);
    if (stringTree == nullptr) {
        return false;
    }
    FTree = stringTree;
    FNode = node;
    FColumn = column;
    const TDataTreeColumns& columns = tree->Header()->Columns();
    if (column >= 0 && columns.IsValidColumn(column)) {
        FBiDiMode = columns.Items(column)->BiDiMode();
        FAlignment = columns.Items(column)->Alignment();
    } else {
        FBiDiMode = tree->BiDiMode();
        FAlignment = tree->Alignment();
    }
    SetEdit(nullptr);
    bool result = true;
    DoPrepareEdit(result);
    return result;
}

void TBaseEditLink::DoBeginEdit(bool& result)
{
    if (OnBeginEdit) {
        OnBeginEdit(this, result);
    }
}

void TBaseEditLink::DoCancelEdit(bool& result)
{
    if (OnCancelEdit) {
        OnCancelEdit(this, result);
    }
}

void TBaseEditLink::DoEndEdit(bool& result)
{
    if (OnEndEdit) {
        OnEndEdit(this, result);
    }
}

// The handler receives the editor by reference and may swap it. SetEdit then releases the one it
// replaced.
void TBaseEditLink::DoPrepareEdit(bool& result)
{
    if (OnPrepareEdit) {
        plat::TControl* edit = FEdit;
        OnPrepareEdit(this, edit, result);
        SetEdit(edit);
    }
}

// ---- TWinControlEditLink ----

plat::TWinControl* TWinControlEditLink::Edit() const
{
    // Yields null when the editor is not a window control, so BeginEdit then shows and focuses
    // nothing.
    return dynamic_cast<plat::TWinControl*>(FEdit);
}

bool TWinControlEditLink::BeginEdit()
{
    const bool result = TBaseEditLink::BeginEdit();
    if (result && Edit() != nullptr) {
        Edit()->Show();
        if (Edit()->CanFocus()) {
            Edit()->SetFocus();
        }
    }
    return result;
}

bool TWinControlEditLink::EndEdit()
{
    const bool result = TBaseEditLink::EndEdit();
    // The editor is hidden only after the base class accepted the end. A vetoed end leaves it
    // visible.
    if (result && FEdit != nullptr) {
        FEdit->Hide();
    }
    return result;
}

bool TWinControlEditLink::CancelEdit()
{
    const bool result = TBaseEditLink::CancelEdit();
    if (result && FEdit != nullptr) {
        FEdit->Hide();
    }
    return result;
}

plat::TRect TWinControlEditLink::GetBounds() const
{
    return FEdit != nullptr ? FEdit->BoundsRect() : plat::TRect{};
}

void TWinControlEditLink::ProcessMessage(plat::TMessage& message)
{
    if (FEdit != nullptr) {
        FEdit->WndProc(message);
    }
}

// ---- TStringEditLink ----

TDTEdit* TStringEditLink::Edit() const
{
    return dynamic_cast<TDTEdit*>(FEdit);
}

bool TStringEditLink::PrepareEdit(TBaseDataTree* tree, PDataNode node, TColumnIndex column)
{
    if (!TBaseEditLink::PrepareEdit(tree, node, column)) {
        return false;
    }
    // The editor asks the link for the node's kind when its window is made,
    // so the link knows the cell before the editor exists.
    auto* edit = new TDTEdit(this);
    TWinControlEditLink::SetEdit(edit);
    edit->SetVisible(false);
    edit->SetBorderStyle(plat::bsSingle);
    // AutoSize is on only while the font and window are set up. After that, SetBounds and
    // AutoAdjustSize decide the size.
    edit->SetAutoSize(true);
    edit->SetParent(tree);
    std::string text;
    // Fills the font, the cell's text and FTextBounds. FTextBounds later lines the editor's text
    // up with the cell's text vertically.
    FTree->GetTextInfo(node, column, edit->Font(), FTextBounds, text);
    edit->Font()->SetColor(plat::clWindowText);
    // The window is made anew now that the editor knows its cell (its
    // style depends on the node), so its frame is there to place it by.
    edit->RecreateWnd();
    if (tree->HandleAllocated()) {
        edit->HandleNeeded();
    }
    edit->SetAutoSize(false);
    edit->SetText(text);
    edit->SetBiDiMode(FBiDiMode);
    // For right-to-left cells the alignment is mirrored, so the right-justify tests in SetBounds
    // and AutoAdjustSize refer to the visual side.
    if (FBiDiMode != bdLeftToRight) {
        FAlignment = MirroredAlignment(FAlignment);
    }
    return true;
}

void TStringEditLink::SelectAll()
{
    if (TDTEdit* edit = Edit()) {
        edit->SelectAll();
    }
}

bool TStringEditLink::BeginEdit()
{
    const bool result = TWinControlEditLink::BeginEdit();
    if (result) {
        // Text is selected and the size fitted only after the base class has shown and focused the
        // editor.
        SelectAll();
        if (TDTEdit* edit = Edit()) {
            edit->AutoAdjustSize();
        }
    }
    return result;
}

bool TStringEditLink::EndEdit()
{
    // The editor keeps this link alive; once it forgets it, the tree's
    // reference may be the last one.
    const std::shared_ptr<TBaseEditLink> self = weak_from_this().lock();
    const bool result = TWinControlEditLink::EndEdit();
    if (!result) {
        return false;
    }
    TDTEdit* edit = Edit();
    if (edit != nullptr) {
        if (edit->Modified() && FTree != nullptr) {
            // If writing the text throws, the stop flag is reset so the edit can be ended or
            // cancelled again. The editor keeps its link in that case.
            try {
                FTree->SetText(FNode, FColumn, edit->Text());
            } catch (...) {
                FStopping = false;
                throw;
            }
        }
        // Drops the editor's counted reference. The local self keeps the link alive until this
        // method returns.
        edit->ForgetLink();
    }
    return true;
}

bool TStringEditLink::CancelEdit()
{
    // Same as in EndEdit: the link must outlive ForgetLink.
    const std::shared_ptr<TBaseEditLink> self = weak_from_this().lock();
    const bool result = TWinControlEditLink::CancelEdit();
    if (result) {
        if (TDTEdit* edit = Edit()) {
            edit->ForgetLink();
        }
    }
    return result;
}

// Ignored once stopping. A rect shorter than the client height grows to CalcMinHeight; for
// example, height 16 with a minimum of 22 adds 6 to Bottom. Width is at least 30 and grows away
// from the aligned side. For example, Left 100 and Right 110 right-justified give Left 80.
void TStringEditLink::SetBounds(plat::TRect r)
{
    TDTEdit* edit = Edit();
    if (FStopping || edit == nullptr || FTree == nullptr) {
        return;
    }
    if (r.Height() < edit->ClientHeight()) {
        const int grow = edit->CalcMinHeight() - static_cast<int>(r.Height());
        if (grow > 0) {
            r.Bottom = plat::Plus(r.Bottom, grow);
        }
    }
    r.Left = std::max<decltype(r.Left)>(r.Left, 0);
    constexpr int MinEditWidth = 30;
    if (r.Width() < MinEditWidth) {
        if (FAlignment == taRightJustify) {
            r.Left = plat::Minus(r.Right, MinEditWidth);
        } else {
            r.Right = plat::Plus(r.Left, MinEditWidth);
        }
    }
    // Caps the right edge at the tree's client width after the minimum-width growth, so the editor
    // can end up narrower than 30 near the edge.
    r.Right = std::min<decltype(r.Right)>(r.Right, FTree->ClientWidth());
    edit->SetBounds(static_cast<int>(r.Left), static_cast<int>(r.Top), static_cast<int>(r.Width()),
                    static_cast<int>(r.Height()));
    SetFormattingRect(*edit);
}

void TStringEditLink::SetFormattingRect(TDTEdit& edit)
{
    // The text inside the editor stands where the cell showed it.
    plat::TRect r = edit.ClientRect();
    const bool leftToRight = FBiDiMode == bdLeftToRight;
    const bool multiline = FNode->States.Contains(vsMultiline);
    // Grid extensions shift start-aligned text past the toggle button in the main column, or by
    // the text's offset from the margin in other columns.
    if (FTree->TreeOptions()->MiscOptions().Contains(toGridExtensions) &&
        ((FAlignment == taLeftJustify && leftToRight) || (FAlignment == taRightJustify && !leftToRight))) {
        TDTOffsets offsets{};
        FTree->GetOffsets(FNode, offsets, ofsText, FColumn);
        int offset = 0;
        if (FColumn == FTree->Header()->MainColumn()) {
            // A negative toggle offset of -20 gives a shift of 18. A non-negative one gives no
            // shift.
            offset = offsets[ofsToggleButton] < 0 ? plat::SaturateInt(-(std::int64_t{offsets[ofsToggleButton]} + 2)) : 0;
        } else {
            offset = plat::SaturateInt(std::int64_t{offsets[ofsText]} - offsets[ofsMargin] + 1);
        }
        if (leftToRight) {
            r.Left = plat::Plus(r.Left, offset);
        } else {
            r.Right = plat::Minus(r.Right, offset);
        }
    }
    // For example, a single-line themed editor gets d = 3. With a text margin of 4, the rect
    // shrinks by 1 on each side horizontally and grows by 3 vertically.
    const int d = (multiline ? 0 : 2) + (FTree->TreeStates().Contains(tsUseThemes) ? 1 : 0);
    r = plat::InflateRect(r, plat::Minus(d, FTree->TextMargin()), d);
    // When the cell's text starts lower than the editor's top, the rect moves down by the
    // difference so the text does not jump.
    if (!multiline && FTextBounds.Top > edit.Top()) {
        r = plat::OffsetRect(r, 0, plat::Minus(static_cast<int>(FTextBounds.Top), edit.Top()));
    }
    r.Top = std::max<decltype(r.Top)>(r.Top, -1);
    r.Left = std::max<decltype(r.Left)>(r.Left, -1);
    if (!FTree->HandleAllocated()) {
        return;
    }
    // EM_SETRECTNP sets the edit's formatting rectangle without redrawing it. It is sent only once
    // the tree has a window.
    plat::SendMessage(edit.Handle(), plat::EM_SETRECTNP, 0, reinterpret_cast<plat::LPARAM>(&r));
}

// ---- TDTEdit ----

PLAT_DEFINE_CLASS(TDTEdit, plat::TCustomEdit)

TDTEdit::TDTEdit(TStringEditLink* link) : plat::TCustomEdit(nullptr), FLink(link)
{
    if (link == nullptr) {
        throw std::invalid_argument("Parameter Link must not be nil.");
    }
    // The counted reference keeps the link alive while the editor exists. It stays empty if the
    // link is not owned by a shared_ptr.
    FRefLink = link->weak_from_this().lock();
    SetParentShowHint(false);
    SetShowHint(false);
}

TDTEdit::~TDTEdit()
{
    // Unhooks only if the link still names this editor, so a link already holding another editor
    // keeps it.
    if (FLink != nullptr && FLink->FEdit == this) {
        FLink->FEdit = nullptr;
    }
    FLink = nullptr;
    FRefLink.reset();
}

void TDTEdit::Release()
{
    if (HandleAllocated()) {
        // With a window, deletion is posted as CM_RELEASE and happens in WndProc after the
        // messages already queued.
        plat::PostMessage(Handle(), plat::CM_RELEASE, 0, 0);
    } else {
        delete this;
    }
}

bool TDTEdit::NodeIsMultiline() const
{
    return FLink != nullptr && FLink->Node() != nullptr && FLink->Node()->States.Contains(vsMultiline);
}

void TDTEdit::CreateParams(plat::TCreateParams& params)
{
    plat::TCustomEdit::CreateParams(params);
    // Every editor is multiline to the control. For single-line nodes, Return is dropped in
    // KeyPress and handled by TreeKey instead.
    params.Style |= plat::ES_MULTILINE;
    if (NodeIsMultiline()) {
        // Without horizontal scrolling, a multiline edit wraps its text, and the vertical bar
        // scrolls it.
        params.Style |= plat::WS_VSCROLL | plat::ES_AUTOVSCROLL;
        params.Style &= ~(plat::WS_HSCROLL | plat::ES_AUTOHSCROLL);
    }
    // A sunken edge in themed trees, else a plain line.
    const TCustomDataStringTree* tree = FLink != nullptr ? FLink->Tree() : nullptr;
    if (tree != nullptr && tree->TreeStates().Contains(tsUseThemes)) {
        params.Style &= ~plat::WS_BORDER;
        params.ExStyle |= plat::WS_EX_CLIENTEDGE;
    } else {
        params.Style |= plat::WS_BORDER;
        params.ExStyle &= ~plat::WS_EX_CLIENTEDGE;
    }
}

void TDTEdit::ForgetLink()
{
    FLink = nullptr;
    // The counted reference may be the link's last: this ends it.
    const std::shared_ptr<TBaseEditLink> last = std::move(FRefLink);
}

void TDTEdit::AcceptChange()
{
    // Writes nothing once the link is stopping or detached. Text goes to the tree only with
    // toAutoAcceptEditChange and unsaved changes.
    if (FLink == nullptr || FLink->Stopping() || FLink->Tree() == nullptr) {
        return;
    }
    TCustomDataStringTree* tree = FLink->Tree();
    if (tree->TreeOptions()->StringOptions().Contains(toAutoAcceptEditChange) && Modified()) {
        tree->SetText(FLink->Node(), FLink->Column(), Text());
    }
}

void TDTEdit::KeyPress(char16_t& key)
{
    // Dropping the Return character keeps single-line text free of line breaks.
    if (key == u'\r' && !NodeIsMultiline()) {
        key = 0;
    }
    plat::TCustomEdit::KeyPress(key);
}

void TDTEdit::Change()
{
    plat::TCustomEdit::Change();
    // Resizing to the text applies only to single-line nodes while linked to a tree.
    if (FLink != nullptr && FLink->Tree() != nullptr && !NodeIsMultiline()) {
        AutoAdjustSize();
        // The editor grew after the text scrolled for the old width: show
        // from the start again when the text now fits.
        ScrollIntoView(0);
        ScrollIntoView(CaretPosition());
        UpdateCaret();
        Invalidate();
    }
}

void TDTEdit::WndProc(plat::TMessage& message)
{
    switch (message.Msg) {
    case plat::WM_GETDLGCODE:
        plat::TCustomEdit::WndProc(message);
        // Asking for arrows, Tab and all keys keeps dialog navigation from taking them before
        // TreeKey sees them.
        message.Result |= plat::DLGC_WANTARROWS | plat::DLGC_WANTTAB | plat::DLGC_WANTALLKEYS;
        return;
    case plat::WM_KEYDOWN: {
        auto key = static_cast<std::uint16_t>(message.WParam);
        // TreeKey may consume the key or rewrite it. A rewritten key, such as Up turned into Left,
        // goes on to the edit in WParam.
        if (TreeKey(key, plat::GetShiftState())) {
            message.Result = 0;
            return;
        }
        message.WParam = key;
        break;
    }
    case plat::WM_CHAR:
        // Tab and Escape characters are dropped, so nothing is inserted for keys TreeKey already
        // acted on.
        if (message.WParam == plat::VK_TAB || message.WParam == plat::VK_ESCAPE) {
            return;
        }
        break;
    case plat::CM_EXIT:
        // Losing focus ends the edit with toAutoAcceptEditChange set, and cancels it otherwise.
        if (FLink != nullptr && !FLink->Stopping() && FLink->Tree() != nullptr) {
            TCustomDataStringTree* tree = FLink->Tree();
            if (tree->TreeOptions()->StringOptions().Contains(toAutoAcceptEditChange)) {
                tree->DoEndEdit(false);
            } else {
                tree->DoCancelEdit();
            }
        }
        break;
    case plat::WM_DESTROY:
        // A window destroyed mid-edit still saves its text under auto-accept, then drops the link.
        if (FLink != nullptr && !FLink->Stopping()) {
            AcceptChange();
            ForgetLink();
        }
        break;
    case plat::CM_RELEASE:
        // Returns at once, since members must not be touched after deletion.
        delete this;
        return;
    default:
        break;
    }
    plat::TCustomEdit::WndProc(message);
}

// Returns true when the key was handled here and must not reach the edit control.
bool TDTEdit::TreeKey(std::uint16_t& key, plat::TShiftState shift)
{
    TCustomDataStringTree* tree = FLink != nullptr ? FLink->Tree() : nullptr;
    const bool multiline = NodeIsMultiline();
    switch (key) {
    case plat::VK_TAB: {
        if (tree == nullptr || !tree->IsEditing()) {
            return true;
        }
        PDataNode node = FLink->Node();
        tree->InvalidateNode(node);
        // The neighbour is taken before the edit ends, while the node is still the one being
        // edited.
        node = shift.Contains(plat::ssShift) ? tree->GetPreviousVisible(node) : tree->GetNextVisible(node);
        tree->EndEditNode();
        if (node != nullptr) {
            tree->ClearSelection();
            tree->SetSelected(node, true);
            // With multi-select the selection leaves the focus where it
            // was; the next edit follows the selected node all the same.
            tree->SetFocusedNode(node);
            if (tree->FocusedNode() == node) {
                tree->EditNode(node, tree->FocusedColumn());
            }
        }
        return true;
    }
    case plat::VK_RETURN: {
        // In a multiline node a plain Return inserts a line break. Ctrl+Return ends the edit.
        if (multiline && !shift.Contains(plat::ssCtrl)) {
            return false;
        }
        if (tree == nullptr) {
            return true;
        }
        tree->InvalidateNode(FLink->Node());
        // The next node is read before DoEndEdit, which may change the focus.
        PDataNode next = tree->GetNextVisible(FLink->Node());
        tree->DoEndEdit(false);
        TDTEditOptions mode = tree->TreeOptions()->EditOptions();
        TColumnIndex nextColumn = NoColumn;
        TDataTreeColumns& columns = tree->Header()->Columns();
        const TColumnIndex focused = tree->FocusedColumn();
        if (columns.Count() > 0 && columns.IsValidColumn(focused)) {
            const TDataTreeColumn* column = columns.Items(focused);
            // The column's edit options override the tree's unless the column keeps the default.
            if (column->EditOptions() != toDefaultEdit) {
                mode = column->EditOptions();
            }
            nextColumn = column->EditNextColumn();
        }
        switch (mode) {
        case toDefaultEdit:
            if (tree->Visible() && tree->CanFocus()) {
                tree->SetFocus();
            }
            break;
        case toVerticalEdit:
            if (next != nullptr) {
                tree->SetFocusedNode(next);
                if (nextColumn != NoColumn) {
                    tree->SetFocusedColumn(nextColumn);
                }
                if (tree->FocusedNode() != nullptr) {
                    tree->EditNode(tree->FocusedNode(), tree->FocusedColumn());
                }
            }
            break;
        case toHorizontalEdit: {
            PDataNode node = tree->FocusedNode();
            TColumnIndex found = InvalidColumn;
            if (node != nullptr) {
                // Without a configured next column, the first following visible column this node
                // can edit in is chosen.
                if (nextColumn == NoColumn) {
                    for (TColumnIndex c = columns.GetNextVisibleColumn(focused); c >= 0;
                         c = columns.GetNextVisibleColumn(c)) {
                        if (tree->CanEdit(node, c)) {
                            found = c;
                            break;
                        }
                    }
                } else if (tree->CanEdit(node, nextColumn)) {
                    found = nextColumn;
                }
            }
            if (found != InvalidColumn) {
                tree->SetFocusedColumn(found);
                // Setting FEditColumn before DoEdit makes the new edit open in the found column.
                tree->FEditColumn = found;
                tree->DoEdit();
            }
            break;
        }
        }
        return true;
    }
    case plat::VK_ESCAPE:
        if (tree != nullptr) {
            tree->DoCancelEdit();
        }
        return true;
    case plat::VK_UP:
        if (!multiline) {
            // Single-line editors turn Up and Down into Left and Right caret moves, passed on to
            // the edit.
            key = plat::VK_LEFT;
        }
        return false;
    case plat::VK_DOWN:
        if (!multiline) {
            key = plat::VK_RIGHT;
        }
        return false;
    case 'A':
        // Every A key-down is consumed; only Ctrl alone with A selects all.
        if (tree != nullptr && tree->IsEditing() && shift == plat::TShiftState{plat::ssCtrl}) {
            SelectAll();
        }
        return true;
    default:
        return false;
    }
}

plat::TSize TDTEdit::GetTextSize()
{
    plat::TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    // Adding "yG" gives a height covering ascenders and descenders even for empty text, and a
    // little extra width.
    return canvas->TextExtent(Text() + "yG");
}

int TDTEdit::CalcMinHeight()
{
    const int textHeight = static_cast<int>(GetTextSize().cy);
    // Text height plus the frame plus 5 %; for example, text 20 and frame 4 give 20 + 4 + 1 = 25.
    return textHeight + (Height() - ClientHeight()) + static_cast<int>(textHeight * 0.05);
}

void TDTEdit::AutoAdjustSize()
{
    // Only single-line editors outside grid extensions follow their text.
    if (FLink == nullptr || FLink->Tree() == nullptr || NodeIsMultiline() ||
        FLink->Tree()->TreeOptions()->MiscOptions().Contains(toGridExtensions)) {
        return;
    }
    TCustomDataStringTree* tree = FLink->Tree();
    const plat::TSize size = GetTextSize();
    const int width = plat::SaturateInt(2 * std::int64_t{tree->TextMargin()} + size.cx);
    // When the editor narrows, the tree is repainted so the area it uncovered is drawn again.
    if (width < Width()) {
        tree->Invalidate();
    }
    const int height = std::max(Height(), static_cast<int>(size.cy));
    const int right = plat::Plus(Left(), Width());
    const int bottom = plat::Plus(Top(), height);
    // Right-justified editors keep their right edge: Left 50, Width 100 and a new width 80 give
    // 70..150. Others keep the left edge. Both go through the link's SetBounds for its limits and
    // formatting rect.
    if (FLink->Alignment() == taRightJustify) {
        FLink->SetBounds(plat::Rect(plat::Minus(right, width), Top(), right, bottom));
    } else {
        FLink->SetBounds(plat::Rect(Left(), Top(), plat::Plus(Left(), width), bottom));
    }
}

} // namespace qel
