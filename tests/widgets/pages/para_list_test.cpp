// Tests of the paragraph list: appending, limits, lookups against a plain
// walk, marker rules, what the editors are told, and re-wrapping.
#include "widgets/pages/para_list.h"
#include "tests/widgets/pages/para_list_checker.h"
#include "tests/widgets/pages/recording_observer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qel {
namespace {

using qeltest::AppendText;
using qeltest::ListTexts;
using Texts = std::vector<std::u16string>;


// A new list, with no editor and an 8192-unit undo buffer, already holds one empty paragraph, so
// it starts at one paragraph and one line but zero characters, with wrapping off.
TEST(ParaList, NewListHoldsOneEmptyParagraph)
{
    TPgcParaList list(nullptr, 8192, false);
    EXPECT_EQ(list.ParaCount(), 1);
    EXPECT_EQ(list.LineCount(), 1);
    EXPECT_EQ(list.CharCount(), 0);
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(list.GetWrapColumn(), NoWrapColumn);
    EXPECT_EQ(list.UndoBuffer().BufSize(), 8192);
    EXPECT_EQ(qeltest::CheckParaList(list), "");
}

// Appended paragraphs go in before the empty last paragraph; appends do not mark the text modified
// and leave nothing to undo.
TEST(ParaList, AppendsCollectBeforeTheEmptyLastParagraph)
{
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, u"abc");
    EXPECT_EQ(ListTexts(list), (Texts{u"abc", u""}));
    // 5 is the 3 units of "abc" plus 2 for the paragraph break before the empty last paragraph; a
    // paragraph adds 2 units for its break only when another paragraph follows it.
    EXPECT_EQ(list.CharCount(), 5);
    EXPECT_EQ(list.LineCount(), 2);
    // With the flag set, the trailing spaces of "de  " are dropped.
    AppendText(list, u"de  ", true);
    EXPECT_EQ(ListTexts(list), (Texts{u"abc", u"de", u""}));
    // 9 is 3 + 2 for "abc", 2 + 2 for "de", and 0 for the empty last paragraph.
    EXPECT_EQ(list.CharCount(), 9);
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(list.UndoBuffer().Undos(), 0);
    EXPECT_EQ(qeltest::CheckParaList(list), "");
}

// When the last paragraph already holds text, the append goes after it and no empty paragraph is
// added.
TEST(ParaList, AppendAfterALastParagraphWithText)
{
    TPgcParaList list(nullptr, 8192, false);
    list.InsertTextPrim(nullptr, 1, 1, u"x", 1);
    AppendText(list, u"abc");
    EXPECT_EQ(ListTexts(list), (Texts{u"x", u"abc"}));
}

// Appended text stops at the first zero unit, so "ab\0cd" yields "ab"; text longer than
// MaxParaNodeLength is refused whole and the paragraph count stays at 2.
TEST(ParaList, AppendedTextEndsAtAZeroUnitAndFitsAParagraph)
{
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, std::u16string_view(u"ab\0cd", 5));
    EXPECT_EQ(ListTexts(list), (Texts{u"ab", u""}));
    const std::u16string tooLong(MaxParaNodeLength + 1, u'x');
    EXPECT_EQ(list.AppendParaEof(tooLong.data(), static_cast<std::int32_t>(tooLong.size()), false),
        EditErrParaTooLong);
    EXPECT_EQ(list.ParaCount(), 2);
}

