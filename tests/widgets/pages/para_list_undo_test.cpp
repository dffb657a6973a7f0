// Undo oracle: random scripts of every editing operation, undone completely,
// restore the text and its counts, and redone completely give the final
// state; with small undo buffers the list's invariants hold at every step;
// undo and redo take back and replay every change whatever the limits say.
#include "widgets/pages/para_list.h"
#include "tests/widgets/pages/para_list_checker.h"
#include "tests/widgets/pages/recording_observer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace qel {
namespace {

// The state that undo and redo must reproduce exactly: every paragraph's text plus the three
// counts and the modified flag; the defaulted equality compares member by member, so a single
// differing count fails the check.
struct TSnapshot {
    std::vector<std::u16string> texts;
    std::int32_t paraCount;
    std::int32_t charCount;
    std::int32_t lineCount;
    bool modified;
    bool operator==(const TSnapshot&) const = default;
};

TSnapshot Snapshot(const TPgcParaList& list)
{
    return {qeltest::ListTexts(list), list.ParaCount(), list.CharCount(), list.LineCount(), list.Modified()};
}

// Each byte is the low eight bits of one generator draw, so a given seed always yields the same
// script and a failure reported with its seed replays exactly.
std::vector<std::uint8_t> RandomScript(std::mt19937& rng, std::size_t size)
{
    std::vector<std::uint8_t> script(size);
    for (auto& byte : script) {
        byte = static_cast<std::uint8_t>(rng());
    }
    return script;
}

// A list with a few appended paragraphs (no undo records), wrapped or not.
void Prepare(TPgcParaList& list, std::mt19937& rng)
{
    // The wrap column falls in 3..42 and the tab size in 1..8; both are drawn before the script,
    // so each seed also varies the layout the edits run against.
    list.SetWrapColumn(3 + static_cast<std::int32_t>(rng() % 40));
    list.SetTabSize(static_cast<std::uint8_t>(1 + rng() % 8));
    for (const char16_t* text : {u"first para-graph", u"\tsecond one with words", u"x"}) {
        qeltest::AppendText(list, text);
    }
}

TEST(ParaListUndo, UndoAllRestoresAndRedoAllReplays)
{
    // Even seeds pass true as the constructor's third argument and odd seeds false, so both
    // settings are covered.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        qeltest::TRecordingObserver editor;
        // The undo buffer is large so that nothing is dropped; the assertion after the script
        // checks this.
        TPgcParaList list(&editor, 65535, seed % 2 == 0);
        list.SetWalkIndexStride(2);
        Prepare(list, rng);
        // Taken after Prepare, whose appends leave no undo records, so undoing every step must
        // land exactly here.
        const TSnapshot initial = Snapshot(list);
        const std::vector<std::uint8_t> script = RandomScript(rng, 1200);
        qeltest::TScriptReader in({script.data(), script.size()});
        while (!in.AtEnd()) {
            qeltest::RunScriptOp(list, in, &editor);
            ASSERT_EQ(qeltest::CheckParaList(list), "") << "seed " << seed;
        }
        TPgcUndoBuffer& buffer = list.UndoBuffer();
        // Used space must stay under half the buffer. For a size of 65535 the used bytes must be
        // below 32767, well short of full, so no record can have been pushed out and undo-all can
        // still reach the initial snapshot.
        ASSERT_LT(buffer.BufSize() - buffer.BufAvail(), buffer.BufSize() / 2) << "no record may have been dropped";
        const TSnapshot final = Snapshot(list);
        // Each UndoOnce takes back one step; the loop ends when Undos() reports none left, and
        // invariants are checked between steps.
        while (buffer.Undos() > 0) {
            qeltest::UndoOnce(list, &editor);
            ASSERT_EQ(qeltest::CheckParaList(list), "") << "seed " << seed << " undo";
        }
        EXPECT_TRUE(Snapshot(list) == initial) << "seed " << seed;
        EXPECT_EQ(qeltest::CheckLookups(list, seed), "") << "seed " << seed;
        while (buffer.Redos() > 0) {
            qeltest::RedoOnce(list, &editor);
            ASSERT_EQ(qeltest::CheckParaList(list), "") << "seed " << seed << " redo";
        }
        EXPECT_TRUE(Snapshot(list) == final) << "seed " << seed;
        EXPECT_EQ(qeltest::CheckLookups(list, seed), "") << "seed " << seed;
    }
}

