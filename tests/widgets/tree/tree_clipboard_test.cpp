// The clipboard formats of the trees, the tree's data object (formats,
// queries, stored media, the tree reference, the enumerators, its
// watchers), copy, cut, paste and flush through the clipboard, and
// ProcessOLEData with data from inside and outside.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/controls/clipboard.h"
#include "platform/streams.h"
#include "widgets/tree/dt_data_object.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace qel::tree_test {
namespace {

// Lists the registry's descriptions for one tree class, in the order EnumerateFormats returns
// them.
std::vector<std::string> Descriptions(plat::TClass treeClass)
{
    plat::TStringList list;
    TClipboardFormatList::EnumerateFormats(treeClass, list);
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) {
        names.push_back(list.Get(i));
    }
    return names;
}

TEST(TreeClipboardFormats, EachTreeClassRendersItsFormatsInPriorityOrder)
{
    TBaseDataTree base(nullptr);
    TDataStringTree strings(nullptr);
    // The base tree class renders only its own node data. The string tree adds six text formats
    // after it.
    EXPECT_EQ(Descriptions(TBaseDataTree::StaticClass()), std::vector<std::string>{"Data Tree Data"});
    EXPECT_EQ(Descriptions(TDataStringTree::StaticClass()),
              (std::vector<std::string>{"Data Tree Data", "HTML Format", "Rich Text Format Without Objects",
                                        "Rich Text Format", "CSV", "Unicode text", "Plain text"}));
    plat::CLIPFORMAT format = 0;
    // The lookup ignores letter case ("csv" finds "CSV"). It returns the class the format was
    // registered for and fills in the format number.
    EXPECT_EQ(TClipboardFormatList::FindFormat("csv", format), TCustomDataStringTree::StaticClass());
    EXPECT_EQ(format, TreeClipboardFormats().Csv);
    std::string description = "unchanged";
    // For an unregistered number the lookup returns null and leaves the description as it was.
    EXPECT_EQ(TClipboardFormatList::FindFormat(plat::CLIPFORMAT{0xBEEF}, description), nullptr);
    EXPECT_EQ(description, "unchanged");
}

TEST(TreeClipboardFormats, ATreeListsOnlyWhatItsClassRenders)
{
    TBaseDataTree base(nullptr);
    TDataStringTree strings(nullptr);
    // The base tree refuses a format its class does not render: Add answers -1 and the list stays
    // empty.
    EXPECT_EQ(base.ClipboardFormats()->Add("HTML Format"), -1);
    EXPECT_EQ(base.ClipboardFormats()->Count(), 0);
    // Both spellings are accepted, but the second adds nothing because matching ignores case. The
    // list keeps the first spelling.
    EXPECT_GE(strings.ClipboardFormats()->Add("html format"), 0);
    EXPECT_GE(strings.ClipboardFormats()->Add("HTML Format"), 0);
    ASSERT_EQ(strings.ClipboardFormats()->Count(), 1);
    EXPECT_EQ(strings.ClipboardFormats()->Get(0), "html format");
    EXPECT_EQ(strings.ClipboardFormats()->Add("No such format"), -1);

    // The tree's list filters the registry; the application adds its own.
    strings.ClipboardFormats()->Add("Unicode text");
    TFormatEtcArray formats;
    strings.OnGetUserClipboardFormats = +[](plat::TObject*, TFormatEtcArray& list) {
        list.push_back(plat::TFormatEtc{0xC999});
    };
    // The list holds HTML and Unicode text, each turned into its format number, and the user
    // handler's format is appended after them.
    strings.GetNativeClipboardFormats(formats);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0].cfFormat, TreeClipboardFormats().Html);
    EXPECT_EQ(formats[1].cfFormat, plat::CF_UNICODETEXT);
    EXPECT_EQ(formats[2].cfFormat, 0xC999);
}

TEST(TreeClipboardFormats, RegistrationsByNumberAndOfEqualPriority)
{
    // A class no tree derives from keeps these entries to this test.
    const plat::TClass owner = plat::TStringList::StaticClass();
    const std::size_t before = TClipboardFormatList::Entries().size();
    // Format number 0 registers nothing.
    RegisterTreeClipboardFormat(plat::CLIPFORMAT{0}, owner, 7);
    EXPECT_EQ(TClipboardFormatList::Entries().size(), before);
    RegisterTreeClipboardFormat(plat::CF_UNICODETEXT, owner, 7);
    RegisterTreeClipboardFormat("Test format", owner, 7);
    EXPECT_EQ(Descriptions(owner).size(), 2u);
    // Both entries share priority 7, so their order is not fixed and either position is accepted.
    EXPECT_EQ(Descriptions(owner)[0] == "Unicode text" || Descriptions(owner)[1] == "Unicode text", true);
}

// Two string trees on a shown form with texts from their key.
class TreeClipboard : public TreeTest {
protected:
    // Tree and Other are set up alike. Other belongs to Form, so the form frees it.
    TreeClipboard()
    {
        Prepare(*Tree);
        Other = new TTestTree(Form);
        Other->SetParent(Form);
        Prepare(*Other);
        ShowForm();
    }

    void TearDown() override
    {
        // The clipboard is emptied and Other's handlers dropped before the base tear-down runs.
        plat::OleSetClipboard(nullptr);
        DropHandlers(*Other);
        TreeTest::TearDown();
    }

    static void Prepare(TTestTree& tree)
    {
        // Each node's 8 data bytes hold an int64 key. Saving and loading stream exactly those 8
        // bytes, and the text handler shows the key as "n" + key.
        tree.SetNodeDataSize(8);
        tree.TreeOptions()->SetSelectionOptions(tree.TreeOptions()->SelectionOptions() +
                                                TDTSelectionOptions{toMultiSelect});
        // Auto sort is removed so that pasted and dropped nodes keep the order they arrive in,
        // which the text checks compare.
        tree.TreeOptions()->SetAutoOptions(tree.TreeOptions()->AutoOptions() - TDTAutoOptions{toAutoSort});
        // These two entries make the tree offer its node data and Unicode text.
        tree.ClipboardFormats()->Add("Data Tree Data");
        tree.ClipboardFormats()->Add("Unicode text");
        tree.OnSaveNode = +[](plat::TObject* sender, PDataNode node, plat::TStream& stream) {
            stream.WriteBuffer(static_cast<TBaseDataTree*>(sender)->GetNodeData(node), 8);
        };
        tree.OnLoadNode = +[](plat::TObject* sender, PDataNode node, plat::TStream& stream) {
            stream.ReadBuffer(static_cast<TBaseDataTree*>(sender)->GetNodeData(node), 8);
        };
        tree.OnGetText = +[](plat::TObject* sender, PDataNode node, TColumnIndex, TDSTTextType, std::string& text) {
            text = "n" + std::to_string(*static_cast<std::int64_t*>(static_cast<TBaseDataTree*>(sender)->GetNodeData(node)));
        };
    }

