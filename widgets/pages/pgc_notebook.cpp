// The notebook's pages: the collection, the page-change protocol, loading,
// window creation, inserting and deleting, and lookup.
#include "widgets/pages/pgc_notebook.h"

#include "widgets/pages/pgc_collection.h"
#include "widgets/pages/pgc_exceptions.h"
#include "widgets/pages/pgc_messages.h"

#include "platform/ascii_case.h"
#include "platform/controls/form.h"
#include "platform/objects/class_registry.h"
#include "platform/objects/reader.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace qel {

// Manages the tab pages of a notebook, held as TPgcTabPage items in a collection it owns. Every
// change of the active page runs SetPageIndex, then ChangePage, then SwitchPages. SwitchPages asks
// OnPageChange, which may refuse, moves the form's focus out of the notebook, shows the new page
// before hiding the old one, and records the index; ChangePage then fires OnPageChanged. While
// loading, the index is only stored. Loaded hides every page but the default and activates the
// default from index -1, which fires no events. InsertPage and DeletePage use the same trick of a
// temporary -1 to shift the active page silently. A life token, checked after each event, stops
// the code from touching a notebook destroyed inside a handler.
PLAT_DEFINE_CLASS(
    TPgcNotebook, TPgcCustomControlEx,
    plat::Published("ActiveTabFont", &TPgcNotebook::ActiveTabFont, nullptr),
    plat::Published("ConserveResources", &TPgcNotebook::ConserveResources, &TPgcNotebook::SetConserveResources)
        .Default(false),
    plat::Published("DefaultPageIndex", &TPgcNotebook::DefaultPageIndex, &TPgcNotebook::SetDefaultPageIndex)
        .Default(0),
    plat::Published("HighlightColor", &TPgcNotebook::HighlightColor, &TPgcNotebook::SetHighlightColor)
        .Default(plat::clBtnHighlight),
    plat::Published("LabelInfo", &TPgcCustomControl::LabelInfo, nullptr),
    plat::Published("OldStyle", &TPgcNotebook::OldStyle, &TPgcNotebook::SetOldStyle).Default(false),
    plat::Published("PageIndex", &TPgcNotebook::PageIndex, &TPgcNotebook::SetPageIndex).Default(0),
    plat::Published("PageUsesTabColor", &TPgcNotebook::PageUsesTabColor, &TPgcNotebook::SetPageUsesTabColor)
        .Default(true),
    plat::Published("ShadowColor", &TPgcNotebook::ShadowColor, &TPgcNotebook::SetShadowColor)
        .Default(plat::clBtnShadow),
    plat::Published("ShadowedText", &TPgcNotebook::ShadowedText, &TPgcNotebook::SetShadowedText).Default(false),
    plat::Published("TabAutoHeight", &TPgcNotebook::TabAutoHeight, &TPgcNotebook::SetTabAutoHeight).Default(true),
    plat::Published("TabHeight", &TPgcNotebook::TabHeight, &TPgcNotebook::SetTabHeight)
        .StoredIf([](const plat::TObject& Self) { return !static_cast<const TPgcNotebook&>(Self).TabAutoHeight(); }),
    plat::Published("TabOrientation", &TPgcNotebook::TabOrientation, &TPgcNotebook::SetTabOrientation,
                    {"toTop", "toRight", "toBottom", "toLeft"})
        .Default(toTop),
    plat::Published("TabRowCount", &TPgcNotebook::TabRowCount, &TPgcNotebook::SetTabRowCount).Default(0),
    plat::Published("TabTextOrientation", &TPgcNotebook::TabTextOrientation, &TPgcNotebook::SetTabTextOrientation,
                    {"ttoHorizontal", "ttoVerticalRight", "ttoVerticalLeft"})
        .Default(ttoHorizontal),
    plat::Published("TabUseDefaultColor", &TPgcNotebook::TabUseDefaultColor, &TPgcNotebook::SetTabUseDefaultColor)
        .Default(true),
    plat::Published("TextShadowColor", &TPgcNotebook::TextShadowColor, &TPgcNotebook::SetTextShadowColor)
        .Default(plat::clBtnShadow),
    plat::Published("UseActiveTabFont", &TPgcNotebook::UseActiveTabFont, &TPgcNotebook::SetUseActiveTabFont)
        .Default(true))

