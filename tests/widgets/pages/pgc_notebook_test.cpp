// Tests of the notebook's pages: the page-change protocol as a table of
// cases over one event log, inserting and deleting, the walks over valid
// pages (and their ends on a notebook without pages), lookup, the tab
// properties, the colour and font rules, and scaling.
#include "tests/widgets/pages/pgc_notebook_fixture.h"

#include "widgets/pages/pgc_collection.h"
#include "widgets/pages/pgc_exceptions.h"

#include "tests/widgets/pages/pgc_stream_bytes.h"

#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/surface_dc.h"
#include "platform/controls/standard/custom_edit.h"
#include "platform/controls/window_paint.h"
#include "platform/objects/class_registry.h"
#include "platform/objects/reader.h"
#include "platform/streams.h"

#include <functional>

namespace qel {
namespace {

using test::TNotebookTest;

// Fixture for the notebook tests. It adds two helpers to TNotebookTest, which supplies the form,
// Pump, NewNotebook and the Events log that the tests compare against "change:N" and "changed:N"
// entries.
class PgcNotebook : public TNotebookTest {
protected:
    // An edit on a page, named after it.
    plat::TEdit* EditOn(TPgcTabPage* Page, const std::string& Name)
    {
        // The form owns the edit, while SetParent below puts it on the page, so the edit's focus
        // and visibility go with that page.
        auto* edit = new plat::TEdit(Form);
        edit->SetName(Name);
        edit->SetBounds(10, 10, 80, 21);
        edit->SetParent(Page);
        return edit;
    }