TEST(ParaList, Limits)
{
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, u"a");
    AppendText(list, u"b");
    list.SetParaLimit(3);
    // With "a", "b" and the empty last paragraph, only two paragraphs count against the limit of
    // 3, so the insert is allowed.
    EXPECT_EQ(list.OkToInsert(0, 1, 3), 0) << "the empty last paragraph does not count";
    list.InsertTextPrim(nullptr, 3, 1, u"c", 1);
    // Once paragraph 3 holds text, all three paragraphs count and the limit is reached.
    EXPECT_EQ(list.OkToInsert(0, 1, 3), EditErrTooManyParas);

    TPgcParaList bytes(nullptr, 8192, false);
    bytes.SetByteLimit(10);
    // The byte limit is inclusive: a request of 11 units exceeds 10, while one of exactly 10 fits.
    EXPECT_EQ(bytes.OkToInsert(0, 1, 9 + 2), EditErrTextTooLong) << "2 units count per paragraph";
    EXPECT_EQ(bytes.OkToInsert(0, 1, 8 + 2), 0);

    TPgcParaList length(nullptr, 8192, false);
    length.SetMaxParaLen(10);
    // An insert that would make the paragraph 11 units long is refused against a limit of 10,
    // while 10 units fit exactly.
    EXPECT_EQ(length.InsertTextPrim(nullptr, 1, 1, u"0123456789x", 11), EditErrParaTooLong);
    EXPECT_EQ(length.InsertTextPrim(nullptr, 1, 1, u"0123456789", 10), 0);
    EXPECT_EQ(length.InsertParaPrim(nullptr, 1, u"0123456789x", 11), 0) << "a new paragraph is not held to it";
    EXPECT_EQ(ListTexts(length), (Texts{u"0123456789x", u"0123456789"}));
    // One unit at position 1 of paragraph 2 is replaced by two, growing it from 10 to 11 units
    // past the limit without an error.
    EXPECT_EQ(length.ReplaceText(nullptr, 2, 1, 1, u"xy", 2), 0) << "a replacement checks no limit";
    EXPECT_EQ(ListTexts(length), (Texts{u"0123456789x", u"xy123456789"}));
    // No paragraph buffer holds more than MaxParaNodeLength units: a longer
    // paragraph is refused, not cut.
    const std::u16string tooLong(MaxParaNodeLength + 1, u'x');
    EXPECT_EQ(length.InsertParaPrim(nullptr, 1, tooLong.data(), static_cast<std::int32_t>(tooLong.size())),
        EditErrParaTooLong);
    EXPECT_EQ(length.ParaCount(), 2);
    // Lowering the byte limit to 3 and then replacing nothing by 4 units still succeeds, since a
    // replacement checks no limit.
    bytes.SetByteLimit(3);
    EXPECT_EQ(bytes.ReplaceText(nullptr, 1, 1, 0, u"abcd", 4), 0);
    EXPECT_EQ(bytes.CharCount(), 4);
}

// Only the inserted text counts against the limits, not the spaces that
// pad a position past the end.
TEST(ParaList, PaddingDoesNotCountAgainstTheLimits)
{
    TPgcParaList list(nullptr, 8192, false);
    list.SetMaxParaLen(10);
    // Position 20 of an empty paragraph pads 19 spaces; only the one inserted unit is checked
    // against the limit of 10, so the 20-unit result is accepted.
    EXPECT_EQ(list.InsertTextPrim(nullptr, 1, 20, u"a", 1), 0);
    EXPECT_EQ(ListTexts(list), (Texts{std::u16string(19, u' ') + u"a"}));
    EXPECT_EQ(list.CharCount(), 20);
    // The paragraph now holds 20 units, already over 10, so even a single unit more is refused.
    EXPECT_EQ(list.InsertTextPrim(nullptr, 1, 22, u"b", 1), EditErrParaTooLong) << "the paragraph is past the limit";

    TPgcParaList bytes(nullptr, 8192, false);
    bytes.SetByteLimit(3);
    // "ab" at position 8 pads 7 spaces, 9 units in all, yet only the 2 inserted units count
    // against the byte limit of 3.
    EXPECT_EQ(bytes.InsertTextPrim(nullptr, 1, 8, u"ab", 2), 0);
    EXPECT_EQ(ListTexts(bytes), (Texts{u"       ab"}));
    // The padded spaces now count as text, so 9 units plus 2 more exceed the limit of 3.
    EXPECT_EQ(bytes.InsertTextPrim(nullptr, 1, 1, u"cd", 2), EditErrTextTooLong);
}