PLAT_BEGIN_MESSAGES(TPgcNotebook, TPgcCustomControlEx)
    PLAT_MESSAGE(plat::WM_ERASEBKGND, WMEraseBkgnd)
    PLAT_MESSAGE(plat::WM_SIZE, WMSize)
    PLAT_MESSAGE(plat::WM_SETFOCUS, WMSetFocus)
    PLAT_MESSAGE(plat::WM_KILLFOCUS, WMKillFocus)
    PLAT_MESSAGE(plat::WM_LBUTTONDOWN, WMLButtonDown)
    PLAT_MESSAGE(plat::WM_MOUSEACTIVATE, WMMouseActivate)
    PLAT_MESSAGE(plat::WM_KEYDOWN, WMKeyDown)
    PLAT_MESSAGE(plat::WM_GETDLGCODE, WMGetDlgCode)
    PLAT_MESSAGE(plat::CM_DIALOGCHAR, CMDialogChar)
    PLAT_MESSAGE(plat::CM_FONTCHANGED, CMFontChanged)
    PLAT_MESSAGE(plat::CM_COLORCHANGED, CMColorChanged)
    PLAT_MESSAGE(plat::CM_PARENTCOLORCHANGED, CMParentColorChanged)
PLAT_END_MESSAGES

namespace {

// The message number whose text titles the pages collection editor.
constexpr std::uint16_t kMsgTabPagesEditor = 30323;

} // namespace

TPgcNotebook::TPgcNotebook(plat::TComponent* AOwner)
    : TPgcCustomControlEx(AOwner), FActiveTabFont(std::make_unique<plat::TFont>()), FTrueTypeTest(IsTrueTypeFont)
{
    // The active-tab font starts with the name of the control's font.
    FActiveTabFont->SetName(Font()->Name());
    // The page class is registered under its class name only if it isn't registered already.
    if (plat::GetClass(TPgcTabPage::StaticClass()->ClassName()) == nullptr) {
        plat::RegisterClass(TPgcTabPage::StaticClass());
    }
    // The collection creates TPgcTabPage items and reports changes, designer selections and the
    // editor caption back through the three handlers wired below.
    FPages = std::make_unique<TPgcCollection>(this, TPgcTabPage::StaticClass());
    FPages->OnChanged = plat::TNotifyEvent(this, &TPgcNotebook::CollectionChanged);
    FPages->OnItemSelected = TPgcItemSelectedEvent(this, &TPgcNotebook::CollectionItemSelected);
    FPages->OnGetEditorCaption = TPgcGetEditorCaption(this, &TPgcNotebook::CollectionEditorCaption);
    FActiveTabFont->OnChange = plat::TNotifyEvent(this, &TPgcNotebook::ActiveTabFontChanged);

    // tabPainting is raised only for the duration of this initial SetColor call.
    tabPainting = true;
    SetColor(plat::clBtnFace);
    tabPainting = false;
    FControlStyle.Include(plat::csOpaque);
    FControlStyle.Include(plat::csAcceptsControls);
    FWidth = 220;
    FHeight = 185;
    // Turning off the parent colour keeps clBtnFace instead of taking the parent's colour.
    FParentColor = false;
    FTabStop = true;
}

TPgcNotebook::~TPgcNotebook()
{
    // The font's callback is detached before teardown because the font member outlives this body,
    // and a font change now would call into a half-destroyed notebook.
    FActiveTabFont->OnChange = nullptr;
    // The pages go here, before the remaining members are destroyed.
    FPages.reset();
}

// ---- collection ----

void TPgcNotebook::CollectionChanged(plat::TObject*)
{
    Invalidate();
}

void TPgcNotebook::CollectionItemSelected(plat::TObject*, int Index)
{
    // Only the designer's selection moves the active page. At run time, or for an index out of
    // range, it is ignored.
    if (Designing() && Index >= 0 && Index < PageCount()) {
        SetPageIndex(Index);
    }
}

void TPgcNotebook::CollectionEditorCaption(std::string& Caption)
{
    // The message text comes as UTF-16 and is converted to UTF-8 for the caption.
    Caption = plat::Utf16ToUtf8(MessageTextByNumber(kMsgTabPagesEditor));
}

int TPgcNotebook::PageCount() const
{
    return FPages->Count();
}

TPgcTabPage* TPgcNotebook::GetPage(int Index) const
{
    // Out-of-range indexes, -1 included, give nullptr; IsValid and the other lookups rely on this.
    if (Index < 0 || Index >= PageCount()) {
        return nullptr;
    }
    return static_cast<TPgcTabPage*>(FPages->GetItem(Index));
}

bool TPgcNotebook::HasTab(const TPgcTabPage* Page) const
{
    return Page->PageVisible() || Designing();
}