    // Gives one flag per page in index order, so a test can compare the whole notebook at once,
    // e.g. {true, false} when only page 0 shows.
    std::vector<bool> Visibility(const TPgcNotebook* Notebook) const
    {
        std::vector<bool> shown;
        for (int index = 0; index < Notebook->PageCount(); ++index) {
            shown.push_back(Notebook->GetPage(index)->Visible());
        }
        return shown;
    }
};

// One row of the page-change table: an action run on a fresh notebook with pages A, B, C and D,
// the exact event log expected after it, and the caption of the page that is active afterwards.
struct TProtocolCase {
    std::string Name;
    std::function<void(TPgcNotebook*)> Act;
    std::vector<std::string> Events;
    std::string ActiveCaption;   // of the active page afterwards
};

TEST_F(PgcNotebook, PageChangeProtocol)
{
    // Each case is traced by index. Deleting active page 1 (B) lets C slide into index 1, so the
    // index is unchanged and no event fires. Deleting active page 3 leaves no page at that index,
    // so the notebook falls back to 0 and fires events. Deleting page 0 while page 2 is active
    // leaves B, C, D, so D now sits at index 2.
    const std::vector<TProtocolCase> cases = {
        {"a new page: both events", [](TPgcNotebook* nb) { nb->SetPageIndex(2); },
         {"change:2", "changed:2"}, "C"},
        {"the same page is silent", [](TPgcNotebook* nb) { nb->SetPageIndex(0); }, {}, "A"},
        {"a veto is silent",
         [this](TPgcNotebook* nb) {
             // With the veto set, only the asking event is logged, and page A stays active.
             AllowChange = false;
             nb->SetPageIndex(1);
         },
         {"change:1"}, "A"},
        {"a write from inside a running change is ignored",
         [this](TPgcNotebook* nb) {
             // The callback runs inside the change to page 1 and asks for page 3. That nested
             // request must be dropped: the log holds no entry for page 3, and B ends active.
             DuringChange = [nb](int) { nb->SetPageIndex(3); };
             nb->SetPageIndex(1);
         },
         {"change:1", "changed:1"}, "B"},
        {"inserting before the active page", [](TPgcNotebook* nb) {
             nb->SetPageIndex(2);
             // The inserted page becomes active at index 1. This shows as a second change:1 /
             // changed:1 pair and as caption N.
             nb->InsertPage("N", 1);
         },
         {"change:2", "changed:2", "change:1", "changed:1"}, "N"},
        {"deleting the active page: its successor, silently", [](TPgcNotebook* nb) {
             nb->SetPageIndex(1);
             // The successor C takes over index 1 without events, because the index does not move.
             nb->DeletePage(1);
         },
         {"change:1", "changed:1"}, "C"},
        {"deleting the active last page: page 0 with events", [](TPgcNotebook* nb) {
             nb->SetPageIndex(3);
             // Nothing follows the last page, so index 0 is chosen, and that change is announced
             // like any other.
             nb->DeletePage(3);
         },
         {"change:3", "changed:3", "change:0", "changed:0"}, "A"},
        {"deleting a page before the active one shows the page moving into its number", [](TPgcNotebook* nb) {
             nb->SetPageIndex(2);
             // The active index stays 2, but the page at that index is now D, and the switch is
             // silent.
             nb->DeletePage(0);
         },
         {"change:2", "changed:2"}, "D"},
        {"deleting a page after the active one keeps it", [](TPgcNotebook* nb) {
             nb->SetPageIndex(1);
             // Removing a page after the active one changes neither the index nor the page.
             nb->DeletePage(3);
         },
         {"change:1", "changed:1"}, "B"},
    };
    // AllowChange and DuringChange are fixture state shared by all cases, so each case resets them
    // before it runs.
    for (const TProtocolCase& c : cases) {
        AllowChange = true;
        DuringChange = nullptr;
        // Every case starts from a new four-page notebook and deletes it at the end of the loop
        // body.
        TPgcNotebook* notebook = NewNotebook({"A", "B", "C", "D"});
        c.Act(notebook);
        Pump();
        EXPECT_EQ(Events, c.Events) << c.Name;
        // Guards the caption read below: a null active page would otherwise be dereferenced.
        ASSERT_NE(notebook->GetPage(notebook->PageIndex()), nullptr) << c.Name;
        EXPECT_EQ(notebook->GetPage(notebook->PageIndex())->Caption(), c.ActiveCaption) << c.Name;
        for (int index = 0; index < notebook->PageCount(); ++index) {
            // The rule that holds after every case: exactly the active page is visible, and all
            // others are hidden.
            EXPECT_EQ(notebook->GetPage(index)->Visible(), index == notebook->PageIndex())
                << c.Name << ": only the active page shows, page " << index;
        }
        delete notebook;
    }
}

// Page 1 is disabled and page 2 is hidden. Both are refused exactly like the out-of-range indexes
// -1, 4 and 99: each raises, the index stays 0, and no event is logged.
TEST_F(PgcNotebook, InvalidPagesRaiseAndChangeNothing)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B", "C", "D"});
    notebook->GetPage(1)->SetEnabled(false);
    notebook->GetPage(2)->SetPageVisible(false);
    for (int index : {-1, 1, 2, 4, 99}) {
        EXPECT_THROW(notebook->SetPageIndex(index), EInvalidPageIndex) << index;
        EXPECT_EQ(notebook->PageIndex(), 0);
    }
    EXPECT_TRUE(Events.empty());
    // Checks the exception's message text, not only its type.
    try {
        notebook->SetPageIndex(7);
    } catch (const EInvalidPageIndex& error) {
        EXPECT_STREQ(error.what(), "Invalid page index value");
    }
    // Inserting one past the last page is allowed, as the insert at index 1 into a one-page
    // notebook shows further down. Index 5 on four pages and -1 are both refused, and the page
    // count stays 4.
    EXPECT_THROW(notebook->InsertPage("X", 5), EInvalidPageIndex);
    EXPECT_THROW(notebook->InsertPage("X", -1), EInvalidPageIndex);
    EXPECT_EQ(notebook->PageCount(), 4);
}

TEST_F(PgcNotebook, TheFocusLeavesTheHiddenPageBeforeItGoes)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B"});
    plat::TEdit* edit = EditOn(notebook->GetPage(0), "Edit1");
    edit->SetFocus();
    Pump();
    // Logs whether page 0 is still visible at the moment the focus leaves it.
    edit->OnExit = [&](plat::TObject*) {
        Events.push_back(std::string("exit, page shown: ") + (notebook->GetPage(0)->Visible() ? "yes" : "no"));
    };
    notebook->SetPageIndex(1);
    // The exit comes between the two events while the old page is still shown. The focus is
    // therefore moved away before the page is hidden.
    EXPECT_EQ(Events, (std::vector<std::string>{"change:1", "exit, page shown: yes", "changed:1"}));
    EXPECT_FALSE(edit->Focused());
    EXPECT_NE(Form->ActiveControl(), edit);
}