    static PDataNode Add(TTestTree& tree, PDataNode parent, std::int64_t key)
    {
        const PDataNode node = tree.AddChild(parent);
        *static_cast<std::int64_t*>(tree.GetNodeData(node)) = key;
        return node;
    }

    // Each text is indented one space per level, so a child of a top-level node reads " n11".
    static std::vector<std::string> Texts(TTestTree& tree)
    {
        std::vector<std::string> texts;
        for (PDataNode node : AllNodes(tree)) {
            texts.push_back(std::string(tree.GetNodeLevel(node), ' ') + tree.GetText(node, NoColumn));
        }
        return texts;
    }

    // Three top-level nodes, the first with a child; two of them selected.
    void Fill()
    {
        // The selected nodes are keys 1 (with child 11) and 3. Key 2 is left unselected.
        const PDataNode first = Add(*Tree, nullptr, 1);
        Add(*Tree, first, 11);
        Add(*Tree, nullptr, 2);
        Add(*Tree, nullptr, 3);
        Tree->SetSelected(first, true);
        Tree->SetSelected(Tree->RootNode()->fLastChild, true);
    }

    TTestTree* Other = nullptr;
};

TEST_F(TreeClipboard, CopyMarksTheSelectionAndACopyAfterItMarksOnlyItsOwn)
{
    // With nothing selected, the copy puts nothing on the clipboard and marks no copy pending.
    Tree->CopyToClipboard();
    EXPECT_EQ(plat::CountClipboardFormats(), 0);
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCopyPending));

    Fill();
    Tree->CopyToClipboard();
    EXPECT_TRUE(Tree->TreeStates().Contains(tsCopyPending));
    // Only the two selected nodes are counted. The child n11 goes with its parent without a mark
    // of its own.
    EXPECT_EQ(Tree->CutCopyCount(), 2u);
    // The Unicode text lists only the selected nodes, one per line with CRLF. The child n11 is not
    // included.
    EXPECT_EQ(plat::GetClipboardText(), "n1\r\nn3\r\n");
    EXPECT_EQ(Tree->GetTreeFromDataObject(ClipboardObject()), Tree);

    // The new copy takes the marks off the earlier copy's nodes and marks only the middle node.
    Tree->ClearSelection();
    Tree->SetSelected(Tree->RootNode()->FirstChild->fNextSibling, true);
    Tree->CopyToClipboard();
    EXPECT_EQ(Tree->CutCopyCount(), 1u);
    EXPECT_TRUE(Tree->RootNode()->FirstChild->fNextSibling->States.Contains(vsCutOrCopy));
    EXPECT_FALSE(Tree->RootNode()->FirstChild->States.Contains(vsCutOrCopy));

    // Another program takes the clipboard: the marks go.
    plat::OleSetClipboard(nullptr);
    // Replacing the clipboard is enough to end the pending copy and remove every mark.
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCopyPending));
    EXPECT_EQ(Tree->CutCopyCount(), 0u);
}

TEST_F(TreeClipboard, PastingACopyAddsTheNodesAndPastingACutMovesThem)
{
    Fill();
    Tree->CopyToClipboard();
    // A copy pastes the child along with its parent and leaves all four source nodes in Tree.
    EXPECT_TRUE(Other->PasteFromClipboard());
    EXPECT_EQ(Texts(*Other), (std::vector<std::string>{"n1", " n11", "n3"}));
    EXPECT_EQ(Tree->TotalCount(), 4u);

    Other->Clear();
    // Cutting replaces the copy on the clipboard. The paste then moves the nodes out of Tree.
    Tree->CutToClipboard();
    EXPECT_TRUE(Tree->TreeStates().Contains(tsCutPending));
    std::vector<PDataNode> moved;
    Tree->OnNodeMoved = [&](plat::TObject*, PDataNode node) { moved.push_back(node); };
    EXPECT_TRUE(Other->PasteFromClipboard());
    // Two moves are announced: the two selected nodes. The child moves inside its parent and gets
    // no announcement of its own.
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(Texts(*Other), (std::vector<std::string>{"n1", " n11", "n3"}));
    EXPECT_EQ(Texts(*Tree), std::vector<std::string>{"n2"});
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCutPending));
    EXPECT_EQ(CheckInvariants(*Tree), "");
    EXPECT_EQ(CheckInvariants(*Other), "");
}

// Clearing a tree ends its cut or copy and empties the clipboard, but only
// when the clipboard holds this tree's data.
TEST_F(TreeClipboard, ClearEndsACutOrCopyAndEmptiesOnlyTheTreesOwnClipboard)
{
    Fill();
    Tree->CopyToClipboard();
    ASSERT_EQ(Tree->GetTreeFromDataObject(ClipboardObject()), Tree);
    // The clipboard holds Tree's own data, so clearing Tree also empties the clipboard.
    Tree->Clear();
    EXPECT_EQ(plat::CountClipboardFormats(), 0);
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCopyPending));

    Fill();
    Add(*Other, nullptr, 7);
    Other->SetSelected(Other->GetFirst(), true);
    Other->CopyToClipboard();
    // The cut state is set by hand while the clipboard holds Other's data. Clear has to end that
    // state without touching Other's clipboard.
    Tree->DoStateChange({tsCutPending});
    Tree->Clear();
    EXPECT_EQ(Tree->GetTreeFromDataObject(ClipboardObject()), Other) << "another tree's data stays";
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCutPending));
    EXPECT_TRUE(Other->TreeStates().Contains(tsCopyPending));
}

