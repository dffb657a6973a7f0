// The single-line edit on the headless host: typing, selecting, the
// clipboard keys, MaxLength, read-only, letter case, password masking,
// KeyPress and key-down handlers, the edit messages and its background
// colour.
#include "tests/platform/controls/standard/standard_fixture.h"

#include "platform/controls/caret.h"
#include "platform/controls/clipboard.h"
#include "platform/controls/standard/custom_edit.h"
#include "platform/controls/standard/edit_messages.h"
#include "platform/controls/virtual_keys.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/text_encoding.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace plat::test {
namespace {

// Two edits on a form with Edit focused; each helper pumps after its input so the checks see the
// result.
class TEditTest : public TStandardTest {
protected:
    void SetUp() override
    {
        Form = NewForm("Form1");
        Edit = Place<TEdit>(Form, "Edit", Rect(10, 10, 210, 31));
        // Placed after Edit; the Tab test below expects Other to take focus from Edit.
        Other = Place<TEdit>(Form, "Other", Rect(10, 40, 210, 61));
        Pump();
        Edit->SetFocus();
        Pump();
    }
    // Every key in the list gets the same modifiers, and one Pump follows them all.
    void Keys(std::initializer_list<TVirtualKey> keys, std::uint8_t modifiers = 0)
    {
        for (TVirtualKey key : keys) {
            Host.Key(key, modifiers);
        }
        Pump();
    }
    void Type(const std::string& text)
    {
        Host.TypeText(text);
        Pump();
    }
    // The colours of a control's client area as the screen shows it.
    std::vector<std::uint32_t> ClientPixels(TControl* control)
    {
        Pump();
        const auto screen = Host.CaptureScreen();
        const TPoint origin = control->ClientToScreen(Point(0, 0));
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < control->ClientHeight(); ++y) {
            // One row of the screen capture from the client origin, four bytes a pixel.
            const std::uint8_t* row = screen->ScanLine(origin.Y + y) + 4 * origin.X;
            for (int x = 0; x < control->ClientWidth(); ++x) {
                // Alpha is dropped; the values are only compared between controls, so the channel
                // order does not matter.
                pixels.push_back(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16));
            }
        }
        return pixels;
    }

    TForm* Form = nullptr;
    TEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

TEST_F(TEditTest, TypesSelectsWithShiftAndArrowsAndReplacesTheSelection)
{
    int changes = 0;
    Edit->OnChange = [&](TObject*) { ++changes; };
    Type("Hello world");
    EXPECT_EQ(Edit->Text(), "Hello world");
    // Eleven typed characters give eleven OnChange calls.
    EXPECT_EQ(changes, 11) << "one change a character";
    EXPECT_TRUE(Edit->Modified());
    // The caret goes from the end (11) to 6; two Shift+Left select 4 to 6, "o ".
    Keys({VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT});
    Keys({VK_LEFT, VK_LEFT}, ModShift);
    EXPECT_EQ(Edit->SelStart(), 4);
    EXPECT_EQ(Edit->SelLength(), 2);
    EXPECT_EQ(Edit->SelText(), "o ");
    // Typing replaces the selection: "Hell" + "-" + "world".
    Type("-");
    EXPECT_EQ(Edit->Text(), "Hell-world");
    Keys({VK_HOME});
    // From Home the test expects the whole "Hell-world" taken as one word.
    Keys({VK_RIGHT}, ModShift | ModControl);
    EXPECT_EQ(Edit->SelText(), "Hell-world") << "Ctrl+Shift+Right selects a word";
    Keys({VK_END});
    // Backspace at the end drops "d", then Delete at Home drops "H", leaving "ell-worl".
    Host.Key(VK_BACK);
    Keys({VK_HOME, VK_DELETE});
    EXPECT_EQ(Edit->Text(), "ell-worl");
    // Text beyond the basic plane counts two units and goes as one.
    Keys({VK_END});
    // The emoji is two UTF-16 units, so the caret goes from 8 to 10; one Backspace removes both.
    Type("😀");
    EXPECT_EQ(Edit->CaretPosition(), 10);
    Host.Key(VK_BACK);
    Pump();
    EXPECT_EQ(Edit->Text(), "ell-worl");
}

