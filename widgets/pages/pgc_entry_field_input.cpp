// The entry field's interactive side: keys turned into commands through the
// controller's command processor, the read-only refusals, focus entry and
// loss with pending validation, the caret and horizontal scrolling, the
// selection messages, the clipboard, the text messages and the pop-up menu.
#include "widgets/pages/pgc_base_entry_field.h"

#include "widgets/pages/pgc_command_codes.h"
#include "widgets/pages/pgc_control_messages.h"
#include "widgets/pages/pgc_input.h"
#include "widgets/pages/pgc_messages.h"

#include "platform/controls/application.h"
#include "platform/controls/clipboard.h"
#include "platform/controls/form.h"
#include "platform/controls/standard/edit_messages.h"
#include "platform/controls/standard/popup_menu.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_messages.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cstring>

namespace qel {

// Binds the window, edit and control messages, along with the two PGCM_ messages, to the handlers
// below.
PLAT_BEGIN_MESSAGES(TPgcBaseEntryField, TPgcCustomControlEx)
    PLAT_MESSAGE(plat::WM_SETFOCUS, WMSetFocus)
    PLAT_MESSAGE(plat::WM_KILLFOCUS, WMKillFocus)
    PLAT_MESSAGE(plat::WM_KEYDOWN, WMKeyDown)
    PLAT_MESSAGE(plat::WM_SYSKEYDOWN, WMSysKeyDown)
    PLAT_MESSAGE(plat::WM_CHAR, WMChar)
    PLAT_MESSAGE(plat::WM_COPY, WMCopy)
    PLAT_MESSAGE(plat::WM_CUT, WMCut)
    PLAT_MESSAGE(plat::WM_CLEAR, WMClear)
    PLAT_MESSAGE(plat::WM_PASTE, WMPaste)
    PLAT_MESSAGE(plat::WM_SETTEXT, WMSetText)
    PLAT_MESSAGE(plat::WM_GETTEXT, WMGetText)
    PLAT_MESSAGE(plat::WM_GETTEXTLENGTH, WMGetTextLength)
    PLAT_MESSAGE(plat::WM_GETDLGCODE, WMGetDlgCode)
    PLAT_MESSAGE(plat::WM_LBUTTONDOWN, WMLButtonDown)
    PLAT_MESSAGE(plat::WM_LBUTTONDBLCLK, WMLButtonDblClk)
    PLAT_MESSAGE(plat::WM_MOUSEMOVE, WMMouseMove)
    PLAT_MESSAGE(plat::WM_RBUTTONUP, WMRButtonUp)
    PLAT_MESSAGE(plat::WM_MOUSEACTIVATE, WMMouseActivate)
    PLAT_MESSAGE(plat::EM_GETSEL, EMGetSel)
    PLAT_MESSAGE(plat::EM_SETSEL, EMSetSel)
    PLAT_MESSAGE(plat::EM_GETMODIFY, EMGetModify)
    PLAT_MESSAGE(plat::EM_SETMODIFY, EMSetModify)
    PLAT_MESSAGE(plat::CM_DIALOGCHAR, CMDialogChar)
    PLAT_MESSAGE(PGCM_DATASIZE, PgcmDataSize)
    PLAT_MESSAGE(PGCM_REPORTERROR, PgcmReportError)
    PLAT_MESSAGE(plat::WM_ERASEBKGND, WMEraseBkgnd)
    PLAT_MESSAGE(plat::WM_SIZE, WMSize)
    PLAT_MESSAGE(plat::CM_FONTCHANGED, CMFontChanged)
    PLAT_MESSAGE(plat::CM_CTL3DCHANGED, CMCtl3DChanged)
    PLAT_MESSAGE(plat::CM_ENABLEDCHANGED, CMEnabledChanged)
    PLAT_MESSAGE(plat::WM_SETFONT, WMSetFont)
    PLAT_MESSAGE(plat::WM_IME_NOTIFY, WMImeNotify)
PLAT_END_MESSAGES

namespace {

// Sets the edit control's formatting rectangle; nothing here answers it.
constexpr plat::UINT EM_SETRECTNP = 0x00B4;
// The selection index that stands for the end of the text.
constexpr std::uint16_t kEndOfText = 255;
// Bit 29 of a key message's data: Alt was held.
constexpr std::uint32_t kAltHeldBit = 1u << 29;

// Messages of the pop-up menu's captions.
constexpr std::uint16_t kMsgRestore = 30287;
constexpr std::uint16_t kMsgCut = 30288;
constexpr std::uint16_t kMsgCopy = 30289;
constexpr std::uint16_t kMsgPaste = 30290;
constexpr std::uint16_t kMsgDelete = 30291;
constexpr std::uint16_t kMsgSelectAll = 30292;

// The commands that change the text; the ccCtrlChar..ccDelWord range depends on the order of the
// command codes.
bool IsRefusedWhileReadOnly(std::uint16_t Cmd)
{
    return Cmd == ccBack || (Cmd >= ccCtrlChar && Cmd <= ccDelWord) || Cmd == ccInc || Cmd == ccPaste
        || Cmd == ccRestore || Cmd == ccTypedChar;
}

void SetFlag(TsefOptionSet& Set, TsefOption Flag, bool On)
{
    if (On) {
        Set.Include(Flag);
    } else {
        Set.Exclude(Flag);
    }
}

} // namespace

// ---- command routing ----

void TPgcBaseEntryField::PerformCommand(plat::TMessage& Msg, std::uint16_t Cmd)
{
    // Without a handle the field creates one, provided it has a parent; with no parent the command
    // is dropped.
    if (!HandleAllocated()) {
        if (Parent() == nullptr) {
            return;
        }
        HandleNeeded();
    }
    // A typed-character command whose character code is 0 is ignored.
    if (Cmd == ccTypedChar && Msg.WParam == 0) {
        return;
    }
    if (IsReadOnly() && IsRefusedWhileReadOnly(Cmd)) {
        SignalRefusal();
        return;
    }
    // Codes in the user range go to OnUserCommand and then reach EditCommand as ccBrokenSequence,
    // never as themselves.
    if (Cmd >= ccUserFirst) {
        DoOnUserCommand(Cmd);
        Cmd = ccBrokenSequence;
    }
    EditCommand(Msg, Cmd);
}

void TPgcBaseEntryField::SignalRefusal()
{
    // The refusal beeps only when the controller's entry options include efoBeepOnError.
    if (Controller()->EntryOptions().Contains(efoBeepOnError)) {
        plat::MessageBeep(0);
    }
}

void TPgcBaseEntryField::ProcessCommand(std::uint16_t Cmd, std::uint16_t CharCode)
{
    // The message carries only the character code in WParam; the rest keeps its default values.
    plat::TMessage msg;
    msg.WParam = CharCode;
    PerformCommand(msg, Cmd);
}

void TPgcBaseEntryField::DoOnUserCommand(std::uint16_t Command)
{
    OnUserCommand(this, Command);
}

void TPgcBaseEntryField::RouteKeyCommand(plat::TMessage& Msg, std::uint16_t Cmd)
{
    // Copy, cut and paste take the same path as their window messages, so WMCut copies to the
    // clipboard before the cut command runs.
    switch (Cmd) {
    case ccCopy:
        WMCopy(Msg);
        break;
    case ccCut:
        WMCut(Msg);
        break;
    case ccPaste:
        WMPaste(Msg);
        break;
    default:
        PerformCommand(Msg, Cmd);
        break;
    }
}

void TPgcBaseEntryField::WMKeyDown(plat::TMessage& Msg)
{
    Inherited(Msg);
    const auto key = static_cast<std::uint16_t>(Msg.WParam);
    // A key code of 0 and a lone Shift press give no command.
    if (key == 0 || key == plat::VK_SHIFT) {
        return;
    }
    std::uint16_t cmd = Controller()->EntryCommands()->Translate(Msg);
    // Undo is handled as ccRestore, which brings back the text saved when the field gained focus.
    if (cmd == ccUndo) {
        cmd = ccRestore;
    }
    if (cmd == ccNone) {
        return;
    }
    // The insert-toggle key does nothing while the insert or overtype mode is forced.
    if (cmd == ccIns && (FOptions.Contains(efoForceInsert) || FOptions.Contains(efoForceOvertype))) {
        return;
    }
    RouteKeyCommand(Msg, cmd);
}

void TPgcBaseEntryField::WMSysKeyDown(plat::TMessage& Msg)
{
    Inherited(Msg);
    const auto key = static_cast<std::uint16_t>(Msg.WParam);
    // Tab and Alt themselves are not translated, which leaves Alt+Tab to the system.
    if (key == plat::VK_TAB || key == plat::VK_MENU) {
        return;
    }
    std::uint16_t cmd = Controller()->EntryCommands()->TranslateKey(key, plat::TShiftState{plat::ssAlt});
    if (cmd == ccUndo) {
        cmd = ccRestore;
    }
    if (cmd != ccNone) {
        RouteKeyCommand(Msg, cmd);
    }
    // An Alt+numeric-keypad digit sets sefCharOK, so WMChar accepts the character that such a key
    // sequence produces.
    if (key >= plat::VK_NUMPAD0 && key <= plat::VK_NUMPAD9) {
        sefOptions.Include(sefCharOK);
        sefOptions.Include(sefAcceptChar);
    }
}

void TPgcBaseEntryField::WMChar(plat::TMessage& Msg)
{
    Inherited(Msg);
    // Characters are passed on only while sefCharOK is set.
    if (sefOptions.Contains(sefCharOK)) {
        PerformCommand(Msg, ccTypedChar);
    }
}

// ---- focus ----

bool TPgcBaseEntryField::AnotherFieldErrorPending() const
{
    // True when the controller has an error pending while this field's own FLastError is 0.
    return Controller()->ErrorPending() && FLastError == 0;
}

void TPgcBaseEntryField::NotifyPreEdit(plat::HWND LosingWindow)
{
    Controller()->DoOnPreEdit(this, plat::TWinControl::FindControl(LosingWindow));
}

void TPgcBaseEntryField::NotifyPostEdit(plat::HWND GainingWindow)
{
    Controller()->DoOnPostEdit(this, plat::TWinControl::FindControl(GainingWindow));
}

void TPgcBaseEntryField::WMSetFocus(plat::TMessage& Msg)
{
    // Focus changes during loading or at design time are ignored.
    if (ComponentState().Contains(plat::csLoading) || Designing()) {
        return;
    }
    TPgcController* controller = Controller();
    sefOptions.Include(sefHaveFocus);
    // The controller's command processor is reset on every focus gain.
    controller->EntryCommands()->ResetCommandProcessor();
    const bool valPending = sefOptions.Contains(sefValPending);
    const auto losing = static_cast<plat::HWND>(Msg.WParam);
    // With validation pending, the window that lost focus gets WM_CANCELMODE and a button-up at
    // the cursor position. The field is then shown and the form's focus moved back to it.
    if (valPending) {
        if (losing != 0 && plat::IsWindow(losing)) {
            plat::SendMessage(losing, plat::WM_CANCELMODE, 0, 0);
            plat::TPoint cursor;
            plat::GetCursorPos(cursor);
            plat::SendMessage(losing, plat::WM_LBUTTONUP, 0, plat::MAKELPARAM(cursor.X, cursor.Y));
        }
        Show();
        plat::TCustomForm* form = plat::GetParentForm(this);
        if (form != nullptr && !Focused() && CanFocus()) {
            form->FocusControl(this);
        }
    }
    // Unless a mode is forced, insert mode follows the controller's shared setting.
    if (!FOptions.Contains(efoForceInsert) && !FOptions.Contains(efoForceOvertype)) {
        SetFlag(sefOptions, sefInsert, controller->InsertMode());
    }
    const bool otherPending = AnotherFieldErrorPending();
    // The caret is placed and scrolled only when neither sefRetainPos nor sefNoHighlight was set
    // by the previous focus loss or click.
    const bool placeCaret = !sefOptions.Contains(sefRetainPos) && !sefOptions.Contains(sefNoHighlight);
    if (!sefOptions.Contains(sefRetainPos)) {
        if (!otherPending) {
            // The modified flag is cleared on a fresh entry but kept when the field comes back
            // with validation still pending.
            if (!valPending) {
                sefOptions.Exclude(sefModified);
            }
            NotifyPreEdit(losing);
            // This saved text is what Restore and the undo key bring back.
            SaveEditString();
        }
        if (!sefOptions.Contains(sefNoHighlight)) {
            PlaceCaretByOption();
            if (FOptions.Contains(efoCaretToEnd)) {
                SetSelection(kEndOfText, kEndOfText);
            } else {
                SetSelection(0, 0);
            }
        }
    }
    // While another field's error is pending and soft validation is off, sefIgnoreFocus makes the
    // next focus loss skip validation and the post-edit event.
    SetFlag(sefOptions, sefIgnoreFocus, otherPending && !FOptions.Contains(efoSoftValidation));
    // These flags apply to a single focus change, so they are cleared once read.
    sefOptions -= TsefOptionSet{sefErrorPending, sefRetainPos, sefNoHighlight, sefValPending};
    if (!otherPending) {
        controller->SetErrorPending(false);
    }
    Inherited(Msg);
    // A forced mode overrides whatever the inherited handler left.
    if (FOptions.Contains(efoForceInsert)) {
        sefOptions.Include(sefInsert);
    } else if (FOptions.Contains(efoForceOvertype)) {
        sefOptions.Exclude(sefInsert);
    }
    efCaret->SetLinked(true);
    efCaret->SetVisible(true);
    efCaret->SetInsertMode(sefOptions.Contains(sefInsert));
    UpdateCaretAndScroll(placeCaret);
    // Auto-select selects the whole text, but not when the caret keeps its position or another
    // field's error is pending.
    if (placeCaret && !otherPending && controller->EntryOptions().Contains(efoAutoSelect)) {
        SetSelection(0, kEndOfText);
    }
    Refresh();
}

bool TPgcBaseEntryField::IsWindowOnSameForm(plat::HWND Window) const
{
    // When the window is not itself a control, its parent window is tried; the answer compares the
    // nearest parent form or frame of both.
    plat::TWinControl* control = plat::TWinControl::FindControl(Window);
    if (control == nullptr) {
        control = plat::TWinControl::FindControl(plat::GetParent(Window));
    }
    if (control == nullptr) {
        return false;
    }
    return FindParentFormOrFrame(control) == FindParentFormOrFrame(this);
}

void TPgcBaseEntryField::WMKillFocus(plat::TMessage& Msg)
{
    // Any IME composition in progress is completed before focus leaves.
    CompleteImeComposition();
    plat::HWND target = static_cast<plat::HWND>(Msg.WParam);
    // Focus moving to this field itself or to another form is treated as no target, which sets
    // sefRetainPos and skips validation and the post-edit event.
    if (target == FHandle || (target != 0 && !IsWindowOnSameForm(target))) {
        target = 0;
    }
    SetFlag(sefOptions, sefRetainPos, target == 0);
    efCaret->SetLinked(false);
    if (MouseCapture()) {
        SetMouseCapture(false);
    }
    Inherited(Msg);
    TPgcController* controller = Controller();
    if (!FOptions.Contains(efoForceInsert) && !FOptions.Contains(efoForceOvertype)) {
        // The controller's shared insert mode takes on this field's mode, unless a mode is forced.
        controller->SetInsertMode(sefOptions.Contains(sefInsert));
    }
    // With an error pending or focus ignored no validation runs, and sefValPending just mirrors
    // sefErrorPending.
    if (sefOptions.Contains(sefErrorPending) || sefOptions.Contains(sefIgnoreFocus)) {
        SetFlag(sefOptions, sefValPending, sefOptions.Contains(sefErrorPending));
    } else {
        sefOptions.Include(sefValPending);
        if (target != 0) {
            if (Modified()) {
                SetUninitialized(false);
            }
            // For the controller's special buttons the value is validated but the modified flag is
            // put back as it was.
            if (controller->IsSpecialButton(target)) {
                const bool modified = Modified();
                ValidateValue();
                SetModified(modified);
            } else {
                // Otherwise the field's leave checks run, and validation stays pending only if
                // they left an error pending.
                CheckBeforeLeave(true);
                SetFlag(sefOptions, sefValPending, sefOptions.Contains(sefErrorPending));
            }
        }
    }
    sefOptions.Exclude(sefHaveFocus);
    // The post-edit event fires only when focus moved within the same form and was not ignored.
    if (target != 0 && !sefOptions.Contains(sefRetainPos) && !sefOptions.Contains(sefIgnoreFocus)) {
        NotifyPostEdit(target);
    }
    sefOptions.Exclude(sefIgnoreFocus);
    // Unless the position is retained, the caret and scroll offset go back to the start.
    if (!sefOptions.Contains(sefRetainPos)) {
        PlaceCaretAtStart();
    }
    Refresh();
}

// ---- caret, scrolling and selection ----

void TPgcBaseEntryField::PlaceCaretAtEnd()
{
    // Only the caret index moves; the scroll offset is recomputed by UpdateCaretAndScroll.
    efHPos = EditLength();
}

void TPgcBaseEntryField::PlaceCaretAtStart()
{
    efHPos = 0;
    efHOffset = 0;
}

void TPgcBaseEntryField::PlaceCaretByOption()
{
    if (FOptions.Contains(efoCaretToEnd)) {
        PlaceCaretAtEnd();
    } else {
        PlaceCaretAtStart();
    }
}

void TPgcBaseEntryField::MoveCaret(int Delta)
{
    if (!HaveFocus()) {
        return;
    }
    plat::TMessage msg;
    // One left or right command per character, each with a fresh message, so every step goes
    // through PerformCommand's checks; a Delta of 0 does nothing.
    const std::uint16_t cmd = Delta >= 0 ? ccRight : ccLeft;
    for (int i = 0; i < std::abs(Delta); ++i) {
        msg = plat::TMessage{};
        PerformCommand(msg, cmd);
    }
}

int TPgcBaseEntryField::CurrentPos() const
{
    // -1 means the field has no focus.
    return HaveFocus() ? efHPos : -1;
}

void TPgcBaseEntryField::SetCurrentPos(int Value)
{
    if (!HaveFocus()) {
        return;
    }
    // The value is clamped to the edit length, then the view scrolls to show the caret.
    efHPos = std::clamp(Value, 0, EditLength());
    UpdateCaretAndScroll(true);
}

bool TPgcBaseEntryField::InsertMode() const
{
    // With a controller, the controller's shared mode is answered, not the field's flag.
    return HasController() ? Controller()->InsertMode() : sefOptions.Contains(sefInsert);
}

void TPgcBaseEntryField::SetInsertMode(bool Value)
{
    // Compared with the field's own flag; the flag, the controller's mode and the caret shape are
    // updated together.
    if (Value == sefOptions.Contains(sefInsert)) {
        return;
    }
    SetFlag(sefOptions, sefInsert, Value);
    Controller()->SetInsertMode(Value);
    efCaret->SetInsertMode(Value);
}

// Places the caret from the width of the display text before it, scrolls horizontally when asked
// and returns true when the scroll offset changed.
bool TPgcBaseEntryField::UpdateCaretAndScroll(bool Scroll)
{
    if (!HaveFocus() || !HandleAllocated()) {
        return false;
    }
    const int oldOffset = efHOffset;
    const int first = FirstEditPosition();
    if (Scroll) {
        // A caret at the first edit position or one after it scrolls back to 0, so the leading
        // text shows again; a caret left of the offset scrolls the view to the caret.
        if ((efHPos == first || efHPos == first + 1) && efHOffset != 0) {
            efHOffset = 0;
        } else if (efHPos < efHOffset) {
            efHOffset = efHPos;
        }
    }
    const std::u16string text = BuildDisplayText(kMaxLength);
    const int length = static_cast<int>(text.size());
    const int caret = std::clamp(efHPos, 0, length);
    // The width left for text inside the margin.
    const int room = ClientWidth() - FTextMargin - 1;
    efRightAlignActive = FOptions.Contains(efoRightAlign);
    // Right alignment holds only while the whole text fits; longer text falls back to left
    // alignment with scrolling.
    if (efRightAlignActive) {
        if (TextWidth(text) < room) {
            efHOffset = 0;
        } else {
            efRightAlignActive = false;
        }
    }
    // With right alignment the width from the caret to the end is measured; otherwise the width
    // from the offset up to the caret.
    const auto widthFrom = [&](int Offset) {
        const std::u16string_view view(text);
        if (efRightAlignActive) {
            return TextWidth(view.substr(static_cast<std::size_t>(caret)));
        }
        const int from = std::clamp(Offset, 0, length);
        return caret > from ? TextWidth(view.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(caret - from)))
                            : 0;
    };
    int width = widthFrom(efHOffset);
    // Numeric fields never scroll. With 10-pixel characters, room 100, caret 15 and offset 0, the
    // width is 150; the search finds offset 6, where the remaining 9 characters measure 90.
    if (width >= room && !sefOptions.Contains(sefNumeric) && Scroll && efHOffset < caret) {
        // The first offset from which the text up to the caret fits; the
        // width only shrinks as the offset moves right.
        int low = efHOffset + 1;
        int high = caret;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (widthFrom(middle) < room) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        efHOffset = low;
        width = widthFrom(low);
    }
    const plat::TTextMetric metrics = MeasuringDC().GetTextMetrics();
    efCaret->SetCellHeight(metrics.Height);
    const std::u16string_view under = caret < length ? std::u16string_view(text).substr(static_cast<std::size_t>(caret), 1)
                                                     : std::u16string_view(u" ");
    // The caret cell is as wide as the character under the caret, or a blank at the end of the
    // text.
    efCaret->SetCellWidth(TextWidth(under));
    // Block, half-block, horizontal-line and wide carets move the position one pixel: right for
    // left-aligned text, left for right-aligned text.
    if (const TPgcCaret* type = efCaret->CaretType();
        type != nullptr && (type->Shape() == csBlock || type->Shape() == csHalfBlock || type->Shape() == csHorzLine
                            || type->CaretWidth() > 4)) {
        width += efRightAlignActive ? -1 : 1;
    }
    const auto penOf = [](const TPgcBorder* side) { return side->Enabled() ? side->PenWidth() : 0; };
    int x;
    // A numeric field's caret sits at the right edge, inside the margin and right pen; with width
    // 90, margin 2 and a left pen of 1, left-aligned text gives x = 91.
    if (efFieldClass == EfClassNumeric) {
        x = ClientWidth() - (FTextMargin + penOf(FBorders->RightBorder())) - 1;
    } else if (efRightAlignActive) {
        x = ClientWidth() - width - (FTextMargin + penOf(FBorders->RightBorder())) - 2;
    } else {
        x = width + FTextMargin + penOf(FBorders->LeftBorder()) - 2;
    }
    efCaret->SetPosition({x, std::max(efTopMargin, 0)});
    PlaceCompositionWindow(x, std::max(efTopMargin, 0));
    // With AlignWithMargins on, the formatting rectangle is inset by those margins; otherwise it
    // covers the client area and one pixel more to the right.
    plat::TRect rect = AlignWithMargins()
        ? plat::TRect{Margins().Left, Margins().Top, ClientWidth() - Margins().Right + 1,
                      ClientHeight() - Margins().Bottom}
        : plat::TRect{0, 0, ClientWidth() + 1, ClientHeight()};
    Perform(EM_SETRECTNP, 0, reinterpret_cast<plat::LPARAM>(&rect));
    Perform(plat::EM_SCROLLCARET);
    return efHOffset != oldOffset;
}