bool TPgcNotebook::IsValid(int Index) const
{
    const TPgcTabPage* page = GetPage(Index);
    if (page == nullptr) {
        return false;
    }
    // In design mode any existing page is valid, even a disabled or hidden one. At run time a page
    // must be both enabled and visible.
    return Designing() || (page->Enabled() && page->PageVisible());
}

// Both walks visit every other page once at most, so an empty notebook or
// one without another valid page answers -1 instead of walking for ever.
int TPgcNotebook::NextValidIndex(int Index) const
{
    const int count = PageCount();
    if (count == 0) {
        return -1;
    }
    // An invalid start begins at the last page, so the first page tested is 0. With 4 pages and a
    // start of 2 it tests 3, 0, 1. The start itself is never tested, so when it is the only valid
    // page the answer is -1.
    int at = Index < 0 || Index >= count ? count - 1 : Index;
    for (int step = 1; step < count; ++step) {
        at = (at + 1) % count;
        if (IsValid(at)) {
            return at;
        }
    }
    return -1;
}

int TPgcNotebook::PrevValidIndex(int Index) const
{
    const int count = PageCount();
    if (count == 0) {
        return -1;
    }
    // An invalid start begins at 0, so the first page tested is the last one.
    int at = Index < 0 || Index >= count ? 0 : Index;
    for (int step = 1; step < count; ++step) {
        at = (at + count - 1) % count;
        if (IsValid(at)) {
            return at;
        }
    }
    return -1;
}

void TPgcNotebook::NextPage()
{
    // Answering -1 leaves the active page as it is. From FPageIndex -1 the walk starts at page 0.
    const int next = NextValidIndex(FPageIndex);
    if (next >= 0) {
        SetPageIndex(next);
    }
}

void TPgcNotebook::PrevPage()
{
    const int previous = PrevValidIndex(FPageIndex);
    if (previous >= 0) {
        SetPageIndex(previous);
    }
}

int TPgcNotebook::IndexOf(std::string_view Name, bool ByCaption) const
{
    for (int index = 0; index < PageCount(); ++index) {
        const TPgcTabPage* page = GetPage(index);
        // The comparison ignores case and returns the first page whose name, or caption when
        // asked, matches.
        if (plat::SameText(ByCaption ? page->Caption() : page->Name(), Name)) {
            return index;
        }
    }
    return -1;
}

void TPgcNotebook::InsertPage(const std::string& Name, int Index)
{
    // Index == PageCount() is allowed and appends the page.
    if (Index < 0 || Index > PageCount()) {
        throw EInvalidPageIndex();
    }
    auto* page = static_cast<TPgcTabPage*>(FPages->Insert(Index));
    page->SetCaption(Name);
    // An aligned notebook recomputes its tabs and reapplies its bounds so the layout makes room
    // for the new tab.
    if (Align() != plat::alNone) {
        CalculateTabs();
        SetBounds(Left(), Top(), Width(), Height());
    }
    if (PageCount() == 1) {
        // The first page: shown as the active page without events (there
        // was no page to change from).
        FPageIndex = -1;
    } else if (Index <= FPageIndex) {
        // The active page moved up by one: it stays active, silently.
        const int kept = std::min(FPageIndex + 1, PageCount() - 1);
        FPageIndex = -1;
        SetPageIndex(kept);
    }
    // The inserted page then becomes active through the full protocol, starting from the old
    // active page's new number.
    SetPageIndex(PageCount() == 1 ? 0 : Index);
    Invalidate();
}

// The active page is hidden and the page that then stands at its number
// shows, without events: deleting a page before the active one shows the
// page after it. A number left without a page (after the last one went)
// is never touched.
void TPgcNotebook::DeletePage(int Index)
{
    if (Index < 0 || Index >= PageCount()) {
        return;
    }
    const int current = FPageIndex;
    // The active page is hidden before the deletion, even when another page is being deleted.
    if (TPgcTabPage* active = GetPage(current)) {
        active->SetVisible(false);
    }
    FPages->Delete(Index);
    // When the page now standing at the old number is valid, it is shown without events and
    // FPageIndex is kept. Otherwise page 0 is chosen through SetPageIndex, which runs the full
    // protocol from the old number.
    if (IsValid(current)) {
        ShowActivePage();
    } else if (IsValid(0)) {
        SetPageIndex(0);
    }
    if (Align() != plat::alNone) {
        CalculateTabs();
        SetBounds(Left(), Top(), Width(), Height());
    }
    Invalidate();
}

void TPgcNotebook::ShowActivePage()
{
    if (TPgcTabPage* page = GetPage(FPageIndex)) {
        page->SetVisible(true);
        // BringToFront puts the page above its sibling pages.
        page->BringToFront();
    }
}