TEST_F(TEditTest, CutCopyAndPasteGoThroughTheClipboardByEveryKey)
{
    struct TCase {
        const char* Name;
        TVirtualKey Key;
        std::uint8_t Modifiers;
        std::string Clipboard;   // after the key
        std::string Text;
    };
    // Start: "abcdef" with "cd" selected, "XY" on the clipboard.
    const TCase cases[] = {
        {"Ctrl+C", 'C', ModControl, "cd", "abcdef"},
        {"Ctrl+Insert", VK_INSERT, ModControl, "cd", "abcdef"},
        {"Ctrl+X", 'X', ModControl, "cd", "abef"},
        {"Shift+Delete", VK_DELETE, ModShift, "cd", "abef"},
        {"Ctrl+V", 'V', ModControl, "XY", "abXYef"},
        {"Shift+Insert", VK_INSERT, ModShift, "XY", "abXYef"},
    };
    for (const TCase& c : cases) {
        // Every case starts from the same text, selection and clipboard, so one case cannot leak
        // into the next: copy keys leave the text, cut keys take "cd" out onto the clipboard,
        // paste keys put "XY" in its place.
        Edit->SetText("abcdef");
        Edit->SetSelStart(2);
        Edit->SetSelLength(2);
        SetClipboardText("XY");
        Keys({c.Key}, c.Modifiers);
        EXPECT_EQ(GetClipboardText(), c.Clipboard) << c.Name;
        EXPECT_EQ(Edit->Text(), c.Text) << c.Name;
    }
    // A pasted line break ends the pasted text on one line.
    Edit->SetText("");
    // Only the part before the line break is pasted.
    SetClipboardText("first\r\nsecond");
    Keys({'V'}, ModControl);
    EXPECT_EQ(Edit->Text(), "first");
}

// Typed, pasted and set text takes the edit's letter case, one character
// for one (beyond the basic plane too); a new case turns the text there.
TEST_F(TEditTest, CharCaseTurnsTypedPastedAndSetText)
{
    struct TCase {
        TEditCharCase CharCase;
        const char* Typed;     // after typing "Abc äÖß 𐐨"
        const char* Pasted;    // after pasting "xY" at the end
        const char* Set;       // after setting "MiXed"
    };
    const TCase cases[] = {
        {ecNormal, "Abc äÖß 𐐨", "Abc äÖß 𐐨xY", "MiXed"},
        {ecUpperCase, "ABC ÄÖß 𐐀", "ABC ÄÖß 𐐀XY", "MIXED"},
        {ecLowerCase, "abc äöß 𐐨", "abc äöß 𐐨xy", "mixed"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CharCase);
        Edit->SetCharCase(c.CharCase);
        Edit->Clear();
        // Nine characters, the last one beyond the basic plane and two units long: the caret ends
        // at 10 in every case; ß has no single upper-case character, so it stays.
        Type("Abc äÖß 𐐨");
        EXPECT_EQ(Edit->Text(), c.Typed);
        EXPECT_EQ(Edit->CaretPosition(), 10) << "as many units as typed";
        SetClipboardText("xY");
        Keys({'V'}, ModControl);
        EXPECT_EQ(Edit->Text(), c.Pasted);
        Edit->SetText("MiXed");
        EXPECT_EQ(Edit->Text(), c.Set);
    }

    int changes = 0;
    Edit->OnChange = [&](TObject*) { ++changes; };
    Edit->SetCharCase(ecNormal);
    Edit->SetText("Keep Me");
    Edit->SetSelStart(5);
    changes = 0;
    // Changing the case rewrites the text there with one OnChange and keeps SelStart at 5; going
    // back to ecNormal changes nothing and fires nothing.
    Edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(Edit->Text(), "KEEP ME") << "the text there takes the new case";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Edit->SelStart(), 5);
    Edit->SetCharCase(ecNormal);
    EXPECT_EQ(Edit->Text(), "KEEP ME") << "back to normal keeps the text";
    EXPECT_EQ(changes, 1);
}

