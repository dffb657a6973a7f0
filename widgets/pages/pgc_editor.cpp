// The paragraph editor's frame: construction with its defaults and parts,
// destruction, the settings and their reactions, window creation, focus and
// the platform notifications, and the published form of the class.
#include "widgets/pages/pgc_editor.h"

#include "widgets/pages/para_list.h"
#include "widgets/pages/pgc_border.h"
#include "widgets/pages/pgc_colors.h"
#include "widgets/pages/pgc_controller.h"
#include "widgets/pages/pgc_editor_margins.h"
#include "widgets/pages/pgc_fixed_font.h"
#include "widgets/pages/pgc_resources.h"
#include "widgets/pages/pgc_single_caret.h"

#include "platform/canvas/bitmap.h"
#include "platform/controls/cursors.h"
#include "platform/controls/form.h"
#include "platform/controls/screen.h"
#include "platform/controls/window_styles.h"
#include "platform/objects/reader.h"

namespace qel {

// TPgcCustomEditor is declared with its base only. The published settings below belong to
// TPgcEditor and go through the custom editor's accessors. Entries given nullptr in place of a
// setter publish only a getter, and LeftMargin and RightMargin carry no default.
PLAT_DEFINE_CLASS(TPgcCustomEditor, TPgcEditBase)

PLAT_DEFINE_CLASS(TPgcEditor, TPgcCustomEditor,
    plat::Published("AutoIndent", &TPgcCustomEditor::AutoIndent, &TPgcCustomEditor::SetAutoIndent).Default(false),
    plat::Published("NewStyleIndent", &TPgcCustomEditor::NewStyleIndent, &TPgcCustomEditor::SetNewStyleIndent)
        .Default(false),
    plat::Published("Borders", &TPgcCustomEditor::Borders, nullptr),
    plat::Published("BorderStyle", &TPgcCustomEditor::BorderStyle, &TPgcCustomEditor::SetBorderStyle,
        {"bsNone", "bsSingle"}).Default(TPgcCustomEditor::bsSingle),
    plat::Published("ByteLimit", &TPgcCustomEditor::ByteLimit, &TPgcCustomEditor::SetByteLimit)
        .Default(TPgcCustomEditor::NoLimit),
    plat::Published("CaretIns", &TPgcCustomEditor::CaretIns, nullptr),
    plat::Published("CaretOvr", &TPgcCustomEditor::CaretOvr, nullptr),
    plat::Published("Ctl3D", &TPgcCustomEditor::Ctl3D, &TPgcCustomEditor::SetCtl3D).Default(true),
    plat::Published("Cursor", &plat::TControl::Cursor, &plat::TControl::SetCursor).Default(plat::crIBeam),
    plat::Published("FixedFont", &TPgcCustomEditor::FixedFont, nullptr),
    plat::Published("HideSelection", &TPgcCustomEditor::HideSelection, &TPgcCustomEditor::SetHideSelection)
        .Default(true),
    plat::Published("HighlightColors", &TPgcCustomEditor::HighlightColors, nullptr),
    plat::Published("InsertMode", &TPgcCustomEditor::InsertMode, &TPgcCustomEditor::SetInsertMode).Default(true),
    plat::Published("LabelInfo", &TPgcCustomControl::LabelInfo, nullptr),
    plat::Published("LeftMargin", &TPgcCustomEditor::LeftMargin, &TPgcCustomEditor::SetLeftMargin),
    plat::Published("RightMargin", &TPgcCustomEditor::RightMargin, &TPgcCustomEditor::SetRightMargin),
    plat::Published("MarginColor", &TPgcCustomEditor::MarginColor, &TPgcCustomEditor::SetMarginColor)
        .Default(plat::clWindow),
    plat::Published("MarginOptions", &TPgcCustomEditor::MarginOptions, nullptr),
    plat::Published("ParaLengthLimit", &TPgcCustomEditor::ParaLengthLimit, &TPgcCustomEditor::SetParaLengthLimit)
        .Default(TPgcCustomEditor::MaxParaLengthLimit),
    plat::Published("ParaLimit", &TPgcCustomEditor::ParaLimit, &TPgcCustomEditor::SetParaLimit)
        .Default(TPgcCustomEditor::NoLimit),
    plat::Published("ReadOnly", &TPgcCustomEditor::ReadOnly, &TPgcCustomEditor::SetReadOnly).Default(false),
    plat::Published("RuleColor", &TPgcCustomEditor::RuleColor, &TPgcCustomEditor::SetRuleColor)
        .Default(plat::clNavy),
    plat::Published("ScrollBars", &TPgcCustomEditor::ScrollBars, &TPgcCustomEditor::SetScrollBars,
        {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}).Default(TPgcCustomEditor::ssBoth),
    plat::Published("ScrollBarsAlways", &TPgcCustomEditor::ScrollBarsAlways,
        &TPgcCustomEditor::SetScrollBarsAlways).Default(false),
    plat::Published("ScrollPastEnd", &TPgcCustomEditor::ScrollPastEnd, &TPgcCustomEditor::SetScrollPastEnd)
        .Default(false),
    plat::Published("ShowBookmarks", &TPgcCustomEditor::ShowBookmarks, &TPgcCustomEditor::SetShowBookmarks)
        .Default(true),
    plat::Published("ShowLineNumbers", &TPgcCustomEditor::ShowLineNumbers, &TPgcCustomEditor::SetShowLineNumbers)
        .Default(false),
    plat::Published("ShowRules", &TPgcCustomEditor::ShowRules, &TPgcCustomEditor::SetShowRules).Default(false),
    plat::Published("ShowWrapColumn", &TPgcCustomEditor::ShowWrapColumn, &TPgcCustomEditor::SetShowWrapColumn)
        .Default(false),
    plat::Published("TabSize", &TPgcCustomEditor::TabSize, &TPgcCustomEditor::SetTabSize).Default(8),
    plat::Published("TabType", &TPgcCustomEditor::TabType, &TPgcCustomEditor::SetTabType,
        {"ttReal", "ttFixed", "ttSmart"}).Default(ttReal),
    plat::Published("TrimWhiteSpace", &TPgcCustomEditor::TrimWhiteSpace, &TPgcCustomEditor::SetTrimWhiteSpace)
        .Default(true),
    plat::Published("UndoBufferSize", &TPgcCustomEditor::UndoBufferSize, &TPgcCustomEditor::SetUndoBufferSize)
        .Default(8192),
    plat::Published("WantEnter", &TPgcCustomEditor::WantEnter, &TPgcCustomEditor::SetWantEnter).Default(true),
    plat::Published("WantTab", &TPgcCustomEditor::WantTab, &TPgcCustomEditor::SetWantTab).Default(false),
    plat::Published("WordWrap", &TPgcCustomEditor::WordWrap, &TPgcCustomEditor::SetWordWrap).Default(false),
    plat::Published("WrapAtLeft", &TPgcCustomEditor::WrapAtLeft, &TPgcCustomEditor::SetWrapAtLeft).Default(true),
    plat::Published("WrapColumn", &TPgcCustomEditor::WrapColumn, &TPgcCustomEditor::SetWrapColumn).Default(80),
    plat::Published("WrapToWindow", &TPgcCustomEditor::WrapToWindow, &TPgcCustomEditor::SetWrapToWindow)
        .Default(false),
    plat::Published("WheelDelta", &TPgcCustomEditor::WheelDelta, &TPgcCustomEditor::SetWheelDelta).Default(1))

PLAT_BEGIN_MESSAGES(TPgcCustomEditor, TPgcEditBase)
    PLAT_MESSAGE(plat::CM_FONTCHANGED, CMFontChanged)
    PLAT_MESSAGE(plat::CM_CTL3DCHANGED, CMCtl3DChanged)
    PLAT_MESSAGE(plat::CM_DIALOGCHAR, CMDialogChar)
    PLAT_MESSAGE(plat::WM_ERASEBKGND, WMEraseBkgnd)
    PLAT_MESSAGE(plat::WM_MOUSEACTIVATE, WMMouseActivate)
    PLAT_MESSAGE(plat::WM_SETFOCUS, WMSetFocus)
    PLAT_MESSAGE(plat::WM_KILLFOCUS, WMKillFocus)
    PLAT_MESSAGE(plat::WM_SIZE, WMSize)
    PLAT_MESSAGE(plat::WM_HSCROLL, WMHScroll)
    PLAT_MESSAGE(plat::WM_VSCROLL, WMVScroll)
    PLAT_MESSAGE(PGCM_SHOWSTATUS, edShowStatusMessage)
    PLAT_MESSAGE(plat::WM_KEYDOWN, WMKeyDown)
    PLAT_MESSAGE(plat::WM_SYSKEYDOWN, WMSysKeyDown)
    PLAT_MESSAGE(plat::WM_CHAR, WMChar)
    PLAT_MESSAGE(plat::WM_GETDLGCODE, WMGetDlgCode)
    PLAT_MESSAGE(plat::WM_SETCURSOR, WMSetCursor)
    PLAT_MESSAGE(plat::WM_LBUTTONDOWN, WMLButtonDown)
    PLAT_MESSAGE(plat::WM_MOUSEMOVE, WMMouseMove)
    PLAT_MESSAGE(plat::WM_LBUTTONUP, WMLButtonUp)
    PLAT_MESSAGE(plat::WM_LBUTTONDBLCLK, WMLButtonDblClk)
    PLAT_MESSAGE(plat::WM_TIMER, WMTimer)
    PLAT_MESSAGE(plat::WM_CAPTURECHANGED, WMCaptureChanged)
PLAT_END_MESSAGES

namespace {

// Passed to NewParaList by the constructor. It matches the Default(8192) published for
// UndoBufferSize.
constexpr std::uint16_t DefaultUndoSize = 8192;
// Width and height given to SetBounds in the constructor; the control keeps its current Left and
// Top.
constexpr int DefaultWidth = 200;
constexpr int DefaultHeight = 150;
constexpr std::uint32_t AltHeldBit = 1u << 29;     // key data of a character typed with Alt
// The ASCII backspace code. CMDialogChar compares the message's WParam with it.
constexpr plat::WPARAM BackspaceChar = 8;

// Every printable ASCII punctuation character but the underscore, after
// the blanks and line breaks.
constexpr const char* DefaultWordDelimiters = "\t'\r\n ,./?;:`\"<>[]{}-=\\+|()%@&^$#!~*";

} // namespace

// ---- construction and destruction ----

TPgcCustomEditor::TPgcCustomEditor(plat::TComponent* AOwner)
    : TPgcEditBase(AOwner), FMargins(std::make_unique<TPgcEditorMargins>(this)),
      FWordDelimiters(DefaultWordDelimiters), edPrev(this), edNext(this)
{
    // Adds csOpaque and csDoubleClicks to the inherited style. The control then draws its own
    // background (see WMEraseBkgnd) and receives WM_LBUTTONDBLCLK, which the message map routes to
    // WMLButtonDblClk.
    plat::TControlStyle style = ControlStyle();
    style += {plat::csOpaque, plat::csDoubleClicks};
    SetControlStyle(style);
    // Adds the character codes from 10 to 32 to FClipboardChars. This covers line feed, carriage
    // return and space.
    FClipboardChars.IncludeRange(10, 32);
    // The handle is kept in edSelCursor. The destructor destroys it only when it is not zero.
    edSelCursor = LoadLibraryCursor("PGLINECURSOR");
    // The paragraph list must exist before the steps below and before any setter runs, because
    // SetByteLimit, SetTabSize, SetWordWrap and the others forward to edParas. The list starts
    // unwrapped, matching the published WordWrap default of false.
    NewParaList(DefaultUndoSize, false);
    edCollapseSelection(false);
    // The caret pair is created after the paragraph list. SetInsertMode, the caret getters and the
    // focus handlers dereference edCaret without a check.
    CreateCaretAndParts();
    SetCursor(plat::crIBeam);
    SetBounds(Left(), Top(), DefaultWidth, DefaultHeight);
    SetParentColor(false);
}

// Builds the caret pair, highlight colours, borders and fixed font, and points each part's change
// event back at the editor. A later edit to any part then repaints the editor or recomputes its
// layout.
void TPgcCustomEditor::CreateCaretAndParts()
{
    edCaret = std::make_unique<TPgcCaretPair>(this);
    // Selected text is drawn in clHighlightText on clHighlight. Any colour change only invalidates
    // the editor.
    FHighlightColors = std::make_unique<TPgcColors>(plat::clHighlightText, plat::clHighlight);
    FHighlightColors->OnColorChange = plat::TNotifyEvent(this, &TPgcCustomEditor::edHighlightColorsChanged);
    FBorders = std::make_unique<TPgcBorders>();
    // All four borders share one handler. Enabling any of them turns off the window's own border
    // and 3D edge (see edBordersChanged).
    for (TPgcBorder* border : {FBorders->LeftBorder(), FBorders->RightBorder(), FBorders->TopBorder(),
             FBorders->BottomBorder()}) {
        border->OnChange = plat::TNotifyEvent(this, &TPgcCustomEditor::edBordersChanged);
    }
    FFixedFont = std::make_unique<TPgcFixedFont>();
    FFixedFont->SetColor(plat::clWindowText);
    // A fixed font change goes through the same CM_FONTCHANGED path as a change to the control's
    // font. Row and column metrics and the caret are therefore recomputed.
    FFixedFont->OnChange = plat::TNotifyEvent(this, &TPgcCustomEditor::edFixedFontChanged);
}

TPgcCustomEditor::~TPgcCustomEditor()
{
    // Marks the component as being destroyed before the window and parts are torn down.
    Destroying();
    // The window goes first: its last messages (the focus leaving) still
    // reach a whole editor.
    if (HandleAllocated()) {
        DestroyHandle();
    }
    // edCaret is released only after DestroyHandle, because WMKillFocus still calls
    // edCaret->SetLinked.
    edCaret.reset();
    // A zero handle, left when LoadLibraryCursor produced none, is never passed to DestroyCursor.
    if (edSelCursor != 0) {
        plat::DestroyCursor(edSelCursor);
    }
    edDetach();
}

void TPgcCustomEditor::NewParaList(std::uint16_t UndoSize, bool Wrap)
{
    // The wrap flag and undo size are fixed when the list is built. Later changes go through
    // SetWordWrap and SetUndoBufferSize.
    edParas = new TPgcParaList(this, UndoSize, Wrap);
    // This hook lets the list change the mouse cursor through the global Screen. When no Screen
    // object exists, the request is dropped.
    edParas->SetScreenCursor = [](std::int32_t Cursor) {
        if (plat::Screen != nullptr) {
            plat::Screen->SetCursor(Cursor);
        }
    };
}

// ---- settings ----

void TPgcCustomEditor::SetNewStyleIndent(bool Value)
{
    // Turning NewStyleIndent on forces FAutoIndent on directly, bypassing SetAutoIndent. Turning
    // it off leaves AutoIndent as it was.
    FNewStyleIndent = Value;
    if (Value) {
        FAutoIndent = true;
    }
}

void TPgcCustomEditor::SetBorderStyle(TBorderStyle Value)
{
    // CreateParams reads the border style, so a change takes effect only through a new window.
    if (Value != FBorderStyle) {
        FBorderStyle = Value;
        edRecreateWnd();
    }
}

void TPgcCustomEditor::SetCtl3D(bool Value)
{
    // The CM_CTL3DCHANGED handler recreates the window only when the border style is bsSingle and
    // the form is not loading.
    if (Value != FCtl3D) {
        FCtl3D = Value;
        Perform(plat::CM_CTL3DCHANGED);
    }
}

void TPgcCustomEditor::SetByteLimit(std::int32_t Value)
{
    // Negative limits are ignored. FByteLimit is read back from MaxBytes, so it holds what the
    // list accepted rather than Value itself.
    if (Value < 0) {
        return;
    }
    edParas->SetByteLimit(Value);
    FByteLimit = edParas->MaxBytes();
}

TPgcCaret* TPgcCustomEditor::CaretIns() const
{
    // The caret getters and setters forward to the caret pair, which exists from the constructor
    // until the destructor.
    return edCaret->InsCaretType();
}

TPgcCaret* TPgcCustomEditor::CaretOvr() const
{
    return edCaret->OvrCaretType();
}

void TPgcCustomEditor::SetCaretIns(TPgcCaret* Value)
{
    edCaret->SetInsCaretType(Value);
}

void TPgcCustomEditor::SetCaretOvr(TPgcCaret* Value)
{
    edCaret->SetOvrCaretType(Value);
}

void TPgcCustomEditor::SetFixedFont(const plat::TPersistent* Value)
{
    // The value is copied into the owned font through Assign; FFixedFont itself is never replaced.
    FFixedFont->Assign(Value);
}

void TPgcCustomEditor::SetHideSelection(bool Value)
{
    if (Value != FHideSelection) {
        FHideSelection = Value;
        Invalidate();
    }
}

void TPgcCustomEditor::SetInsertMode(bool Value)
{
    if (Value != FInsertMode) {
        // The caret pair switches shape, and the caret is placed again so the new shape shows at
        // once.
        FInsertMode = Value;
        edCaret->SetInsertMode(Value);
        edPositionCaret(0);
    }
}

int TPgcCustomEditor::LeftMargin() const
{
    // The editor keeps no margin fields of its own. Both sides live in FMargins as line positions,
    // and ReadLegacyMargin also writes them through these setters.
    return FMargins->Left()->LinePosition();
}

void TPgcCustomEditor::SetLeftMargin(int Value)
{
    FMargins->Left()->SetLinePosition(Value);
}

int TPgcCustomEditor::RightMargin() const
{
    return FMargins->Right()->LinePosition();
}

void TPgcCustomEditor::SetRightMargin(int Value)
{
    FMargins->Right()->SetLinePosition(Value);
}

void TPgcCustomEditor::SetMarginColor(plat::TColor Value)
{
    if (Value != FMarginColor) {
        FMarginColor = Value;
        Invalidate();
    }
}

void TPgcCustomEditor::SetParaLengthLimit(std::int32_t Value)
{
    // Accepted values run from 1 to MaxParaLengthLimit. For example, 0 or MaxParaLengthLimit + 1
    // is ignored, as is the current value. Unlike the other limits, the field stores Value itself,
    // not a figure read back from the list.
    if (Value < 1 || Value > MaxParaLengthLimit || Value == FParaLengthLimit) {
        return;
    }
    edParas->SetMaxParaLen(Value);
    FParaLengthLimit = Value;
    // The horizontal scroll range depends on the longest possible paragraph, so both the range and
    // the thumb position are refreshed.
    edSetHScrollRange();
    edSetHScrollPos();
}

void TPgcCustomEditor::SetParaLimit(std::int32_t Value)
{
    // Limits below 1 are ignored. FParaLimit is read back from MaxParas.
    if (Value < 1) {
        return;
    }
    edParas->SetParaLimit(Value);
    FParaLimit = edParas->MaxParas();
}

void TPgcCustomEditor::SetRuleColor(plat::TColor Value)
{
    // The colour is always stored, but a repaint happens only while rules are shown.
    FRuleColor = Value;
    if (FShowRules) {
        Invalidate();
    }
}

void TPgcCustomEditor::SetScrollBars(TScrollStyle Value)
{
    if (Value == FScrollBars) {
        return;
    }
    FScrollBars = Value;
    // With no scroll bars, ScrollBarsAlways is cleared directly rather than through its setter.
    // That way the single edRecreateWnd below covers both changes.
    if (Value == ssNone) {
        FScrollBarsAlways = false;
    }
    edRecreateWnd();
}

void TPgcCustomEditor::SetScrollBarsAlways(bool Value)
{
    // ScrollBarsAlways can be true only when some scroll bar exists. For example, Value true with
    // ssNone gives false, and nothing happens if the flag was already false.
    const bool always = Value && FScrollBars != ssNone;
    if (always != FScrollBarsAlways) {
        FScrollBarsAlways = always;
        edRecreateWnd();
    }
}

void TPgcCustomEditor::SetScrollPastEnd(bool Value)
{
    FScrollPastEnd = Value;
    // ScrollPastEnd and word wrap exclude each other: this turns wrap off, and SetWordWrap(true)
    // clears FScrollPastEnd. SetWordWrap(false) leaves FScrollPastEnd alone, so the value stored
    // here holds.
    if (Value) {
        SetWordWrap(false);
    }
}

void TPgcCustomEditor::SetShowBookmarks(bool Value)
{
    if (Value == FShowBookmarks) {
        return;
    }
    FShowBookmarks = Value;
    // Glyphs are loaded on showing and released on hiding. CreateWnd also reloads them for a new
    // window while bookmarks are shown.
    if (Value) {
        edLoadBookmarkGlyphs();
    } else {
        edBMGlyphs.reset();
    }
    Invalidate();
}

void TPgcCustomEditor::SetShowLineNumbers(bool Value)
{
    if (Value == FShowLineNumbers) {
        return;
    }
    TPgcEditorMargin& left = *FMargins->Left();
    if (Value) {
        // The width is stored in edLineNumW, so hiding subtracts the same amount that showing
        // added. For example, with LinePosition 4 and edLineNumW 30, showing moves the margin to
        // 34 plus LineNumberGap, and hiding moves it back to 4.
        edLineNumW = LineNumberWidth();
        // While loading, only the flag and width change, and the left margin keeps its streamed
        // value.
        if (!Loading()) {
            left.SetLinePosition(left.LinePosition() + edLineNumW + LineNumberGap);
        }
    } else if (!Loading()) {
        left.SetLinePosition(left.LinePosition() - edLineNumW - LineNumberGap);
    }
    FShowLineNumbers = Value;
    Invalidate();
}

void TPgcCustomEditor::SetShowRules(bool Value)
{
    if (Value != FShowRules) {
        FShowRules = Value;
        // Row and column layout is recomputed only when a window exists; otherwise CreateWnd does
        // it later.
        if (HandleAllocated()) {
            edCalcRowColInfo();
        }
        Invalidate();
    }
}

void TPgcCustomEditor::SetShowWrapColumn(bool Value)
{
    if (Value != FShowWrapColumn) {
        FShowWrapColumn = Value;
        Invalidate();
    }
}

void TPgcCustomEditor::SetTabSize(std::uint8_t Value)
{
    // A tab size of 0 is ignored. The stored size is read back from the list.
    if (Value == 0 || Value == FTabSize) {
        return;
    }
    edParas->SetTabSize(Value);
    FTabSize = edParas->TabSize();
    Invalidate();
}

void TPgcCustomEditor::SetTabType(TTabType Value)
{
    if (Value != FTabType) {
        FTabType = Value;
        Invalidate();
    }
}

void TPgcCustomEditor::SetUndoBufferSize(std::uint16_t Value)
{
    edParas->SetUndoSize(Value);
    // The stored size is what the undo buffer reports after the list applies Value, which may
    // differ from Value.
    FUndoBufferSize = edParas->UndoBuffer().BufSize();
}

void TPgcCustomEditor::SetWordDelimiters(const std::string& Value)
{
    // An empty string is ignored, so a set of delimiters is always kept.
    if (!Value.empty()) {
        FWordDelimiters = Value;
    }
}

void TPgcCustomEditor::SetWordWrap(bool Value)
{
    // The flag is read back from the list. Turning wrap on then forces WrapAtLeft on and
    // ScrollPastEnd off, writing both fields directly.
    edParas->SetWordWrap(Value);
    FWordWrap = edParas->WordWrap();
    if (FWordWrap) {
        FWrapAtLeft = true;
        FScrollPastEnd = false;
        // A column block's screen columns hold on unwrapped lines only.
        edRectSelect = false;
    }
}

void TPgcCustomEditor::SetWrapAtLeft(bool Value)
{
    // WrapAtLeft cannot be false while wrapping. For example, Value false with wrap on still
    // stores true.
    FWrapAtLeft = edParas->WordWrap() || Value;
}

void TPgcCustomEditor::SetWrapColumn(std::int32_t Value)
{
    if (Value < 1) {
        return;
    }
    // Columns below 1 are ignored. The column is read back from the list.
    edParas->SetWrapColumn(Value);
    FWrapColumn = edParas->WrapColumn();
}

void TPgcCustomEditor::SetWrapToWindow(bool Value)
{
    FWrapToWindow = Value;
    // With no window, the setting only waits; CreateWnd applies it through edWrapToWindow.
    if (HandleAllocated()) {
        edWrapToWindow();
    }
}

// Recomputes layout and rewraps, then repaints at once with Repaint rather than waiting for
// Invalidate. Nothing happens without a window.
void TPgcCustomEditor::edAdjustMargins()
{
    if (!HandleAllocated()) {
        return;
    }
    edCalcRowColInfo();
    edWrapToWindow();
    Repaint();
}

void TPgcCustomEditor::edBordersChanged(plat::TObject*)
{
    for (const TPgcBorder* border : {FBorders->LeftBorder(), FBorders->RightBorder(), FBorders->TopBorder(),
             FBorders->BottomBorder()}) {
        // The first enabled border is enough to turn off the window's border and 3D edge.
        // Disabling all borders later does not restore them.
        if (border->Enabled()) {
            SetBorderStyle(bsNone);
            SetCtl3D(false);
            break;
        }
    }
    Invalidate();
}

void TPgcCustomEditor::edHighlightColorsChanged(plat::TObject*)
{
    Invalidate();
}

void TPgcCustomEditor::edFixedFontChanged(plat::TObject*)
{
    Perform(plat::CM_FONTCHANGED);
}

void TPgcCustomEditor::edLoadBookmarkGlyphs()
{
    edBMGlyphs = LoadLibraryBitmap("PGMARKERS");
}

// ---- streaming ----

void TPgcCustomEditor::DefineProperties(plat::TFiler& Filer)
{
    TPgcEditBase::DefineProperties(Filer);
    // Only a reader is given and the last argument is false, so the old Margin entry is read from
    // older forms but never written.
    Filer.DefineProperty("Margin", [this](plat::TReader& Reader) { ReadLegacyMargin(Reader); }, {}, false);
}

// Older forms kept one margin for both sides.
void TPgcCustomEditor::ReadLegacyMargin(plat::TReader& Reader)
{
    // The one stored integer becomes both the left and the right margin.
    const int margin = Reader.ReadInteger();
    SetLeftMargin(margin);
    SetRightMargin(margin);
}

// ---- window ----

void TPgcCustomEditor::CreateParams(plat::TCreateParams& Params)
{
    TPgcEditBase::CreateParams(Params);
    // ssBoth matches both tests and gets both scroll bars; ssNone gets neither.
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
        Params.Style |= plat::WS_HSCROLL;
    }
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
        Params.Style |= plat::WS_VSCROLL;
    }
    // A single border becomes the client-edge extended style when Ctl3D is on and a plain
    // WS_BORDER otherwise. bsNone adds nothing.
    if (FBorderStyle == bsSingle) {
        if (FCtl3D) {
            Params.ExStyle |= plat::WS_EX_CLIENTEDGE;
        } else {
            Params.Style |= plat::WS_BORDER;
        }
    }
}