// The clipboard messages reach the tree's own operations.
TEST_F(TreeClipboard, CutCopyAndPasteMessages)
{
    Fill();
    // WM_COPY works like CopyToClipboard, marking the two selected nodes.
    plat::SendMessage(Tree->Handle(), plat::WM_COPY, 0, 0);
    EXPECT_TRUE(Tree->TreeStates().Contains(tsCopyPending));
    EXPECT_EQ(Tree->CutCopyCount(), 2u);
    // WM_CUT turns the pending copy into a cut, so the WM_PASTE into Other moves the nodes instead
    // of copying them.
    plat::SendMessage(Tree->Handle(), plat::WM_CUT, 0, 0);
    EXPECT_TRUE(Tree->TreeStates().Contains(tsCutPending));
    plat::SendMessage(Other->Handle(), plat::WM_PASTE, 0, 0);
    EXPECT_EQ(Texts(*Other), (std::vector<std::string>{"n1", " n11", "n3"}));
    EXPECT_EQ(Texts(*Tree), std::vector<std::string>{"n2"});
}

TEST_F(TreeClipboard, AFlushedClipboardKeepsTheDataButNotTheTree)
{
    Fill();
    Tree->CopyToClipboard();
    // Flushing ends the pending copy and leaves the rendered data on the clipboard without a
    // reference to the tree.
    Tree->FlushClipboard();
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCopyPending));
    EXPECT_FALSE(Tree->TreeStates().Contains(tsClipboardFlushing));
    EXPECT_EQ(Tree->GetTreeFromDataObject(ClipboardObject()), nullptr);
    EXPECT_EQ(plat::GetClipboardText(), "n1\r\nn3\r\n");
    // With no tree behind the data, the paste copies the nodes from the rendered data.
    EXPECT_TRUE(Other->PasteFromClipboard());
    EXPECT_EQ(Texts(*Other), (std::vector<std::string>{"n1", " n11", "n3"}));
}

TEST_F(TreeClipboard, ADestroyedTreeLeavesAnObjectThatRendersNothing)
{
    // The tree is created by hand so it can be deleted while its data object is still on the
    // clipboard.
    auto* gone = new TTestTree(Form);
    Prepare(*gone);
    Add(*gone, nullptr, 5);
    gone->SetSelected(gone->RootNode()->FirstChild, true);
    gone->CopyToClipboard();
    std::shared_ptr<plat::IDataObject> object = ClipboardObject();
    DropHandlers(*gone);
    delete gone;
    plat::TStgMedium medium;
    // Once its tree is gone the object renders nothing. The paste fails as well.
    EXPECT_EQ(object->GetData(plat::TFormatEtc{plat::CF_UNICODETEXT}, medium), plat::E_FAIL);
    EXPECT_EQ(Tree->GetTreeFromDataObject(object), nullptr);
    EXPECT_FALSE(Other->PasteFromClipboard());
    // Replacing it runs its destructor without the tree.
    object.reset();
    plat::OleSetClipboard(nullptr);
}