void TPgcBaseEntryField::SetSelection(std::uint16_t Start, std::uint16_t Stop)
{
    // A reversed range is ignored.
    if (Start > Stop) {
        return;
    }
    const int length = EditLength();
    // Both ends are clamped to the edit length, so with 12 characters (0, kEndOfText) selects
    // 0..12.
    efSelStart = std::min<int>(Start, length);
    efSelEnd = std::min<int>(Stop, length);
    // A numeric field with a non-empty range selects everything, and its end is set to kEndOfText
    // without clamping.
    if (efFieldClass == EfClassNumeric && efSelEnd > efSelStart) {
        efSelStart = 0;
        efSelEnd = kEndOfText;
    }
}

void TPgcBaseEntryField::SetSelectionStart(int Value)
{
    // The value is clamped to the 16-bit range, and the selection collapses there.
    const auto start = static_cast<std::uint16_t>(std::clamp(Value, 0, 0xFFFF));
    SetSelection(start, start);
    Refresh();
}

void TPgcBaseEntryField::SetSelectionLength(int Value)
{
    // A negative length makes the end fall before the start, which SetSelection ignores; start 5
    // and length -2 change nothing.
    SetSelection(static_cast<std::uint16_t>(efSelStart),
                 static_cast<std::uint16_t>(std::clamp(efSelStart + Value, 0, 0xFFFF)));
    Refresh();
}