void TPgcNotebook::ForcePageHandles()
{
    for (int index = 0; index < PageCount(); ++index) {
        TPgcTabPage* page = GetPage(index);
        // Alignment is held off while the handle is made. Clearing csAlignmentNeeded before
        // EnableAlign leaves no alignment pending from the handle's creation.
        page->DisableAlign();
        page->HandleNeeded();
        page->SetControlState(page->ControlState() - plat::TControlState{plat::csAlignmentNeeded});
        page->EnableAlign();
    }
}

void TPgcNotebook::ShowControl(plat::TControl* Control)
{
    for (int index = 0; index < PageCount(); ++index) {
        // The match is by pointer; a control that is not one of the pages changes nothing.
        if (GetPage(index) == Control) {
            SetPageIndex(index);
            return;
        }
    }
}

int TPgcNotebook::ClientWidth() const
{
    // The client size is the active page's size, or 0 while no valid page is active.
    const TPgcTabPage* page = IsValid(FPageIndex) ? GetPage(FPageIndex) : nullptr;
    return page != nullptr ? page->Width() : 0;
}

int TPgcNotebook::ClientHeight() const
{
    const TPgcTabPage* page = IsValid(FPageIndex) ? GetPage(FPageIndex) : nullptr;
    return page != nullptr ? page->Height() : 0;
}

// ---- the page-change protocol ----

void TPgcNotebook::SetPageIndex(int Value)
{
    // During loading the value is stored unchecked and fires no events. Loaded later replaces it
    // with DefaultPageIndex.
    if (Loading()) {
        FPageIndex = Value;
        return;
    }
    const int old = FPageIndex;
    // A new valid index starts a change. The same valid index does nothing. An invalid index
    // throws, even when it equals the current one.
    if (Value != old && IsValid(Value)) {
        if (tabTabChanging) {
            return;   // a write from inside a running change
        }
        if (!ChangePage(old, Value)) {
            return;   // refused: silent
        }
    } else if (!IsValid(Value)) {
        throw EInvalidPageIndex();
    }
    // This is checked again after ChangePage, because event handlers ran in between.
    if (!IsValid(FPageIndex)) {
        throw EInvalidPageIndex();
    }
}