// Inserting nothing is an edit like any other: it is recorded, marks the
// text modified and undoes to the text before it (a position past the end
// pads the paragraph, and undo takes the padding back).
TEST(ParaList, AnEmptyInsertIsRecordedAndMarksTheTextModified)
{
    // Positions 1 to 3 lie inside or just after "ab"; position 5 pads two spaces first, which is
    // why the expected text becomes "ab  " only when the position is past 3.
    for (const std::int32_t pos : {1, 2, 3, 5}) {
        TPgcParaList list(nullptr, 8192, false);
        AppendText(list, u"ab");
        EXPECT_EQ(list.InsertTextPrim(nullptr, 1, pos, u"", 0), 0) << pos;
        EXPECT_TRUE(list.Modified()) << pos;
        EXPECT_EQ(list.UndoBuffer().Undos(), 1) << pos;
        EXPECT_EQ(ListTexts(list), (Texts{pos > 3 ? u"ab  " : u"ab", u""})) << pos;
        qeltest::UndoOnce(list);
        EXPECT_EQ(ListTexts(list), (Texts{u"ab", u""})) << pos;
        EXPECT_FALSE(list.Modified()) << pos;
        EXPECT_EQ(qeltest::CheckParaList(list), "") << pos;
    }
}

TEST(ParaList, NthLineWithAndWithoutWrap)
{
    TPgcParaList list(nullptr, 8192, false);
    list.SetWrapColumn(6);
    AppendText(list, u"abcd efgh ijkl");
    AppendText(list, u"xyz");
    const char16_t* s = nullptr;
    std::uint16_t len = 0;
    EXPECT_EQ(list.NthLine(1, s, len), list.Head());
    EXPECT_EQ(len, 14);
    EXPECT_EQ(list.NthLine(2, s, len), list.Head()->Next);
    EXPECT_EQ(list.NthLine(4, s, len), nullptr);
    EXPECT_EQ(len, 0);

    list.SetWordWrap(true);
    // Wrapped at column 6, the first paragraph takes three lines (starting at offsets 0, 5 and
    // 10), then "xyz" and the empty last paragraph make five.
    ASSERT_EQ(list.LineCount(), 5);
    for (std::int32_t line = 1; line <= 3; ++line) {
        EXPECT_EQ(list.NthLine(line, s, len), list.Head()) << line;
    }
    EXPECT_EQ(list.NthLine(4, s, len), list.Head()->Next);
    EXPECT_TRUE(std::u16string(s, len) == u"xyz");
    std::int32_t linePos = 0;
    EXPECT_EQ(list.FindParaByLine(3, linePos), 1);
    EXPECT_EQ(linePos, 10);
    std::int32_t col = 0;
    EXPECT_EQ(list.FindLineByPara(1, 7, col), 2);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(list.FindLineByPara(99, 1, col), 5) << "the paragraph number is clamped";
    EXPECT_EQ(list.NthLine(0, s, len), nullptr);
    EXPECT_EQ(list.NthLine(6, s, len), nullptr);
}

// Thirty units with no wrapping give two lines, counting the empty last paragraph.
TEST(ParaList, WrapSettings)
{
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, std::u16string(30, u'x'));
    list.SetWrapColumn(10);
    EXPECT_EQ(list.WrapColumn(), 10);
    EXPECT_EQ(list.LineCount(), 2) << "stored without re-wrapping";
    list.SetWordWrap(true);
    // Once wrapping is on, 30 units at column 10 make three lines, plus the empty last paragraph
    // makes four.
    EXPECT_EQ(list.LineCount(), 4);
    list.SetTabSize(0);
    list.SetWrapColumn(0);
    // A tab size of 0 yields 8 and a wrap column of 0 keeps the previous 10, so neither zero is
    // stored.
    EXPECT_EQ(list.TabSize(), 8);
    EXPECT_EQ(list.WrapColumn(), 10);
    list.SetWrapColumn(15);
    // With wrapping on, a new column re-wraps at once: 30 units at 15 make two lines, plus the
    // last paragraph makes three.
    EXPECT_EQ(list.LineCount(), 3);
    EXPECT_EQ(qeltest::CheckParaList(list), "");
}