std::string TPgcBaseEntryField::SelectedText() const
{
    const int length = EditLength();
    // Ends past the text are clamped, and the raw edit string, not the display text, is converted
    // to UTF-8.
    const int start = std::min(efSelStart, length);
    const int end = std::min(efSelEnd, length);
    if (end <= start) {
        return {};
    }
    return plat::Utf16ToUtf8(std::u16string_view(efEditSt.data() + start, static_cast<std::size_t>(end - start)));
}

void TPgcBaseEntryField::SetSelectedText(const std::string& Value)
{
    std::u16string text = plat::Utf8ToUtf16(Value);
    // Trimmed to the smaller of kMaxLength and FMaxLength; LParam points into text, which outlives
    // the PerformCommand call.
    text.resize(std::min<std::size_t>(text.size(), std::min<std::size_t>(kMaxLength, FMaxLength)));
    plat::TMessage msg;
    msg.LParam = reinterpret_cast<plat::LPARAM>(text.c_str());
    PerformCommand(msg, ccPaste);
}

void TPgcBaseEntryField::SelectAll()
{
    if (HandleAllocated()) {
        // The range 0..0xFFFF is the one EMSetSel turns into 0..kEndOfText.
        plat::SendMessage(FHandle, plat::EM_SETSEL, 1, plat::MAKELPARAM(0, 0xFFFF));
    }
}