TEST_F(TreeClipboard, TheDataObjectAnswersQueriesStoresMediaAndEnumerates)
{
    // The tree's own format list is emptied, so the data object lists only the three formats from
    // the user handler.
    Tree->ClipboardFormats()->Clear();
    Tree->OnGetUserClipboardFormats = +[](plat::TObject*, TFormatEtcArray& list) {
        list.push_back(plat::TFormatEtc{0xC990});
        list.push_back(plat::TFormatEtc{0xC991, nullptr, plat::DVASPECT_CONTENT, 2});
        list.push_back(plat::TFormatEtc{0xC992, nullptr, plat::DVASPECT_CONTENT, -1, plat::TYMED_ISTREAM});
    };
    auto object = std::make_shared<TDTDataObject>(Tree, false);
    ASSERT_EQ(object->Formats().size(), 3u);
    // The first format matches a plain query. The second was listed with index 2, which a query
    // with the default index does not match. The third was listed for a stream only, which a query
    // with the default medium does not match. An unlisted format is refused.
    EXPECT_EQ(object->QueryGetData(plat::TFormatEtc{0xC990}), plat::S_OK);
    EXPECT_EQ(object->QueryGetData(plat::TFormatEtc{0xC991}), plat::DV_E_LINDEX);
    EXPECT_EQ(object->QueryGetData(plat::TFormatEtc{0xC992}), plat::DV_E_TYMED);
    EXPECT_EQ(object->QueryGetData(plat::TFormatEtc{0xC993}), plat::DV_E_FORMATETC);
    plat::TFormatEtc canonical;
    // The canonical format is reported as the same format.
    EXPECT_EQ(object->GetCanonicalFormatEtc(plat::TFormatEtc{0xC990}, canonical), plat::DATA_S_SAMEFORMATETC);
    plat::TStgMedium here;
    EXPECT_EQ(object->GetDataHere(plat::TFormatEtc{0xC990}, here), plat::E_NOTIMPL);

    // The reference is answered though no format lists it.
    plat::TStgMedium reference;
    // The reference is 16 bytes: the process id in the first 4 and the tree's address in bytes 8
    // to 15. Bytes 4 to 7 are not read.
    ASSERT_EQ(object->GetData(plat::TFormatEtc{TreeClipboardFormats().DTReference}, reference), plat::S_OK);
    ASSERT_EQ(plat::GlobalSize(reference.hGlobal), 16u);
    std::uint32_t process = 0;
    std::uint64_t address = 0;
    std::memcpy(&process, reference.hGlobal->Data(), 4);
    std::memcpy(&address, reference.hGlobal->Data() + 8, 8);
    EXPECT_EQ(process, static_cast<std::uint32_t>(getpid()));
    EXPECT_EQ(address, reinterpret_cast<std::uintptr_t>(Tree));

    // A block stored without release is copied and answered with the object as holder.
    plat::TStgMedium stored;
    stored.tymed = plat::TYMED_HGLOBAL;
    stored.hGlobal = plat::GlobalAlloc(plat::GHND, 3);
    stored.hGlobal->Bytes() = {7, 8, 9};
    const plat::TFormatEtc newFormat{0xC9A0};
    // Passing false for release makes the object store its own copy, so the change to the caller's
    // block on the next line does not reach what it answers.
    EXPECT_EQ(object->SetData(newFormat, stored, false), plat::S_OK);
    stored.hGlobal->Bytes()[0] = 0;
    plat::TStgMedium answered;
    ASSERT_EQ(object->GetData(newFormat, answered), plat::S_OK);
    EXPECT_EQ(answered.hGlobal->Bytes(), (std::vector<std::uint8_t>{7, 8, 9}));
    // The answered medium names the object itself as the one to release it.
    EXPECT_EQ(answered.unkForRelease.get(), static_cast<void*>(object.get()));

    std::shared_ptr<plat::IEnumFORMATETC> enumerator;
    ASSERT_EQ(object->EnumFormatEtc(plat::DATADIR_GET, enumerator), plat::S_OK);
    plat::TFormatEtc formats[4];
    unsigned fetched = 0;
    // The stored format has joined the three listed ones, making four. Two are fetched with S_OK,
    // and asking for four more returns the remaining two with S_FALSE. The stored format comes
    // last, in formats[1].
    EXPECT_EQ(enumerator->Next(2, formats, &fetched), plat::S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(enumerator->Next(4, formats, &fetched), plat::S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(formats[1].cfFormat, 0xC9A0);
    enumerator->Reset();
    // Skipping exactly the four entries succeeds, and a further skip of one runs past the end and
    // fails.
    EXPECT_EQ(enumerator->Skip(4), plat::S_OK);
    EXPECT_EQ(enumerator->Skip(1), plat::S_FALSE);

    // Over three formats: two, then the one left; a skip past the end stays.
    auto three = std::make_shared<plat::TFormatEnumerator>(
        std::vector<plat::TFormatEtc>{plat::TFormatEtc{0xC990}, plat::TFormatEtc{0xC991}, plat::TFormatEtc{0xC992}});
    // Three formats: fetching two gives two with S_OK, then fetching two gives the one left with
    // S_FALSE.
    EXPECT_EQ(three->Next(2, formats, &fetched), plat::S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(three->Next(2, formats, &fetched), plat::S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(formats[0].cfFormat, 0xC992);
    three->Reset();
    EXPECT_EQ(three->Skip(3), plat::S_OK);
    three->Reset();
    // A skip of four over three entries fails and leaves the position unchanged. The next fetch
    // after Reset still returns the first format, 0xC990.
    EXPECT_EQ(three->Skip(4), plat::S_FALSE);
    EXPECT_EQ(three->Next(1, formats, &fetched), plat::S_OK);
    EXPECT_EQ(formats[0].cfFormat, 0xC990);
    std::shared_ptr<plat::IEnumFORMATETC> none;
    // Formats for setting are not enumerated: the answer defers to the registry and the enumerator
    // comes back null.
    EXPECT_EQ(object->EnumFormatEtc(plat::DATADIR_SET, none), plat::OLE_S_USEREG);
    EXPECT_EQ(none, nullptr);
    // With no watcher registered yet, unadvising is not implemented.
    EXPECT_EQ(object->DUnadvise(1), plat::E_NOTIMPL);
}

// A sink that records the formats it is told of.
class TChangeRecorder final : public plat::IAdviseSink {
public:
    // Records the format each notice names and the medium type it came with, so a data-less notice
    // shows up as TYMED_NULL.
    void OnDataChange(const plat::TFormatEtc& format, const plat::TStgMedium& medium) override
    {
        Told.push_back({format.cfFormat, medium.tymed});
    }
    std::vector<std::pair<plat::CLIPFORMAT, plat::DWORD>> Told;   // format and the medium it came with
};

TEST_F(TreeClipboard, TheDataObjectListsItsWatchersOnceOneWatches)
{
    auto object = std::make_shared<TDTDataObject>(Tree, false);
    // The enumerator is filled in beforehand so the test can see the call set it to null.
    std::shared_ptr<plat::IEnumSTATDATA> watchers =
        std::make_shared<plat::TListEnumerator<plat::TStatData>>(std::vector<plat::TStatData>{});
    EXPECT_EQ(object->EnumDAdvise(watchers), plat::OLE_E_ADVISENOTSUPPORTED) << "no watcher yet";
    EXPECT_EQ(watchers, nullptr);

    auto first = std::make_shared<TChangeRecorder>();
    auto second = std::make_shared<TChangeRecorder>();
    const plat::TFormatEtc stored{0xC9B0};
    plat::DWORD firstConnection = 0;
    plat::DWORD secondConnection = 0;
    // The first watcher asks for data with its notices. The second is registered for a different
    // format with ADVF_NODATA.
    ASSERT_EQ(object->DAdvise(stored, 0, first, firstConnection), plat::S_OK);
    ASSERT_EQ(object->DAdvise(plat::TFormatEtc{0xC9B1}, plat::ADVF_NODATA, second, secondConnection), plat::S_OK);
    EXPECT_NE(firstConnection, secondConnection);

    ASSERT_EQ(object->EnumDAdvise(watchers), plat::S_OK);
    plat::TStatData listed[3];
    unsigned fetched = 0;
    // The watchers are listed in the order they registered, each with its format, flags, sink and
    // connection.
    EXPECT_EQ(watchers->Next(3, listed, &fetched), plat::S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(listed[0].formatetc, stored);
    EXPECT_EQ(listed[0].advf, 0u);
    EXPECT_EQ(listed[0].pAdvSink, first);
    EXPECT_EQ(listed[0].dwConnection, firstConnection);
    EXPECT_EQ(listed[1].formatetc.cfFormat, 0xC9B1);
    EXPECT_EQ(listed[1].advf, plat::ADVF_NODATA);
    EXPECT_EQ(listed[1].pAdvSink, second);
    EXPECT_EQ(listed[1].dwConnection, secondConnection);
    // A clone goes on from where its original stands.
    watchers->Reset();
    EXPECT_EQ(watchers->Skip(1), plat::S_OK);
    std::shared_ptr<plat::IEnumSTATDATA> clone;
    // After Skip(1) the clone starts from the same place, so its first fetch returns the second
    // watcher.
    ASSERT_EQ(watchers->Clone(clone), plat::S_OK);
    EXPECT_EQ(clone->Next(1, listed, &fetched), plat::S_OK);
    EXPECT_EQ(listed[0].pAdvSink, second);

    // Stored data tells every watcher, with the data only where it was asked for.
    plat::TStgMedium medium;
    medium.tymed = plat::TYMED_HGLOBAL;
    medium.hGlobal = plat::GlobalAlloc(plat::GHND, 2);
    // Storing data notifies every watcher under the format it registered, even the one registered
    // for 0xC9B1. The ADVF_NODATA watcher receives an empty medium.
    ASSERT_EQ(object->SetData(stored, medium, false), plat::S_OK);
    EXPECT_EQ(first->Told, (std::vector<std::pair<plat::CLIPFORMAT, plat::DWORD>>{{0xC9B0, plat::TYMED_HGLOBAL}}));
    EXPECT_EQ(second->Told, (std::vector<std::pair<plat::CLIPFORMAT, plat::DWORD>>{{0xC9B1, plat::TYMED_NULL}}));

    // A watcher that leaves is no longer listed; the list taken before stays as it was.
    EXPECT_EQ(object->DUnadvise(firstConnection), plat::S_OK);
    // The same connection cannot be removed twice.
    EXPECT_EQ(object->DUnadvise(firstConnection), plat::OLE_E_NOCONNECTION);
    std::shared_ptr<plat::IEnumSTATDATA> after;
    ASSERT_EQ(object->EnumDAdvise(after), plat::S_OK);
    EXPECT_EQ(after->Next(3, listed, &fetched), plat::S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(listed[0].dwConnection, secondConnection);
    watchers->Reset();
    // The list taken before the removal still holds both entries, so skipping two succeeds.
    EXPECT_EQ(watchers->Skip(2), plat::S_OK);
}

TEST_F(TreeClipboard, TreeDataComesAsAStreamWhenOneIsAskedForElseAsACountedBlock)
{
    Fill();
    auto object = std::make_shared<TDTDataObject>(Tree, false);
    // Asked for a block, the tree data is a 4-byte count followed by that many bytes, so the block
    // is count + 4 bytes long.
    const plat::CLIPFORMAT data = TreeClipboardFormats().DTData;
    plat::TStgMedium block;
    ASSERT_EQ(object->GetData(plat::TFormatEtc{data, nullptr, 1, -1, plat::TYMED_HGLOBAL}, block), plat::S_OK);
    EXPECT_EQ(block.tymed, plat::TYMED_HGLOBAL);
    std::int32_t count = 0;
    std::memcpy(&count, block.hGlobal->Data(), 4);
    EXPECT_EQ(static_cast<std::size_t>(count) + 4, plat::GlobalSize(block.hGlobal));
    // Both media asked for: the stream, positioned at its start.
    plat::TStgMedium both;
    // When both media are allowed, the stream is chosen. It holds the same bytes as the block
    // after its count and is positioned at 0.
    ASSERT_EQ(object->GetData(plat::TFormatEtc{data, nullptr, 1, -1, plat::TYMED_HGLOBAL | plat::TYMED_ISTREAM}, both),
              plat::S_OK);
    EXPECT_EQ(both.tymed, plat::TYMED_ISTREAM);
    ASSERT_NE(both.stream, nullptr);
    EXPECT_EQ(both.stream->Size(), count);
    EXPECT_EQ(both.stream->Position(), 0);
    std::vector<std::uint8_t> streamed(static_cast<std::size_t>(count));
    both.stream->ReadBuffer(streamed.data(), count);
    EXPECT_EQ(streamed, std::vector<std::uint8_t>(block.hGlobal->Data() + 4, block.hGlobal->Data() + 4 + count));
    // The format is offered as a block: a stream alone is not offered.
    plat::TStgMedium stream;
    // A stream alone is not offered for this format.
    EXPECT_EQ(object->GetData(plat::TFormatEtc{data, nullptr, 1, -1, plat::TYMED_ISTREAM}, stream), plat::DV_E_TYMED);
    // Nothing selected: nothing to render.
    Tree->ClearSelection();
    plat::TStgMedium empty;
    // With nothing selected there is nothing to render, and the request fails.
    EXPECT_EQ(object->GetData(plat::TFormatEtc{data}, empty), plat::E_FAIL);
}

TEST_F(TreeClipboard, OtherProgramsAreOfferedTheTextAndTheNodesButNotTheTreesAddress)
{
    // HTML is added so the formats offered to other programs include it.
    Tree->ClipboardFormats()->Add("HTML Format");
    Fill();
    Tree->CopyToClipboard();
    const plat::CLIPFORMAT data = TreeClipboardFormats().DTData;
    const std::vector<std::uint16_t> offered = Host.OfferedFormats();
    EXPECT_EQ(offered,
              (std::vector<std::uint16_t>{data, TreeClipboardFormats().Html, plat::CF_UNICODETEXT, plat::CF_TEXT}));
    const plat::HGLOBAL nodes = plat::RenderClipboardForHost(data);
    ASSERT_NE(nodes, nullptr) << "the node data, for another program of the suite";
    std::int32_t count = 0;
    std::memcpy(&count, nodes->Data(), 4);
    // The block for other programs keeps the same layout: a count, then that many bytes of nodes.
    EXPECT_EQ(static_cast<std::size_t>(count) + 4, nodes->Size()) << "the block's count and the nodes";
    // The tree's address is never rendered outside the process.
    EXPECT_EQ(plat::RenderClipboardForHost(TreeClipboardFormats().DTReference), nullptr);
    ASSERT_NE(plat::RenderClipboardForHost(plat::CF_UNICODETEXT), nullptr);
    // HTML goes out as the document inside the envelope.
    const plat::HGLOBAL html = plat::RenderClipboardForHost(TreeClipboardFormats().Html);
    ASSERT_NE(html, nullptr);
    const std::string document(html->Bytes().begin(), html->Bytes().end());
    // The HTML starts with the doctype, ends with the fragment's end marker and body close, and
    // holds a cell for node n1.
    EXPECT_EQ(document.rfind("<!DOCTYPE HTML PUBLIC", 0), 0u);
    EXPECT_TRUE(document.ends_with("<!--EndFragment--></body></html>"));
    EXPECT_NE(document.find(">n1</td>"), std::string::npos);
    // Inside the program the tree data is still there, also once flushed.
    EXPECT_TRUE(plat::IsClipboardFormatAvailable(data));
    // After flushing, the same formats are still offered and the node data is still rendered.
    Tree->FlushClipboard();
    EXPECT_EQ(Host.OfferedFormats(), offered);
    EXPECT_TRUE(plat::IsClipboardFormatAvailable(data));
    EXPECT_NE(plat::RenderClipboardForHost(data), nullptr);
}

// Another program of the suite put nodes on the clipboard: they are pasted
// as a copy (no tree of this process made them), in their order. A block
// damaged anywhere raises or reads what its bytes say; either way the nodes
// announced as copied are those left, and a node before the damage stays.
TEST_F(TreeClipboard, NodesFromAnotherProgramArePastedAsACopy)
{
    Fill();
    Tree->CopyToClipboard();
    const std::vector<std::uint8_t> block = plat::RenderClipboardForHost(TreeClipboardFormats().DTData)->Bytes();
    // The rendered block is put back as another program's clipboard, with no reference naming a
    // tree.
    Host.ForeignClipboardData({{TreeClipboardFormats().DTData, block}});
    ASSERT_TRUE(Other->PasteFromClipboard());
    EXPECT_EQ(Texts(*Other), (std::vector<std::string>{"n1", " n11", "n3"}));
    // The paste copies the nodes, so Tree still holds all four of its nodes.
    EXPECT_EQ(Texts(*Tree), (std::vector<std::string>{"n1", " n11", "n2", "n3"})) << "copied, nothing moved";
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCopyPending)) << "the other program took the clipboard";

    // The block's count, then the first node's anchor header.
    std::int32_t firstSize = 0;
    // The size field sits 4 bytes into the first node's anchor header, so it is at offset 8, after
    // the 4-byte count. The second node starts at 12 + size: for a size of 100, at byte 112.
    std::memcpy(&firstSize, block.data() + 8, 4);
    const std::size_t secondStart = 12 + static_cast<std::size_t>(firstSize);
    std::vector<PDataNode> copied;
    Other->OnNodeCopied = [&](plat::TObject*, PDataNode node) { copied.push_back(node); };
    int refused = 0;
    // Every third byte after the count is flipped in turn. Each run pastes into an emptied Other,
    // and the copied list is cleared before it.
    for (std::size_t at = 4; at < block.size(); at += 3) {
        std::vector<std::uint8_t> damaged = block;
        damaged[at] ^= 0x5A;
        Other->Clear();
        copied.clear();
        Host.ForeignClipboardData({{TreeClipboardFormats().DTData, damaged}});
        // A damaged block may raise EDataTreeError or may still load. Both outcomes are accepted,
        // and only the raises are counted.
        try {
            Other->PasteFromClipboard();
        } catch (const EDataTreeError&) {
            ++refused;
        }
        std::vector<PDataNode> left;
        for (PDataNode node = Other->RootNode()->FirstChild; node != nullptr; node = node->fNextSibling) {
            left.push_back(node);
        }
        // Whether the paste raised or not, the copy announcements must match the top-level nodes
        // that remain.
        EXPECT_EQ(copied, left) << "byte " << at;
        // When the damage lies in the second node or later, the first node and its child are
        // intact as the first two rows.
        if (at >= secondStart) {
            const std::vector<std::string> texts = Texts(*Other);
            EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + std::min<std::size_t>(texts.size(), 2)),
                      (std::vector<std::string>{"n1", " n11"}))
                << "byte " << at;
        }
        EXPECT_EQ(CheckInvariants(*Other), "");
    }
    // At least one flipped byte must make the paste raise.
    EXPECT_GT(refused, 0);
}

// A data object over one block of "Data Tree Data".
std::shared_ptr<plat::TBlockDataObject> TreeDataBlock(const std::vector<std::uint8_t>& nodes, std::int32_t count)
{
    // The block is the 4-byte count followed by the node bytes. The count is passed in separately,
    // so it can disagree with the size of the data.
    auto object = std::make_shared<plat::TBlockDataObject>();
    plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, nodes.size() + 4);
    std::memcpy(block->Data(), &count, 4);
    std::memcpy(block->Data() + 4, nodes.data(), nodes.size());
    object->Add(TreeClipboardFormats().DTData, block);
    return object;
}

// A "Data Tree Reference" block naming tree in process.
plat::HGLOBAL TreeReference(std::uint32_t process, const TBaseDataTree* tree)
{
    // The layout matches the tree's own reference: process id at 0 and the address at 8.
    plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, 16);
    const std::uint64_t address = reinterpret_cast<std::uintptr_t>(tree);
    std::memcpy(block->Data(), &process, 4);
    std::memcpy(block->Data() + 8, &address, 8);
    return block;
}