void TPgcCustomEditor::CreateWnd()
{
    TPgcEditBase::CreateWnd();
    // These flags mirror the style bits chosen in CreateParams from the same FScrollBars value.
    edHScroll = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    edVScroll = FScrollBars == ssVertical || FScrollBars == ssBoth;
    // Scroll ranges, layout and wrapping are set only after the base class has made the window,
    // since each of them needs it.
    edSetVScrollRange();
    edSetHScrollRange();
    edCalcRowColInfo();
    edWrapToWindow();
    if (FShowBookmarks) {
        edLoadBookmarkGlyphs();
    }
}

// The focus moves on before the window goes (the form's next control takes
// it) and comes back to the new window.
void TPgcCustomEditor::edRecreateWnd()
{
    // Without a window, nothing needs recreating: CreateParams reads the current settings when one
    // is made.
    if (!HandleAllocated()) {
        return;
    }
    const bool focused = Focused();
    if (focused) {
        if (plat::TCustomForm* form = plat::GetParentForm(this)) {
            // WM_NEXTDLGCTL with zero arguments moves the form's focus to the next control.
            plat::SendMessage(form->Handle(), plat::WM_NEXTDLGCTL, 0, 0);
        }
    }
    RecreateWnd();
    // The focus is restored only if the new window can take it.
    if (focused && CanFocus()) {
        SetFocus();
    }
}