void TPgcBaseEntryField::EMGetSel(plat::TMessage& Msg)
{
    // Either pointer may be null; the result packs the start in the low word and the end in the
    // high word.
    if (auto* start = reinterpret_cast<std::uint32_t*>(Msg.WParam)) {
        *start = static_cast<std::uint32_t>(efSelStart);
    }
    if (auto* end = reinterpret_cast<std::uint32_t*>(Msg.LParam)) {
        *end = static_cast<std::uint32_t>(efSelEnd);
    }
    Msg.Result = plat::MAKELPARAM(efSelStart, efSelEnd);
}

void TPgcBaseEntryField::EMSetSel(plat::TMessage& Msg)
{
    const std::uint16_t start = plat::LOWORD(Msg.LParam);
    const std::uint16_t stop = plat::HIWORD(Msg.LParam);
    // A start of 0xFFFF collapses the selection at 0, and a reversed range is ignored; the field
    // is invalidated in every case.
    if (start == 0xFFFF) {
        SetSelection(0, 0);
    } else if (start == 0 && stop == 0xFFFF) {
        SetSelection(0, kEndOfText);
    } else if (stop >= start) {
        SetSelection(start, stop);
    }
    Invalidate();
}

void TPgcBaseEntryField::EMGetModify(plat::TMessage& Msg)
{
    Msg.Result = Modified() ? 1 : 0;
}