// Tree data as a tree of this process answers it: a stream whenever one is
// among the media asked for.
class TStreamedTreeData final : public plat::TBlockDataObject {
public:
    explicit TStreamedTreeData(std::vector<std::uint8_t> nodes) : FNodes(std::move(nodes))
    {
        // The block registered here holds the nodes without a count in front. GetData answers with
        // a stream whenever a stream is among the media asked for.
        plat::HGLOBAL block = plat::GlobalAlloc(plat::GHND, FNodes.size());
        std::memcpy(block->Data(), FNodes.data(), FNodes.size());
        Add(TreeClipboardFormats().DTData, block);
    }

    plat::HRESULT GetData(const plat::TFormatEtc& format, plat::TStgMedium& medium) override
    {
        // For any other format, or when no stream is allowed, the stored block is answered.
        if (format.cfFormat != TreeClipboardFormats().DTData || (format.tymed & plat::TYMED_ISTREAM) == 0) {
            return TBlockDataObject::GetData(format, medium);
        }
        auto stream = std::make_shared<plat::TMemoryStream>();
        stream->WriteBuffer(FNodes.data(), static_cast<std::int64_t>(FNodes.size()));
        // The stream is rewound so the reader starts at the first node.
        stream->SetPosition(0);
        medium = plat::TStgMedium();
        medium.tymed = plat::TYMED_ISTREAM;
        medium.stream = std::move(stream);
        return plat::S_OK;
    }

private:
    std::vector<std::uint8_t> FNodes;
};

