// Filling the record tree the way the program's record page does.
#include "tests/widgets/tree/record_tree_fixture.h"

#include "platform/controls/window.h"

namespace qel::tree_test {

// Seven recordings whose serials run 1001, 1001, 1001, 1002, 1002, 1001, 1001. Fill starts a
// logger only when a serial differs from the one just before, so these make three loggers holding
// 3, 2 and 2 recordings, not two. Pos is zero-based here and is shown plus one.
const std::vector<TRecordEntry> RecordTreeTest::SerialsABA = {
    {1001, "17.05.2024 08:30:00", 42, 5}, {1001, "17.05.2024 09:00:00", 7, 1}, {1001, "18.05.2024 10:15:00", 3, 2},
    {1002, "19.05.2024 11:00:00", 12, 3}, {1002, "20.05.2024 12:00:00", 8, 4},
    {1001, "21.05.2024 07:45:00", 5, 6},  {1001, "22.05.2024 06:30:00", 9, 7},
};

RecordTreeTest::RecordTreeTest(plat::THeadlessOptions options, const TTreeMaker& makeTree)
    : TreeTest(options, makeTree)
{
    // Every node's data is read as TRecordNodeData, both by AddNode when it stores a record and by
    // the text handler that SetUpAsRecordPage installs.
    Tree->NodeDataType<TRecordNodeData>();
    // Adds toCheckSupport and keeps the other misc options, since the nodes carry radio buttons
    // and tri-state check boxes.
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toCheckSupport});
    Tree->SetDefaultNodeHeight(19);
}

PDataNode RecordTreeTest::AddNode(PDataNode parent, const TRecordNodeData& data, TCheckType checkType, bool checked)
{
    // A null parent makes a top-level node, which is how Fill creates the logger rows.
    const PDataNode node = Tree->AddChild(parent);
    node->CheckType = checkType;
    // The check type is set before the node is validated. The check state is assigned straight
    // into the node afterwards, not through a setter, so no check event runs and nothing spreads
    // to parent or children.
    Tree->ValidateNode(node, false);
    node->CheckState = checked ? csCheckedNormal : csUncheckedNormal;
    *Tree->GetNodeData<TRecordNodeData>(node) = data;
    return node;
}

void RecordTreeTest::Fill(const std::vector<TRecordEntry>& records)
{
    Tree->BeginUpdate();
    // Clearing Loggers together with the tree keeps Loggers[i] pointing at the i-th logger node,
    // which SelectAll and Records index.
    Tree->Clear();
    Loggers.clear();
    // Holds the "Select all" node of the logger added last. Every record is hung under it until
    // the serial changes.
    PDataNode selectAll = nullptr;
    // Only the first logger's radio button starts checked. Every later logger is added unchecked.
    bool first = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRecordEntry& record = records[i];
        // For SerialsABA this is true at i = 0 (1001), i = 3 (1002) and i = 5 (1001 again).
        if (i == 0 || record.Serial != records[i - 1].Serial) {
            const std::string name = "QEL" + std::to_string(record.Serial);
            Loggers.push_back(AddNode(nullptr, {name, "", "", "", "", -1}, ctRadioButton, first));
            first = false;
            selectAll = AddNode(Loggers.back(), {"Select all", "", "", "", "", -1}, ctTriStateCheckBox, false);
        }
        // The caption is the one-based position in the whole list, not within the logger. Text
        // carries the logger's name, and RecNo keeps the zero-based index. Record i = 5 of
        // SerialsABA gets caption "6", time "21.05.2024 07:45:00", pages "5" and position "7".
        AddNode(selectAll,
                {std::to_string(i + 1), "QEL" + std::to_string(record.Serial), record.Time,
                 std::to_string(record.Pages), std::to_string(record.Pos + 1), static_cast<std::int32_t>(i)},
                ctTriStateCheckBox, false);
    }
    Tree->EndUpdate();
}

void RecordTreeTest::SetUpAsRecordPage()
{
    TDataTreeColumns& columns = Tree->Header()->Columns();
    Tree->BeginUpdate();
    columns.Clear();
    const char* captions[] = {"Record", "Start time", "Pages", "Position"};
    const int minWidths[] = {200, 150, 80, 80};
    for (int i = 0; i < 4; ++i) {
        TDataTreeColumn* column = columns.Add();
        // Takes coAllowClick away from each new column and leaves its other options as they are.
        column->SetOptions(column->Options() - TDTColumnOptions{coAllowClick});
        column->SetText(captions[i]);
        column->SetMinWidth(minWidths[i]);
    }
    Tree->Header()->SetHeight(15);
    Tree->Header()->SetStyle(hsPlates);
    // With hoAutoResize, the fourth column, Position (index 3), is the one that takes up the width
    // left over.
    Tree->Header()->SetAutoSizeIndex(3);
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoAutoResize, hoColumnResize, hoVisible});
    // Columns 0 to 3 show Caption, Time, Pages and Pos. Any other index, such as NoColumn, falls
    // back to Caption. Text is never shown.
    Tree->OnGetText = [this](plat::TObject*, PDataNode node, TColumnIndex column, TDSTTextType, std::string& text) {
        const TRecordNodeData* data = Tree->GetNodeData<TRecordNodeData>(node);
        const std::string* texts[] = {&data->Caption, &data->Time, &data->Pages, &data->Pos};
        text = column >= 0 && column < 4 ? *texts[column] : data->Caption;
    };
    Tree->EndUpdate();
}

plat::TPoint RecordTreeTest::ScreenPointOf(PDataNode node, int x)
{
    // The row is taken for NoColumn. x counts from its left edge and y is the row's vertical
    // middle, both still in client coordinates until ClientToScreen.
    const plat::TRect row = Tree->GetDisplayRect(node, NoColumn, false);
    plat::TPoint p = plat::Point(static_cast<int>(row.Left) + x, static_cast<int>((row.Top + row.Bottom) / 2));
    plat::ClientToScreen(Tree->Handle(), p);
    return p;
}

plat::TPoint RecordTreeTest::CheckBoxPoint(PDataNode node)
{
    TDTOffsets offsets{};
    // The x used is the check box offset plus 6.
    Tree->GetOffsets(node, offsets, ofsStateImage);
    return ScreenPointOf(node, offsets[ofsCheckBox] + 6);
}

plat::TPoint RecordTreeTest::ButtonPoint(PDataNode node)
{
    TDTOffsets offsets{};
    Tree->GetOffsets(node, offsets, ofsCheckBox);
    // The x used is the toggle button's offset plus 4.
    return ScreenPointOf(node, offsets[ofsToggleButton] + 4);
}

plat::TPoint RecordTreeTest::LabelPoint(PDataNode node)
{
    TDTOffsets offsets{};
    Tree->GetOffsets(node, offsets, ofsText);
    // Four pixels past the text offset lands just inside the node's label.
    return ScreenPointOf(node, offsets[ofsText] + 4);
}

} // namespace qel::tree_test
