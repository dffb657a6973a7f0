// TCustomEdit: the text buffer with its selection, typing, keys, mouse,
// clipboard and edit messages, and the one-line layout and painting.
#include "platform/controls/standard/custom_edit.h"

#include "platform/canvas/gdi_constants.h"
#include "platform/controls/caret.h"
#include "platform/controls/clipboard.h"
#include "platform/controls/standard/edit_messages.h"
#include "platform/controls/standard/mouse_actions.h"
#include "platform/controls/standard/standard_drawing.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window_input.h"
#include "platform/oem_code_page.h"
#include "platform/text_encoding.h"

#include <glib.h>

#include <cstdint>
#include <utility>

namespace plat {

// The published properties with their default values; BorderStyle and CharCase also list the names
// of their values.
PLAT_DEFINE_CLASS(TCustomEdit, TCustomControl,
    Published("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true),
    Published("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize).Default(true),
    Published("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, {"bsNone", "bsSingle"})
        .Default(bsSingle),
    Published("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase,
              {"ecNormal", "ecUpperCase", "ecLowerCase"})
        .Default(ecNormal),
    Published("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true),
    Published("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0),
    Published("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).Default(false),
    Published("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false),
    Published("TabStop", &TCustomEdit::TabStop, &TCustomEdit::SetTabStop).Default(true))
PLAT_DEFINE_CLASS(TEdit, TCustomEdit)

PLAT_BEGIN_MESSAGES(TCustomEdit, TCustomControl)
    PLAT_MESSAGE(WM_SETTEXT, WMSetText)
    PLAT_MESSAGE(WM_GETDLGCODE, WMGetDlgCode)
    PLAT_MESSAGE(WM_KEYDOWN, WMKeyDown)
    PLAT_MESSAGE(WM_CHAR, WMChar)
    PLAT_MESSAGE(WM_SETFOCUS, WMSetFocus)
    PLAT_MESSAGE(WM_KILLFOCUS, WMKillFocus)
    PLAT_MESSAGE(WM_SIZE, WMSize)
    PLAT_MESSAGE(WM_CUT, WMCut)
    PLAT_MESSAGE(WM_COPY, WMCopy)
    PLAT_MESSAGE(WM_PASTE, WMPaste)
    PLAT_MESSAGE(WM_CLEAR, WMClear)
    PLAT_MESSAGE(EM_GETSEL, EMGetSel)
    PLAT_MESSAGE(EM_SETSEL, EMSetSel)
    PLAT_MESSAGE(EM_REPLACESEL, EMReplaceSel)
    PLAT_MESSAGE(EM_GETRECT, EMGetRect)
    PLAT_MESSAGE(EM_SETRECT, EMSetRect)
    PLAT_MESSAGE(EM_SETRECTNP, EMSetRect)
    PLAT_MESSAGE(EM_GETMODIFY, EMGetModify)
    PLAT_MESSAGE(EM_SETMODIFY, EMSetModify)
    PLAT_MESSAGE(EM_LIMITTEXT, EMLimitText)
    PLAT_MESSAGE(EM_GETLIMITTEXT, EMGetLimitText)
    PLAT_MESSAGE(EM_SETREADONLY, EMSetReadOnly)
    PLAT_MESSAGE(EM_SCROLLCARET, EMScrollCaret)
    PLAT_MESSAGE(CM_FONTCHANGED, CMFontChanged)
    PLAT_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
    PLAT_MESSAGE(CM_COLORCHANGED, CMColorChanged)
PLAT_END_MESSAGES

namespace {

// Used by TextArea only when EM_SETRECT has set no format rectangle.
constexpr int TextMarginX = 2;   // between the border and the text
constexpr int TextMarginY = 1;
// Height an auto-sized edit adds to a line: the sunken edge and a margin.
constexpr int BorderHeight = 8;
// What an auto-sized edit adds to a line with bsNone.
constexpr int PlainHeight = 2;
// What a character code means to the edit (what Ctrl with a letter gives).
constexpr char16_t CtrlA = 1;
// The WM_CHAR codes Ctrl+C, Ctrl+V and Ctrl+X give; TypedChar turns them into copy, paste and cut.
constexpr char16_t CtrlC = 3;
constexpr char16_t CtrlV = 22;
constexpr char16_t CtrlX = 24;

// Blanks divide words for WordLeft, WordRight and DblClick.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The text with every character in the letter case, one for one (a pair
// of surrogates stays a pair, a unit stays a unit), so that positions keep
// their meaning.
std::u16string InCase(std::u16string_view text, TEditCharCase charCase)
{
    std::u16string result(text);
    if (charCase == ecNormal) {
        return result;
    }
    const auto cased = [charCase](gunichar c) {
        // Each GLib mapping takes one code point to one code point, which keeps the result one for
        // one.
        return charCase == ecUpperCase ? g_unichar_toupper(c) : g_unichar_tolower(c);
    };
    for (std::size_t i = 0; i < result.size(); ++i) {
        const char16_t unit = result[i];
        if (IsHighSurrogate(unit) && i + 1 < result.size() && IsLowSurrogate(result[i + 1])) {
            // Decodes the pair: D801 DC28 gives 0x10000 + (1 << 10) + 0x28 = 0x10428.
            const gunichar c = cased(0x10000 + ((gunichar{unit} - 0xD800) << 10) + (result[i + 1] - 0xDC00));
            // A cased result below 0x10000 would need one unit instead of two, so the pair is then
            // left as it was and the length keeps.
            if (c >= 0x10000) {
                result[i] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                result[i + 1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            ++i;
        } else if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit)) {
            const gunichar c = cased(unit);
            // A cased result beyond the basic plane would need two units, so the unit is left as
            // it was.
            if (c < 0x10000) {
                result[i] = static_cast<char16_t>(c);
            }
        }
    }
    return result;
}

} // namespace

TCustomEdit::TCustomEdit(TComponent* owner) : TCustomControl(owner)
{
    // Children cannot be dropped on an edit, and naming it does not set its caption.
    FControlStyle -= TControlStyle{csAcceptsControls, csSetCaption};
    FTabStop = true;
    FColor = clWindow;
    FBrush->SetColor(FColor);
    FCursor = crIBeam;
    FWidth = 121;
    FHeight = 21;
}

void TCustomEdit::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (FBorderStyle == bsSingle) {
        // The sunken edge only comes with bsSingle; SetBorderStyle recreates the window so this
        // runs again.
        params.ExStyle |= WS_EX_CLIENTEDGE;
    }
}

void TCustomEdit::CreateWnd()
{
    TCustomControl::CreateWnd();
    // Height and layout wait for the window, as LineHeight measures on the control's canvas.
    AdjustHeight();
    TextLaidOut();
}

void TCustomEdit::Loaded()
{
    TCustomControl::Loaded();
    // AdjustHeight does nothing while loading, so the streamed font and border are applied here
    // once loading ends.
    AdjustHeight();
}

void TCustomEdit::SetMaxLength(int value)
{
    // A negative limit becomes 0, which ReplaceSelection reads as no limit.
    FMaxLength = std::max(value, 0);
}

void TCustomEdit::SetReadOnly(bool value)
{
    if (value != FReadOnly) {
        FReadOnly = value;
        Invalidate();
    }
}

void TCustomEdit::SetHideSelection(bool value)
{
    if (value != FHideSelection) {
        FHideSelection = value;
        Invalidate();
    }
}

void TCustomEdit::SetAutoSize(bool value)
{
    if (value != FAutoSize) {
        FAutoSize = value;
        AdjustHeight();
    }
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle value)
{
    if (value == FBorderStyle) {
        return;
    }
    FBorderStyle = value;
    if (HandleAllocated()) {
        RecreateWnd();
    }
    AdjustHeight();
}

void TCustomEdit::SetCharCase(TEditCharCase value)
{
    if (value == FCharCase) {
        return;
    }
    FCharCase = value;
    // The text already held is brought to the new case too, not only text typed from now on.
    KeepTextAsSet();
}

void TCustomEdit::SetOEMConvert(bool value)
{
    if (value == FOEMConvert) {
        return;
    }
    FOEMConvert = value;
    KeepTextAsSet();
}

std::u16string TCustomEdit::Kept(std::u16string_view text) const
{
    // The letter case first, so that a cased letter the code page lacks
    // does not stay.
    std::u16string kept = InCase(text, FCharCase);
    // Each inserted or set text passes through here, so FBuffer always holds the kept form.
    return FOEMConvert ? ThroughOemCodePage(kept) : kept;
}

void TCustomEdit::KeepTextAsSet()
{
    std::u16string kept = Kept(FBuffer);
    // An unchanged text leaves everything as it was and fires no OnChange.
    if (kept == FBuffer) {
        return;
    }
    // A surrogate pair the code page turns into one "?" shortens the text.
    FBuffer = std::move(kept);
    FText = Utf16ToUtf8(FBuffer);
    // Indices past the possibly shorter text are pulled back to its end.
    FAnchor = std::min(FAnchor, TextLength());
    FCaret = std::min(FCaret, TextLength());
    FFirstVisible = std::min(FFirstVisible, TextLength());
    TextLaidOut();
    UpdateCaret();
    Invalidate();
    Change();
}

void TCustomEdit::SetPasswordChar(char16_t value)
{
    if (value == FPasswordChar) {
        return;
    }
    FPasswordChar = value;
    TextLaidOut();
    // Masking changes widths, so the scroll position is found again for the caret.
    ScrollIntoView(FCaret);
    UpdateCaret();
    Invalidate();
}

std::u16string_view TCustomEdit::ShownText() const
{
    if (!Masked()) {
        return FBuffer;
    }
    // FMask is rebuilt only when its length or character no longer match; a buffer of the same
    // length changed in place still masks the same, e.g. "abc" with '*' stays "***".
    if (FMask.size() != FBuffer.size() || (!FMask.empty() && FMask.front() != FPasswordChar)) {
        FMask.assign(FBuffer.size(), FPasswordChar);
    }
    return FMask;
}

void TCustomEdit::AdjustHeight()
{
    // Skipped while loading, as Loaded calls again, and for multi-line edits, whose height is the
    // user's.
    if (!FAutoSize || ComponentState().Contains(csLoading) || MultiLine()) {
        return;
    }
    // A 13-pixel line with bsSingle gives 13 + 8 = 21, the constructor's default height.
    SetHeight(LineHeight() + (FBorderStyle == bsSingle ? BorderHeight : PlainHeight));
}

int TCustomEdit::SelStart() const
{
    return SelectionStart();
}

void TCustomEdit::SetSelStart(int value)
{
    // Setting the start collapses the selection there; the clamp keeps it inside the text.
    value = std::clamp(value, 0, TextLength());
    FAnchor = value;
    MoveCaretTo(value, true);
}

int TCustomEdit::SelLength() const
{
    return SelectionEnd() - SelectionStart();
}

void TCustomEdit::SetSelLength(int value)
{
    const int start = SelectionStart();
    FAnchor = start;
    // A negative length counts as 0, and the end stops at the text's end: with 10 units, start 7
    // and length 5 give caret 10.
    MoveCaretTo(std::clamp(start + std::max(value, 0), start, TextLength()), true);
}

std::string TCustomEdit::SelText() const
{
    // Positions count UTF-16 units of FBuffer, not characters or UTF-8 bytes.
    return Utf16ToUtf8(std::u16string_view(FBuffer).substr(SelectionStart(), SelLength()));
}

void TCustomEdit::SetSelText(const std::string& value)
{
    ReplaceSelection(Utf8ToUtf16(value));
}

void TCustomEdit::SelectAll()
{
    FAnchor = 0;
    MoveCaretTo(TextLength(), true);
}

void TCustomEdit::ClearSelection()
{
    if (SelLength() > 0 && !RefusedReadOnly()) {
        ReplaceSelection(u"");
    }
}

void TCustomEdit::CopyToClipboard()
{
    // Masked text never reaches the clipboard, so a password cannot be copied.
    if (SelLength() > 0 && !Masked()) {
        SetClipboardText(SelText());
    }
}

void TCustomEdit::CutToClipboard()
{
    // A masked text could not reach the clipboard: cutting it would lose it.
    if (SelLength() == 0 || Masked() || RefusedReadOnly()) {
        return;
    }
    CopyToClipboard();
    ReplaceSelection(u"");
}

void TCustomEdit::PasteFromClipboard()
{
    // A read-only edit beeps and ignores the paste, and a clipboard without text is ignored
    // silently.
    if (!HasClipboardText() || RefusedReadOnly()) {
        return;
    }
    ReplaceSelection(Utf8ToUtf16(GetClipboardText()));
}

void TCustomEdit::Change()
{
    OnChange(this);
}

bool TCustomEdit::RefusedReadOnly()
{
    // Each refusal beeps, so every edit tried on a read-only edit is heard.
    if (FReadOnly) {
        MessageBeep(0);
    }
    return FReadOnly;
}

bool TCustomEdit::ReplaceSelection(std::u16string_view given)
{
    const std::u16string kept = Kept(given);
    std::u16string_view text = kept;
    if (!MultiLine()) {
        // A single-line edit keeps only what comes before the first CR or LF; with none,
        // find_first_of gives npos and the whole text stays.
        text = text.substr(0, text.find_first_of(u"\r\n"));
    }
    const int start = SelectionStart();
    const int removed = SelLength();
    if (FMaxLength > 0) {
        // Room is the limit less what remains once the selection is removed: limit 10, length 8,
        // selection 3 give 5, so pasting 7 units keeps 5 and beeps.
        const auto room = static_cast<std::size_t>(std::max(FMaxLength - (TextLength() - removed), 0));
        if (text.size() > room) {
            text = text.substr(0, room);
            // A cut that ends inside a pair drops the orphaned high half too, leaving that unit of
            // room unused.
            if (!text.empty() && IsHighSurrogate(text.back())) {
                text.remove_suffix(1);
            }
            MessageBeep(0);
        }
    }
    // Nothing to insert and nothing selected is no change: no OnChange, and false to the caller.
    if (text.empty() && removed == 0) {
        return false;
    }
    FBuffer.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(removed), text);
    // The selection collapses to just after the inserted text.
    FCaret = FAnchor = start + static_cast<int>(text.size());
    TextReplaced();
    return true;
}

void TCustomEdit::TextReplaced()
{
    // FText follows FBuffer, the layout is redone before scrolling measures it, and OnChange fires
    // last, when everything is consistent.
    FText = Utf16ToUtf8(FBuffer);
    FModified = true;
    TextLaidOut();
    ScrollIntoView(FCaret);
    UpdateCaret();
    Invalidate();
    Change();
}

void TCustomEdit::MoveCaretTo(int index, bool extend)
{
    index = std::clamp(index, 0, TextLength());
    // An index between the halves of a pair moves on the way the caret travels: with a pair at 4
    // and 5, caret 3 going to 5 lands on 6, caret 6 going to 5 lands on 4.
    if (index > 0 && index < TextLength() && IsLowSurrogate(FBuffer[static_cast<std::size_t>(index)]) &&
        IsHighSurrogate(FBuffer[static_cast<std::size_t>(index - 1)])) {
        index += index >= FCaret ? 1 : -1;
    }
    FCaret = index;
    if (!extend) {
        // Without extend the selection collapses to the caret.
        FAnchor = index;
    }
    ScrollIntoView(FCaret);
    UpdateCaret();
    Invalidate();
}

void TCustomEdit::UpdateCaret()
{
    // The caret exists only while focused (WMSetFocus creates it), so it is placed only then.
    if (Focused()) {
        const TPoint point = CaretPointOf(FCaret);
        SetCaretPos(point.X, point.Y);
    }
}

bool TCustomEdit::SelectionShows() const
{
    return SelLength() > 0 && (Focused() || !FHideSelection);
}

TRect TCustomEdit::TextArea() const
{
    // A rectangle set by EM_SETRECT replaces the margins.
    if (FHasFormatRect) {
        return FFormatRect;
    }
    const TRect client = ClientRect();
    TRect area = InflateRect(client, -TextMarginX, -TextMarginY);
    // A client area smaller than the margins gives an empty area, never a negative width or
    // height.
    area.Right = std::max(area.Right, area.Left);
    area.Bottom = std::max(area.Bottom, area.Top);
    return area;
}

int TCustomEdit::LineHeight()
{
    TCanvas& canvas = *Canvas();
    // The font is assigned on each call, as painting sets the canvas font's color per piece.
    canvas.Font()->Assign(Font());
    return plat::LineHeight(canvas);
}

int TCustomEdit::TextWidthOf(std::u16string_view text)
{
    if (text.empty()) {
        return 0;
    }
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(Font());
    return canvas.TextWidth(Utf16ToUtf8(text));
}

TPoint TCustomEdit::CaretPointOf(int index)
{
    const TRect area = TextArea();
    const std::u16string_view text = ShownText();
    // x is measured from the first visible unit, so indices scrolled out to the left give negative
    // offsets.
    const int x = index >= FFirstVisible
                      ? TextWidthOf(text.substr(FFirstVisible, index - FFirstVisible))
                      : -TextWidthOf(text.substr(index, FFirstVisible - index));
    // The line is centred vertically in the text area.
    const int top = SaturateInt(area.Top + (area.Height() - LineHeight()) / 2);
    return Point(Plus(area.Left, x), top);
}

int TCustomEdit::IndexAtPoint(TPoint point)
{
    const TRect area = TextArea();
    const int x = Minus(point.X, area.Left);
    if (x < 0) {
        // A point left of the area answers the unit before the first visible one, so dragging
        // there scrolls left a unit at a time.
        return std::max(FFirstVisible - 1, 0);
    }
    const std::u16string_view text = ShownText();
    // Every unit is at least a pixel wide: no index beyond this one can be nearer.
    int low = FFirstVisible;
    // With x = 40 and the first visible unit at 3, no index beyond 44 is searched.
    int high = static_cast<int>(std::min<std::int64_t>(TextLength(), std::int64_t{FFirstVisible} + x + 1));
    while (low < high) {
        // Searches for the last index whose width from the first visible unit is at most x;
        // rounding middle up keeps low = middle from looping.
        const int middle = low + (high - low + 1) / 2;
        if (TextWidthOf(text.substr(FFirstVisible, middle - FFirstVisible)) <= x) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // low ends at or before x; the next boundary may be nearer.
    if (low < TextLength()) {
        const int before = TextWidthOf(text.substr(FFirstVisible, low - FFirstVisible));
        const int after = TextWidthOf(text.substr(FFirstVisible, low + 1 - FFirstVisible));
        // Ties go to the left boundary: before 30, after 38, x = 35 gives 3 < 5 and moves on one.
        if (after - x < x - before) {
            ++low;
        }
    }
    return low;
}

void TCustomEdit::ScrollIntoView(int index)
{
    // One pixel less than the text area, and never below 1.
    const int available = SaturateInt(std::max<std::int64_t>(TextArea().Width() - 1, 1));
    const std::u16string_view text = ShownText();
    FFirstVisible = std::min(FFirstVisible, TextLength());
    // Scrolling left puts the index exactly at the left edge.
    if (index < FFirstVisible) {
        FFirstVisible = index;
        return;
    }
    // More units than pixels never fit; only then is the width not measured.
    if (index - FFirstVisible <= available && TextWidthOf(text.substr(FFirstVisible, index - FFirstVisible)) <= available) {
        return;
    }
    // Scrolling right starts at the index and takes back units while they still fit, so the index
    // ends near the right edge.
    FFirstVisible = index;
    while (FFirstVisible > 0 && TextWidthOf(text.substr(FFirstVisible - 1, index - FFirstVisible + 1)) <= available) {
        --FFirstVisible;
    }
}

int TCustomEdit::IndexByLines(int index, int lines)
{
    return index + lines;
}

// Words are those of the shown text: a masked one is a single word.
int TCustomEdit::WordLeft(int index) const
{
    const std::u16string_view text = ShownText();
    // Skips the blanks before the index, then the word before them, ending at that word's start.
    while (index > 0 && IsBlank(text[static_cast<std::size_t>(index - 1)])) {
        --index;
    }
    while (index > 0 && !IsBlank(text[static_cast<std::size_t>(index - 1)])) {
        --index;
    }
    return index;
}

int TCustomEdit::WordRight(int index) const
{
    const std::u16string_view text = ShownText();
    // Skips the rest of the word, then the blanks after it, ending at the next word's start.
    while (index < TextLength() && !IsBlank(text[static_cast<std::size_t>(index)])) {
        ++index;
    }
    while (index < TextLength() && IsBlank(text[static_cast<std::size_t>(index)])) {
        ++index;
    }
    return index;
}

void TCustomEdit::DeleteBackward()
{
    if (RefusedReadOnly()) {
        return;
    }
    if (SelLength() == 0) {
        if (FCaret == 0) {
            return;
        }
        // With no selection, one unit back is selected, or two when that unit ends a pair, and
        // then removed.
        FAnchor = FCaret - 1;
        if (FAnchor > 0 && IsLowSurrogate(FBuffer[static_cast<std::size_t>(FAnchor)]) &&
            IsHighSurrogate(FBuffer[static_cast<std::size_t>(FAnchor - 1)])) {
            --FAnchor;
        }
    }
    ReplaceSelection(u"");
}

void TCustomEdit::DeleteForward()
{
    if (RefusedReadOnly()) {
        return;
    }
    if (SelLength() == 0) {
        if (FCaret >= TextLength()) {
            return;
        }
        // One unit forward is selected, or two when it starts a pair, and then removed.
        FAnchor = FCaret + 1;
        if (FAnchor < TextLength() && IsLowSurrogate(FBuffer[static_cast<std::size_t>(FAnchor)]) &&
            IsHighSurrogate(FBuffer[static_cast<std::size_t>(FAnchor - 1)])) {
            ++FAnchor;
        }
    }
    ReplaceSelection(u"");
}

void TCustomEdit::EditKey(std::uint16_t key, bool shift, bool control)
{
    switch (key) {
    case VK_LEFT:
        // Left without Shift and with a selection collapses it to its start; FCaret - 1 may be -1,
        // which MoveCaretTo clamps.
        MoveCaretTo(control ? WordLeft(FCaret) : (!shift && SelLength() > 0 ? SelectionStart() : FCaret - 1), shift);
        break;
    case VK_RIGHT:
        MoveCaretTo(control ? WordRight(FCaret) : (!shift && SelLength() > 0 ? SelectionEnd() : FCaret + 1), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        MoveCaretTo(IndexByLines(FCaret, key == VK_UP ? -1 : 1), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        // With no whole page of lines the keys do nothing.
        if (const int lines = PageLines(); lines > 0) {
            MoveCaretTo(IndexByLines(FCaret, key == VK_PRIOR ? -lines : lines), shift);
        }
        break;
    case VK_HOME:
        MoveCaretTo(control ? 0 : LineStartOf(FCaret), shift);
        break;
    case VK_END:
        MoveCaretTo(control ? TextLength() : LineEndOf(FCaret), shift);
        break;
    case VK_DELETE:
        // Shift+Delete cuts, Shift+Insert pastes and Ctrl+Insert copies.
        if (shift) {
            CutToClipboard();
        } else {
            DeleteForward();
        }
        break;
    case VK_INSERT:
        if (shift) {
            PasteFromClipboard();
        } else if (control) {
            CopyToClipboard();
        }
        break;
    default:
        break;
    }
}

void TCustomEdit::TypedChar(char16_t c)
{
    switch (c) {
    // Backspace arrives as character 8.
    case 8:
        DeleteBackward();
        return;
    case CtrlA:
        SelectAll();
        return;
    case CtrlC:
        CopyToClipboard();
        return;
    case CtrlV:
        PasteFromClipboard();
        return;
    case CtrlX:
        CutToClipboard();
        return;
    case u'\r':
        // Return is inserted only when WantsReturns; a single-line edit's ReplaceSelection then
        // keeps nothing of CR LF.
        if (WantsReturns() && !RefusedReadOnly()) {
            ReplaceSelection(u"\r\n");
        }
        return;
    case u'\t':
        if (WantsTabs() && !RefusedReadOnly()) {
            ReplaceSelection(u"\t");
        }
        return;
    default:
        break;
    }
    // A character beyond the basic plane comes in two halves; it goes in whole.
    const char16_t high = std::exchange(FHighSurrogate, 0);
    if (IsHighSurrogate(c)) {
        FHighSurrogate = c;
        return;
    }
    // Control characters, DEL and a low half with no high half before it are not inserted.
    if (c < 32 || c == 127 || (IsLowSurrogate(c) && high == 0) || RefusedReadOnly()) {
        return;
    }
    const char16_t pair[] = {high, c};
    ReplaceSelection(high != 0 ? std::u16string_view(pair, 2) : std::u16string_view(&c, 1));
}

void TCustomEdit::PaintText(TCanvas& canvas)
{
    // No more units than pixels can show.
    const int end = static_cast<int>(
        std::min<std::int64_t>(TextLength(), std::int64_t{FFirstVisible} + TextArea().Width() + 1));
    // Painting starts at the first visible unit, on the caret's line.
    PaintRun(canvas, FFirstVisible, end, TextArea().Left, CaretPointOf(FFirstVisible).Y);
}

void TCustomEdit::PaintRun(TCanvas& canvas, int start, int end, int x, int y)
{
    const TRect area = TextArea();
    const std::u16string_view text = ShownText().substr(start, end - start);
    const bool selection = SelectionShows();
    // Offsets are relative to the run and clamped to it; with the selection hidden selEnd equals
    // selStart, so the highlighted piece is empty.
    const int selStart = std::clamp(SelectionStart() - start, 0, static_cast<int>(text.size()));
    const int selEnd = selection ? std::clamp(SelectionEnd() - start, 0, static_cast<int>(text.size())) : selStart;
    const TColor textColor = Enabled() ? Font()->Color() : clGrayText;
    const int height = LineHeight();
    // Each piece is measured and painted at x, and x moves on by its width, so the three pieces
    // join.
    const auto part = [&](std::u16string_view piece, TColor color, bool highlighted) {
        if (piece.empty()) {
            return;
        }
        const int width = TextWidthOf(piece);
        if (highlighted) {
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(clHighlight);
            // The highlight is clipped to the text area.
            canvas.FillRect(Rect(std::max(x, area.Left), std::max(y, area.Top), std::min(Plus(x, width), area.Right),
                                 std::min(Plus(y, height), area.Bottom)));
        }
        canvas.Brush()->SetStyle(bsClear);
        canvas.Font()->SetColor(color);
        canvas.TextRect(area, x, y, Utf16ToUtf8(piece));
        x = Plus(x, width);
    };
    // Pieces set only the canvas font's color, so the font is assigned first.
    canvas.Font()->Assign(Font());
    part(text.substr(0, selStart), textColor, false);
    part(text.substr(selStart, selEnd - selStart), clHighlightText, true);
    part(text.substr(selEnd), textColor, false);
}

void TCustomEdit::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(FColor);
    canvas.FillRect(ClientRect());
    // The text is painted only when the canvas has a context.
    if (canvas.Handle() != nullptr) {
        PaintText(canvas);
    }
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && !shift.Contains(ssDouble)) {
        // FFocusByMouse stays set while the press takes the focus, so WMSetFocus does not select
        // everything.
        FFocusByMouse = true;
        // When the focus cannot be taken the press goes no further, not even to the inherited
        // MouseDown.
        if (!TakeFocusForPress(*this)) {
            return;
        }
        FFocusByMouse = false;
        if (Focused()) {
            // Shift extends from the anchor; otherwise the press collapses the selection at the
            // point.
            MoveCaretTo(IndexAtPoint(Point(x, y)), shift.Contains(ssShift));
            FMouseSelecting = true;
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::MouseMove(TShiftState shift, int x, int y)
{
    if (FMouseSelecting) {
        // While the button is held the selection follows the mouse.
        MoveCaretTo(IndexAtPoint(Point(x, y)), true);
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        FMouseSelecting = false;
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomEdit::DblClick()
{
    // A double click ends any drag and selects the non-blank run around the caret.
    FMouseSelecting = false;
    const std::u16string_view text = ShownText();
    int start = FCaret;
    while (start > 0 && !IsBlank(text[static_cast<std::size_t>(start - 1)])) {
        --start;
    }
    int end = FCaret;
    while (end < TextLength() && !IsBlank(text[static_cast<std::size_t>(end)])) {
        ++end;
    }
    FAnchor = start;
    MoveCaretTo(end, true);
    TCustomControl::DblClick();
}

void TCustomEdit::WMSetText(TMessage& message)
{
    Inherited(message);
    // Inherited stores the text in FText; FText is written back only when case or OEM conversion
    // could have changed it.
    FBuffer = Kept(Utf8ToUtf16(FText));
    if (FCharCase != ecNormal || FOEMConvert) {
        FText = Utf16ToUtf8(FBuffer);
    }
    // Set text is not the user's edit: the caret goes to the start and the modified flag is
    // cleared.
    FAnchor = FCaret = 0;
    FFirstVisible = 0;
    FModified = false;
    TextLaidOut();
    UpdateCaret();
    Invalidate();
    Change();
}

void TCustomEdit::WMGetDlgCode(TMessage& message)
{
    // DLGC_WANTALLKEYS and DLGC_WANTTAB keep Return and Tab from the dialog only when the edit
    // takes them.
    message.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    if (WantsReturns()) {
        message.Result |= DLGC_WANTALLKEYS;
    }
    if (WantsTabs()) {
        message.Result |= DLGC_WANTTAB;
    }
}

void TCustomEdit::WMKeyDown(TMessage& message)
{
    // When DoKeyDown answers true the key goes no further.
    if (DoKeyDown(message)) {
        return;
    }
    const TShiftState shift = KeyDataToShiftState(message.LParam);
    EditKey(static_cast<std::uint16_t>(message.WParam), shift.Contains(ssShift), shift.Contains(ssCtrl));
}

void TCustomEdit::WMChar(TMessage& message)
{
    if (DoKeyPress(message)) {
        return;
    }
    // The character arrives as one UTF-16 unit; a pair arrives as two messages.
    TypedChar(static_cast<char16_t>(message.WParam));
}

void TCustomEdit::WMSetFocus(TMessage& message)
{
    Inherited(message);
    // A one-pixel caret a line high, made on each focus and destroyed in WMKillFocus.
    CreateCaret(Handle(), 1, LineHeight());
    // AutoSelect selects all of a single-line edit only when the focus did not come from a mouse
    // press.
    if (FAutoSelect && !FFocusByMouse && !MultiLine()) {
        FAnchor = 0;
        FCaret = TextLength();
    }
    ScrollIntoView(FCaret);
    UpdateCaret();
    ShowCaret(Handle());
    Invalidate();
}

void TCustomEdit::WMKillFocus(TMessage& message)
{
    // Losing the focus ends a drag selection.
    FMouseSelecting = false;
    DestroyCaret();
    Invalidate();
    Inherited(message);
}

void TCustomEdit::WMSize(TMessage& message)
{
    Inherited(message);
    // A new size changes the text area, so layout and scrolling are redone.
    TextLaidOut();
    ScrollIntoView(FCaret);
    UpdateCaret();
    Invalidate();
}

void TCustomEdit::WMCut(TMessage&)
{
    CutToClipboard();
}

void TCustomEdit::WMCopy(TMessage&)
{
    CopyToClipboard();
}

void TCustomEdit::WMPaste(TMessage&)
{
    PasteFromClipboard();
}

void TCustomEdit::WMClear(TMessage&)
{
    ClearSelection();
}

void TCustomEdit::EMGetSel(TMessage& message)
{
    const auto start = static_cast<std::uint32_t>(SelectionStart());
    const auto end = static_cast<std::uint32_t>(SelectionEnd());
    // WParam and LParam may each point to where the start and end are written; either may be null.
    if (auto* startOut = reinterpret_cast<std::uint32_t*>(message.WParam)) {
        *startOut = start;
    }
    if (auto* endOut = reinterpret_cast<std::uint32_t*>(message.LParam)) {
        *endOut = end;
    }
    // Each half of the result holds 16 bits, so positions past 0xFFFF are given as 0xFFFF.
    message.Result = static_cast<LRESULT>(MAKELONG(static_cast<std::uint16_t>(std::min<std::uint32_t>(start, 0xFFFF)),
                                                   static_cast<std::uint16_t>(std::min<std::uint32_t>(end, 0xFFFF))));
}

void TCustomEdit::EMSetSel(TMessage& message)
{
    // WParam is read as signed, so -1 can be told apart.
    const auto start = static_cast<std::int64_t>(static_cast<std::intptr_t>(message.WParam));
    const auto end = static_cast<std::int64_t>(message.LParam);
    const auto clamped = [this](std::int64_t value) {
        return value < 0 ? TextLength() : static_cast<int>(std::min<std::int64_t>(value, TextLength()));
    };
    // A start of -1 only collapses the selection at the caret.
    if (start == -1) {
        MoveCaretTo(FCaret, false);
        return;
    }
    // Negative values select to the text's end, so EM_SETSEL(0, -1) selects all.
    FAnchor = clamped(start);
    MoveCaretTo(clamped(end), true);
}

void TCustomEdit::EMReplaceSel(TMessage& message)
{
    const char* text = reinterpret_cast<const char*>(message.LParam);
    // A null text inserts nothing, so the selection is just removed.
    ReplaceSelection(Utf8ToUtf16(text != nullptr ? text : ""));
}

void TCustomEdit::EMGetModify(TMessage& message)
{
    message.Result = FModified ? 1 : 0;
}

void TCustomEdit::EMSetModify(TMessage& message)
{
    FModified = message.WParam != 0;
}

void TCustomEdit::EMLimitText(TMessage& message)
{
    // WParam is clamped to int's range; 0 means no limit.
    SetMaxLength(static_cast<int>(std::min<WPARAM>(message.WParam, 0x7FFFFFFF)));
}

void TCustomEdit::EMGetLimitText(TMessage& message)
{
    message.Result = FMaxLength;
}

void TCustomEdit::EMSetReadOnly(TMessage& message)
{
    SetReadOnly(message.WParam != 0);
    message.Result = 1;
}

void TCustomEdit::EMScrollCaret(TMessage& message)
{
    ScrollIntoView(FCaret);
    UpdateCaret();
    Invalidate();
    message.Result = 1;
}

void TCustomEdit::EMGetRect(TMessage& message)
{
    if (auto* rect = reinterpret_cast<TRect*>(message.LParam)) {
        *rect = TextArea();
    }
}

void TCustomEdit::EMSetRect(TMessage& message)
{
    const auto* rect = reinterpret_cast<const TRect*>(message.LParam);
    // A null rectangle goes back to the margins.
    FHasFormatRect = rect != nullptr;
    if (rect != nullptr) {
        FFormatRect = *rect;
        FFormatRect.Right = std::max(FFormatRect.Right, FFormatRect.Left);
        FFormatRect.Bottom = std::max(FFormatRect.Bottom, FFormatRect.Top);
    }
    TextLaidOut();
    ScrollIntoView(FCaret);
    UpdateCaret();
    // EM_SETRECTNP changes the area without repainting.
    if (message.Msg == EM_SETRECT) {
        Invalidate();
    }
}

void TCustomEdit::CMFontChanged(TMessage& message)
{
    Inherited(message);
    // A new font changes the line height, so the height and layout are redone.
    AdjustHeight();
    TextLaidOut();
    Invalidate();
}

void TCustomEdit::CMEnabledChanged(TMessage& message)
{
    Inherited(message);
    Invalidate();
}

void TCustomEdit::CMColorChanged(TMessage& message)
{
    Inherited(message);
    Invalidate();
}

} // namespace plat