std::vector<std::uint8_t> NodeStream(TTestTree& tree)
{
    plat::TMemoryStream stream;
    tree.SaveToStream(stream);
    // Without the 16 bytes of stream header and count.
    return std::vector<std::uint8_t>(stream.Memory() + 16, stream.Memory() + stream.Size());
}

TEST_F(TreeClipboard, ProcessOLEDataInsertsInOrderAndReadsOnlyWhatTheBlockHolds)
{
    for (std::int64_t key : {1, 2, 3}) {
        Add(*Other, nullptr, key);
    }
    const std::vector<std::uint8_t> nodes = NodeStream(*Other);
    const PDataNode target = Add(*Tree, nullptr, 100);
    Add(*Tree, nullptr, 200);
    // Inserted after the target in order, the three nodes land between n100 and n200.
    EXPECT_TRUE(Tree->ProcessOLEData(nullptr, TreeDataBlock(nodes, static_cast<std::int32_t>(nodes.size())), target,
                                     amInsertAfter, false));
    EXPECT_EQ(Texts(*Tree), (std::vector<std::string>{"n100", "n1", "n2", "n3", "n200"}));

    // A count of 0 makes nothing; a count beyond the block is cut to it.
    EXPECT_TRUE(Tree->ProcessOLEData(nullptr, TreeDataBlock(nodes, 0), nullptr, amAddChildLast, false));
    // A count of 0 adds no node, though the call still reports success.
    EXPECT_EQ(Tree->RootNodeCount(), 5u);
    // A count larger than the block is cut to the block's size, so all three nodes are read and 5
    // becomes 8.
    EXPECT_TRUE(Tree->ProcessOLEData(nullptr, TreeDataBlock(nodes, 0x7FFFFFFF), nullptr, amAddChildLast, false));
    EXPECT_EQ(Tree->RootNodeCount(), 8u);
    // Damaged data raises the stream's error; what was read stays whole.
    std::vector<std::uint8_t> damaged = nodes;
    // Byte 4 lies in the first node's anchor header, so reading raises EDataTreeError.
    damaged[4] = 0xFF;
    EXPECT_THROW(Tree->ProcessOLEData(nullptr, TreeDataBlock(damaged, static_cast<std::int32_t>(damaged.size())),
                                      nullptr, amAddChildLast, false),
                 EDataTreeError);
    EXPECT_EQ(CheckInvariants(*Tree), "");
    // Even after the exception, the tree's counts hold and the update started for the insert has
    // ended.
    EXPECT_FALSE(Tree->IsUpdating());

    // A read-only tree takes nothing and says so.
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toReadOnly});
    // A read-only tree takes nothing and answers false.
    EXPECT_FALSE(Tree->ProcessOLEData(nullptr, TreeDataBlock(nodes, static_cast<std::int32_t>(nodes.size())), nullptr,
                                      amAddChildLast, false));
    // Data without tree data is not taken either.
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() - TDTMiscOptions{toReadOnly});
    // An object with no tree data in it is refused.
    EXPECT_FALSE(Tree->ProcessOLEData(nullptr, std::make_shared<plat::TBlockDataObject>(), nullptr, amAddChildLast,
                                      false));
}