void TPgcBaseEntryField::EMSetModify(plat::TMessage& Msg)
{
    SetModified(Msg.WParam != 0);
}

// ---- clipboard and text ----

void TPgcBaseEntryField::ClearContents()
{
    if (!HandleAllocated()) {
        return;
    }
    // Read-only is lifted and sefUpdating set for the WM_SETTEXT, so the paste is not refused and
    // no OnChange fires. Read-only comes back only if it was set before.
    const bool readOnly = FOptions.Contains(efoReadOnly);
    FOptions.Exclude(efoReadOnly);
    sefOptions.Include(sefUpdating);
    plat::SendMessage(FHandle, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>(""));
    sefOptions.Exclude(sefUpdating);
    if (readOnly) {
        FOptions.Include(efoReadOnly);
    }
}

void TPgcBaseEntryField::SendToSelf(plat::UINT Msg)
{
    // Without a handle the request does nothing.
    if (HandleAllocated()) {
        plat::SendMessage(FHandle, Msg, 0, 0);
    }
}

void TPgcBaseEntryField::ClearSelection()
{
    SendToSelf(plat::WM_CLEAR);
}

void TPgcBaseEntryField::CopyToClipboard()
{
    SendToSelf(plat::WM_COPY);
}

void TPgcBaseEntryField::CutToClipboard()
{
    SendToSelf(plat::WM_CUT);
}

