// The record page filled in one go, written out here as the page's fill
// goes, step by step, apart from the program's own fill: the yardstick of
// the fill in steps. And what a record page shows of itself, as text, to
// compare two of them.
#pragma once

#include <string>

namespace qel {
class TfrmMain;
class TRecordTree;
} // namespace qel

namespace qel::test {

// Builds the tree from the global record list in one pass: for each record
// in list order a logger node (radio button, the first one checked) with
// its "Select all" node whenever the serial number changes, and the record
// node under that "Select all"; then the columns fitted to their contents,
// then the first logger shown; all inside one update. Answers the record
// nodes added.
int FillRecordTreeInOnePass(TRecordTree& Tree);

// The directory read's end as the window takes it in one go: the tree
// filled in one pass, Next enabled when it holds a record, page 1 shown.
void ShowRecordPageFilledInOnePass(TfrmMain& Main);

// Every node (hidden ones too) with its level, all its data, check,
// visibility and expansion; the selected, focused and top node; the column
// widths.
std::string TreeState(TRecordTree& Tree);

} // namespace qel::test
