// The record page filled in one go, the yardstick of the fill in steps.
#include "tests/app/one_pass_record_fill.h"

#include "app/main_window.h"
#include "app/record_tree.h"
#include "card/card_records.h"
#include "card/ext_card.h"
#include "foundations/language_switch.h"
#include "foundations/tick_time.h"
#include "platform/controls/standard/button.h"
#include "widgets/tree/dt_header.h"

namespace qel::test {
namespace {

// The record texts the page shows for the record at list index Index.
TDTData RecordTexts(const TCardRecord& Record, int Index)
{
    // The pages column counts the clusters from FirstPos to LastPos, and a record with
    // bMemoryCirculation adds the clusters of its second stretch, FirstPos2 to LastPos2.
    std::int64_t clusters = ExtCard.CalcClusterSize(Record.FirstPos, Record.LastPos);
    if (Record.bMemoryCirculation) {
        clusters += ExtCard.CalcClusterSize(Record.FirstPos2, Record.LastPos2);
    }
    TDTData data;
    // Caption and pos are shown 1-based while rec_no keeps the 0-based list index; index 4 with
    // Pos 9 shows "5" and "10" and stores 4.
    data.Caption = std::to_string(Index + 1);
    data.Text = "QEL" + std::to_string(Record.SN_CARD);
    data.time = FormatDateTimeKind(0, TicksToDateTime(Record.Info.Time));
    data.pages = std::to_string(clusters);
    data.pos = std::to_string(Record.Pos + 1);
    data.rec_no = Index;
    return data;
}

} // namespace

int FillRecordTreeInOnePass(TRecordTree& Tree)
{
    // Everything up to EndUpdate happens inside one update, so a return added before EndUpdate
    // would leave the update open.
    Tree.BeginUpdate();
    Tree.Clear();
    bool first = true;
    // haveLogger is needed because logger starts at 0, so a first record with serial 0 still gets
    // its own logger node.
    bool haveLogger = false;
    std::uint32_t logger = 0;
    PDataNode selectAll = nullptr;
    int added = 0;
    for (int i = 0; i < RecInfoList.Count(); ++i) {
        // A dynamic_cast to a reference throws std::bad_cast if an item is not a TCardRecord.
        const auto& record = dynamic_cast<const TCardRecord&>(*RecInfoList.GetItem(i));
        // A new group starts whenever the serial differs from the previous record's, so only
        // adjacent records share a group; serials 1001, 1002, 1001 give three logger nodes.
        if (!haveLogger || record.SN_CARD != logger) {
            haveLogger = true;
            logger = record.SN_CARD;
            TDTData loggerData;
            loggerData.Caption = "QEL" + std::to_string(logger);
            const PDataNode loggerNode = Tree.AddNode(nullptr, loggerData, ctRadioButton, first);
            first = false;
            TDTData selectAllData;
            selectAllData.Caption = "Select all";
            selectAll = Tree.AddNode(loggerNode, selectAllData, ctTriStateCheckBox, false);
        }
        // The record gets its index in the whole list, not a count within its logger.
        Tree.AddNode(selectAll, RecordTexts(record, i), ctTriStateCheckBox, false);
        ++added;
    }
    Tree.Header()->AutoFitColumns();
    // GetFirst gives the first logger node, or null when the list is empty.
    Tree.selectQelNode(Tree.GetFirst());
    Tree.EndUpdate();
    return added;
}

void ShowRecordPageFilledInOnePass(TfrmMain& Main)
{
    // Next is enabled only when at least one record node was added.
    Main.btnInfoOK->SetEnabled(FillRecordTreeInOnePass(*Main.DT) > 0);
    Main.ShowPage(PAGE_INFO);
}

std::string TreeState(TRecordTree& Tree)
{
    std::string state;
    for (PDataNode node = Tree.GetFirst(); node != nullptr; node = Tree.GetNext(node)) {
        const TDTData& data = *Tree.NodeData(node);
        // One line per node, with the data fields separated by '|', so two trees give equal text
        // only when every node matches in all of these fields.
        state += std::to_string(Tree.GetNodeLevel(node)) + " " + data.Caption + "|" + data.Text + "|" + data.time +
                 "|" + data.pages + "|" + data.pos + "|" + std::to_string(data.rec_no) + " check " +
                 std::to_string(static_cast<int>(node->CheckState)) +
                 (node->States.Contains(vsVisible) ? " shown" : " hidden") +
                 (node->States.Contains(vsExpanded) ? " expanded" : "") + (Tree.GetSelected(node) ? " selected" : "") +
                 (node == Tree.FocusedNode() ? " focused" : "") + (node == Tree.TopNode() ? " top" : "") + "\n";
    }
    for (int column = 0; column < Tree.Header()->Columns().Count(); ++column) {
        state += "width " + std::to_string(Tree.Header()->Columns()[column]->Width()) + "\n";
    }
    return state;
}

} // namespace qel::test