// The busy cursor is shown only when the text exceeds 10,000 units; the hook records each cursor
// the list sets.
TEST(ParaList, RewrapShowsTheBusyCursorForLargeTexts)
{
    TPgcParaList list(nullptr, 8192, false);
    std::vector<std::int32_t> cursors;
    list.SetScreenCursor = [&](std::int32_t cursor) { cursors.push_back(cursor); };
    // 9990 units plus 2 for the break come to 9992, under the threshold.
    AppendText(list, std::u16string(9990, u'x'));
    list.Recalculate();
    EXPECT_TRUE(cursors.empty()) << "10,000 units or fewer";
    // Eight more units plus a second break bring the count to 10002, so the re-wrap is wrapped in
    // busy and default cursors.
    AppendText(list, u"abcdefgh");
    list.Recalculate();
    EXPECT_EQ(cursors, (std::vector<std::int32_t>{TPgcParaList::BusyCursor, TPgcParaList::DefaultCursor}));
}

// The three editors are linked in a ring that leads back to the owner; changing the wrap tells
// each exactly once, so the walk around the ring must stop on reaching the owner again.
TEST(ParaList, ResetPositionInfoReachesEveryEditorOfTheRing)
{
    qeltest::TRecordingObserver owner;
    qeltest::TRecordingObserver second;
    qeltest::TRecordingObserver third;
    owner.Next = &second;
    second.Next = &third;
    third.Next = &owner;
    TPgcParaList list(&owner, 8192, false);
    list.SetWordWrap(true);
    for (const qeltest::TRecordingObserver* editor : {&owner, &second, &third}) {
        EXPECT_EQ(editor->Calls, std::vector<std::string>{"ResetPositionInfo()"});
    }
}

// One notification case: the edit runs on a fresh list of "abcd", "ef" and the empty last
// paragraph, then the calls the editor recorded and the resulting texts are compared.
struct TNotifyCase {
    const char* name;
    std::function<void(TPgcParaList&, TPgcParaListObserver*)> edit;
    std::vector<std::string> calls;
    Texts texts;
};