// If a control takes the focus back in its exit handler, the change stops after "change:1" without
// raising. No "changed" event fires, page 0 stays active and shown, and the edit keeps the focus.
TEST_F(PgcNotebook, AControlThatKeepsTheFocusKeepsItsPage)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B"});
    plat::TEdit* edit = EditOn(notebook->GetPage(0), "Edit1");
    edit->SetFocus();
    Pump();
    edit->OnExit = [&](plat::TObject*) {
        Events.push_back("exit");
        edit->SetFocus();
    };
    EXPECT_NO_THROW(notebook->SetPageIndex(1));
    Pump();
    EXPECT_EQ(Events, (std::vector<std::string>{"change:1", "exit"}));
    EXPECT_EQ(notebook->PageIndex(), 0);
    EXPECT_EQ(Visibility(notebook), (std::vector<bool>{true, false}));
    EXPECT_EQ(Form->ActiveControl(), edit);
}

TEST_F(PgcNotebook, WalksOverValidPagesWrapAndEnd)
{
    // Page B is disabled and page D is hidden, which leaves 0, 2 and 4 as the only valid pages.
    // The walks wrap around: next from 4 is 0, and previous from 0 is 4.
    TPgcNotebook* notebook = NewNotebook({"A", "B", "C", "D", "E"});
    notebook->GetPage(1)->SetEnabled(false);
    notebook->GetPage(3)->SetPageVisible(false);
    struct TCase {
        int From;
        int Next;
        int Previous;
    };
    // A start index that is not itself valid still works. From 1 the walk gives 2 and 0, and from
    // -1 or 9 it gives the first valid page, 0, and the last, 4.
    for (const TCase& c : std::vector<TCase>{{0, 2, 4}, {2, 4, 0}, {4, 0, 2}, {1, 2, 0}, {-1, 0, 4}, {9, 0, 4}}) {
        EXPECT_EQ(notebook->NextValidIndex(c.From), c.Next) << c.From;
        EXPECT_EQ(notebook->PrevValidIndex(c.From), c.Previous) << c.From;
    }
    // NextPage from 0 skips disabled B and lands on 2. Two PrevPage calls then go 2 to 0, and 0
    // wraps to 4.
    notebook->NextPage();
    EXPECT_EQ(notebook->PageIndex(), 2);
    notebook->PrevPage();
    notebook->PrevPage();
    EXPECT_EQ(notebook->PageIndex(), 4);

    // Only one valid page: no other to go to.
    TPgcNotebook* single = NewNotebook({"A", "B"});
    // Only page 0 is valid, so both walks report -1 instead of returning the page they started
    // from.
    single->GetPage(1)->SetEnabled(false);
    EXPECT_EQ(single->NextValidIndex(0), -1);
    EXPECT_EQ(single->PrevValidIndex(0), -1);
}

// A notebook without pages ends every walk at once (it must not walk for
// ever), through the calls and through the keys of a focused notebook.
TEST_F(PgcNotebook, AnEmptyNotebookHasNoValidPageToWalkTo)
{
    TPgcNotebook* notebook = NewNotebook({});
    EXPECT_EQ(notebook->NextValidIndex(0), -1);
    EXPECT_EQ(notebook->PrevValidIndex(0), -1);
    EXPECT_EQ(notebook->NextValidIndex(-1), -1);
    notebook->NextPage();
    notebook->PrevPage();
    notebook->SetFocus();
    Pump();
    // With no pages, none of Home, End or the arrow keys may change a page or fire an event, and
    // the notebook keeps the focus.
    for (plat::TVirtualKey key : {plat::VK_HOME, plat::VK_END, plat::VK_LEFT, plat::VK_RIGHT, plat::VK_UP, plat::VK_DOWN}) {
        Host.Key(key);
        Pump();
    }
    EXPECT_TRUE(notebook->Focused());
    EXPECT_TRUE(Events.empty());
}