// With OEMConvert, typed, pasted and set text keeps the characters of the
// OEM code page (437) and gets "?" for every other one; the letter case
// comes first, and turning it on converts the text there.
TEST_F(TEditTest, OEMConvertKeepsTheTextWithinTheOemCodePage)
{
    struct TCase {
        const char* Name;
        const char* Given;
        const char* Kept;
        TEditCharCase CharCase;
    };
    const TCase cases[] = {
        {"ASCII", "QEL 629 ch1", "QEL 629 ch1", ecNormal},
        {"letters it holds", "äéÄßÿ", "äéÄßÿ", ecNormal},
        {"letters it lacks", "ÀØx", "??x", ecNormal},
        {"euro sign", "5€", "5?", ecNormal},
        {"Greek Omega, not the ohm sign", "ΩΩ", "Ω?", ecNormal},
        {"a character beyond the basic plane", "a😀b", "a?b", ecNormal},
        {"upper case first: ÿ has no upper case in it", "ÿä", "?Ä", ecUpperCase},
    };
    // Each case goes in three ways: typed, pasted and set.
    const std::function<void(const char*)> ways[] = {
        [&](const char* text) { Type(text); },
        [&](const char* text) {
            SetClipboardText(text);
            Keys({'V'}, ModControl);
        },
        [&](const char* text) { Edit->SetText(text); },
    };
    Edit->SetOEMConvert(true);
    for (const TCase& c : cases) {
        Edit->SetCharCase(c.CharCase);
        for (std::size_t way = 0; way < std::size(ways); ++way) {
            SCOPED_TRACE(std::string(c.Name) + (way == 0 ? ", typed" : way == 1 ? ", pasted" : ", set"));
            Edit->Clear();
            ways[way](c.Given);
            EXPECT_EQ(Edit->Text(), c.Kept);
            // Set text leaves the caret at 0; typed or pasted text puts it after the kept text in
            // UTF-16 units, e.g. "a😀b" kept as "a?b" gives 3, since the emoji became one "?".
            EXPECT_EQ(Edit->CaretPosition(), way == 2 ? 0 : static_cast<int>(Utf8ToUtf16(c.Kept).size()));
        }
    }
    Edit->SetCharCase(ecNormal);

    Edit->SetOEMConvert(false);
    // "€ 😀 ä" is six units with the emoji's two; SelStart 6 is the end, and after conversion "? ?
    // ä" has five units, so the start moves to 5.
    Edit->SetText("€ 😀 ä");
    Edit->SetSelStart(6);
    int changes = 0;
    Edit->OnChange = [&](TObject*) { ++changes; };
    Edit->SetOEMConvert(true);
    EXPECT_EQ(Edit->Text(), "? ? ä") << "the text there is converted";
    EXPECT_EQ(Edit->SelStart(), 5) << "within the shorter text";
    EXPECT_EQ(changes, 1);
    Edit->SetOEMConvert(false);
    EXPECT_EQ(Edit->Text(), "? ? ä") << "turning it off keeps the text";
    EXPECT_EQ(changes, 1);
    // Cleared so the handler, which counts into a local, cannot run after the test.
    Edit->OnChange = nullptr;
}

// A password character shows for every unit of the text, which stays
// whole; nothing of it reaches the clipboard, nor is it lost by a cut.
TEST_F(TEditTest, APasswordCharacterMasksTheTextAndCopiesNothingOut)
{
    // A third edit to take the focus before the screenshot, so the two compared edits are both
    // unfocused.
    auto* third = Place<TEdit>(Form, "Third", Rect(10, 70, 210, 91));
    Edit->SetPasswordChar(u'*');
    Type("se cret");
    EXPECT_EQ(Edit->Text(), "se cret");
    // Ctrl+Left from the end goes to 0 though the text holds a space.
    Keys({VK_LEFT}, ModControl);
    EXPECT_EQ(Edit->CaretPosition(), 0) << "a masked text is one word";

    Keys({VK_END});
    // Shift+Home from the end selects all seven units.
    Keys({VK_HOME}, ModShift);
    ASSERT_EQ(Edit->SelLength(), 7);
    struct TCase {
        const char* Name;
        std::function<void()> Act;
    };
    const TCase cases[] = {
        {"Ctrl+C", [&] { Keys({'C'}, ModControl); }},
        {"Ctrl+Insert", [&] { Keys({VK_INSERT}, ModControl); }},
        {"Ctrl+X", [&] { Keys({'X'}, ModControl); }},
        {"Shift+Delete", [&] { Keys({VK_DELETE}, ModShift); }},
        {"WM_COPY", [&] { SendMessage(Edit->Handle(), WM_COPY, 0, 0); }},
        {"WM_CUT", [&] { SendMessage(Edit->Handle(), WM_CUT, 0, 0); }},
    };
    // Every copy or cut route leaves "XY" on the clipboard and the text and selection as they
    // were.
    for (const TCase& c : cases) {
        SetClipboardText("XY");
        c.Act();
        EXPECT_EQ(GetClipboardText(), "XY") << c.Name;
        EXPECT_EQ(Edit->Text(), "se cret") << c.Name;
        EXPECT_EQ(Edit->SelLength(), 7) << c.Name;
    }
    // Pasting replaces the whole selected text with "XY".
    Keys({'V'}, ModControl);
    EXPECT_EQ(Edit->Text(), "XY") << "pasting in still works";
    Edit->SetText("se cret");

    // It looks like an edit holding as many stars.
    Other->SetText("*******");
    third->SetFocus();
    Pump();
    Shot(Form->Handle(), "edit_password");
    // The masked edit must look pixel for pixel like Other showing seven stars.
    EXPECT_EQ(ClientPixels(Edit), ClientPixels(Other));
    Other->SetText("se cret");
    EXPECT_NE(ClientPixels(Edit), ClientPixels(Other)) << "the plain text looks otherwise";
    // With the character set to 0 the plain text shows, the same as Other's.
    Edit->SetPasswordChar(0);
    EXPECT_EQ(ClientPixels(Edit), ClientPixels(Other)) << "without the character the text shows";
}