void TPgcCustomEditor::CMFontChanged(plat::TMessage& Msg)
{
    Inherited(Msg);
    // While loading or without a window, the base handler alone runs; CreateWnd later computes the
    // layout.
    if (Loading() || !HandleAllocated()) {
        return;
    }
    edCalcRowColInfo();
    edWrapToWindow();
    // Caret metrics are reset only while focused, because the caret is linked and shown only
    // between WMSetFocus and WMKillFocus.
    if (Focused()) {
        edSetCaretMetrics();
        edPositionCaret(0);
    }
}

void TPgcCustomEditor::CMCtl3DChanged(plat::TMessage& Msg)
{
    if (!Loading() && FBorderStyle == bsSingle) {
        edRecreateWnd();
    }
    Inherited(Msg);
}

void TPgcCustomEditor::CMDialogChar(plat::TMessage& Msg)
{
    // Result becomes 1 only when the code is 8 and bit 29 of LParam is set. Any other character
    // reaches the base handler with Result untouched.
    if (Msg.WParam == BackspaceChar && (static_cast<std::uint32_t>(Msg.LParam) & AltHeldBit) != 0) {
        Msg.Result = 1;
    }
    Inherited(Msg);
}

// The paint covers the whole client area itself.
void TPgcCustomEditor::WMEraseBkgnd(plat::TMessage& Msg)
{
    // The base handler is not called, so no default erase runs; Result 1 reports the erase as
    // done.
    Msg.Result = 1;
}