bool TPgcNotebook::ChangePage(int Old, int Value)
{
    // The life token tells whether the notebook still exists after handlers have run. When it
    // doesn't, finish touches no member.
    const auto life = Life();
    // The exit step runs however the change ends.
    const auto finish = [&] {
        if (!life->Alive()) {
            return;
        }
        tabTabChanging = false;
        // OnPageChanged fires only at run time, only if the index really became Value, and never
        // for a change from -1.
        if (!Designing() && Value == FPageIndex && Old != -1) {
            DoOnPageChanged(FPageIndex);
        }
    };
    // While the flag is set, any SetPageIndex from a handler returns at once.
    tabTabChanging = true;
    bool changed = false;
    try {
        changed = SwitchPages(Old, Value);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // A change counts as made only if the notebook survived it.
    return changed && life->Alive();
}

bool TPgcNotebook::SwitchPages(int Old, int Value)
{
    const auto life = Life();
    if (!Designing()) {
        bool allow = true;
        if (Old != -1) {
            // OnPageChange can set allow to false. It is not asked at design time or when there
            // was no page to change from.
            DoOnPageChange(Value, allow);
        }
        if (!allow || !life->Alive()) {
            return false;
        }
    }
    // The focus leaves the page being hidden first; a control that keeps it
    // keeps its page too.
    if (plat::TCustomForm* form = plat::GetParentForm(this)) {
        if (ContainsControl(form->ActiveControl())) {
            form->SetActiveControl(nullptr);
            // Checking the active control again catches a control that took the focus back. The
            // change is then abandoned with no page switched.
            if (!life->Alive() || form->ActiveControl() != nullptr) {
                return false;
            }
        }
    }
    TPgcTabPage* page = GetPage(Value);
    // The new page is raised and shown before the old one is hidden. FPageIndex still holds the
    // old index at this point.
    page->BringToFront();
    page->SetVisible(true);
    if (IsValid(FPageIndex)) {
        TPgcTabPage* hidden = GetPage(FPageIndex);
        hidden->SetVisible(false);
        // With ConserveResources on at run time, the page just hidden also loses its window
        // handle.
        if (FConserveResources && !Designing()) {
            hidden->DestroyHandle();
        }
    }
    FPageIndex = Value;
    // The focused tab row, help context and hint all follow the new active page.
    tabFocusedRow = page->Row();
    SetHelpContext(page->HelpContext());
    SetHint(page->Hint());
    Invalidate();
    return true;
}

void TPgcNotebook::DoOnPageChange(int Index, bool& AllowChange)
{
    OnPageChange(this, Index, AllowChange);
}

void TPgcNotebook::DoOnPageChanged(int Index)
{
    OnPageChanged(this, Index);
}

void TPgcNotebook::DoOnTabClick(int Index)
{
    OnTabClick(this, Index);
}

void TPgcNotebook::DoOnMouseOverTab(int Index)
{
    OnMouseOverTab(this, Index);
}

void TPgcNotebook::DoOnUserCommand(std::uint16_t Command)
{
    OnUserCommand(this, Command);
}

bool TPgcNotebook::DoOnDrawTab(int Index, const std::string& Title, bool Enabled, bool Active)
{
    // False means no handler drew the tab: either none is assigned or there is no page at Index.
    if (!OnDrawTab.Assigned() || GetPage(Index) == nullptr) {
        return false;
    }
    // The rectangle is a local copy, so changes the handler makes to it are not read back.
    plat::TRect rect = GetTabTextRect(Index);
    OnDrawTab(this, Index, Title, rect, Enabled, Active);
    return true;
}

// ---- life cycle ----

void TPgcNotebook::ReadState(plat::TReader& Reader)
{
    // While the state is read, names not found among ancestors are looked up among the pages. The
    // reader's previous handler is put back on both the normal and the exception path.
    const plat::TAncestorNotFoundEvent outer = Reader.OnAncestorNotFound;
    Reader.OnAncestorNotFound = [this](plat::TReader&, const std::string& Name, plat::TClass,
                                       plat::TComponent*& Component) { Component = FPages->ItemByName(Name); };
    try {
        TPgcCustomControlEx::ReadState(Reader);
    } catch (...) {
        Reader.OnAncestorNotFound = outer;
        throw;
    }
    Reader.OnAncestorNotFound = outer;
}

void TPgcNotebook::Loaded()
{
    TPgcCustomControlEx::Loaded();
    if (PageCount() > 0) {
        // Every page except the default one is hidden, and with ConserveResources on at run time
        // it also loses its handle.
        FPageIndex = FDefaultPageIndex;
        for (int index = 0; index < PageCount(); ++index) {
            if (index == FDefaultPageIndex) {
                continue;
            }
            TPgcTabPage* page = GetPage(index);
            page->SetVisible(false);
            if (FConserveResources && !Designing()) {
                page->DestroyHandle();
            }
        }
        // From no page, so that no event fires; an invalid default raises.
        FPageIndex = -1;
        SetPageIndex(FDefaultPageIndex);
    }
    // Tabs and page layout are computed even when there are no pages.
    CalculateTabs();
    ArrangePages();
}

void TPgcNotebook::CreateParams(plat::TCreateParams& Params)
{
    TPgcCustomControlEx::CreateParams(Params);
    // WS_CLIPCHILDREN keeps the notebook's own painting off the areas of its child pages.
    Params.Style |= plat::WS_CLIPCHILDREN;
    if (!Designing()) {
        // Without CS_DBLCLKS a second quick click arrives as a plain button-down message. Double
        // clicks remain only at design time.
        Params.ClassStyle &= ~plat::CS_DBLCLKS;
    }
}

void TPgcNotebook::CreateWnd()
{
    TPgcCustomControlEx::CreateWnd();
    // After the window is created or re-created, the active page is shown and raised again.
    if (IsValid(FPageIndex)) {
        ShowActivePage();
    }
}

void TPgcNotebook::BeginUpdate()
{
    if (HandleAllocated()) {
        // The calls are not counted: one EndUpdate turns redraw back on after any number of
        // BeginUpdate calls.
        plat::SendMessage(Handle(), plat::WM_SETREDRAW, 0, 0);
    }
}

void TPgcNotebook::EndUpdate()
{
    if (HandleAllocated()) {
        plat::SendMessage(Handle(), plat::WM_SETREDRAW, 1, 0);
    }
    // The control is invalidated even when it has no window handle.
    Invalidate();
}

void TPgcNotebook::SetConserveResources(bool Value)
{
    if (Value == FConserveResources) {
        return;
    }
    FConserveResources = Value;
    // Turning the option off, or setting it at design time, destroys nothing.
    if (!Value || Designing()) {
        return;
    }
    // Turning it on at run time destroys the handle of every page except the active one.
    for (int index = 0; index < PageCount(); ++index) {
        if (index != FPageIndex) {
            GetPage(index)->DestroyHandle();
        }
    }
}

} // namespace qel