// Each edit tells the editor after the markers moved; the compound edits
// that move the markers once tell it once, at their end.
TEST(ParaList, EditsTellTheEditor)
{
    // The reported counts are net changes: replacing 3 units by 1 reports two deleted, 1 by 3
    // reports two inserted, and an equal-length overwrite reports zero inserted. A deletion never
    // runs past its paragraph's end, so asking for 9 units after position 2 of "abcd" reports 3.
    // The block deletion from position 3 of paragraph 1 to position 2 of paragraph 2 is told as
    // two text deletions, then one join at position 3.
    const std::vector<TNotifyCase> cases = {
        {"insert", [](auto& l, auto* e) { l.InsertTextPrim(e, 1, 3, u"XY", 2); }, {"InsertedText(1, 3, 2)"},
            {u"abXYcd", u"ef", u""}},
        {"delete", [](auto& l, auto* e) { l.DeleteText(e, 1, 2, 9); }, {"DeletedText(1, 2, 3)"}, {u"a", u"ef", u""}},
        {"replace shorter", [](auto& l, auto* e) { l.ReplaceText(e, 1, 1, 3, u"Z", 1); }, {"DeletedText(1, 2, 2)"},
            {u"Zd", u"ef", u""}},
        {"replace longer", [](auto& l, auto* e) { l.ReplaceText(e, 1, 1, 1, u"XYZ", 3); },
            {"InsertedText(1, 2, 2)"}, {u"XYZbcd", u"ef", u""}},
        {"overwrite", [](auto& l, auto* e) { l.ReplaceText(e, 1, 2, 1, u"Z", 1); }, {"InsertedText(1, 2, 0)"},
            {u"aZcd", u"ef", u""}},
        {"delete nothing", [](auto& l, auto* e) { l.DeleteText(e, 1, 2, 0); }, {"DeletedText(1, 2, 0)"},
            {u"abcd", u"ef", u""}},
        {"delete past the end", [](auto& l, auto* e) { l.DeleteText(e, 2, 5, 3); }, {"DeletedText(2, 5, 0)"},
            {u"abcd", u"ef", u""}},
        {"replace nothing by nothing", [](auto& l, auto* e) { l.ReplaceText(e, 1, 2, 0, u"", 0); },
            {"InsertedText(1, 2, 0)"}, {u"abcd", u"ef", u""}},
        {"break", [](auto& l, auto* e) { std::int32_t indent = 3; l.BreakPara(e, 1, 3, 2, indent, true); },
            {"InsertedPara(1, 3, 2)"}, {u"ab", u"\t cd", u"ef", u""}},
        {"break at the start", [](auto& l, auto* e) { std::int32_t indent = 0; l.BreakPara(e, 2, 1, 8, indent, true); },
            {"InsertedPara(2, 1, 0)"}, {u"abcd", u"", u"ef", u""}},
        {"join", [](auto& l, auto* e) { l.JoinWithNext(e, 1, 5); }, {"JoinedParas(1, 5)"}, {u"abcdef", u""}},
        {"delete paragraph", [](auto& l, auto* e) { l.DeletePara(e, 2); }, {"DeletedPara(2)"}, {u"abcd", u""}},
        {"insert paragraph", [](auto& l, auto* e) { l.InsertParaPrim(e, 2, u"new", 3); }, {"InsertedPara(2, 1, 0)"},
            {u"abcd", u"new", u"ef", u""}},
        {"delete block", [](auto& l, auto* e) { l.DeleteBlock(e, 1, 3, 2, 2); },
            {"DeletedText(1, 3, 2)", "DeletedText(2, 1, 1)", "JoinedParas(1, 3)"}, {u"abf", u""}},
    };
    // Each case starts from a new list and observer, so no calls or markers carry over; even the
    // empty edits must mark the text modified.
    for (const TNotifyCase& c : cases) {
        TPgcParaList list(nullptr, 8192, false);
        AppendText(list, u"abcd");
        AppendText(list, u"ef");
        qeltest::TRecordingObserver editor;
        c.edit(list, &editor);
        EXPECT_EQ(editor.Calls, c.calls) << c.name;
        EXPECT_EQ(ListTexts(list), c.texts) << c.name;
        EXPECT_TRUE(list.Modified()) << c.name;
        EXPECT_EQ(qeltest::CheckParaList(list), "") << c.name;
    }
}

// A deletion of nothing marks the text modified and is recorded; undoing
// it restores the flag and gives nothing back, also past the text's end.
TEST(ParaList, AnEmptyDeletionIsRecordedAndUndoesToNothing)
{
    // Position 5 lies past the end of the 2-unit "ef", so three units are asked for but none are
    // removed, yet one undo step is still recorded.
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, u"ef");
    list.DeleteText(nullptr, 1, 5, 3);
    EXPECT_TRUE(list.Modified());
    ASSERT_EQ(list.UndoBuffer().Undos(), 1);
    qeltest::UndoOnce(list);
    EXPECT_EQ(ListTexts(list), (Texts{u"ef", u""}));
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(qeltest::CheckParaList(list), "");
}