TEST_F(PgcNotebook, DeletingNeverTouchesAPageThatIsGone)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B"});
    notebook->GetPage(0)->SetEnabled(false);
    // Page 0 is disabled, so once page 1 is deleted no valid page is left to show. The delete must
    // still go through, leaving one page.
    notebook->SetPageIndex(1);
    notebook->DeletePage(1);   // no valid page is left to show
    EXPECT_EQ(notebook->PageCount(), 1);
    EXPECT_NO_THROW(notebook->DeletePage(0));
    EXPECT_EQ(notebook->PageCount(), 0);
    // Deleting at an index out of range, including -1, is ignored without raising.
    notebook->DeletePage(0);   // out of range: nothing
    notebook->DeletePage(-1);
    // Inserting into an emptied notebook makes the new page index 0 and shows it.
    notebook->InsertPage("New", 0);
    EXPECT_EQ(notebook->PageIndex(), 0);
    EXPECT_TRUE(notebook->GetPage(0)->Visible()) << "the first page shows";
}

// The first page inserted into an empty notebook becomes active silently. A later insert makes its
// page active through the normal events.
TEST_F(PgcNotebook, TheFirstPageShowsWithoutEvents)
{
    TPgcNotebook* notebook = NewNotebook({});
    notebook->InsertPage("First", 0);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(notebook->GetPage(0)->Visible());
    // The page's parent and its NoteBook are both the notebook that inserted it.
    EXPECT_EQ(notebook->GetPage(0)->Parent(), notebook);
    EXPECT_EQ(notebook->GetPage(0)->NoteBook(), notebook);
    notebook->InsertPage("Second", 1);
    EXPECT_EQ(Events, (std::vector<std::string>{"change:1", "changed:1"}));
}

TEST_F(PgcNotebook, PagesAreFoundByCaptionOrName)
{
    TPgcNotebook* notebook = NewNotebook({"Start", "Info"});
    notebook->GetPage(1)->SetName("pgInfo");
    // The second argument picks the field. True compares captions and false compares names, both
    // without case. So "pgInfo" looked up as a caption finds nothing.
    EXPECT_EQ(notebook->IndexOf("INFO", true), 1);
    EXPECT_EQ(notebook->IndexOf("PGINFO", false), 1);
    EXPECT_EQ(notebook->IndexOf("pgInfo", true), -1);
    // Matches captions without case, and gives -1 for an unknown one.
    EXPECT_EQ(notebook->PageNameToIndex("start"), 0);
    EXPECT_EQ(notebook->PageNameToIndex("Finish"), -1);
    // Out-of-range lookups give a null page and an empty tab rectangle.
    EXPECT_EQ(notebook->GetPage(2), nullptr);
    EXPECT_EQ(notebook->GetTabRect(-1), plat::TRect{});
    // The display text is "caption: class", or "name: class" once the caption is empty.
    EXPECT_EQ(notebook->GetPage(1)->DisplayText(), "Info: TPgcTabPage");
    notebook->GetPage(1)->SetCaption("");
    EXPECT_EQ(notebook->GetPage(1)->DisplayText(), "pgInfo: TPgcTabPage");
    EXPECT_EQ(notebook->PageCollection()->GetEditorCaption(), "Tab Pages Editor");
    // A page spans the notebook's whole client width.
    EXPECT_EQ(notebook->ClientWidth(), notebook->GetPage(0)->Width());
}