void TPgcBaseEntryField::PasteFromClipboard()
{
    SendToSelf(plat::WM_PASTE);
}

void TPgcBaseEntryField::CopySelectionToClipboard()
{
    // n is taken from the unclamped selection, so the block may be larger than the text copied.
    const int n = efSelEnd - efSelStart;
    if (n <= 0) {
        return;
    }
    const std::u16string display = BuildDisplayText(kMaxLength);
    const int length = static_cast<int>(display.size());
    const int start = std::min(efSelStart, length);
    const int end = std::min(efSelEnd, length);
    // GHND zero-fills the block, so the unit after the copied text ends the string.
    plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, static_cast<std::size_t>(2 * n + 2));
    if (block == nullptr) {
        return;
    }
    auto* dest = static_cast<char16_t*>(plat::GlobalLock(block));
    for (int i = start; i < end; ++i) {
        const char16_t edit = efEditSt[static_cast<std::size_t>(i)];
        // Control characters 1 to 31 in the edit string are copied as they are; every other
        // position takes the display text's character.
        dest[i - start] = edit >= 1 && edit <= 31 ? edit : display[static_cast<std::size_t>(i)];
    }
    plat::GlobalUnlock(block);
    if (plat::OpenClipboard(HandleAllocated() ? FHandle : 0)) {
        plat::EmptyClipboard();
        // Once SetClipboardData succeeds the clipboard owns the block; if it fails, or the
        // clipboard cannot be opened, the block is freed here.
        if (plat::SetClipboardData(plat::CF_UNICODETEXT, block) == nullptr) {
            plat::GlobalFree(block);
        }
        plat::CloseClipboard();
    } else {
        plat::GlobalFree(block);
    }
}