// "\r\n" and a bare "\n" both split the block into paragraphs; the trailing spaces of "34  " are
// kept, and the split text around the insert point ends up as "ab12" and "5cd".
TEST(ParaList, InsertBlockSplitsAtLineFeeds)
{
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, u"abcd");
    std::int32_t p = 1;
    std::int32_t pos = 3;
    ASSERT_EQ(list.InsertBlock(nullptr, p, pos, u"12\r\n34  \n5"), 0);
    EXPECT_EQ(ListTexts(list), (Texts{u"ab12", u"34  ", u"5cd", u""}));
    // p and pos are moved to just after the inserted text: paragraph 3, after the "5".
    EXPECT_EQ(p, 3);
    EXPECT_EQ(pos, 2);
    // Adding paragraphs changes every line from the first one on, so the changed range runs to
    // NoLimit.
    EXPECT_EQ(list.FLine(), 1);
    EXPECT_EQ(list.LLine(), TPgcParaList::NoLimit);
    qeltest::UndoOnce(list);
    EXPECT_EQ(ListTexts(list), (Texts{u"abcd", u""})) << "one undo per block";

    p = 1;
    pos = 1;
    // A block ending in a line feed leaves the old paragraph intact after the new ones, with the
    // end position at its start.
    ASSERT_EQ(list.InsertBlock(nullptr, p, pos, u"x\ny\n"), 0);
    EXPECT_EQ(ListTexts(list), (Texts{u"x", u"y", u"abcd", u""}));
    EXPECT_EQ(p, 3);
    EXPECT_EQ(pos, 1);
}

TEST(ParaList, ChangedLinesOfAnEdit)
{
    TPgcParaList list(nullptr, 8192, true);
    list.SetWrapColumn(6);
    AppendText(list, u"abcd efgh ijkl");
    AppendText(list, u"mnop qrst uvwx");
    list.InsertTextPrim(nullptr, 2, 7, u"Z", 1);   // in line 5, the second of paragraph 2
    EXPECT_EQ(list.FLine(), 5);
    EXPECT_EQ(list.LLine(), 5);
    // "long " makes paragraph 2 wrap into one more line, so every later line shifts and the change
    // runs from its first line, 4, to NoLimit.
    list.InsertTextPrim(nullptr, 2, 1, u"long ", 5);   // a new line: through the last line
    EXPECT_EQ(list.FLine(), 4);
    EXPECT_EQ(list.LLine(), TPgcParaList::NoLimit);
}

// ---- markers ----

struct TMarkerCase {
    const char* name;
    std::function<void(TMarker&)> fix;
    TMarker before;
    TMarker after;
};

// The worked numbers: 4 units inserted at or before position 5 move the marker to 9; a 3-unit
// deletion from 3 covers 3 to 5 and unsets it, while one from 2 covers 2 to 4 and moves it to 2;
// joining at 4 puts position 5 of the next paragraph at 4 + 5 - 1 = 8. Editor positions, fixed by
// the FixMark functions, are never unset: they move to the span's start or to the start of the
// paragraph left in place.
TEST(ParaList, MarkerRules)
{
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, u"a");
    const std::vector<TMarkerCase> cases = {
        {"text inserted before", [](TMarker& m) { TPgcParaList::FixMarkerInsertedText(m, 2, 3, 4); }, {2, 5}, {2, 9}},
        {"text inserted at", [](TMarker& m) { TPgcParaList::FixMarkerInsertedText(m, 2, 5, 4); }, {2, 5}, {2, 9}},
        {"text inserted after", [](TMarker& m) { TPgcParaList::FixMarkerInsertedText(m, 2, 6, 4); }, {2, 5}, {2, 5}},
        {"text inserted elsewhere", [](TMarker& m) { TPgcParaList::FixMarkerInsertedText(m, 1, 1, 4); }, {2, 5},
            {2, 5}},
        {"deleted span holds it", [](TMarker& m) { TPgcParaList::FixMarkerDeletedText(m, 2, 3, 3); }, {2, 5}, {0, 0}},
        {"deleted span before it", [](TMarker& m) { TPgcParaList::FixMarkerDeletedText(m, 2, 2, 3); }, {2, 5}, {2, 2}},
        {"deleted span after it", [](TMarker& m) { TPgcParaList::FixMarkerDeletedText(m, 2, 6, 3); }, {2, 5}, {2, 5}},
        {"break in an earlier paragraph", [](TMarker& m) { TPgcParaList::FixMarkerInsertedPara(m, 1, 3, 0); },
            {2, 5}, {3, 5}},
        {"break before it", [](TMarker& m) { TPgcParaList::FixMarkerInsertedPara(m, 2, 3, 2); }, {2, 5}, {3, 5}},
        {"break after it", [](TMarker& m) { TPgcParaList::FixMarkerInsertedPara(m, 2, 6, 2); }, {2, 5}, {2, 5}},
        {"its paragraph deleted", [](TMarker& m) { TPgcParaList::FixMarkerDeletedPara(m, 2); }, {2, 5}, {0, 0}},
        {"an earlier paragraph deleted", [](TMarker& m) { TPgcParaList::FixMarkerDeletedPara(m, 1); }, {2, 5},
            {1, 5}},
        {"joined to the one before", [](TMarker& m) { TPgcParaList::FixMarkerJoinedParas(m, 1, 4); }, {2, 5}, {1, 8}},
        {"a later join", [](TMarker& m) { TPgcParaList::FixMarkerJoinedParas(m, 2, 4); }, {2, 5}, {2, 5}},
        {"an earlier join", [](TMarker& m) { TPgcParaList::FixMarkerJoinedParas(m, 1, 4); }, {3, 5}, {2, 5}},
        {"unset stays unset", [](TMarker& m) { TPgcParaList::FixMarkerInsertedPara(m, 1, 1, 0); }, {0, 0}, {0, 0}},
        {"editor position in a deleted span", [](TMarker& m) { TPgcParaList::FixMarkDeletedText(m, 2, 3, 3); },
            {2, 5}, {2, 3}},
        {"editor position after a deleted span", [](TMarker& m) { TPgcParaList::FixMarkDeletedText(m, 2, 2, 3); },
            {2, 5}, {2, 2}},
        {"editor position in a deleted paragraph", [&](TMarker& m) { list.FixMarkDeletedPara(m, 2); }, {2, 5},
            {2, 1}},
        {"editor position in a deleted last paragraph", [&](TMarker& m) { list.FixMarkDeletedPara(m, 3); }, {3, 5},
            {2, 1}},
    };
    // Each case works on its own copy, so earlier cases cannot affect later ones.
    for (const TMarkerCase& c : cases) {
        TMarker marker = c.before;
        c.fix(marker);
        EXPECT_EQ(marker, c.after) << c.name;
    }
}