// A tree that records every structure change it is told of.
class TChangeRecordingTree final : public TTestTree {
public:
    using TTestTree::TTestTree;
    void StructureChange(PDataNode node, TChangeReason reason) override
    {
        // Each change is recorded before being passed to the tree's own handling, so the order of
        // notices is kept.
        StructureChanges.emplace_back(node, reason);
        TTestTree::StructureChange(node, reason);
    }
    std::vector<std::pair<PDataNode, TChangeReason>> StructureChanges;
};

// How tree data reaches a tree: pasted, or dropped with an effect.
struct TDataRoad {
    const char* name;
    bool paste;          // else dropped
    bool fromThisTree;   // the data names the target tree, else no tree
    bool streamed;       // a stream medium, else a counted block
    plat::DWORD effect;  // of a drop
};

// Hands the tree data to tree after target by the road. A paste of damaged
// data raises the stream's error; a drop answers False and no effect.
void Deliver(TTestTree& tree, const TDataRoad& road, const std::vector<std::uint8_t>& nodes, PDataNode target,
             bool damaged)
{
    // Data from this tree comes as a stream of bare nodes. Data from elsewhere comes as a block
    // with a count in front.
    std::shared_ptr<plat::TBlockDataObject> data =
        road.streamed ? std::make_shared<TStreamedTreeData>(nodes)
                      : TreeDataBlock(nodes, static_cast<std::int32_t>(nodes.size()));
    // A reference to the target tree in this process marks the data as coming from that tree.
    if (road.fromThisTree) {
        data->Add(TreeClipboardFormats().DTReference, TreeReference(static_cast<std::uint32_t>(getpid()), &tree));
    }
    if (road.paste) {
        plat::OleSetClipboard(data);
        // Pasting inserts after the focused node in the default paste mode, so the data lands
        // right after target.
        tree.SetFocusedNode(target);
        tree.SetDefaultPasteMode(amInsertAfter);
        if (damaged) {
            EXPECT_THROW(tree.PasteFromClipboard(), EDataTreeError);
        } else {
            EXPECT_TRUE(tree.PasteFromClipboard());
        }
        // The clipboard is emptied so the data object does not outlive the tree, which is deleted
        // after each run.
        plat::OleSetClipboard(nullptr);
        return;
    }
    plat::DWORD effect = road.effect;
    EXPECT_EQ(tree.ProcessDrop(data, target, effect, amInsertAfter), !damaged);
    // A move inside the process answers no effect, so the source keeps its nodes.
    const bool moved = (road.effect & plat::DROPEFFECT_MOVE) != 0 && road.fromThisTree;
    // A drop answers no effect when the data was damaged or when it is a move within the process.
    // Otherwise the effect stays as asked, so a copy from another program keeps DROPEFFECT_COPY.
    EXPECT_EQ(effect, damaged || moved ? plat::DROPEFFECT_NONE : road.effect);
}