TEST(ParaListUndo, SmallBuffersKeepTheInvariants)
{
    // Sizes 0 and 20 are too small to keep most records, so undo and redo here often do little or
    // nothing. Only the invariants are asserted, never the text. With seeds 1..24, seed % 6 picks
    // each size four times.
    static constexpr std::uint16_t sizes[] = {0, 20, 48, 120, 400, 1500};
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        TPgcParaList list(nullptr, sizes[seed % 6], seed % 3 != 0);
        Prepare(list, rng);
        const std::vector<std::uint8_t> script = RandomScript(rng, 1500);
        qeltest::TScriptReader in({script.data(), script.size()});
        for (std::int32_t step = 0; !in.AtEnd(); ++step) {
            // Kind 0 undoes, 1 redoes, and any other value runs an edit read from the same script.
            // Undo and redo therefore interleave with edits at random points.
            const std::int32_t kind = in.Below(5);
            if (kind == 0) {
                qeltest::UndoOnce(list);
            } else if (kind == 1) {
                qeltest::RedoOnce(list);
            } else {
                qeltest::RunScriptOp(list, in, nullptr);
            }
            ASSERT_EQ(qeltest::CheckParaList(list), "") << "seed " << seed << " step " << step;
        }
        EXPECT_EQ(qeltest::CheckLookups(list, seed), "") << "seed " << seed;
    }
}

// Undo and redo put the text back as it was, even where an insert would be
// refused now: a change is never dropped from its step.
TEST(ParaListUndo, UndoAndRedoSkipTheLimits)
{
    using Texts = std::vector<std::u16string>;
    struct TCase {
        const char* Name;
        std::function<void(TPgcParaList&)> Edit;   // on a list of abc and the empty last paragraph
        Texts Before;                               // the text before the recorded edits
        Texts Edited;
    };
    const TCase cases[] = {
        {"a replace took the paragraph past its length limit",
            [](TPgcParaList& L) {
                // "abc" becomes "wxyzbc", six units against a limit of five. Deleting two units
                // from column 2 removes "xy" and leaves "wzbc". Undo must pass back through the
                // over-long state.
                L.SetMaxParaLen(5);
                L.ReplaceText(nullptr, 1, 1, 1, u"wxyz", 4);
                L.DeleteText(nullptr, 1, 2, 2);
            },
            {u"abc", u""}, {u"wzbc", u""}},
        {"a replace took the text past its size limit",
            [](TPgcParaList& L) {
                // The replace grows the text past this limit. Deleting three units from column 1
                // of "wxyzbc" then leaves "zbc".
                L.SetByteLimit(L.CharCount() + 1);
                L.ReplaceText(nullptr, 1, 1, 1, u"wxyz", 4);
                L.DeleteText(nullptr, 1, 1, 3);
            },
            {u"abc", u""}, {u"zbc", u""}},
        {"blanks padded an insert past the end beyond the length limit",
            [](TPgcParaList& L) {
                L.SetMaxParaLen(6);
                // Column 7 of "abc" lies past its end, so blanks fill columns 4 to 6 and the
                // result is "abc   x", seven units against a limit of six.
                L.InsertTextPrim(nullptr, 1, 7, u"x", 1);
            },
            {u"abc", u""}, {u"abc   x", u""}},
        {"the length limit lowered after the edits",
            [](TPgcParaList& L) {
                // "abcde" and then "cde" are recorded first; the limit of 2 set afterwards is
                // below both. Redo must still rebuild the five-unit "abcde".
                L.InsertTextPrim(nullptr, 1, 4, u"de", 2);
                L.DeleteText(nullptr, 1, 1, 2);
                L.SetMaxParaLen(2);
            },
            {u"abc", u""}, {u"cde", u""}},
        {"a paragraph past the paragraph limit",
            [](TPgcParaList& L) {
                // The appended "def" makes no undo record, so it stays in Before. The delete takes
                // two units from column 1 of paragraph 2, leaving "f".
                qeltest::AppendText(L, u"def");
                L.SetParaLimit(1);
                L.DeleteText(nullptr, 2, 1, 2);
            },
            {u"abc", u"def", u""}, {u"abc", u"f", u""}},
    };
    // Each case starts from a fresh list holding "abc" and the empty last paragraph, so no case
    // sees another's limits or records.
    for (const TCase& c : cases) {
        TPgcParaList list(nullptr, 8192, false);
        qeltest::AppendText(list, u"abc");
        c.Edit(list);
        ASSERT_EQ(qeltest::ListTexts(list), c.Edited) << c.Name;
        while (list.UndoBuffer().Undos() > 0) {
            qeltest::UndoOnce(list);
        }
        EXPECT_EQ(qeltest::ListTexts(list), c.Before) << c.Name;
        EXPECT_EQ(qeltest::CheckParaList(list), "") << c.Name;
        while (list.UndoBuffer().Redos() > 0) {
            qeltest::RedoOnce(list);
        }
        EXPECT_EQ(qeltest::ListTexts(list), c.Edited) << c.Name;
        EXPECT_EQ(qeltest::CheckParaList(list), "") << c.Name;
    }
}

} // namespace
} // namespace qel