// Markers set on real text move with the edits made through the list.
TEST(ParaList, EditsMoveTheMarkers)
{
    TPgcParaList list(nullptr, 8192, false);
    AppendText(list, u"abcdef");
    AppendText(list, u"ghij");
    list.SetMarker(0, 1, 5);
    list.SetMarker(1, 2, 3);
    list.SetMarker(10, 2, 3);
    std::int32_t indent = 0;
    // Breaking "abcdef" after "ab" moves the marker at position 5 to position 3 of the new "cdef",
    // and the marker in old paragraph 2 down to paragraph 3.
    list.BreakPara(nullptr, 1, 3, 8, indent, false);   // "ab" | "cdef"
    EXPECT_EQ(list.Markers()[0], (TMarker{2, 3}));
    EXPECT_EQ(list.Markers()[1], (TMarker{3, 3}));
    // Joining at position 5 puts the marker at 3 of the next paragraph at 5 + 3 - 1 = 7.
    list.JoinWithNext(nullptr, 2, 5);   // "cdefghij"
    EXPECT_EQ(list.Markers()[1], (TMarker{2, 7}));
    // Deleting positions 6 and 7 covers the marker at 7, so it is unset.
    list.DeleteText(nullptr, 2, 6, 2);
    EXPECT_EQ(list.Markers()[1], (TMarker{0, 0}));
    list.SetWordWrap(true);
    list.SetWrapColumn(3);
    list.SetMarkerAt(2, 3, 2);   // line 3 is "fij", from offset 3 of paragraph 2
    EXPECT_EQ(list.Markers()[2], (TMarker{2, 5}));
}

// ---- lookups against a plain walk after random edits ----