// Tree data cut short, pasted or dropped after a node: the top-level nodes
// read whole before the cut stay, counted and measured, each announced as
// copied and as a structure change; the node being read goes with its
// subtree, told as a deleted child.
TEST_F(TreeClipboard, DamagedTreeDataKeepsTheNodesReadWholeBeforeTheDamage)
{
    // Other holds n1; n2 with children n21 (which has child n211) and n22; and n3. n2 and n21 are
    // expanded, and n21 is 30 pixels high.
    Add(*Other, nullptr, 1);
    const PDataNode second = Add(*Other, nullptr, 2);
    const PDataNode child = Add(*Other, second, 21);
    Add(*Other, child, 211);
    Add(*Other, second, 22);
    Add(*Other, nullptr, 3);
    Other->SetExpanded(second, true);
    Other->SetExpanded(child, true);
    Other->SetNodeHeight(child, 30);
    const std::vector<std::uint8_t> nodes = NodeStream(*Other);
    // A node is its anchor chunk; inside it the anchor and base headers and
    // the fields take 35 bytes, then come the children, then further chunks.
    const auto end = [&](std::size_t node) {
        // Each chunk's size field sits 4 bytes after its start, and the chunk ends at its start +
        // 8 + that size.
        std::int32_t size = 0;
        std::memcpy(&size, nodes.data() + node + 4, 4);
        return node + 8 + static_cast<std::size_t>(size);
    };
    constexpr std::size_t head = 35;
    // These are the start offsets of the three top-level nodes, followed by the end of the data.
    const std::size_t starts[] = {0, end(0), end(end(0)), end(end(end(0)))};
    ASSERT_EQ(nodes.size(), starts[3]);
    // n21's chunk begins right after n2's 35 bytes of headers and fields.
    const std::size_t firstChild = starts[1] + head;
    const std::vector<std::string> rows{"n1", "n2", " n21", "  n211", " n22", "n3"};
    const int heights[] = {18, 18, 30, 18, 18, 18};
    // For example, with two whole nodes the rows n1, n2, n21, n211 and n22 arrive, which is 5
    // rows.
    const std::size_t rowsBefore[] = {0, 1, 5, 6};   // rows of the top-level nodes before the n-th

    struct TCut {
        const char* name;
        std::size_t bytes;
        std::size_t whole;   // top-level nodes before the cut
        bool damaged;
    };
    // Each cut keeps the first bytes of the data. whole counts the top-level nodes that end before
    // the cut. The grandchild cut, for example, falls 20 bytes into n211, past n21's header.
    const TCut cuts[] = {
        {"the whole data", starts[3], 3, false},
        {"between the first and the second node", starts[1], 1, false},
        {"inside the first node's anchor header", starts[0] + 4, 0, true},
        {"inside the second node's anchor header", starts[1] + 5, 1, true},
        {"inside the second node's fields", starts[1] + 20, 1, true},
        {"inside the second node's grandchild", firstChild + head + 20, 1, true},
        {"between the second node's children", end(firstChild), 1, true},
        {"three bytes before the second node's end", starts[2] - 3, 1, true},
        {"a byte before the third node's end", starts[3] - 1, 2, true},
    };
    // Streamed data is used only on the roads where the data names this tree. Data from another
    // program always comes as a counted block.
    const TDataRoad roads[] = {
        {"pasted from another program", true, false, false, 0},
        {"pasted from this tree", true, true, true, 0},
        {"dropped as a copy from another program", false, false, false, plat::DROPEFFECT_COPY},
        {"dropped as a move or copy from this tree", false, true, true, plat::DROPEFFECT_MOVE | plat::DROPEFFECT_COPY},
    };
    for (const TDataRoad& road : roads) {
        for (const TCut& cut : cuts) {
            SCOPED_TRACE(std::string(road.name) + ", cut " + cut.name);
            // Each combination gets a new tree, deleted at the end of the run, so nothing carries
            // over between runs.
            auto* tree = new TChangeRecordingTree(Form);
            tree->SetParent(Form);
            Prepare(*tree);
            const PDataNode target = Add(*tree, nullptr, 100);
            Add(*tree, nullptr, 200);
            // The height of the two nodes already there is the base that the arriving rows are
            // added to.
            std::int64_t height = tree->RootNode()->TotalHeight;
            std::vector<PDataNode> copied;
            tree->OnNodeCopied = [&](plat::TObject*, PDataNode node) { copied.push_back(node); };
            std::vector<TChangeReason> delivered;
            tree->OnStructureChange = [&](plat::TObject*, PDataNode, TChangeReason reason) {
                delivered.push_back(reason);
            };
            // The two nodes added during setup are dropped from the record, leaving only what the
            // delivery causes.
            tree->StructureChanges.clear();

            Deliver(*tree, road, std::vector<std::uint8_t>(nodes.begin(), nodes.begin() + cut.bytes), target,
                    cut.damaged);
            std::vector<std::string> expected{"n100"};
            expected.insert(expected.end(), rows.begin(), rows.begin() + rowsBefore[cut.whole]);
            expected.push_back("n200");
            EXPECT_EQ(Texts(*tree), expected);
            // The two original nodes plus the top-level nodes that arrived whole.
            EXPECT_EQ(tree->RootNodeCount(), 2 + cut.whole);
            // TotalCount includes the hidden root node, hence the extra one.
            EXPECT_EQ(tree->RootNode()->TotalCount, 1 + expected.size());
            // The expanded flags arrive with the nodes, so every row that arrived is visible.
            EXPECT_EQ(tree->VisibleCount(), expected.size());
            // With two whole nodes, for example, 18 + 18 + 30 + 18 + 18 = 102 pixels are added.
            for (std::size_t row = 0; row < rowsBefore[cut.whole]; ++row) {
                height += heights[row];
            }
            EXPECT_EQ(tree->RootNode()->TotalHeight, height);
            EXPECT_EQ(CheckInvariants(*tree), "");
            EXPECT_FALSE(tree->IsUpdating());

            // Announced: exactly the new nodes that are there.
            std::vector<PDataNode> added;
            // The new nodes are the ones between the target and n200, which stays the last child.
            for (PDataNode run = target->fNextSibling; run != tree->RootNode()->fLastChild; run = run->fNextSibling) {
                added.push_back(run);
            }
            EXPECT_EQ(copied, added);
            std::vector<std::pair<PDataNode, TChangeReason>> changes;
            for (const PDataNode node : added) {
                // Nodes from data that names this tree count as copied. Nodes from no tree count
                // as added.
                changes.emplace_back(node, road.fromThisTree ? crNodeCopied : crNodeAdded);
            }
            // The node being read when the data ran out is removed with its subtree. This shows up
            // as a deleted child with no node.
            if (cut.damaged) {
                changes.emplace_back(nullptr, crChildDeleted);
            }
            EXPECT_EQ(tree->StructureChanges, changes);
            // Told once, when the update ends.
            const TChangeReason told = changes.size() == 1 ? changes.front().second : crAccumulated;
            EXPECT_EQ(delivered, std::vector<TChangeReason>{told});
            DropHandlers(*tree);
            delete tree;
        }
    }
}

TEST_F(TreeClipboard, AReferenceFromAnotherProcessNamesNoTree)
{
    auto object = std::make_shared<plat::TBlockDataObject>();
    // A reference naming another process id is not resolved to a tree, even with this tree's
    // address in it.
    object->Add(TreeClipboardFormats().DTReference, TreeReference(static_cast<std::uint32_t>(getpid()) + 1, Tree));
    EXPECT_EQ(Tree->GetTreeFromDataObject(object), nullptr);
    // An object with no reference at all names no tree either.
    EXPECT_EQ(Tree->GetTreeFromDataObject(std::make_shared<plat::TBlockDataObject>()), nullptr);
}

} // namespace
} // namespace qel::tree_test