TEST_F(TEditTest, MaxLengthStopsTypingAndCutsAMegabytePaste)
{
    Edit->SetMaxLength(10);
    // Typing stops at ten characters; the 1 MiB paste below is cut to ten as well.
    Type("0123456789abc");
    EXPECT_EQ(Edit->Text(), "0123456789");
    Edit->SetText("");
    SetClipboardText(std::string(1 << 20, 'x'));
    Keys({'V'}, ModControl);
    EXPECT_EQ(Edit->Text(), std::string(10, 'x'));
    // The limit counts what stays: replacing a selection frees its room.
    Edit->SetSelStart(0);
    Edit->SetSelLength(3);
    Type("abcd");
    EXPECT_EQ(Edit->Text(), "abc" + std::string(7, 'x'));
    // A pair of surrogates is never cut in half.
    Edit->SetText("123456789");
    Keys({VK_END});
    // Nine units plus the emoji's two would make eleven, so none of it goes in.
    Type("😀");
    EXPECT_EQ(Edit->Text(), "123456789");
    // Text set by the program is kept whole.
    Edit->SetText(std::string(20, 'y'));
    EXPECT_EQ(Edit->Text().size(), 20u);
}

TEST_F(TEditTest, AReadOnlyEditRefusesChangesButCopies)
{
    Edit->SetText("fixed text");
    Edit->SetReadOnly(true);
    SetClipboardText("pasted");
    // Counted from here: the typed "x", Backspace, Delete, paste and cut are each refused, so at
    // least four beeps.
    const int beeps = Host.BeepCount();
    Keys({VK_END});
    Type("x");
    Host.Key(VK_BACK);
    Keys({VK_HOME, VK_DELETE});
    Keys({'V'}, ModControl);
    Keys({'X'}, ModControl);
    EXPECT_EQ(Edit->Text(), "fixed text");
    EXPECT_GE(Host.BeepCount(), beeps + 4) << "every refused change beeps";
    // The refused keys left the caret at Home, so five Shift+Right select "fixed".
    Keys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, ModShift);
    Keys({'C'}, ModControl);
    EXPECT_EQ(GetClipboardText(), "fixed");
    EXPECT_FALSE(Edit->Modified());
}

TEST_F(TEditTest, KeyPressMayReplaceOrSwallowATypedCharacter)
{
    // The unary + turns the captureless lambda into a plain function pointer; "." becomes "," and
    // "x" is swallowed by setting it to 0.
    Edit->OnKeyPress = +[](TObject*, char16_t& key) {
        if (key == u'.') {
            key = u',';
        } else if (key == u'x') {
            key = 0;
        }
    };
    Type("1.5x");
    EXPECT_EQ(Edit->Text(), "1,5");
}

// A number field as a descendant builds it: its own KeyPress and DoExit.
class TDigitsEdit : public TEdit {
public:
    explicit TDigitsEdit(TComponent* owner) : TEdit(owner) {}
    int Exits = 0;

protected:
    // The base runs first, which runs OnKeyPress; then only digits and Backspace (8) pass.
    void KeyPress(char16_t& key) override
    {
        TEdit::KeyPress(key);
        if (key != 8 && (key < u'0' || key > u'9')) {
            key = 0;
        }
    }
    void DoExit() override
    {
        TEdit::DoExit();
        ++Exits;
    }
};

TEST_F(TEditTest, ADescendantsKeyPressAndDoExitTakePart)
{
    auto* digits = Place<TDigitsEdit>(Form, "Digits", Rect(10, 70, 210, 91));
    int pressed = 0;
    digits->OnKeyPress = [&](TObject*, char16_t&) { ++pressed; };
    Pump();
    digits->SetFocus();
    Pump();
    // "a" and "-" are swallowed, giving "123", and Backspace takes the "3": "12". Five characters
    // plus Backspace make six OnKeyPress calls.
    Type("1a2-3");
    Host.Key(VK_BACK);
    Pump();
    EXPECT_EQ(digits->Text(), "12");
    EXPECT_EQ(pressed, 6) << "the event runs inside the descendant's KeyPress";
    Edit->SetFocus();
    Pump();
    // Moving the focus to Edit runs DoExit once.
    EXPECT_EQ(digits->Exits, 1);
}