void TPgcCustomEditor::WMMouseActivate(plat::TMessage& Msg)
{
    if (!Focused()) {
        // A click on an unfocused editor activates it, unless the controller has an error pending.
        // In that case the click is eaten without activating.
        Msg.Result = Controller()->ErrorPending() ? plat::MA_NOACTIVATEANDEAT : plat::MA_ACTIVATE;
        return;
    }
    Inherited(Msg);
}

// Every editor and entry field of a controller shares one insert mode,
// which travels with the focus.
void TPgcCustomEditor::WMSetFocus(plat::TMessage& Msg)
{
    Inherited(Msg);
    // The controller's shared mode is taken before the caret is linked, sized, placed and shown,
    // in that order.
    SetInsertMode(Controller()->InsertMode());
    edCaret->SetLinked(true);
    edSetCaretMetrics();
    edPositionCaret(0);
    edCaret->SetVisible(true);
    // With HideSelection, the selection was drawn hidden while unfocused, so it is redrawn on
    // gaining focus.
    if (FHideSelection) {
        edRedraw(false);
    }
}

void TPgcCustomEditor::WMKillFocus(plat::TMessage& Msg)
{
    // The caret is unlinked and the selection redrawn before the editor's insert mode is handed
    // back to the controller.
    edCaret->SetLinked(false);
    if (FHideSelection) {
        edRedraw(false);
    }
    Controller()->SetInsertMode(FInsertMode);
    Inherited(Msg);
}