// A page change hands the new page's help context and hint to the notebook.
TEST_F(PgcNotebook, APageChangeTakesThePagesHelpContextAndHint)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B"});
    notebook->GetPage(0)->SetHelpContext(11);
    notebook->GetPage(0)->SetHint("first");
    notebook->GetPage(1)->SetHelpContext(22);
    notebook->GetPage(1)->SetHint("second");
    // Each switch copies the new page's help context and hint onto the notebook, overwriting the
    // previous page's values.
    notebook->SetPageIndex(1);
    EXPECT_EQ(notebook->HelpContext(), 22);
    EXPECT_EQ(notebook->Hint(), "second");
    notebook->SetPageIndex(0);
    EXPECT_EQ(notebook->HelpContext(), 11);
    EXPECT_EQ(notebook->Hint(), "first");
}

// A stream of a form made from an ancestor names the notebook and its pages
// as existing components: the notebook is the form's, its pages are found
// among the notebook's pages while the notebook reads its own part, and
// only then.
TEST_F(PgcNotebook, EntriesFromAnAncestorFindTheNotebooksPages)
{
    // Makes the notebook's class known to the class registry before the stream is read.
    plat::RegisterClasses({TPgcNotebook::StaticClass()});
    TPgcNotebook* notebook = NewNotebook({"A", "B"});
    notebook->GetPage(1)->SetName("pgB");
    // A flags byte that marks the entry as coming from an ancestor. The component it names must
    // then already exist; none is built.
    const std::string fromAncestor(1, static_cast<char>(plat::kComponentFlagsMark | plat::kComponentFromAncestor));
    // A zero byte closes a property list or a child list.
    const std::string end(1, '\0');
    const std::string caption = test::StreamName("Caption") + "\x07" + std::string("\x07\0\0\0", 4) + "Changed";
    // Names page pgB as an existing TPgcTabPage. That page can only be found among the notebook's
    // pages.
    const std::string pageEntry = fromAncestor + test::StreamName("TPgcTabPage") + test::StreamName("pgB");
    // A stream signature, the form's class and name with an empty property list, then the
    // notebook's entry, also with an empty property list.
    const std::string head = std::string("QCF1") + test::StreamName("TForm") + test::StreamName(Form->Name()) + end
        + fromAncestor + test::StreamName("TPgcNotebook") + test::StreamName(notebook->Name()) + end;
    std::vector<std::string> askedOutside;
    // Each call reads a fresh memory stream into the form. The names the reader could not resolve
    // itself are collected in askedOutside.
    const auto read = [&](const std::string& Bytes) {
        plat::TMemoryStream stream;
        stream.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
        stream.SetPosition(0);
        plat::TReader reader(stream);
        reader.OnAncestorNotFound = [&](plat::TReader&, const std::string& Name, plat::TClass,
                                        plat::TComponent*&) { askedOutside.push_back(Name); };
        reader.ReadRootComponent(Form);
    };

    // pgB sits inside the notebook's child list, so the notebook resolves it: its caption is set,
    // no page is built, and the handler is never asked. The trailing zero bytes close the lists
    // opened above.
    read(head + pageEntry + caption + end + end + end + end);
    EXPECT_EQ(notebook->GetPage(1)->Caption(), "Changed");
    EXPECT_EQ(notebook->PageCount(), 2) << "nothing built";
    EXPECT_TRUE(askedOutside.empty()) << "the notebook answered";

    // After the notebook's part the reader's own handler answers again.
    EXPECT_THROW(read(head + end + pageEntry + end + end + end), plat::EReadError);
    EXPECT_EQ(askedOutside, std::vector<std::string>{"pgB"});
    EXPECT_EQ(notebook->PageCount(), 2);
}

TEST_F(PgcNotebook, ShowingAPageMakesItActive)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B", "C"});
    // Showing a page switches to it. Showing a control that is no page, such as the form, leaves
    // the index alone.
    notebook->ShowControl(notebook->GetPage(2));
    EXPECT_EQ(notebook->PageIndex(), 2);
    notebook->ShowControl(Form);   // no page: nothing
    EXPECT_EQ(notebook->PageIndex(), 2);
}

