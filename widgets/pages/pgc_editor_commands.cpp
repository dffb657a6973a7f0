// The paragraph editor's keyboard: key messages become command codes through
// the controller's command processor, and ProcessCommand carries out each
// command (caret moves, editing, clipboard, undo and markers).
#include "widgets/pages/pgc_editor.h"

#include "widgets/pages/para_list.h"
#include "widgets/pages/pgc_command_processor.h"
#include "widgets/pages/pgc_controller.h"

#include "platform/controls/control_types.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_messages.h"

namespace qel {

namespace {

// The key constants are compared with the raw WParam of key messages: Tab, Enter and Backspace in
// WMKeyDown, and Tab and Alt in WMSysKeyDown.
constexpr plat::WPARAM TabKey = 9;
constexpr plat::WPARAM EnterKey = 13;
constexpr plat::WPARAM BackspaceKey = 8;
constexpr plat::WPARAM AltKey = 18;
// Command codes at or above this value belong to the host. ProcessCommand hands them to
// OnUserCommand and fires no OnChange for them.
constexpr std::uint16_t FirstUserCommand = 256;
// Characters below this value are control characters. WMChar drops them, so Tab and Enter reach
// the editor only through the key-down path.
constexpr std::uint16_t FirstControlChar = 32;
// The go-to-marker and set-marker commands each take this many consecutive codes, starting at
// ccGotoMarker0 and ccSetMarker0.
constexpr int MarkerCount = 10;

// The marker number a key's code gives: the digit keys give 0 .. 9, any
// other key a number that names no marker.
std::uint8_t MarkerOfKey(std::uint16_t CharCode)
{
    // Subtraction in 16 bits, then truncation to 8 bits: '7' (55) gives 7, while 'A' (65) gives
    // 17, which is no marker.
    return static_cast<std::uint8_t>(CharCode - '0');
}

// The commands after which OnChange fires, whether or not the text changed.
bool FiresOnChange(std::uint16_t Cmd)
{
    // ccBack on a read-only editor only moves the caret, yet it is still listed here, so OnChange
    // fires for it.
    switch (Cmd) {
    case ccBack:
    case ccCut:
    case ccDel:
    case ccDelBol:
    case ccDelEol:
    case ccDelLine:
    case ccDelWord:
    case ccPaste:
    case ccRedo:
    case ccTab:
    case ccUndo:
    case TPgcCustomEditor::CharCommand:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- key messages ----

void TPgcCustomEditor::WMKeyDown(plat::TMessage& Msg)
{
    // The life token is taken before Inherited because the inherited handler or its events may
    // destroy the editor. Every Alive check after that point guards against touching a freed
    // object.
    const auto life = Life();
    Inherited(Msg);
    if (!life->Alive()) {
        return;
    }
    // Translate maps the key message to a command code. When ProcessCommand does not handle that
    // code, the Tab and Enter fallbacks below get their turn.
    const std::uint16_t code = Controller()->EntryCommands()->Translate(Msg);
    const auto key = static_cast<std::uint16_t>(Msg.WParam);
    if (ProcessCommand(code, key)) {
        Msg.Result = 0;
        return;
    }
    // ProcessCommand can run host handlers such as OnUserCommand, which may destroy the editor.
    if (!life->Alive()) {
        return;
    }
    if (Msg.WParam == TabKey && FWantTab) {
        edInsertTab();
        Msg.Result = 0;
    } else if (Msg.WParam == EnterKey && FWantEnter) {
        edNewLine(FInsertMode && !ReadOnly(), true);
        Msg.Result = 0;
    }
    // The flag is assigned on every key-down, so it affects only the WM_CHAR message that follows
    // this key. That character is dropped after a partial-key command or Backspace.
    edSuppressChar = code == ccPartialKey || Msg.WParam == BackspaceKey;
}

void TPgcCustomEditor::WMSysKeyDown(plat::TMessage& Msg)
{
    const auto life = Life();
    Inherited(Msg);
    // Tab and Alt alone get only the inherited handling.
    if (!life->Alive() || Msg.WParam == TabKey || Msg.WParam == AltKey) {
        return;
    }
    // Alt is forced into the shift state so that the command processor matches Alt bindings.
    plat::TShiftState shift = plat::KeyDataToShiftState(Msg.LParam);
    shift.Include(plat::ssAlt);
    const auto key = static_cast<std::uint16_t>(Msg.WParam);
    const std::uint16_t code = Controller()->EntryCommands()->TranslateKey(key, shift);
    if (code != 0) {
        ProcessCommand(code, key);
    }
}

void TPgcCustomEditor::WMChar(plat::TMessage& Msg)
{
    const auto life = Life();
    Inherited(Msg);
    if (!life->Alive() || edSuppressChar || Msg.WParam < FirstControlChar) {
        return;
    }
    ProcessCommand(CharCommand, static_cast<std::uint16_t>(Msg.WParam));
    Msg.Result = 0;
}

void TPgcCustomEditor::WMGetDlgCode(plat::TMessage& Msg)
{
    // At design time the control reports itself as static, so it asks for no keys.
    if (Designing()) {
        Msg.Result = plat::DLGC_STATIC;
        return;
    }
    Inherited(Msg);
    // Asking for arrows, all keys and characters keeps dialog navigation from taking them. Tab is
    // requested only when FWantTab is set.
    Msg.Result |= plat::DLGC_WANTARROWS | plat::DLGC_WANTALLKEYS | plat::DLGC_WANTCHARS;
    if (FWantTab) {
        Msg.Result |= plat::DLGC_WANTTAB;
    }
}

// ---- commands ----

bool TPgcCustomEditor::ProcessCommand(std::uint16_t Cmd, std::uint16_t CharCode)
{
    if (Cmd >= FirstUserCommand) {
        DoOnUserCommand(Cmd);
        return true;
    }
    switch (Cmd) {
    case ccBack:
        if (ReadOnly()) {
            edMoveLeft(false);
        } else {
            edDeleteBack();
        }
        break;
    case ccBotOfPage:
        edMoveBotOfPage(false);
        break;
    case ccCopy:
        if (HasSelection()) {
            CopyToClipboard();
        }
        break;
    // Control characters are swallowed: the method returns true without acting.
    case ccCtrlChar:
        break;
    case ccCut:
        CutToClipboard();
        break;
    case ccDel:
        edDeleteChar();
        break;
    case ccDelBol:
        edDeleteToBol();
        break;
    case ccDelEol:
        edDeleteToEol();
        break;
    case ccDelLine:
        edDeleteLine();
        break;
    case ccDelWord:
        edDeleteWord();
        break;
    case ccDown:
    case ccExtendDown:
        edMoveCaret(0, 1, false, Cmd == ccExtendDown);
        break;
    case ccEnd:
    case ccExtendEnd:
        edMoveEnd(Cmd == ccExtendEnd);
        break;
    case ccHome:
    case ccExtendHome:
        edMoveHome(Cmd == ccExtendHome);
        break;
    case ccLeft:
    case ccExtendLeft:
        edMoveLeft(Cmd == ccExtendLeft);
        break;
    case ccRight:
    case ccExtendRight:
        edMoveRight(Cmd == ccExtendRight);
        break;
    case ccNextPage:
    case ccExtendPgDn:
        edMovePage(1, Cmd == ccExtendPgDn);
        break;
    case ccPrevPage:
    case ccExtendPgUp:
        edMovePage(-1, Cmd == ccExtendPgUp);
        break;
    case ccUp:
    case ccExtendUp:
        edMoveCaret(0, -1, false, Cmd == ccExtendUp);
        break;
    case ccExtBotOfPage:
        if (edCurLine >= edTopLine && edCurLine < edTopLine + edRows) {
            edMoveBotOfPage(true);
        }
        break;
    case ccExtTopOfPage:
        if (edCurLine >= edTopLine && edCurLine < edTopLine + edRows) {
            edMoveTopOfPage(true);
        }
        break;
    case ccFirstPage:
    case ccExtFirstPage:
        edMoveCaretTo(1, 1, Cmd == ccExtFirstPage);
        break;
    case ccLastPage:
    case ccExtLastPage:
        // The caret lands one column past the last character of the last line.
        edMoveCaretTo(LineCount(), edParas->LineLength(LineCount()) + 1, Cmd == ccExtLastPage);
        break;
    case ccWordLeft:
    case ccExtWordLeft:
        edMoveWordLeft(Cmd == ccExtWordLeft);
        break;
    case ccWordRight:
    case ccExtWordRight:
        edMoveWordRight(Cmd == ccExtWordRight);
        break;
    case ccIns:
        SetInsertMode(!FInsertMode);
        break;
    case ccNewLine:
        edNewLine(FInsertMode && !ReadOnly(), true);
        break;
    case ccPaste:
        PasteFromClipboard();
        break;
    case ccRedo:
        Redo();
        break;
    case ccUndo:
        Undo();
        break;
    case ccScrollDown:
        edVScrollBy(FWheelDelta);
        break;
    case ccScrollUp:
        edVScrollBy(-FWheelDelta);
        break;
    case ccTab:
        edInsertTab();
        break;
    case ccTopOfPage:
        edMoveTopOfPage(false);
        break;
    case CharCommand:
        if (!ReadOnly()) {
            edInsertChar(static_cast<char16_t>(CharCode));
        }
        break;
    default:
        // The marker number comes from the key code, not from the command's offset. The digit key
        // '3' gives marker 3 for any code in this range.
        if (Cmd >= ccGotoMarker0 && Cmd < ccGotoMarker0 + MarkerCount) {
            GotoMarker(MarkerOfKey(CharCode));
            break;
        }
        if (Cmd >= ccSetMarker0 && Cmd < ccSetMarker0 + MarkerCount) {
            SetMarker(MarkerOfKey(CharCode));
            break;
        }
        // Returning false lets WMKeyDown try its Tab and Enter handling.
        return false;
    }
    // OnChange fires only after a handled command, and only for the commands listed in
    // FiresOnChange.
    if (FiresOnChange(Cmd)) {
        DoOnChange();
    }
    return true;
}

void TPgcCustomEditor::DoOnUserCommand(std::uint16_t Command)
{
    OnUserCommand(this, Command);
}

// ---- undo and redo ----

void TPgcCustomEditor::Undo()
{
    if (!CanUndo()) {
        // When there is nothing to undo, the editor beeps and changes nothing.
        plat::MessageBeep(0);
        return;
    }
    std::int32_t para = 0;
    std::int32_t pos = 0;
    // The paragraph list undoes the step and reports the paragraph and position where the caret
    // should go.
    edParas->Undo(this, para, pos);
    PlaceCaretAt({para, pos});
    // The line count may differ after an undo, so the vertical scroll range is recomputed before
    // the view is repainted.
    edSetVScrollRange();
    edScrollPrim(0, 0);
    ShowUndoneCaret();
}

void TPgcCustomEditor::Redo()
{
    if (!CanRedo()) {
        plat::MessageBeep(0);
        return;
    }
    std::int32_t para = 0;
    std::int32_t pos = 0;
    edParas->Redo(this, para, pos);
    PlaceCaretAt({para, pos});
    ShowUndoneCaret();
}

// The selection is collapsed and the view redrawn. The caret is placed again only when
// edCaretInView reports it outside the view; effCol is not used.
void TPgcCustomEditor::ShowUndoneCaret()
{
    edCollapseSelection(false);
    edRedraw(false);
    int effCol = 0;
    if (!edCaretInView(effCol)) {
        edMoveCaretTo(edCurLine, edCurCol, false);
    }
}

} // namespace qel