TEST_F(TEditTest, AKeyDownHandlerThatSwallowsTheLetterStillLetsItBeTyped)
{
    int swallowed = 0;
    Edit->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        if (key == 'A') {
            key = 0;
            ++swallowed;
        }
    };
    // The test expects zeroing the key in OnKeyDown to leave typing untouched: three swallowed
    // key-downs, three letters typed.
    Type("aaa");
    EXPECT_EQ(swallowed, 3);
    EXPECT_EQ(Edit->Text(), "aaa");
}

TEST_F(TEditTest, TheEditMessagesReadAndSetTheSelection)
{
    Edit->SetText("0123456789");
    // Start in wParam, end in lParam.
    Edit->Perform(EM_SETSEL, 2, 5);
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // EM_GETSEL writes both ends through the pointers and also returns them packed, start in the
    // low word and end in the high word.
    const LRESULT packed = Edit->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(packed, static_cast<LRESULT>(MAKELONG(2, 5)));
    // 0 and -1 select all; a start of -1 removes the selection; an end past the text stops at the
    // end.
    Edit->Perform(EM_SETSEL, 0, -1);
    EXPECT_EQ(Edit->SelLength(), 10) << "0 and -1 select all";
    Edit->Perform(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Edit->SelLength(), 0) << "-1 removes the selection";
    Edit->Perform(EM_SETSEL, 7, 500);
    EXPECT_EQ(Edit->SelText(), "789") << "beyond the end means the end";
    // "789" is replaced by "ab", giving "0123456ab", and the edit counts as modified.
    Edit->Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("ab"));
    EXPECT_EQ(Edit->Text(), "0123456ab");
    EXPECT_EQ(Edit->Perform(EM_GETMODIFY), 1);
    Edit->Perform(EM_SETMODIFY, 0);
    EXPECT_FALSE(Edit->Modified());
    Edit->Perform(EM_LIMITTEXT, 4);
    EXPECT_EQ(Edit->Perform(EM_GETLIMITTEXT), 4);
    Edit->Perform(EM_SETREADONLY, 1);
    EXPECT_TRUE(Edit->ReadOnly());
}

TEST_F(TEditTest, EnteringByKeyboardSelectsAllAndAClickPlacesTheCaret)
{
    Other->SetText("some text");
    // Tab from Edit moves to Other, which selects its whole text on entry, nine characters.
    Keys({VK_TAB});
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(Other->SelLength(), 9) << "AutoSelect";
    Edit->SetFocus();
    Pump();
    // A click at the left border lands before the first character.
    ClickAt(Other, Point(1, 8));
    EXPECT_EQ(Other->SelLength(), 0);
    EXPECT_EQ(Other->CaretPosition(), 0);
    ClickAt(Other, Point(190, 8));
    EXPECT_EQ(Other->CaretPosition(), 9) << "right of the text: the end";
    // Dragging selects.
    const TPoint from = Other->ClientToScreen(Point(1, 8));
    const TPoint to = Other->ClientToScreen(Point(190, 8));
    Host.MouseMove(from);
    Host.MouseDown(from);
    Host.MouseMove(to);
    Host.MouseUp(to);
    Pump();
    EXPECT_EQ(Other->SelText(), "some text");
}

TEST_F(TEditTest, TheBackgroundIsTheEditsColour)
{
    // Emptied so the point (150, 10) shows background only.
    Edit->SetText("");
    Edit->SetColor(clYellow);
    const TPoint inside = Edit->ClientToScreen(Point(150, 10));
    EXPECT_EQ(ScreenPixel(inside), clYellow);
    Edit->SetColor(clRed);
    EXPECT_EQ(ScreenPixel(inside), clRed);
}

TEST_F(TEditTest, ALongTextScrollsToKeepTheCaretInSight)
{
    // 2000 "m" are far wider than the edit, so End must scroll to keep the caret X within the
    // client width.
    const std::string text(2000, 'm');
    Edit->SetText(text);
    Keys({VK_END});
    const TPoint caret = [] {
        TPoint point;
        GetCaretPos(point);
        return point;
    }();
    EXPECT_GT(caret.X, 0);
    EXPECT_LT(caret.X, Edit->ClientWidth()) << "the caret stays within the edit";
    // Home scrolls back, leaving the caret within three pixels of the left edge.
    Keys({VK_HOME});
    TPoint home;
    GetCaretPos(home);
    EXPECT_LE(home.X, 3);
}

} // namespace
} // namespace plat::test