TEST_F(PgcNotebook, ConservingResourcesDropsTheHiddenPagesWindows)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B", "C"});
    // First every page gets a window. Conserving resources then keeps only the active page's
    // window, and a page change moves that window from the old page to the new one.
    notebook->ForcePageHandles();
    for (int index = 0; index < 3; ++index) {
        EXPECT_TRUE(notebook->GetPage(index)->HandleAllocated()) << index;
    }
    notebook->SetConserveResources(true);
    EXPECT_EQ(std::vector<bool>({notebook->GetPage(0)->HandleAllocated(), notebook->GetPage(1)->HandleAllocated(),
                                 notebook->GetPage(2)->HandleAllocated()}),
              (std::vector<bool>{true, false, false}));
    notebook->SetPageIndex(1);
    Pump();
    EXPECT_TRUE(notebook->GetPage(1)->HandleAllocated());
    EXPECT_FALSE(notebook->GetPage(0)->HandleAllocated()) << "the page left loses its window";
}

TEST_F(PgcNotebook, TabPropertiesFollowTheirRules)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B", "C"});
    plat::TPixelSurface surface(1, 1, 24);
    plat::TSurfaceDC dc(surface);
    dc.SelectFont(notebook->Font()->Handle());
    // The expected automatic tab height is the height of "Wy" in the notebook's font plus 4
    // pixels.
    const int autoHeight = dc.GetTextExtent("Wy").cy + 4;
    EXPECT_TRUE(notebook->TabAutoHeight());
    EXPECT_EQ(notebook->TabHeight(), autoHeight) << "the \"Wy\" height of the font and 4";
    // A negative height is ignored, and the automatic height stays in force.
    notebook->SetTabHeight(-3);
    EXPECT_EQ(notebook->TabHeight(), autoHeight);
    notebook->SetTabHeight(25);
    EXPECT_EQ(notebook->TabHeight(), 25);
    EXPECT_FALSE(notebook->TabAutoHeight()) << "a tab height of its own";
    notebook->ActiveTabFont()->SetHeight(-20);
    // Going back to automatic height measures the larger of the fonts, here the active tab font
    // set to height -20.
    notebook->SetTabAutoHeight(true);
    Pump();
    dc.SelectFont(notebook->ActiveTabFont()->Handle());
    EXPECT_EQ(notebook->TabHeight(), dc.GetTextExtent("Wy").cy + 4) << "the larger active tab font";

    // Four rows for three pages are refused and the count stays 0. Three rows are accepted: one
    // tab per row, and the last row has index 2.
    notebook->SetTabRowCount(4);   // more than the pages: refused
    EXPECT_EQ(notebook->TabRowCount(), 0);
    notebook->SetTabRowCount(3);
    EXPECT_EQ(notebook->TabRowCount(), 3);
    EXPECT_EQ(notebook->TabTotalRows(), 3);
    EXPECT_EQ(notebook->TabsInRow(1), 1);
    EXPECT_EQ(notebook->LastRow(), 2);

    // With tabs on top, the width along the tab edge is raised to at least 20. With tabs on the
    // left, the height is raised instead, while a width of 5 is accepted.
    notebook->SetBounds(10, 10, 5, 100);
    EXPECT_EQ(notebook->Width(), 20) << "at least 20 pixels along the tab edge";
    notebook->SetTabOrientation(toLeft);
    notebook->SetBounds(10, 10, 5, 3);
    EXPECT_EQ(notebook->Width(), 5);
    EXPECT_EQ(notebook->Height(), 20);
}

TEST_F(PgcNotebook, PagesCoverTheBodyInsideTheFrame)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B", "C"});
    notebook->SetTabHeight(20);
    Pump();
    // Every page gets the same rectangle below the 20-pixel tab row. Moving the tabs to the right
    // moves the page to the top of the body and changes its size.
    const plat::TRect expected = plat::Bounds(1, 23, 217, 160);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(notebook->GetPage(index)->BoundsRect(), expected) << index;
    }
    notebook->SetTabOrientation(toRight);
    Pump();
    EXPECT_EQ(notebook->GetPage(0)->BoundsRect(), plat::Bounds(1, 1, 196, 182));
}

