// The paragraph editor's text: paragraph list, lookups, limits, editing with
// undo records and marker adjustment, undo and redo (see para_list.h).
#include "widgets/pages/para_list.h"

#include "widgets/pages/edit_text_routines.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

namespace qel {

namespace {

constexpr std::int32_t RecalculateBusyChars = 10000;   // larger texts show the busy cursor while re-wrapped

// Units of S before its first zero unit, within Len.
std::int32_t TextLength(const char16_t* S, std::int32_t Len)
{
    // A null pointer or a length of zero or less gives 0. Without a zero unit the result is Len;
    // for example "ab\0c" with Len 4 gives 2.
    if (S == nullptr || Len <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(std::find(S, S + Len, u'\0') - S);
}

// A flag set for a scope (marker adjustment off while an operation adjusts
// the markers once at its end; no undo records while undo or redo runs).
class TScopedFlag {
public:
    // The destructor puts back the value the flag had when the scope began, not the opposite of
    // Value, so nested scopes restore the outer setting, also when an exception leaves the scope.
    // Copying is deleted because two copies would both restore.
    TScopedFlag(bool& Flag, bool Value) : FFlag(Flag), FSaved(Flag) { Flag = Value; }
    ~TScopedFlag() { FFlag = FSaved; }
    TScopedFlag(const TScopedFlag&) = delete;
    TScopedFlag& operator=(const TScopedFlag&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};

// One compound undo operation for a scope: its records are undone together.
class TComplexOp {
public:
    // The value BeginComplexOp returns is kept and handed back to EndComplexOp when the scope
    // ends, so the early returns in JoinWithNext and BreakPara still close the operation.
    explicit TComplexOp(TPgcUndoBuffer& Buffer) : FBuffer(Buffer), FSaveLinking(Buffer.BeginComplexOp()) {}
    ~TComplexOp() { FBuffer.EndComplexOp(FSaveLinking); }
    TComplexOp(const TComplexOp&) = delete;
    TComplexOp& operator=(const TComplexOp&) = delete;

private:
    TPgcUndoBuffer& FBuffer;
    bool FSaveLinking;
};

// Paragraphs a record's change adds to the text (-1: one taken away).
std::int32_t ParaGrowth(TUndoType UT)
{
    // UndoTouchesLastPara steps a paragraph count through the records with this value; replace,
    // text insert, text delete and position records give 0.
    switch (UT) {
    case utInsPara:
    case utPlacePara:
        return 1;
    case utDelPara:
        return -1;
    default:
        return 0;
    }
}

// Whether a record made on a text of Before paragraphs touches the last
// paragraph of that text or of the text it made: the one it edits or
// deletes, or the one it puts in, counted after the change.
bool TouchesLastPara(const TUndoRecView& Rec, std::int32_t Before)
{
    // Example with Before 5: utPlacePara at 5 puts the new paragraph at 6 of 6, so 6 >= 6 is true.
    // utInsPara at 5 puts the new node at 5 and the old last paragraph becomes 6, so 5 >= 6 is
    // false. A text edit or deletion in paragraph 5 gives 5 >= 5, which is true.
    const std::int32_t after = Before + ParaGrowth(Rec.UndoType);
    switch (Rec.UndoType) {
    case utInsPara:
        return Rec.PNum >= after;
    case utPlacePara:
        return Rec.PNum + 1 >= after;
    default:
        return Rec.PNum >= Before;
    }
}

// The old and the new text of a replace record.
struct TReplaceTexts {
    // Both pointers point into Rec.Data, and no copy of either text is made.
    const char16_t* Old;
    std::uint16_t OldLen;
    const char16_t* New;
    std::uint16_t NewLen;
};

// Data holds the old text, a zero unit, then the new text. DSize counts both texts and two more
// units. Example: old "ab" and new "xyz" with DSize 7 give OldLen 2, New at Data + 3 and NewLen 7
// - 2 - 2 = 3.
TReplaceTexts SplitReplaceRec(const TUndoRecView& Rec)
{
    std::uint16_t oldLen = 0;
    while (Rec.Data[oldLen] != 0) {
        ++oldLen;
    }
    return {Rec.Data, oldLen, Rec.Data + oldLen + 1, static_cast<std::uint16_t>(Rec.DSize - oldLen - 2)};
}

} // namespace

TPgcParaList::TPgcParaList(TPgcParaListObserver* AOwner, std::uint16_t UndoSize, bool Wrap)
    : FOwner(AOwner), FWordWrap(Wrap), FUndoBuffer(std::make_unique<TPgcUndoBuffer>(UndoSize))
{
    auto* node = new TParaNode(u"", 0, NoWrapColumn, FTabSize);
    Append(node);
    SetLastNode(node, 1, 1, 1);
}

TPgcParaList::~TPgcParaList()
{
    // The undo buffer is released before any node is deleted.
    FUndoBuffer.reset();
    // The nodes are freed from the tail backwards, and Prev is read before each delete.
    while (FTail != nullptr) {
        TParaNode* prev = FTail->Prev;
        delete FTail;
        FTail = prev;
    }
}

// ---- settings ----

void TPgcParaList::SetMaxParaLen(std::int32_t Value)
{
    // Values outside 1..32767 are ignored, and the old limit stays in place.
    if (Value >= 1 && Value <= 32767) {
        FMaxParaLen = Value;
    }
}

void TPgcParaList::SetWordWrap(bool Value)
{
    if (Value == FWordWrap) {
        return;
    }
    // Switching wrap changes every line number. That is why each paragraph is rewrapped and every
    // editor's position info is reset.
    FWordWrap = Value;
    Recalculate();
    ResetPositionInfo();
}

void TPgcParaList::SetWrapColumn(std::int32_t Value)
{
    // A column below 1 is ignored. A new column is stored when wrap is off, but the lines are only
    // rewrapped while wrap is on.
    if (Value < 1 || Value == FWrapColumn) {
        return;
    }
    FWrapColumn = Value;
    if (FWordWrap) {
        Recalculate();
        ResetPositionInfo();
    }
}

void TPgcParaList::SetTabSize(std::uint8_t Value)
{
    // A tab size of 0 is ignored.
    if (Value == 0 || Value == FTabSize) {
        return;
    }
    FTabSize = Value;
    if (FWordWrap) {
        Recalculate();
        ResetPositionInfo();
    }
}

void TPgcParaList::SetUndoSize(std::uint16_t Size)
{
    // Every undo and redo record is lost, because a new empty buffer replaces the old one.
    FUndoBuffer = std::make_unique<TPgcUndoBuffer>(Size);
}

void TPgcParaList::Recalculate()
{
    // Each paragraph is rewrapped and the line total is summed again. The cache goes back to the
    // head and the walk index is dropped, because any line number held there may now be wrong.
    const auto rewrap = [this] {
        std::int32_t lines = 0;
        for (TParaNode* node = FHead; node != nullptr; node = node->Next) {
            node->Recalc(GetWrapColumn(), FTabSize);
            lines += node->LineCount();
        }
        FLineCount = lines;
        SetLastNode(FHead, 1, 1, 1);
        DropWalkIndex();
    };
    // The busy cursor is used only for texts above RecalculateBusyChars counted characters, and
    // only when a cursor callback is set.
    if (FCharCount <= RecalculateBusyChars || !SetScreenCursor) {
        rewrap();
        return;
    }
    SetScreenCursor(BusyCursor);
    try {
        rewrap();
    } catch (...) {
        SetScreenCursor(DefaultCursor);
        throw;
    }
    SetScreenCursor(DefaultCursor);
}

void TPgcParaList::ResetPositionInfo()
{
    if (FOwner == nullptr) {
        return;
    }
    // The owner is reset first. Then the editors are visited through NextEditor until it returns
    // null or arrives back at the owner.
    FOwner->edResetPositionInfo();
    for (TPgcParaListObserver* editor = FOwner->NextEditor(); editor != nullptr && editor != FOwner;
         editor = editor->NextEditor()) {
        editor->edResetPositionInfo();
    }
}

// ---- list primitives ----

void TPgcParaList::LinkBetween(TParaNode* PPN, TParaNode* Before, TParaNode* After)
{
    // A null Before makes PPN the head, and a null After makes it the tail. The walk index is
    // dropped because the numbers of the paragraphs that follow all move by one.
    PPN->Prev = Before;
    PPN->Next = After;
    (Before != nullptr ? Before->Next : FHead) = PPN;
    (After != nullptr ? After->Prev : FTail) = PPN;
    ++FParaCount;
    DropWalkIndex();
}

void TPgcParaList::Append(TParaNode* PPN)
{
    LinkBetween(PPN, FTail, nullptr);
}

void TPgcParaList::Place(TParaNode* PPN, TParaNode* LPN)
{
    // LPN is the paragraph PPN goes after, and a null LPN puts PPN at the head. A null PPN, or
    // placing a node after itself, does nothing.
    if (PPN != nullptr && PPN != LPN) {
        LinkBetween(PPN, LPN, LPN != nullptr ? LPN->Next : FHead);
    }
}

void TPgcParaList::PlaceBefore(TParaNode* PPN, TParaNode* LPN)
{
    // A null LPN puts PPN at the head, in front of the current first paragraph.
    LinkBetween(PPN, LPN != nullptr ? LPN->Prev : nullptr, LPN != nullptr ? LPN : FHead);
}

// The node is only taken out of the list and is not freed; the caller decides who owns it.
void TPgcParaList::Unlink(TParaNode* PPN)
{
    (PPN->Prev != nullptr ? PPN->Prev->Next : FHead) = PPN->Next;
    (PPN->Next != nullptr ? PPN->Next->Prev : FTail) = PPN->Prev;
    PPN->Next = PPN->Prev = nullptr;
    --FParaCount;
    DropWalkIndex();
}

void TPgcParaList::SetWalkIndexStride(std::int32_t Stride)
{
    // The stride is at least 1, because IndexedParaStart divides by it.
    FWalkIndexStride = std::max(1, Stride);
    DropWalkIndex();
}

// The cache holds a node, its paragraph number P, a screen line N and O, the line of that
// paragraph N is (counted from 1). The paragraph's first line is therefore N - O + 1.
void TPgcParaList::SetLastNode(TParaNode* PPN, std::int32_t P, std::int32_t N, std::int32_t O)
{
    FLastNode = PPN;
    FLastP = P;
    FLastN = N;
    FLastO = O;
}

// ---- lookups ----

TPgcParaList::TWalkStart TPgcParaList::NearestWalkStart(std::int32_t FromHead, std::int32_t FromCache,
    std::int32_t FromTail) const
{
    if (FromHead <= FromCache && FromHead <= FromTail) {
        return {FHead, 1, 1};
    }
    if (FromTail <= FromCache) {
        return {FTail, FParaCount, FLineCount - FTail->LineCount() + 1};
    }
    return {FLastNode, FLastP, FLastN - FLastO + 1};
}

TPgcParaList::TWalkStart TPgcParaList::IndexedParaStart(std::int32_t P) const
{
    // The entry is (P - 1) / stride, capped at the last entry; for example stride 100 and P 250
    // give entry 2. A null node means the index is empty and must not be used.
    if (FWalkIndex.empty()) {
        return {nullptr, 0, 0};
    }
    const auto entry = std::min(static_cast<std::size_t>((P - 1) / FWalkIndexStride), FWalkIndex.size() - 1);
    return FWalkIndex[entry];
}

TPgcParaList::TWalkStart TPgcParaList::IndexedLineStart(std::int32_t N) const
{
    // This relies on entries sorted by FirstLine. upper_bound finds the first entry starting after
    // N, and the one before it is the last entry starting at or before N. A null node comes back
    // when there is no such entry.
    const auto after = std::upper_bound(FWalkIndex.begin(), FWalkIndex.end(), N,
        [](std::int32_t Line, const TWalkStart& Entry) { return Line < Entry.FirstLine; });
    return after == FWalkIndex.begin() ? TWalkStart{nullptr, 0, 0} : *(after - 1);
}

TParaNode* TPgcParaList::NthPara(std::int32_t P)
{
    if (P < 1 || P > FParaCount) {
        return nullptr;
    }
    // The cache is moved to the first line of its paragraph. After NthPara, callers read FLastN as
    // the first line of the paragraph returned.
    FLastN = FLastN - FLastO + 1;
    FLastO = 1;
    if (P == FLastP) {
        return FLastNode;
    }
    if (P == 1) {
        SetLastNode(FHead, 1, 1, 1);
        return FHead;
    }
    if (P == FParaCount) {
        SetLastNode(FTail, P, FLineCount - FTail->LineCount() + 1, 1);
        return FTail;
    }
    // At this point SetLastNode has already made FLastNode the next node, so the paragraph
    // returned is paragraph P.
    if (P == FLastP + 1) {
        SetLastNode(FLastNode->Next, P, FLastN + FLastNode->LineCount(), 1);
        return FLastNode;
    }
    if (P == FLastP - 1) {
        TParaNode* prev = FLastNode->Prev;
        SetLastNode(prev, P, FLastN - prev->LineCount(), 1);
        return prev;
    }
    // The three distances are counted in paragraphs from the head, from the cache and from the
    // tail.
    TWalkStart start = NearestWalkStart(P - 1, std::abs(P - FLastP), FParaCount - P);
    const TWalkStart indexed = IndexedParaStart(P);
    // An index entry is taken only when it is strictly closer than the best of head, tail and
    // cache.
    if (indexed.Node != nullptr && P - indexed.Number < std::abs(P - start.Number)) {
        start = indexed;
    }
    auto [node, number, first] = start;
    // Each paragraph passed, the start included, is handed to NoteWalkedPara with its number and
    // its first line.
    NoteWalkedPara(node, number, first);
    // Walking forwards adds each left paragraph's lines to first, and walking backwards takes away
    // the lines of each paragraph entered.
    while (number < P) {
        first += node->LineCount();
        node = node->Next;
        NoteWalkedPara(node, ++number, first);
    }
    while (number > P) {
        node = node->Prev;
        first -= node->LineCount();
        NoteWalkedPara(node, --number, first);
    }
    SetLastNode(node, P, first, 1);
    return node;
}

TParaNode* TPgcParaList::NthLine(std::int32_t N, const char16_t*& S, std::uint16_t& Len)
{
    S = u"";
    Len = 0;
    // Without wrap each paragraph is one line, so line N is paragraph N.
    if (!FWordWrap) {
        TParaNode* node = NthPara(N);
        if (node != nullptr) {
            S = node->GetS();
            Len = node->SLen();
        }
        return node;
    }
    if (N < 1 || N > FLineCount) {
        return nullptr;
    }
    if (N == FLastN) {
        // the cache holds it
    } else if (N == 1) {
        SetLastNode(FHead, 1, 1, 1);
    } else if (N == FLineCount) {
        // The last line is the last line of the tail, so O is the tail's line count.
        SetLastNode(FTail, FParaCount, N, FTail->LineCount());
    } else if (N == FLastN + 1) {
        // The next line is either a later line of the same paragraph or the first line of the next
        // paragraph. The line before works the same way in reverse.
        if (FLastO < FLastNode->LineCount()) {
            SetLastNode(FLastNode, FLastP, N, FLastO + 1);
        } else {
            SetLastNode(FLastNode->Next, FLastP + 1, N, 1);
        }
    } else if (N == FLastN - 1) {
        if (FLastO > 1) {
            SetLastNode(FLastNode, FLastP, N, FLastO - 1);
        } else {
            SetLastNode(FLastNode->Prev, FLastP - 1, N, FLastNode->Prev->LineCount());
        }
    } else {
        const std::int32_t fromCache = std::abs(N - FLastN);
        TWalkStart start = NearestWalkStart(N - 1, fromCache, FLineCount - N);
        const TWalkStart indexed = IndexedLineStart(N);
        // As in NthPara, an index entry must be closer than the head, the tail and the cache.
        if (indexed.Node != nullptr && N - indexed.FirstLine < std::min({N - 1, fromCache, FLineCount - N})) {
            start = indexed;
        }
        auto [node, number, first] = start;
        NoteWalkedPara(node, number, first);
        while (N >= first + node->LineCount()) {
            first += node->LineCount();
            node = node->Next;
            NoteWalkedPara(node, ++number, first);
        }
        while (N < first) {
            node = node->Prev;
            first -= node->LineCount();
            NoteWalkedPara(node, --number, first);
        }
        // O is the line of N within the paragraph it lands in; for example N 14 with first 13
        // gives 2.
        SetLastNode(node, number, N, N - first + 1);
    }
    // S and Len come from the node's O-th wrapped line.
    S = FLastNode->NthLine(FLastO, Len);
    return FLastNode;
}

std::int32_t TPgcParaList::ParaLength(std::int32_t P)
{
    const TParaNode* node = NthPara(P);
    // A paragraph number out of range gives 0.
    return node != nullptr ? node->SLen() : 0;
}

std::int32_t TPgcParaList::LineLength(std::int32_t N)
{
    const char16_t* s = nullptr;
    std::uint16_t len = 0;
    // NthLine sets len to 0 before any lookup, so a line out of range gives 0.
    NthLine(N, s, len);
    return len;
}

std::int32_t TPgcParaList::FindLineByPara(std::int32_t P, std::int32_t Pos, std::int32_t& Col)
{
    const TParaNode* node = NthPara(std::clamp(P, 1, FParaCount));
    return node->PosToLine(Pos, Col) + FLastN - 1;
}

std::int32_t TPgcParaList::FindParaByLine(std::int32_t N, std::int32_t& LinePos)
{
    LinePos = 0;
    if (!FWordWrap) {
        // Without wrap, line and paragraph numbers are the same and each line starts at offset 0.
        return N;
    }
    const char16_t* s = nullptr;
    std::uint16_t len = 0;
    const TParaNode* node = NthLine(N, s, len);
    if (node == nullptr) {
        return 0;
    }
    // LinePos is where the cached line starts within its paragraph. A line out of range gives
    // paragraph 0 with LinePos 0.
    LinePos = node->LineStart(FLastO);
    return FLastP;
}

std::int32_t TPgcParaList::EffStrLen(const char16_t* S, std::uint16_t Len) const
{
    // This is the display width with tabs expanded by FTabSize; a text without tabs is as wide as
    // it is long.
    return Len > 0 && HasTabs(S, Len) ? TabbedWidth(S, Len, FTabSize) : Len;
}

std::int32_t TPgcParaList::EffLen(std::int32_t N)
{
    const char16_t* s = nullptr;
    std::uint16_t len = 0;
    NthLine(N, s, len);
    return EffStrLen(s, len);
}

std::int32_t TPgcParaList::EffCol(const char16_t* S, std::uint16_t Len, std::int32_t Col) const
{
    // Column 0 is treated as column 1, and columns 0 and 1 or an empty line come back unchanged.
    if (Col <= 1 || Len == 0) {
        return Col == 0 ? 1 : Col;
    }
    // A column past the end adds its overshoot to the display width. Without tabs, Len 3 and Col 5
    // give 3 + 5 - 3 = 5.
    if (Col > Len) {
        return EffStrLen(S, Len) + Col - Len;
    }
    // Inside the line, the display column is the width of the units before Col plus 1.
    return EffStrLen(S, static_cast<std::uint16_t>(Col - 1)) + 1;
}

// This maps a display column back to a unit column and mirrors EffCol. Columns of 1 or less, or an
// empty line, come back unchanged.
std::int32_t TPgcParaList::ActualCol(const char16_t* S, std::uint16_t Len, std::int32_t Col) const
{
    if (Col <= 1 || Len == 0) {
        return Col;
    }
    const bool tabs = HasTabs(S, Len);
    const std::int32_t width = tabs ? EffCol(S, Len, Len) : Len;
    // Past width the overshoot is kept. Without tabs, Len 3 and Col 5 give 3 + 5 - 3 = 5.
    if (Col > width) {
        return Len + Col - width;
    }
    return tabs ? CharsInWidth(S, static_cast<std::uint16_t>(Col), FTabSize) : Col;
}

// ---- limits and appending ----

std::uint16_t TPgcParaList::OkToInsert(std::int32_t P, std::int32_t Paras, std::int32_t Bytes)
{
    // The paragraph count is checked when paragraphs are added or P lies past the paragraph limit.
    // The sums are done in 64 bits so they cannot overflow. Example: a limit of 10 with 10
    // paragraphs and an empty last one allows 11, so adding one passes.
    if (Paras != 0 || P > FMaxParas) {
        std::int64_t allowed = FMaxParas;
        if (FMaxParas != NoLimit && P <= FMaxParas && FTail->SLen() == 0) {
            ++allowed;   // the empty last paragraph does not count
        }
        if (static_cast<std::int64_t>(FParaCount) + Paras > allowed) {
            return EditErrTooManyParas;
        }
    }
    if (static_cast<std::int64_t>(FCharCount) + Bytes > FMaxBytes) {
        return EditErrTextTooLong;
    }
    // P 0 or a paragraph insert skips the length check for a single paragraph. InsertParaPrim
    // passes P 0, so only its count and byte limits are checked.
    if (P == 0 || Paras != 0) {
        return 0;
    }
    const TParaNode* node = NthPara(P);
    if (node != nullptr && static_cast<std::int64_t>(node->SLen()) + Bytes > FMaxParaLen) {
        return EditErrParaTooLong;
    }
    return 0;
}

std::uint16_t TPgcParaList::AppendParaEof(const char16_t* S, std::int32_t SLen, bool Trim)
{
    // SLen is cut at the first zero unit, as in every entry point below that takes a length.
    SLen = TextLength(S, SLen);
    if (SLen > MaxParaNodeLength) {
        return EditErrParaTooLong;
    }
    auto* node = new TParaNode(S, static_cast<std::uint16_t>(SLen), GetWrapColumn(), FTabSize);
    const std::int32_t trimmed = Trim ? node->TrimWhiteSpace() : 0;
    // A new paragraph is appended when the last paragraph has text or the new one is empty.
    // Otherwise it goes in front of the empty last paragraph, so the text keeps ending in an empty
    // paragraph.
    if (FTail->SLen() > 0 || node->SLen() == 0) {
        // An empty paragraph after the empty last one reads the same as one
        // before it, and every paragraph keeps its number and node.
        Append(node);
    } else {
        // The empty last paragraph moves down one number: a record that
        // touches the last paragraph of its own text would change the new one.
        if (UndoTouchesLastPara()) {
            FUndoBuffer->Flush();
        }
        PlaceBefore(node, FTail);
    }
    // The cache is reset to the head, because placing a paragraph before the tail renumbers the
    // tail.
    SetLastNode(FHead, 1, 1, 1);
    // Each paragraph counts two characters beyond its text, as in InsertParaNode and DeletePara,
    // and blanks removed by trimming are not counted.
    FCharCount += SLen + 2 - trimmed;
    FLineCount += node->LineCount();
    return 0;
}

// The records are one timeline: the undo records, oldest first, lead to the
// present text and the redo records go on from it. A record's paragraph
// numbers count in the text it was made on, whose paragraph count follows
// from the present one and the paragraphs the records between put in or
// took out.
bool TPgcParaList::UndoTouchesLastPara() const
{
    const TPgcUndoBuffer& buffer = *FUndoBuffer;
    const std::uint16_t undos = buffer.Undos();
    const auto records = static_cast<std::uint16_t>(undos + buffer.Redos());
    // Rewinding over the undo records gives the paragraph count of the text the oldest record was
    // made on. Example: 5 paragraphs now with one undone-able utInsPara give 4.
    std::int32_t count = FParaCount;   // paragraphs of the text the next record was made on
    for (std::uint16_t n = 1; n <= undos; ++n) {
        count -= ParaGrowth(buffer.NthRec(n).UndoType);
    }
    // The count is carried forward over every record, undo and redo alike, so each record is
    // tested against the text it was made on.
    for (std::uint16_t n = 1; n <= records; ++n) {
        const TUndoRecView rec = buffer.NthRec(n);
        if (TouchesLastPara(rec, count)) {
            return true;
        }
        count += ParaGrowth(rec.UndoType);
    }
    return false;
}

// ---- editing ----

void TPgcParaList::NoteParaChange(const TParaNode* PPN, std::int32_t First, std::int32_t OldLines,
    std::int32_t Growth, std::int32_t FL, std::int32_t LL)
{
    // FFLine and FLLine bound the screen lines that changed. When the paragraph's line count
    // changed, every line below it moves, so the last line becomes NoLimit and the walk index's
    // first lines are dropped.
    FCharCount += Growth;
    FLineCount += PPN->LineCount() - OldLines;
    if (PPN->LineCount() != OldLines) {
        DropWalkIndex();
    }
    FFLine = First + FL - 1;
    FLLine = PPN->LineCount() == OldLines ? First + LL - 1 : NoLimit;
}

std::uint16_t TPgcParaList::InsertTextPrim(TPgcParaListObserver* Editor, std::int32_t P, std::int32_t Pos,
    const char16_t* S, std::int32_t SLen)
{
    SLen = TextLength(S, SLen);
    // An empty insert uses an empty literal, so a null S never reaches the node.
    if (SLen == 0) {
        S = u"";
    }
    TParaNode* node = NthPara(P);
    // A missing paragraph or a position below 1 is ignored without an error code.
    if (node == nullptr || Pos < 1) {
        return 0;
    }
    // Undo and redo put back what the text held before, whatever the limits
    // say now, so that a step is never taken without its change.
    if (!FInUndo) {
        const std::uint16_t code = OkToInsert(P, 0, SLen);
        if (code != 0) {
            return code;
        }
    }
    // Spaces pad a position past the end.
    const std::int32_t padding = std::max(0, Pos - 1 - node->SLen());
    const std::int32_t growth = padding + SLen;
    if (node->SLen() + growth > MaxParaNodeLength) {
        return EditErrOutOfMemory;
    }
    // NthPara left FLastN on this paragraph's first line.
    const std::int32_t first = FLastN;
    const std::int32_t oldLines = node->LineCount();
    std::int32_t fl = 0;
    std::int32_t ll = 0;
    const std::uint16_t code = node->InsertTextPrim(S, static_cast<std::uint16_t>(SLen), Pos, GetWrapColumn(),
        FTabSize, fl, ll);
    if (code != 0) {
        return code;
    }
    if (padding > 0) {
        // With padding, the record starts at the old end + 1 and covers the spaces and the text,
        // so undo also removes the padding. In the example above it covers position 4 onwards with
        // length 2 + SLen.
        MakeUndoRec(utInsert, P, Pos - padding, node->GetS() + Pos - 1 - padding, growth);
    } else {
        MakeUndoRec(utInsert, P, Pos, S, SLen);
    }
    NoteParaChange(node, first, oldLines, growth, fl, ll);
    FixMarkersInsertedText(Editor, P, Pos, SLen);
    FModified = true;
    return 0;
}

void TPgcParaList::DeleteText(TPgcParaListObserver* Editor, std::int32_t P, std::int32_t Pos, std::int32_t Count)
{
    TParaNode* node = NthPara(P);
    if (node == nullptr || Pos < 1) {
        return;
    }
    // A count of 0 still records, notifies and marks the text modified.
    Count = std::min(Count, node->SLen() - Pos + 1);
    if (Count < 0 || node->BufSize() == 0) {
        Count = 0;
    }
    // The record is made before the deletion, while the units it points at are still in the
    // paragraph. min keeps the pointer inside the text when Pos is past the end.
    MakeUndoRec(utDelete, P, Pos, node->GetS() + std::min<std::int32_t>(Pos - 1, node->SLen()), Count);
    const std::int32_t first = FLastN;
    const std::int32_t oldLines = node->LineCount();
    // These values are kept when the paragraph has nothing at Pos.
    std::int32_t fl = 1;   // kept by a paragraph that has nothing at Pos
    std::int32_t ll = 1;
    node->DeleteText(Pos, Count, GetWrapColumn(), FTabSize, fl, ll);
    NoteParaChange(node, first, oldLines, -Count, fl, ll);
    FixMarkersDeletedText(Editor, P, Pos, Count);
    FModified = true;
}

// No limit is checked: a replacement may take a paragraph past MaxParaLen
// and the text past MaxBytes. The record is made after the paragraph took
// the change, so that a refused replacement leaves no record of a change
// that did not happen.
std::uint16_t TPgcParaList::ReplaceText(TPgcParaListObserver* Editor, std::int32_t P, std::int32_t Pos,
    std::int32_t Count, const char16_t* St, std::int32_t StLen)
{
    StLen = TextLength(St, StLen);
    TParaNode* node = NthPara(P);
    // A position may be at most one past the end, so a replacement there appends.
    if (node == nullptr || Pos < 1 || Pos > node->SLen() + 1) {
        return 0;
    }
    // Count is clamped to the units from Pos to the end.
    Count = std::clamp(Count, 0, node->SLen() - Pos + 1);
    const std::int32_t diff = StLen - Count;
    if (node->SLen() + diff > MaxParaNodeLength) {
        return EditErrOutOfMemory;
    }
    // The old units are copied before the node rewrites its buffer, because the record needs them
    // after the change.
    const std::u16string old(node->GetS() + Pos - 1, static_cast<std::size_t>(Count));
    const std::int32_t first = FLastN;
    const std::int32_t oldLines = node->LineCount();
    std::int32_t fl = 0;
    std::int32_t ll = 0;
    const std::uint16_t code = node->ReplaceText(Pos, Count, GetWrapColumn(), FTabSize, St,
        static_cast<std::uint16_t>(StLen), fl, ll);
    if (code != 0) {
        return code;
    }
    MakeReplaceUndoRec(P, Pos, old.data(), Count, St, StLen);
    NoteParaChange(node, first, oldLines, diff, fl, ll);
    FModified = true;
    // Markers move only by the difference. Example with Pos 5 and Count 4: a 1-unit replacement
    // deletes 3 units from 6; with Count 2 and a 5-unit replacement, 3 units are inserted at 7.
    if (diff == 0) {
        FixMarkersInsertedText(Editor, P, Pos, 0);
    } else if (diff < 0) {
        FixMarkersDeletedText(Editor, P, Pos + StLen, -diff);
    } else {
        FixMarkersInsertedText(Editor, P, Pos + Count, diff);
    }
    return 0;
}

// A paragraph longer than MaxParaNodeLength fits no paragraph buffer: it is
// refused rather than cut.
std::uint16_t TPgcParaList::InsertParaPrim(TPgcParaListObserver* Editor, std::int32_t P, const char16_t* S,
    std::int32_t Len)
{
    Len = TextLength(S, Len);
    if (P < 1 || P > FParaCount) {
        return 0;
    }
    // The byte count includes the two characters a paragraph counts beyond its text.
    const std::uint16_t code = OkToInsert(0, 1, Len + 2);
    if (code != 0) {
        return code;
    }
    if (Len > MaxParaNodeLength) {
        return EditErrParaTooLong;
    }
    auto* node = new TParaNode(S, static_cast<std::uint16_t>(Len), GetWrapColumn(), FTabSize);
    // The record names the node itself, so undo and redo reuse this node rather than copying its
    // text.
    MakeNodeUndoRec(utInsPara, P, node);
    InsertParaNode(Editor, P, node);
    return 0;
}

// Unlike InsertParaPrim, only the node length limit is checked here. The new paragraph goes after
// P, at P + 1.
std::uint16_t TPgcParaList::PlaceParaPrim(TPgcParaListObserver* Editor, std::int32_t P, const char16_t* S,
    std::int32_t Len)
{
    Len = TextLength(S, Len);
    if (P < 1 || P > FParaCount) {
        return 0;
    }
    if (Len > MaxParaNodeLength) {
        return EditErrParaTooLong;
    }
    auto* node = new TParaNode(S, static_cast<std::uint16_t>(Len), GetWrapColumn(), FTabSize);
    MakeNodeUndoRec(utPlacePara, P, node);
    PlaceParaNode(Editor, P, node);
    return 0;
}

void TPgcParaList::InsertParaNode(TPgcParaListObserver* Editor, std::int32_t P, TParaNode* NPN)
{
    // A P outside 1..FParaCount finds no node, and the node is then appended. The node is
    // rewrapped for the current column and tab size, because undo and redo hand back nodes made
    // earlier.
    TParaNode* at = NthPara(P);
    const std::int32_t first = FLastN;
    NPN->Recalc(GetWrapColumn(), FTabSize);
    FCharCount += NPN->SLen() + 2;
    FLineCount += NPN->LineCount();
    if (at != nullptr) {
        PlaceBefore(NPN, at);
        // The new node takes over paragraph P's number and first line, and the old paragraph P
        // moves down one.
        SetLastNode(NPN, P, first, 1);
    } else {
        Append(NPN);
        P = FParaCount;
        SetLastNode(NPN, P, FLineCount - NPN->LineCount() + 1, 1);
    }
    // With position 1 and indent 0, each marker in P moves to P + 1 at the same position. For
    // example {P, 4} becomes {P + 1, 0 + 4 - 1 + 1} = {P + 1, 4}.
    FixMarkersInsertedPara(Editor, P, 1, 0);
    FModified = true;
}

void TPgcParaList::PlaceParaNode(TPgcParaListObserver* Editor, std::int32_t P, TParaNode* NPN)
{
    TParaNode* at = NthPara(P);
    assert(at != nullptr);
    // The placed paragraph starts right after the last line of paragraph P.
    const std::int32_t first = FLastN + at->LineCount();
    NPN->Recalc(GetWrapColumn(), FTabSize);
    FCharCount += NPN->SLen() + 2;
    FLineCount += NPN->LineCount();
    Place(NPN, at);
    SetLastNode(NPN, P + 1, first, 1);
    // Markers in P + 1 and below move down one paragraph.
    FixMarkersInsertedPara(Editor, P + 1, 1, 0);
    FModified = true;
}

void TPgcParaList::DeletePara(TPgcParaListObserver* Editor, std::int32_t P)
{
    TParaNode* node = NthPara(P);
    // The only paragraph left is never deleted.
    if (node == nullptr || FParaCount == 1) {
        return;
    }
    // While undo runs, the record being taken holds the node.
    const bool held = FInUndo || MakeNodeUndoRec(utDelPara, P, node);
    if (P == 1) {
        SetLastNode(node->Next, 1, 1, 1);
    } else {
        NthPara(P - 1);
    }
    Unlink(node);
    FLineCount -= node->LineCount();
    FCharCount -= node->SLen() + 2;
    if (!held) {
        delete node;
    }
    FixMarkersDeletedPara(Editor, P);
    FModified = true;
}

void TPgcParaList::DeleteParas(TPgcParaListObserver* Editor, std::int32_t P, std::int32_t Count)
{
    // Each pass deletes at P, because the following paragraphs move up into P. Only the final
    // DeletePara adjusts markers and notifies the editor, and a Count of 0 or less deletes
    // nothing.
    for (std::int32_t i = 0; i < Count; ++i) {
        if (i + 1 < Count) {
            TScopedFlag markersOff(FFixMarkers, false);
            DeletePara(Editor, P);
        } else {
            DeletePara(Editor, P);
        }
    }
}

std::uint16_t TPgcParaList::JoinWithNext(TPgcParaListObserver* Editor, std::int32_t P, std::int32_t Pos)
{
    TParaNode* node = NthPara(P);
    if (node == nullptr || node->Next == nullptr || Pos < 1) {
        return 0;
    }
    TComplexOp op(*FUndoBuffer);
    // At position 1, paragraph P itself is removed, so the next paragraph's text takes over number
    // P; markers are then moved as a join at position 1.
    if (Pos == 1) {
        {
            TScopedFlag markersOff(FFixMarkers, false);
            DeletePara(Editor, P);
        }
        FixMarkersJoinedParas(Editor, P, 1);
        return 0;
    }
    const TParaNode* next = node->Next;
    // The growth is the next paragraph's text plus any padding up to Pos. Example: a length of 5,
    // Pos 8 and a next paragraph of 4 give 4 + 8 - 5 - 1 = 6.
    if (OkToInsert(P, 0, next->SLen() + Pos - node->SLen() - 1) != 0) {
        return EditErrJoinTooLong;
    }
    std::uint16_t code = 0;
    {
        TScopedFlag markersOff(FFixMarkers, false);
        if (next->SLen() > 0) {
            code = InsertTextPrim(Editor, P, Pos, next->GetS(), next->SLen());
        }
        if (code == 0) {
            DeletePara(Editor, P + 1);
        } else if (code != EditErrOutOfMemory) {
            code = EditErrJoinTooLong;
        }
        // Redo leaves the caret on the last record it replays, so this position record puts the
        // caret at the join point after a redo. It is also made when the join failed.
        MakeUndoRec(utSavePos, P, Pos, nullptr, 0);
    }
    if (code == 0) {
        FixMarkersJoinedParas(Editor, P, Pos);
    }
    return code;
}

std::uint16_t TPgcParaList::BreakPara(TPgcParaListObserver* Editor, std::int32_t P, std::int32_t Pos,
    std::uint8_t TabSz, std::int32_t& Indent, bool Trim)
{
    TParaNode* node = NthPara(P);
    if (node == nullptr) {
        return 0;
    }
    // Pos is clamped into the paragraph, up to one past its end.
    Pos = std::clamp(Pos, 1, node->SLen() + 1);
    if (Pos == 1) {
        // Breaking at the start just puts an empty paragraph before P, as a single record outside
        // any compound operation.
        return InsertParaPrim(Editor, P, u"", 0);
    }
    TComplexOp op(*FUndoBuffer);
    {
        TScopedFlag markersOff(FFixMarkers, false);
        // Undo leaves the caret on the oldest record of the group, so this record brings the caret
        // back to the break point. The record at the end of the block gives redo its caret inside
        // the new paragraph, after the indent.
        MakeUndoRec(utSavePos, P, Pos, nullptr, 0);
        const std::int32_t tailLen = node->SLen() - Pos + 1;
        // The tail, from Pos to the end, is copied into a new paragraph after P. Only then is it
        // removed from P.
        const std::uint16_t code = PlaceParaPrim(Editor, P, node->GetS() + Pos - 1, tailLen);
        if (code != 0) {
            return code;
        }
        if (tailLen > 0) {
            // When trimming, the blanks counted by CountWhiteSpace at Pos are deleted together
            // with the tail.
            const std::int32_t blanks = Trim ? node->CountWhiteSpace(Pos) : 0;
            DeleteText(Editor, P, Pos - blanks, tailLen + blanks);
        }
        // Indent goes in as a display width and comes back as the number of units inserted, 0 if
        // refused.
        Indent = InsertIndent(Editor, P + 1, TabSz, Indent);
        MakeUndoRec(utSavePos, P + 1, Indent + 1, nullptr, 0);
    }
    // Markers at or after Pos move to P + 1 after the indent. Example: Pos 6 with Indent 2 moves a
    // marker at 8 to position 2 + 8 - 6 + 1 = 5.
    FixMarkersInsertedPara(Editor, P, Pos, Indent);
    return 0;
}

std::int32_t TPgcParaList::InsertIndent(TPgcParaListObserver* Editor, std::int32_t P, std::uint8_t TabSz,
    std::int32_t Indent)
{
    // Widths of 0 or less, or above the paragraph limit, insert nothing.
    if (Indent <= 0 || Indent > FMaxParaLen) {
        return 0;
    }
    std::u16string units;
    // Tab size 0 gives spaces only. Otherwise whole tabs come first and spaces fill the rest; for
    // example width 10 with tab size 4 gives 2 tabs and 2 spaces, which is 4 units returned.
    if (TabSz == 0) {
        units.assign(static_cast<std::size_t>(Indent), u' ');
    } else {
        units.assign(static_cast<std::size_t>(Indent / TabSz), u'\t');
        units.append(static_cast<std::size_t>(Indent % TabSz), u' ');
    }
    const auto count = static_cast<std::int32_t>(units.size());
    return InsertTextPrim(Editor, P, 1, units.data(), count) == 0 ? count : 0;
}

std::uint16_t TPgcParaList::InsertBlock(TPgcParaListObserver* Editor, std::int32_t& P, std::int32_t& Pos,
    std::u16string_view S)
{
    std::u16string text;
    text.reserve(S.size());
    // The block ends at its first zero unit, and carriage returns are dropped, so CR LF ends a
    // line like LF.
    for (const char16_t ch : S.substr(0, S.find(u'\0'))) {
        if (ch != u'\r') {
            text.push_back(ch);
        }
    }
    if (text.empty() || NthPara(P) == nullptr || Pos < 1) {
        return 0;
    }
    // A block without a line break is one text insert, and Pos moves to its end.
    if (text.find(u'\n') == std::u16string::npos) {
        const auto length = static_cast<std::int32_t>(text.size());
        const std::uint16_t code = InsertTextPrim(Editor, P, Pos, text.data(), length);
        if (code == 0) {
            Pos += length;
        }
        return code;
    }
    const std::int32_t startP = P;
    const std::int32_t startPos = Pos;
    std::uint16_t code = 0;
    {
        TComplexOp op(*FUndoBuffer);
        std::u16string_view rest = text;
        while (!rest.empty() && code == 0) {
            const std::size_t lineLength =
                FirstLineLength(rest.data(), static_cast<std::uint16_t>(std::min<std::size_t>(rest.size(), 65535)));
            const bool breaks = rest[lineLength - 1] == u'\n';
            const std::u16string_view content = rest.substr(0, breaks ? lineLength - 1 : lineLength);
            const auto contentLength = static_cast<std::int32_t>(content.size());
            // A whole line at the start of a paragraph becomes a new paragraph before P, which is
            // one record instead of an insert followed by a break.
            if (breaks && Pos == 1) {
                code = InsertParaPrim(Editor, P, content.data(), contentLength);
            } else {
                if (contentLength > 0) {
                    code = InsertTextPrim(Editor, P, Pos, content.data(), contentLength);
                    if (code == 0) {
                        Pos += contentLength;
                    }
                }
                if (code == 0 && breaks) {
                    std::int32_t indent = 0;
                    code = BreakPara(Editor, P, Pos, 0, indent, true);
                }
            }
            // After each line break the caret goes to the start of the next paragraph. Example:
            // "ab\ncd" at P 3, Pos 1 makes paragraph 3 "ab" and leaves P 4, Pos 3 after "cd".
            if (code == 0 && breaks) {
                ++P;
                Pos = 1;
            }
            rest.remove_prefix(lineLength);
        }
    }
    std::int32_t column = 0;
    const std::int32_t line = FindLineByPara(startP, startPos, column);
    // The changed range starts one line above the insertion point and runs to the end, because
    // paragraphs were added below it.
    FFLine = line > 1 ? line - 1 : line;
    FLLine = NoLimit;
    return code;
}

std::uint16_t TPgcParaList::DeleteBlock(TPgcParaListObserver* Editor, std::int32_t Para1, std::int32_t Pos1,
    std::int32_t Para2, std::int32_t Pos2)
{
    // Para2 and Pos2 mark the end, which is not deleted; the two ends must be in order and inside
    // the text.
    if (Para1 < 1 || Para2 > FParaCount || Para1 > Para2) {
        return 0;
    }
    if (Para1 == Para2) {
        if (Pos2 > Pos1) {
            DeleteText(Editor, Para1, Pos1, Pos2 - Pos1);
        }
        return 0;
    }
    TComplexOp op(*FUndoBuffer);
    // When both ends are at position 1, the whole paragraphs Para1 up to Para2 - 1 go.
    if (Pos1 == 1 && Pos2 == 1) {
        DeleteParas(Editor, Para1, Para2 - Para1);
        return 0;
    }
    // Example: Para1 2 with Pos1 3 and Para2 4 with Pos2 2. The code deletes paragraph 2 from
    // position 3, then the first unit of paragraph 4, then paragraph 3, and finally joins
    // paragraph 2 with the old paragraph 4 at the end of paragraph 2.
    const std::int32_t length1 = ParaLength(Para1);
    if (Pos1 >= 1 && Pos1 <= length1) {
        DeleteText(Editor, Para1, Pos1, length1 - Pos1 + 1);
    }
    if (Pos2 > 1) {
        DeleteText(Editor, Para2, 1, Pos2 - 1);
    }
    DeleteParas(Editor, Para1 + 1, Para2 - Para1 - 1);
    return JoinWithNext(Editor, Para1, ParaLength(Para1) + 1);
}

// ---- undo and redo ----

bool TPgcParaList::MakeUndoRec(TUndoType UT, std::int32_t P, std::int32_t Pos, const char16_t* S, std::int32_t Len)
{
    // No record is made while undo or redo runs. FModified is stored so that undoing this step can
    // put the flag back. The result tells DeletePara whether the record took the node.
    return !FInUndo && FUndoBuffer->Push(UT, FModified, P, Pos, S, static_cast<std::uint16_t>(Len));
}

bool TPgcParaList::MakeNodeUndoRec(TUndoType UT, std::int32_t P, const TParaNode* Node)
{
    // The record's data is a node reference of NodeRefUnits units, which NodeOf reads back in
    // UndoRecord and RedoRecord.
    char16_t units[TUndoNode::NodeRefUnits];
    TUndoNode::NodeRef(Node, units);
    return MakeUndoRec(UT, P, 1, units, TUndoNode::NodeRefUnits);
}

bool TPgcParaList::MakeReplaceUndoRec(std::int32_t P, std::int32_t Pos, const char16_t* S, std::int32_t Len,
    const char16_t* R, std::int32_t RLen)
{
    return !FInUndo
        && FUndoBuffer->PushReplace(FModified, P, Pos, S, static_cast<std::uint16_t>(Len), R,
            static_cast<std::uint16_t>(RLen));
}

void TPgcParaList::Undo(TPgcParaListObserver* Editor, std::int32_t& P, std::int32_t& Pos)
{
    TPgcUndoBuffer& buffer = *FUndoBuffer;
    if (buffer.Undos() == 0) {
        return;
    }
    TScopedFlag undoRuns(FInUndo, true);
    // Every record sharing the newest record's link value is undone in one call, so a compound
    // operation is taken back together.
    const std::uint8_t link = buffer.PeekUndoLink();
    bool modified = FModified;
    while (buffer.Undos() > 0 && buffer.PeekUndoLink() == link) {
        const TUndoRecView rec = buffer.GetUndo();
        UndoRecord(Editor, rec);
        P = rec.PNum;
        Pos = rec.PPos;
        // The caret and the modified flag end on the last record undone, the oldest of the group,
        // which is the state before that change.
        modified = rec.ModFlag;
    }
    FModified = modified;
}

void TPgcParaList::UndoRecord(TPgcParaListObserver* Editor, const TUndoRecView& Rec)
{
    switch (Rec.UndoType) {
    case utInsert:
        // The inverse of each record runs here. An insert is deleted again, and a node inserted at
        // PNum, or placed after it at PNum + 1, is deleted again. During undo, DeletePara leaves
        // that node to the record.
        DeleteText(Editor, Rec.PNum, Rec.PPos, Rec.DSize);
        break;
    case utInsPara:
        assert(NthPara(Rec.PNum) == TUndoNode::NodeOf(Rec.Data));
        DeletePara(Editor, Rec.PNum);
        break;
    case utPlacePara:
        assert(NthPara(Rec.PNum + 1) == TUndoNode::NodeOf(Rec.Data));
        DeletePara(Editor, Rec.PNum + 1);
        break;
    case utDelete:
        // An empty deletion gives nothing back; inserting nothing past the
        // end would pad the paragraph with blanks it never had.
        if (Rec.DSize > 0) {
            InsertTextPrim(Editor, Rec.PNum, Rec.PPos, Rec.Data, Rec.DSize);
        }
        break;
    case utDelPara:
        // The deleted node held by the record goes back at its old number.
        InsertParaNode(Editor, Rec.PNum, TUndoNode::NodeOf(Rec.Data));
        break;
    case utReplace: {
        const TReplaceTexts texts = SplitReplaceRec(Rec);
        // The new text, NewLen units at PPos, is replaced by the old text.
        ReplaceText(Editor, Rec.PNum, Rec.PPos, texts.NewLen, texts.Old, texts.OldLen);
        break;
    }
    case utSavePos:
        break;
    }
}

void TPgcParaList::Redo(TPgcParaListObserver* Editor, std::int32_t& P, std::int32_t& Pos)
{
    TPgcUndoBuffer& buffer = *FUndoBuffer;
    if (buffer.Redos() == 0) {
        return;
    }
    TScopedFlag undoRuns(FInUndo, true);
    // Redo replays a whole linked group in the order the records were made.
    const std::uint8_t link = buffer.PeekRedoLink();
    while (buffer.Redos() > 0 && buffer.PeekRedoLink() == link) {
        const TUndoRecView rec = buffer.GetRedo(FModified);
        // The caret starts at each record's position and RedoRecord moves it past the change, so
        // the caller's caret ends after the last record.
        P = rec.PNum;
        Pos = rec.PPos;
        RedoRecord(Editor, rec, P, Pos);
    }
}

void TPgcParaList::RedoRecord(TPgcParaListObserver* Editor, const TUndoRecView& Rec, std::int32_t& P,
    std::int32_t& Pos)
{
    switch (Rec.UndoType) {
    case utInsert:
        // After a text insert the caret sits after the inserted text.
        InsertTextPrim(Editor, P, Pos, Rec.Data, Rec.DSize);
        Pos += Rec.DSize;
        break;
    case utInsPara:
        // The node goes in at P, and the caret moves to P + 1, which holds the paragraph that was
        // at P, at its start.
        InsertParaNode(Editor, P, TUndoNode::NodeOf(Rec.Data));
        ++P;
        Pos = 1;
        break;
    case utPlacePara:
        PlaceParaNode(Editor, P, TUndoNode::NodeOf(Rec.Data));
        ++P;
        Pos = 1;
        break;
    case utDelete:
        DeleteText(Editor, P, Pos, Rec.DSize);
        break;
    case utDelPara:
        DeletePara(Editor, P);
        break;
    case utReplace: {
        const TReplaceTexts texts = SplitReplaceRec(Rec);
        // The old text, OldLen units at Pos, is replaced by the new text, and the caret moves past
        // it.
        ReplaceText(Editor, P, Pos, texts.OldLen, texts.New, texts.NewLen);
        Pos += texts.NewLen;
        break;
    }
    case utSavePos:
        break;
    }
}

// ---- markers ----

void TPgcParaList::SetMarker(std::uint8_t N, std::int32_t Para, std::int32_t Pos)
{
    // A marker number past the marker array is ignored.
    if (N < FMarkers.size()) {
        FMarkers[N] = {Para, Pos};
    }
}

void TPgcParaList::SetMarkerAt(std::uint8_t N, std::int32_t Line, std::int32_t Col)
{
    if (N < FMarkers.size()) {
        std::int32_t linePos = 0;
        // A screen line and column become a paragraph and a position; for example a line starting
        // at offset 40 with column 3 gives position 43.
        const std::int32_t para = FindParaByLine(Line, linePos);
        FMarkers[N] = {para, Col + linePos};
    }
}

void TPgcParaList::FixMarkerInsertedText(TMarker& M, std::int32_t N, std::int32_t Pos, std::int32_t Count)
{
    // A marker exactly at Pos moves too, so text inserted at a marker goes before it.
    if (M.Para == N && M.Pos >= Pos) {
        M.Pos += Count;
    }
}

void TPgcParaList::FixMarkerDeletedText(TMarker& M, std::int32_t N, std::int32_t Pos, std::int32_t Count)
{
    // Markers before Pos, or in other paragraphs, stay where they are.
    if (M.Para != N || M.Pos < Pos) {
        return;
    }
    // A marker inside the deleted range is reset to an empty marker, and one after it moves back.
    // Example: Pos 4 with Count 3 clears a marker at 5 and moves one at 9 to 6.
    if (M.Pos < Pos + Count) {
        M = {};
    } else {
        M.Pos -= Count;
    }
}

void TPgcParaList::FixMarkerInsertedPara(TMarker& M, std::int32_t N, std::int32_t Pos, std::int32_t Indent)
{
    // Paragraphs below N move down one. Markers in N at or after Pos go to N + 1, after the
    // indent.
    if (M.Para > N) {
        ++M.Para;
    } else if (M.Para == N && M.Pos >= Pos) {
        M = {N + 1, Indent + M.Pos - Pos + 1};
    }
}

void TPgcParaList::FixMarkerDeletedPara(TMarker& M, std::int32_t N)
{
    // A marker in the deleted paragraph is reset to an empty marker, and markers below it move up
    // one.
    if (M.Para == N) {
        M = {};
    } else if (M.Para > N) {
        --M.Para;
    }
}

void TPgcParaList::FixMarkerJoinedParas(TMarker& M, std::int32_t N, std::int32_t Pos)
{
    // Markers in the joined paragraph move into N, offset by Pos - 1; for example Pos 6 turns a
    // marker at 3 into {N, 8}. Markers further down move up one.
    if (M.Para == N + 1) {
        M = {N, M.Pos + Pos - 1};
    } else if (M.Para > N + 1) {
        --M.Para;
    }
}

void TPgcParaList::FixMarkDeletedText(TMarker& M, std::int32_t N, std::int32_t Pos, std::int32_t Count)
{
    if (M.Para != N || M.Pos < Pos) {
        return;
    }
    // Unlike FixMarkerDeletedText, a mark inside the deleted range collapses to Pos instead of
    // being cleared.
    M.Pos = M.Pos < Pos + Count ? Pos : M.Pos - Count;
}

void TPgcParaList::FixMarkDeletedPara(TMarker& M, std::int32_t N) const
{
    if (M.Para == N) {
        // A mark on the deleted paragraph moves to the start of the paragraph now at N, or to the
        // last paragraph when N is past the current count.
        M = {std::min(N, FParaCount), 1};
    } else if (M.Para > N) {
        --M.Para;
    }
}

template <class FixOne, class Notify>
void TPgcParaList::FixAllMarkers(TPgcParaListObserver* Editor, FixOne FixMarker, Notify NotifyEditor)
{
    // With marker adjustment off, neither the markers nor the editor are updated; compound edits
    // turn it off and adjust once at their end.
    if (!FFixMarkers) {
        return;
    }
    for (TMarker& marker : FMarkers) {
        FixMarker(marker);
    }
    // Without an editor, only the markers are adjusted.
    if (Editor != nullptr) {
        NotifyEditor(*Editor);
    }
}

void TPgcParaList::FixMarkersInsertedText(TPgcParaListObserver* Editor, std::int32_t N, std::int32_t Pos,
    std::int32_t Count)
{
    // Both lambdas take their arguments by reference and run before this call returns.
    FixAllMarkers(
        Editor, [&](TMarker& M) { FixMarkerInsertedText(M, N, Pos, Count); },
        [&](TPgcParaListObserver& E) { E.edUpdateOnInsertedText(N, Pos, Count); });
}

void TPgcParaList::FixMarkersDeletedText(TPgcParaListObserver* Editor, std::int32_t N, std::int32_t Pos,
    std::int32_t Count)
{
    FixAllMarkers(
        Editor, [&](TMarker& M) { FixMarkerDeletedText(M, N, Pos, Count); },
        [&](TPgcParaListObserver& E) { E.edUpdateOnDeletedText(N, Pos, Count); });
}

void TPgcParaList::FixMarkersInsertedPara(TPgcParaListObserver* Editor, std::int32_t N, std::int32_t Pos,
    std::int32_t Indent)
{
    FixAllMarkers(
        Editor, [&](TMarker& M) { FixMarkerInsertedPara(M, N, Pos, Indent); },
        [&](TPgcParaListObserver& E) { E.edUpdateOnInsertedPara(N, Pos, Indent); });
}

void TPgcParaList::FixMarkersDeletedPara(TPgcParaListObserver* Editor, std::int32_t N)
{
    FixAllMarkers(
        Editor, [&](TMarker& M) { FixMarkerDeletedPara(M, N); },
        [&](TPgcParaListObserver& E) { E.edUpdateOnDeletedPara(N); });
}

void TPgcParaList::FixMarkersJoinedParas(TPgcParaListObserver* Editor, std::int32_t N, std::int32_t Pos)
{
    FixAllMarkers(
        Editor, [&](TMarker& M) { FixMarkerJoinedParas(M, N, Pos); },
        [&](TPgcParaListObserver& E) { E.edUpdateOnJoinedParas(N, Pos); });
}

} // namespace qel