void TPgcCustomEditor::DoOnMouseWheel(plat::TShiftState Shift, std::uint16_t Delta, std::uint16_t XPos,
    std::uint16_t YPos)
{
    TPgcEditBase::DoOnMouseWheel(Shift, Delta, XPos, YPos);
    // The top bit of Delta marks rotation toward the user. For example, with FWheelDelta 1, Delta
    // 0xFF88 scrolls by +1 and Delta 0x0078 scrolls by -1.
    constexpr std::uint16_t TowardsUser = 0x8000;
    edVScrollBy((Delta & TowardsUser) != 0 ? FWheelDelta : -FWheelDelta);
}

void TPgcCustomEditor::BeginUpdate()
{
    if (HandleAllocated()) {
        // Redrawing stays off until EndUpdate. The calls are not counted, so the first EndUpdate
        // turns drawing back on.
        plat::SendMessage(Handle(), plat::WM_SETREDRAW, 0, 0);
    }
}

void TPgcCustomEditor::EndUpdate()
{
    if (HandleAllocated()) {
        plat::SendMessage(Handle(), plat::WM_SETREDRAW, 1, 0);
        // Invalidate repaints whatever changed while redrawing was off.
        Invalidate();
    }
}

// ---- events ----

void TPgcCustomEditor::DoOnChange()
{
    OnChange(this);
}

void TPgcCustomEditor::DoOnShowStatus(int LineNum, int ColNum)
{
    OnShowStatus(this, LineNum, ColNum);
}

void TPgcCustomEditor::DoOnTopLineChanged(int Line)
{
    OnTopLineChanged(this, Line);
}

void TPgcCustomEditor::edShowStatusMessage(plat::TMessage& Msg)
{
    // The message carries the line in LParam and the column in WParam, the reverse of the argument
    // order.
    DoOnShowStatus(static_cast<int>(Msg.LParam), static_cast<int>(Msg.WParam));
}

} // namespace qel