TEST_F(PgcNotebook, ColourRules)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B"});
    notebook->SetTabHeight(20);
    notebook->GetPage(0)->SetTabColor(plat::clYellow);
    Pump();
    // The active page's tab colour becomes the colour of both the body and the pages.
    EXPECT_EQ(notebook->Color(), plat::clYellow) << "the body takes the active tab's colour";
    EXPECT_EQ(notebook->GetPage(0)->Color(), plat::clYellow) << "and so do the pages";
    EXPECT_TRUE(notebook->PageUsesTabColor()) << "its own painting keeps the rule";

    // Setting the notebook's own colour ends that rule. While default tab colours are on, every
    // tab takes the new colour.
    notebook->SetColor(plat::clAqua);
    EXPECT_FALSE(notebook->PageUsesTabColor()) << "a colour of its own ends the rule";
    EXPECT_EQ(notebook->GetPage(0)->TabColor(), plat::clAqua);
    EXPECT_EQ(notebook->GetPage(1)->TabColor(), plat::clAqua);

    // With default tab colours off, a new notebook colour leaves the tabs alone. Turning the
    // default back on copies the current colour, red, to them.
    notebook->SetTabUseDefaultColor(false);
    notebook->SetColor(plat::clRed);
    EXPECT_EQ(notebook->GetPage(1)->TabColor(), plat::clAqua);
    notebook->SetTabUseDefaultColor(true);
    EXPECT_EQ(notebook->GetPage(1)->TabColor(), plat::clRed);
}

// The TrueType test goes through the canvas's fonts; a test that answers
// "no" for one family stands in for a bitmap font.
class PgcNotebookFonts : public PgcNotebook {
protected:
    TPgcNotebook* Sideways()
    {
        TPgcNotebook* notebook = NewNotebook({"A", "B"});
        // The TrueType test refuses only the family "Bitmap Sans", which stands in for a bitmap
        // font.
        notebook->SetTrueTypeTest([](const plat::TFont& font) { return font.Name() != "Bitmap Sans"; });
        return notebook;
    }
};

TEST_F(PgcNotebookFonts, TheCanvasFontsAreTrueTypeAndTheFallbackIsDejaVuSans)
{
    plat::TFont arial;
    arial.SetName("Arial");
    EXPECT_TRUE(IsTrueTypeFont(arial));
    plat::TFont dejaVu;
    dejaVu.SetName("DejaVu Sans");
    plat::TPixelSurface surface(1, 1, 24);
    plat::TSurfaceDC dc(surface);
    dc.SelectFont(arial.Handle());
    // Equal extents for the same text show that the two names are drawn with the same metrics on
    // this surface.
    const plat::TSize arialExtent = dc.GetTextExtent("Notebook Wy");
    dc.SelectFont(dejaVu.Handle());
    EXPECT_EQ(dc.GetTextExtent("Notebook Wy"), arialExtent);
}

TEST_F(PgcNotebookFonts, SidewaysTabsRefuseANonTrueTypeFont)
{
    TPgcNotebook* notebook = Sideways();
    notebook->GetPage(1)->Font()->SetName("Bitmap Sans");
    // Sideways tabs are refused while any page has a non-TrueType font. Both the orientation and
    // the fonts are left as they were.
    EXPECT_THROW(notebook->SetTabOrientation(toLeft), EInvalidTabFont);
    EXPECT_EQ(notebook->TabOrientation(), toTop) << "the orientation stays";
    EXPECT_EQ(notebook->GetPage(1)->Font()->Name(), "Bitmap Sans") << "and the fonts too";
    try {
        notebook->SetTabOrientation(toRight);
    } catch (const EInvalidTabFont& error) {
        EXPECT_STREQ(error.what(), "Invalid font. Non toTop oriented tabs require a True-Type font");
    }
    notebook->GetPage(1)->Font()->SetName("Tahoma");
    // Bottom tabs are upright, so no test runs for them. After the page's font is changed to
    // Tahoma, left tabs are accepted.
    notebook->SetTabOrientation(toBottom);   // not sideways: no test
    notebook->SetTabOrientation(toLeft);
    EXPECT_EQ(notebook->TabOrientation(), toLeft);
}