void TPgcBaseEntryField::WMCopy(plat::TMessage& Msg)
{
    PerformCommand(Msg, ccCopy);
}

void TPgcBaseEntryField::WMCut(plat::TMessage& Msg)
{
    CopySelectionToClipboard();
    PerformCommand(Msg, ccCut);
}

void TPgcBaseEntryField::WMClear(plat::TMessage& Msg)
{
    // Runs the same ccCut command as WM_CUT, but without copying to the clipboard first.
    PerformCommand(Msg, ccCut);
}

void TPgcBaseEntryField::WMPaste(plat::TMessage& Msg)
{
    if (!plat::IsClipboardFormatAvailable(plat::CF_UNICODETEXT)) {
        return;
    }
    plat::HGLOBAL block = plat::GetClipboardData(plat::CF_UNICODETEXT);
    if (block == nullptr) {
        return;
    }
    // At most MaxLength characters reach the edit buffer, whatever the clipboard holds.
    std::u16string text = plat::Utf8ToUtf16(plat::UnicodeBlockToText(block));
    plat::GlobalFree(block);
    // LParam points into text, trimmed to FMaxLength, while the paste command runs.
    text.resize(std::min<std::size_t>(text.size(), FMaxLength));
    Msg.LParam = reinterpret_cast<plat::LPARAM>(text.c_str());
    PerformCommand(Msg, ccPaste);
}

void TPgcBaseEntryField::WMSetText(plat::TMessage& Msg)
{
    if (!HandleAllocated()) {
        return;
    }
    // LParam holds UTF-8 text here; a null pointer counts as empty text.
    const char* utf8 = reinterpret_cast<const char*>(Msg.LParam);
    std::u16string text = plat::Utf8ToUtf16(utf8 != nullptr ? utf8 : "");
    text.resize(std::min<std::size_t>(text.size(), FMaxLength));
    // Everything is selected first, so the paste replaces the whole contents.
    SetSelection(0, kEndOfText);
    Msg.LParam = reinterpret_cast<plat::LPARAM>(text.c_str());
    PerformCommand(Msg, ccPaste);
    Msg.Result = 1;
}

void TPgcBaseEntryField::WMGetText(plat::TMessage& Msg)
{
    auto* buffer = reinterpret_cast<char*>(Msg.LParam);
    // WParam is the buffer size in bytes, terminator included.
    if (buffer == nullptr || Msg.WParam == 0) {
        Msg.Result = 0;
        return;
    }
    const std::string text = AsString();
    std::size_t count = std::min<std::size_t>(text.size(), Msg.WParam - 1);
    // With "éé" (C3 A9 C3 A9) and a buffer of 4, count starts at 3, lands on a continuation byte
    // and backs off to 2.
    while (count > 0 && count < text.size() && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) {
        --count;   // never cut a character in two
    }
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    Msg.Result = static_cast<plat::LRESULT>(count);
}

void TPgcBaseEntryField::WMGetTextLength(plat::TMessage& Msg)
{
    // The length is counted in UTF-8 bytes, matching WMGetText.
    Msg.Result = static_cast<plat::LRESULT>(AsString().size());
}

void TPgcBaseEntryField::WMGetDlgCode(plat::TMessage& Msg)
{
    Inherited(Msg);
    if (Designing()) {
        // At design time the field reports itself as static.
        Msg.Result = plat::DLGC_STATIC;
    } else {
        Msg.Result |= plat::DLGC_WANTCHARS | plat::DLGC_WANTARROWS;
    }
}

void TPgcBaseEntryField::CMDialogChar(plat::TMessage& Msg)
{
    // Alt+Backspace gets a result of 1 before the inherited handler runs.
    if (Msg.WParam == plat::VK_BACK && (static_cast<std::uint32_t>(Msg.LParam) & kAltHeldBit) != 0) {
        Msg.Result = 1;
    }
    Inherited(Msg);
}

void TPgcBaseEntryField::PgcmDataSize(plat::TMessage& Msg)
{
    Msg.Result = DataSize();
}

// ---- save and restore ----

void TPgcBaseEntryField::SaveEditString()
{
    efSaveEdit = EditText();
}

void TPgcBaseEntryField::Restore()
{
    if (!efSaveEdit) {
        return;
    }
    // Restores the saved text through the picture, selects it all and clears the modified flag;
    // nothing happens if no text was saved.
    MergeWithPicture(*efSaveEdit);
    PlaceCaretByOption();
    SetSelection(0, kEndOfText);
    sefOptions.Exclude(sefModified);
    Invalidate();
    DoOnChange();
}

void TPgcBaseEntryField::TextChanged()
{
    SetModified(true);
    DoOnChange();
}

void TPgcBaseEntryField::DoOnChange()
{
    // Change events are suppressed while sefUpdating is set.
    if (!sefOptions.Contains(sefUpdating)) {
        OnChange(this);
    }
}

// ---- mouse ----

void TPgcBaseEntryField::WMLButtonDown(plat::TMessage& Msg)
{
    Inherited(Msg);
    // A click on an unfocused field sets sefNoHighlight, so WMSetFocus leaves the caret and
    // selection to the mouse-down command.
    if (!HaveFocus()) {
        sefOptions.Include(sefNoHighlight);
        SetSelection(0, 0);
        if (!Focused() && CanFocus()) {
            SetFocus();
        }
    }
    if (HaveFocus()) {
        PerformCommand(Msg, ccMouseDown);
    }
}