TEST(ParaList, LookupsAgreeWithAPlainWalkAfterRandomEdits)
{
    // Each of 12 seeds drives 3000 random bytes through the script runner, varying wrapping, walk
    // index stride, wrap column and tab size; after every operation both the structure and the
    // lookups must check out empty.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        std::vector<std::uint8_t> script(3000);
        for (auto& byte : script) {
            byte = static_cast<std::uint8_t>(rng());
        }
        TPgcParaList list(nullptr, 4096, seed % 3 != 0);
        list.SetWalkIndexStride(1 + static_cast<std::int32_t>(seed % 4));   // far lookups start at the index
        list.SetWrapColumn(3 + static_cast<std::int32_t>(rng() % 20));
        list.SetTabSize(static_cast<std::uint8_t>(1 + rng() % 8));
        for (std::uint32_t i = 0; i < 4; ++i) {
            AppendText(list, u"some words\tand a tab-stop or two");
        }
        qeltest::TScriptReader in({script.data(), script.size()});
        for (std::int32_t step = 0; !in.AtEnd(); ++step) {
            qeltest::RunScriptOp(list, in, nullptr);
            ASSERT_EQ(qeltest::CheckParaList(list), "") << "seed " << seed << " step " << step;
            ASSERT_EQ(qeltest::CheckLookups(list, seed + static_cast<std::uint32_t>(step)), "")
                << "seed " << seed << " step " << step;
        }
    }
}

// A long text, where far lookups start at the walk index: after every kind
// of change (lines added to a paragraph, paragraphs inserted, deleted and
// appended, a re-wrap) random lookups still find what a plain walk finds.
TEST(ParaList, FarLookupsInALongTextAgreeWithAPlainWalk)
{
    // Three thousand paragraphs of 0 to 39 units plus " end", wrapped at 10, make a text long
    // enough that far lookups go through the walk index.
    std::mt19937 rng(5);
    TPgcParaList list(nullptr, 8192, true);
    list.SetWrapColumn(10);
    const auto text = [&rng] { return std::u16string(rng() % 40, u'w') + u" end"; };
    for (std::int32_t p = 0; p < 3000; ++p) {
        AppendText(list, text());
    }
    for (std::int32_t round = 0; round < 12; ++round) {
        // Reference tables built by following Next: byLine repeats each node once per line it
        // holds, so byLine[n - 1] is the node holding line n.
        std::vector<const TParaNode*> byPara;
        std::vector<const TParaNode*> byLine;
        for (const TParaNode* node = list.Head(); node != nullptr; node = node->Next) {
            byPara.push_back(node);
            byLine.insert(byLine.end(), static_cast<std::size_t>(node->LineCount()), node);
        }
        for (std::int32_t i = 0; i < 300; ++i) {
            const auto n = static_cast<std::int32_t>(1 + rng() % byLine.size());
            const auto p = static_cast<std::int32_t>(1 + rng() % byPara.size());
            const char16_t* s = nullptr;
            std::uint16_t len = 0;
            ASSERT_EQ(list.NthLine(n, s, len), byLine[n - 1]) << "round " << round << " line " << n;
            ASSERT_EQ(list.NthPara(p), byPara[p - 1]) << "round " << round << " paragraph " << p;
        }
        // The paragraph to change is picked from all but the last one.
        const auto p = static_cast<std::int32_t>(1 + rng() % (byPara.size() - 1));
        switch (round % 6) {
        case 0:
            list.InsertTextPrim(nullptr, p, 1, u"more words for more lines ", 26);
            break;
        case 1:
            list.InsertParaPrim(nullptr, p, u"a new paragraph of two lines", 28);
            break;
        case 2:
            list.DeletePara(nullptr, p);
            break;
        case 3:
            AppendText(list, text());
            break;
        case 4:
            // Columns 11 and 17 both differ from the current setting, so the whole text is
            // re-wrapped.
            list.SetWrapColumn(7 + round);
            break;
        default:
            // Thirty units are asked for from the start; in a shorter paragraph the deletion stops
            // at its end.
            list.DeleteText(nullptr, p, 1, 30);
            break;
        }
        ASSERT_EQ(qeltest::CheckParaList(list), "") << "round " << round;
    }
}

} // namespace
} // namespace qel