TEST_F(PgcNotebookFonts, AFontChangedOnSidewaysTabsFallsBackAndRaises)
{
    TPgcNotebook* notebook = Sideways();
    notebook->SetTabOrientation(toRight);
    struct TCase {
        std::string Name;
        std::function<plat::TFont*()> FontOf;
    };
    const std::vector<TCase> cases = {
        {"notebook", [&] { return notebook->Font(); }},
        {"active tab", [&] { return notebook->ActiveTabFont(); }},
        {"page", [&] { return notebook->GetPage(0)->Font(); }},
    };
    for (const TCase& c : cases) {
        // On sideways tabs, naming a non-TrueType font raises for the notebook, active tab and
        // page fonts alike, and each font falls back to Arial.
        EXPECT_THROW(c.FontOf()->SetName("Bitmap Sans"), EInvalidTabFont) << c.Name;
        EXPECT_EQ(c.FontOf()->Name(), "Arial") << c.Name;
    }
    notebook->SetTabOrientation(toTop);
    notebook->Font()->SetName("Bitmap Sans");   // upright tabs take any font
    EXPECT_EQ(notebook->Font()->Name(), "Bitmap Sans");
}

class TDesignedNotebook : public TPgcNotebook {
public:
    explicit TDesignedNotebook(plat::TComponent* Owner) : TPgcNotebook(Owner) {}
    // Exposes the protected designing state, so a test can put the notebook into a designer.
    void Design() { SetDesigning(true); }
};

TEST_F(PgcNotebookFonts, InADesignerTheFontsFallBackAndEveryPageCounts)
{
    auto* notebook = new TDesignedNotebook(Form);
    notebook->SetParent(Form);
    notebook->InsertPage("A", 0);
    notebook->InsertPage("B", 1);
    notebook->SetTrueTypeTest([](const plat::TFont& font) { return font.Name() != "Bitmap Sans"; });
    notebook->Design();
    notebook->GetPage(1)->SetEnabled(false);
    notebook->GetPage(0)->SetPageVisible(false);
    // While designing, disabled and hidden pages both count as valid.
    EXPECT_TRUE(notebook->IsValid(0));
    EXPECT_TRUE(notebook->IsValid(1));
    // In a designer a non-TrueType font does not block sideways tabs. The change goes through and
    // the font is replaced by Arial instead of raising.
    notebook->Font()->SetName("Bitmap Sans");
    notebook->SetTabOrientation(toLeft);
    EXPECT_EQ(notebook->TabOrientation(), toLeft);
    EXPECT_EQ(notebook->Font()->Name(), "Arial");
}

TEST_F(PgcNotebook, ScalingScalesTheTabHeightAndTheActiveTabFont)
{
    TPgcNotebook* notebook = NewNotebook({"A"});
    notebook->SetTabHeight(20);
    notebook->ActiveTabFont()->SetSize(8);
    // Scaling by 3/2 takes the tab height from 20 to 30 and the active tab font from size 8 to 12.
    // A 2/2 scale changes nothing.
    notebook->ChangeScale(3, 2);
    EXPECT_EQ(notebook->TabHeight(), 30);
    EXPECT_EQ(notebook->ActiveTabFont()->Size(), 12);
    notebook->ChangeScale(2, 2);
    EXPECT_EQ(notebook->TabHeight(), 30);
}

TEST_F(PgcNotebook, UpdatesHoldPaintingUntilTheEnd)
{
    TPgcNotebook* notebook = NewNotebook({"A", "B"});
    // BeginUpdate turns redrawing of the notebook's window off, and EndUpdate turns it back on.
    notebook->BeginUpdate();
    EXPECT_TRUE(plat::IsRedrawOff(notebook->Handle()));
    notebook->EndUpdate();
    EXPECT_FALSE(plat::IsRedrawOff(notebook->Handle()));
}

} // namespace
} // namespace qel