void TPgcBaseEntryField::WMLButtonDblClk(plat::TMessage& Msg)
{
    if (HaveFocus()) {
        PerformCommand(Msg, ccDoubleClick);
    }
    Inherited(Msg);
}

void TPgcBaseEntryField::WMMouseMove(plat::TMessage& Msg)
{
    Inherited(Msg);
    // Dragging counts only while the mouse is captured and the high bit of GetAsyncKeyState shows
    // the primary button still down.
    if (MouseCapture() && (plat::GetAsyncKeyState(PrimaryMouseButtonKey()) & 0x8000) != 0) {
        PerformCommand(Msg, ccMouseDrag);
    }
}

void TPgcBaseEntryField::WMMouseActivate(plat::TMessage& Msg)
{
    // At design time the inherited activation is skipped.
    if (!Designing()) {
        Inherited(Msg);
    }
}

// ---- pop-up menu ----

void TPgcBaseEntryField::WMRButtonUp(plat::TMessage& Msg)
{
    if (!HaveFocus() && !Focused() && CanFocus()) {
        SetFocus();
    }
    Inherited(Msg);
    if (PopupMenu() == nullptr) {
        // The built-in menu appears only when no PopupMenu is assigned; the coordinates are cast
        // to 16-bit signed values, so negative client positions keep their sign.
        ShowPopupMenu({static_cast<std::int16_t>(plat::LOWORD(Msg.LParam)),
                       static_cast<std::int16_t>(plat::HIWORD(Msg.LParam))});
    }
}

void TPgcBaseEntryField::ShowPopupMenu(plat::TPoint ClientPoint)
{
    const bool selected = efSelEnd > efSelStart;
    const bool readOnly = IsReadOnly();
    // A new menu owned by the field is built for each right-click, then deleted after Popup
    // returns and pending messages are processed.
    auto* menu = new plat::TPopupMenu(this);
    const auto add = [&](std::uint16_t Message, bool Enabled, void (TPgcBaseEntryField::*Handler)(plat::TObject*)) {
        auto* item = new plat::TMenuItem(menu);
        // A message number of 0 gives a separator line.
        item->SetCaption(Message == 0 ? "-" : plat::Utf16ToUtf8(MessageTextByNumber(Message)));
        item->SetEnabled(Enabled);
        if (Handler != nullptr) {
            item->OnClick = plat::TNotifyEvent(this, Handler);
        }
        menu->Items().Add(item);
    };
    add(kMsgRestore, Modified(), &TPgcBaseEntryField::PopupRestoreClick);
    add(0, true, nullptr);
    add(kMsgCut, selected && !readOnly, &TPgcBaseEntryField::PopupCutClick);
    add(kMsgCopy, selected, &TPgcBaseEntryField::PopupCopyClick);
    add(kMsgPaste, !readOnly && plat::IsClipboardFormatAvailable(plat::CF_TEXT), &TPgcBaseEntryField::PopupPasteClick);
    add(kMsgDelete, selected && !readOnly, &TPgcBaseEntryField::PopupDeleteClick);
    add(0, true, nullptr);
    // Select All is enabled only when the selection is shorter than the text.
    add(kMsgSelectAll, SelectionLength() < EditLength(), &TPgcBaseEntryField::PopupSelectAllClick);
    const plat::TPoint screen = ClientToScreen(ClientPoint);
    menu->SetPopupComponent(this);
    menu->Popup(screen.X, screen.Y);
    if (plat::Application != nullptr) {
        plat::Application->ProcessMessages();
    }
    delete menu;
}

void TPgcBaseEntryField::PopupRestoreClick(plat::TObject*)
{
    Restore();
    // After restoring, the caret and scroll offset are recomputed.
    UpdateCaretAndScroll(true);
}

void TPgcBaseEntryField::PopupCutClick(plat::TObject*)
{
    CutToClipboard();
}

void TPgcBaseEntryField::PopupCopyClick(plat::TObject*)
{
    CopyToClipboard();
}

void TPgcBaseEntryField::PopupPasteClick(plat::TObject*)
{
    PasteFromClipboard();
}

void TPgcBaseEntryField::PopupDeleteClick(plat::TObject*)
{
    ClearSelection();
}

void TPgcBaseEntryField::PopupSelectAllClick(plat::TObject*)
{
    SelectAll();
}

void TPgcBaseEntryField::FocusNextControl()
{
    if (plat::TCustomForm* form = plat::GetParentForm(this)) {
        // WM_NEXTDLGCTL with wParam 0 moves focus to the next control, and with 1 to the previous
        // one; it is posted, so the move happens later.
        plat::PostMessage(form->Handle(), plat::WM_NEXTDLGCTL, 0, 0);
    }
}

void TPgcBaseEntryField::FocusPreviousControl()
{
    if (plat::TCustomForm* form = plat::GetParentForm(this)) {
        plat::PostMessage(form->Handle(), plat::WM_NEXTDLGCTL, 1, 0);
    }
}

} // namespace qel
