// The record page's tree.
#include "app/record_tree.h"

#include "card/card_records.h"
#include "card/ext_card.h"
#include "foundations/language_switch.h"
#include "foundations/language_table.h"
#include "foundations/tick_time.h"
#include "platform/controls/window_messages.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/tree_geometry_types.h"
#include "widgets/tree/tree_options.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

namespace qel {
namespace {

// The row height passed to SetDefaultNodeHeight, and the header height set in the constructor.
constexpr int NODE_HEIGHT = 19;
constexpr int HEADER_HEIGHT = 15;

// The column caption resource and its least width. InitInfoTree adds the columns in the order of
// COLUMNS, so entry i becomes column i, and DTGetText reads its column constants against those
// indices.
struct TColumnDesign {
    plat::PResString Text;
    int MinWidth;
};

const TColumnDesign COLUMNS[] = {
    {&SRecordColumn, 200},
    {&SStartTimeColumn, 150},
    {&SPagesColumn, 80},
    {&SPositionColumn, 80},
};

// The decimal serial after a fixed prefix: serial 1234 gives "QEL1234". It is used both for logger
// captions and for each record's Text.
std::string LoggerName(std::uint32_t Serial)
{
    return "QEL" + std::to_string(Serial);
}

const TCardRecord* CardRecordAt(const TRecInfoList& Records, int Index)
{
    // Yields null for entries that are not TCardRecord; every caller skips those.
    return dynamic_cast<const TCardRecord*>(Records.GetItem(Index));
}

// The runs of one serial number in the record list: each run is one
// logger node.
class TSerialRuns {
public:
    // True when Serial starts a new run after the serials seen so far.
    bool Starts(std::uint32_t Serial)
    {
        // The first call always starts a run. Serials 5, 5, 7, 5 start runs at the first, third
        // and fourth records: four records but three runs, because a repeat that is not adjacent
        // makes a new logger node.
        if (FSeen && Serial == FSerial) {
            return false;
        }
        FSeen = true;
        FSerial = Serial;
        return true;
    }

private:
    bool FSeen = false;        // a serial number was seen
    std::uint32_t FSerial = 0; // the last one
};

TDTData RecordData(const TCardRecord& Record, int Index, const TExtCard& Card)
{
    // The page count is the cluster count of the first range plus, for circulating memory, that of
    // the second range.
    std::int64_t clusters = Card.CalcClusterSize(Record.FirstPos, Record.LastPos);
    if (Record.bMemoryCirculation) {
        clusters += Card.CalcClusterSize(Record.FirstPos2, Record.LastPos2);
    }
    TDTData data;
    // Caption and pos are one-based for display (index 0 shows "1"), while rec_no keeps the
    // zero-based index for SelectCheckedRecords.
    data.Caption = std::to_string(Index + 1);
    data.Text = LoggerName(Record.SN_CARD);
    data.time = FormatDateTimeKind(0, TicksToDateTime(Record.Info.Time));
    data.pages = std::to_string(clusters);
    data.pos = std::to_string(Record.Pos + 1);
    data.rec_no = Index;
    return data;
}

} // namespace

PLAT_DEFINE_CLASS(TRecordTree, TDataStringTree)

TRecordTree::TRecordTree(plat::TComponent* AOwner) : TDataStringTree(AOwner)
{
    // Set before any node exists, so that GetNodeData<TDTData> has room in every node. No column
    // auto-sizes until InitInfoTree sets the last one.
    NodeDataType<TDTData>();
    SetDefaultNodeHeight(NODE_HEIGHT);
    Header()->SetHeight(HEADER_HEIGHT);
    Header()->SetStyle(hsPlates);
    Header()->SetMainColumn(RECORD_COLUMN);
    Header()->SetAutoSizeIndex(-1);
    OnChecked = TDTChangeEvent(this, &TRecordTree::DTChecked);
    OnGetText = TDSTGetTextEvent(this, &TRecordTree::DTGetText);
}

// Rebuilds the columns from COLUMNS with header clicks turned off, inside one update bracket. The
// last column takes up the spare width.
void TRecordTree::InitInfoTree()
{
    BeginUpdate();
    TDataTreeColumns& columns = Header()->Columns();
    columns.Clear();
    for (const TColumnDesign& design : COLUMNS) {
        TDataTreeColumn* column = columns.Add();
        TDTColumnOptions options = column->Options();
        column->SetOptions(options.Exclude(coAllowClick));
        column->SetText(LoadLanguageStr(design.Text));
        column->SetMinWidth(design.MinWidth);
    }
    Header()->SetAutoSizeIndex(columns.Count() - 1);
    Header()->SetOptions(Header()->Options() + TDTHeaderOptions{hoAutoResize, hoColumnResize, hoVisible});
    TCustomDataTreeOptions& options = *TreeOptions();
    options.SetPaintOptions(options.PaintOptions() + TDTPaintOptions{toShowTreeLines});
    options.SetMiscOptions(options.MiscOptions() + TDTMiscOptions{toCheckSupport});
    options.SetAutoOptions(options.AutoOptions() + TDTAutoOptions{toAutoHideButtons});
    EndUpdate();
}

// Where a fill in steps stands.
struct TRecordTree::TFillState {
    const TRecInfoList* Records = nullptr;
    const TExtCard* Card = nullptr;
    int Next = 0;                     // index of the next record to add; 0 until the first step
    TSerialRuns Runs;                 // of the records added so far
    PDataNode Logger = nullptr;       // logger node of the last record added; one per run, in run order
};

TRecordTree::~TRecordTree() = default;

// A fill in one pass. The count excludes list entries that are not card records, so it can be
// lower than Records.Count().
int TRecordTree::FillRecordTree(const TRecInfoList& Records, const TExtCard& Card)
{
    BeginFill(Records, Card);
    FinishFill();
    return FAdded;
}

void TRecordTree::Clear()
{
    // Dropping the fill state makes a later FillStep return true at once, without touching the
    // list.
    FFill.reset();
    TDataStringTree::Clear();
}

// Only pointers to Records and Card are kept, so both must outlive the fill until it completes or
// Clear runs. No node is added yet.
void TRecordTree::BeginFill(const TRecInfoList& Records, const TExtCard& Card)
{
    Clear();
    FAdded = 0;
    FFill = std::make_unique<TFillState>();
    FFill->Records = &Records;
    FFill->Card = &Card;
}

bool TRecordTree::FillStep(int Count)
{
    if (!FFill) {
        return true;
    }
    TFillState& fill = *FFill;
    const int records = fill.Records->Count();
    // Count is clamped to at least 1 and at most the records left. With 10 records, Next 8 and
    // Count 5, end is 10. With an empty list, end is 0 and the first step completes at once.
    const int end = fill.Next + std::min(std::max(Count, 1), records - fill.Next);
    BeginUpdate();
    try {
        // Every step adds a record at least, so only the first starts at 0.
        const bool first = fill.Next == 0;
        if (first) {
            AddLoggers();
        }
        while (fill.Next < end) {
            AddNextRecord();
        }
        if (first) {
            // The columns fit the rows shown before the first logger
            // opens, its logger rows, as after a fill in one pass.
            Header()->AutoFitColumns();
            selectQelNode(GetFirst());
        }
    } catch (...) {
        FFill.reset();
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Once every record has been added, the state is freed and the caller gets true.
    const bool full = fill.Next >= records;
    if (full) {
        FFill.reset();
    }
    return full;
}

void TRecordTree::FinishFill()
{
    if (FFill) {
        // The INT_MAX count cannot overflow: end adds only the records left to Next.
        FillStep(std::numeric_limits<int>::max());
    }
}

// Every logger node and its "select all" child exist before any record is added. Its own
// TSerialRuns skips the same null entries as AddNextRecord, so the runs line up one to one with
// the root nodes.
void TRecordTree::AddLoggers()
{
    const TRecInfoList& records = *FFill->Records;
    TSerialRuns runs;
    for (int i = 0; i < records.Count(); ++i) {
        const TCardRecord* record = CardRecordAt(records, i);
        if (record == nullptr || !runs.Starts(record->SN_CARD)) {
            continue;
        }
        TDTData loggerData;
        loggerData.Caption = LoggerName(record->SN_CARD);
        // The first logger node is the checked one.
        PDataNode logger = AddNode(nullptr, std::move(loggerData), ctRadioButton, GetFirst() == nullptr);
        TDTData selectAllData;
        selectAllData.Caption = LoadLanguageStr(&SSelectAll);
        AddNode(logger, std::move(selectAllData), ctTriStateCheckBox, false);
    }
}

void TRecordTree::AddNextRecord()
{
    TFillState& fill = *FFill;
    // Next advances before the null check, so a skipped entry still counts toward the step's end.
    const int index = fill.Next++;
    const TCardRecord* record = CardRecordAt(*fill.Records, index);
    if (record == nullptr) {
        return;
    }
    if (fill.Runs.Starts(record->SN_CARD)) {
        // The first run takes the first root node and each later run takes the next sibling,
        // matching the order in which AddLoggers created them.
        fill.Logger = fill.Logger == nullptr ? GetFirst() : GetNextSibling(fill.Logger);
    }
    assert(fill.Logger != nullptr && fill.Logger->FirstChild != nullptr);   // AddLoggers made one per run
    AddNode(fill.Logger->FirstChild, RecordData(*record, index, *fill.Card), ctTriStateCheckBox, false);
    ++FAdded;
}

void TRecordTree::WndProc(plat::TMessage& Message)
{
    // Every click on the tree (rows, header, scroll bars) asks it for
    // activation first; keys reach it only once it has the keyboard.
    if (FFill && (Message.Msg == plat::WM_MOUSEACTIVATE || Message.Msg == plat::WM_SETFOCUS)) {
        // The fill completes before the click or focus is handled, so the user acts on the whole
        // tree.
        FinishFill();
    }
    TDataStringTree::WndProc(Message);
}

PDataNode TRecordTree::AddNode(PDataNode Parent, TDTData Data, TCheckType CheckType, bool Checked)
{
    // On a null node nothing is set and the caller gets null.
    PDataNode node = AddChild(Parent);
    if (node == nullptr) {
        return nullptr;   // a read-only tree adds nothing
    }
    node->CheckType = CheckType;
    ValidateNode(node, false);
    node->CheckState = Checked ? csCheckedNormal : csUncheckedNormal;
    *GetNodeData<TDTData>(node) = std::move(Data);
    return node;
}

void TRecordTree::selectQelNode(PDataNode Node)
{
    // Only radio-button logger nodes act. The chosen logger is selected, its select-all child is
    // shown and expanded, and it is scrolled to the top; every other root logger is hidden and
    // collapsed.
    if (Node == nullptr || Node->CheckType != ctRadioButton) {
        return;
    }
    for (PDataNode each = GetFirst(); each != nullptr; each = GetNextSibling(each)) {
        if (each == Node) {
            SetSelected(Node, true);
            if (Node->FirstChild != nullptr) {
                SetVisible(Node->FirstChild, true);
                SetExpanded(Node, true);
                SetExpanded(Node->FirstChild, true);
            }
            SetTopNode(Node);
            continue;
        }
        HideLogger(each);
    }
}

void TRecordTree::HideLogger(PDataNode Logger)
{
    if (Logger->FirstChild != nullptr) {
        SetVisible(Logger->FirstChild, false);
    }
    // The expanded flag is cleared directly on the node's states.
    Logger->States.Exclude(vsExpanded);
}

int TRecordTree::SelectCheckedRecords(TRecInfoList& Records)
{
    // Every Selected flag is cleared first, so with no checked logger the result is 0 and nothing
    // stays selected. Only records under the first checked logger's select-all child count, and
    // only if they are fully checked with an in-range rec_no.
    FinishFill();
    for (int i = 0; i < Records.Count(); ++i) {
        Records.GetItem(i)->Selected = false;
    }
    PDataNode logger = GetFirst();
    while (logger != nullptr && logger->CheckState != csCheckedNormal) {
        logger = GetNextSibling(logger);
    }
    if (logger == nullptr || logger->FirstChild == nullptr) {
        return 0;
    }
    int count = 0;
    for (PDataNode record = logger->FirstChild->FirstChild; record != nullptr; record = GetNextSibling(record)) {
        const TDTData* data = GetNodeData<TDTData>(record);
        if (record->CheckState == csCheckedNormal && data->rec_no >= 0 && data->rec_no < Records.Count()) {
            Records.GetItem(data->rec_no)->Selected = true;
            ++count;
        }
    }
    return count;
}

std::string TRecordTree::DirectoryList()
{
    // One line per record of every logger, checked or not, such as "QEL1234;time;12;3" ended by
    // CRLF. Loggers without children add nothing.
    FinishFill();
    std::string text;
    for (PDataNode logger = GetFirst(); logger != nullptr; logger = GetNextSibling(logger)) {
        const std::string& name = GetNodeData<TDTData>(logger)->Caption;
        if (logger->FirstChild == nullptr) {
            continue;
        }
        for (PDataNode record = logger->FirstChild->FirstChild; record != nullptr;
             record = GetNextSibling(record)) {
            const TDTData* data = GetNodeData<TDTData>(record);
            text += name + ";" + data->time + ";" + data->pages + ";" + data->pos + "\r\n";
        }
    }
    return text;
}

void TRecordTree::DTChecked(plat::TObject*, PDataNode Node)
{
    // Any check, including a record's checkbox, comes here, but selectQelNode acts only for logger
    // nodes. The update bracket stays balanced on a throw.
    BeginUpdate();
    try {
        selectQelNode(Node);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TRecordTree::DTGetText(plat::TObject*, PDataNode Node, TColumnIndex Column, TDSTTextType,
                            std::string& CellText)
{
    // A node without data, or an unknown column, leaves CellText as the tree passed it.
    const TDTData* data = GetNodeData<TDTData>(Node);
    if (data == nullptr) {
        return;
    }
    switch (Column) {
    case RECORD_COLUMN:
        CellText = data->Caption;
        break;
    case START_TIME_COLUMN:
        CellText = data->time;
        break;
    case PAGES_COLUMN:
        CellText = data->pages;
        break;
    case POSITION_COLUMN:
        CellText = data->pos;
        break;
    default:
        break;
    }
}

} // namespace qel
