// TWinControl: its window, children and their alignment, mouse routing to
// children without window, focus and tab order, keys and dialog keys, and
// painting of itself and its children.
#include "platform/controls/win_control.h"

#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/surface_dc.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/screen.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_paint.h"
#include "platform/object_list.h"

#include <algorithm>
#include <unordered_map>

namespace plat {

// Publishes TabOrder and TabStop, each read and written through its getter and setter, and gives
// TabStop a default of false.
PLAT_DEFINE_CLASS(TWinControl, TControl,
    Published("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder),
    Published("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false))

PLAT_BEGIN_MESSAGES(TWinControl, TControl)
    PLAT_MESSAGE(WM_PAINT, WMPaint)
    PLAT_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
    PLAT_MESSAGE(WM_SIZE, WMSize)
    PLAT_MESSAGE(WM_MOVE, WMMove)
    PLAT_MESSAGE(WM_WINDOWPOSCHANGED, WMWindowPosChanged)
    PLAT_MESSAGE(WM_GETMINMAXINFO, WMGetMinMaxInfo)
    PLAT_MESSAGE(WM_SETFOCUS, WMSetFocus)
    PLAT_MESSAGE(WM_KILLFOCUS, WMKillFocus)
    PLAT_MESSAGE(WM_SETCURSOR, WMSetCursor)
    PLAT_MESSAGE(WM_KEYDOWN, WMKeyDown)
    PLAT_MESSAGE(WM_SYSKEYDOWN, WMSysKeyDown)
    PLAT_MESSAGE(WM_KEYUP, WMKeyUp)
    PLAT_MESSAGE(WM_SYSKEYUP, WMSysKeyUp)
    PLAT_MESSAGE(WM_CHAR, WMChar)
    PLAT_MESSAGE(WM_NCDESTROY, WMNCDestroy)
    PLAT_MESSAGE(WM_CONTEXTMENU, WMContextMenu)
    PLAT_MESSAGE(CN_KEYDOWN, CNKeyDown)
    PLAT_MESSAGE(CN_KEYUP, CNKeyUp)
    PLAT_MESSAGE(CN_CHAR, CNChar)
    PLAT_MESSAGE(CN_SYSKEYDOWN, CNSysKeyDown)
    PLAT_MESSAGE(CN_SYSCHAR, CNSysChar)
    PLAT_MESSAGE(CM_CHILDKEY, CMChildKey)
    PLAT_MESSAGE(CM_DIALOGKEY, CMDialogKey)
    PLAT_MESSAGE(CM_DIALOGCHAR, CMDialogChar)
    PLAT_MESSAGE(CM_ENTER, CMEnter)
    PLAT_MESSAGE(CM_EXIT, CMExit)
    PLAT_MESSAGE(CM_SHOWINGCHANGED, CMShowingChanged)
    PLAT_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged)
    PLAT_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
    PLAT_MESSAGE(CM_COLORCHANGED, CMColorChanged)
    PLAT_MESSAGE(CM_FONTCHANGED, CMFontChanged)
    PLAT_MESSAGE(CM_SHOWHINTCHANGED, CMShowHintChanged)
    PLAT_MESSAGE(CM_BIDIMODECHANGED, CMBiDiModeChanged)
    PLAT_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
    PLAT_MESSAGE(CM_INVALIDATE, CMInvalidate)
PLAT_END_MESSAGES

namespace {

// Maps each window handle to its control so FindControl can answer. The map is a function-local
// static, built on first use. CreateWindowHandle and MainWndProc add entries; DestroyHandle and
// WMNCDestroy remove them.
std::unordered_map<HWND, TWinControl*>& WindowControls()
{
    static std::unordered_map<HWND, TWinControl*> controls;
    return controls;
}

// The non-windowed control that gets the mouse while its parent's window holds capture. It counts
// only while its Parent() is the control whose window has capture; GetCaptureControl,
// IsControlMouseMsg and WM_CANCELMODE all check this.
TControl* CaptureControlValue = nullptr;

// Inclusive range test, so every message numbered from WM_MOUSEMOVE through WM_MBUTTONDBLCLK
// counts as a client-area mouse message.
bool IsMouseClientMessage(UINT msg)
{
    return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK;
}

} // namespace

// Returns null when the captured window belongs to no control. It returns the recorded
// non-windowed child when that child's parent owns the captured window. Otherwise it returns the
// windowed owner itself. For example, a label recorded under a panel that holds capture yields the
// label.
TControl* GetCaptureControl()
{
    TWinControl* owner = TWinControl::FindControl(GetCapture());
    if (owner == nullptr) {
        return nullptr;
    }
    if (CaptureControlValue != nullptr && CaptureControlValue->Parent() == owner) {
        return CaptureControlValue;
    }
    return owner;
}

// Always releases capture and forgets the recorded child first, so passing null just releases. A
// windowed control captures its own window. A non-windowed one without a parent gets no capture;
// otherwise it is recorded and its parent's window captures, so the parent routes mouse messages
// to it.
void SetCaptureControl(TControl* control)
{
    ReleaseCapture();
    CaptureControlValue = nullptr;
    if (control == nullptr) {
        return;
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        SetCapture(windowed->Handle());
        return;
    }
    if (control->Parent() == nullptr) {
        return;
    }
    CaptureControlValue = control;
    SetCapture(control->Parent()->Handle());
}

// The brush starts in the control's color because WMEraseBkgnd fills with it; CMColorChanged keeps
// the two in step.
TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>())
{
    FBrush->SetColor(FColor);
}

// Teardown order matters: focus, screen bookkeeping and a child's capture record go first, then
// the children, then this control's place in its parent, and last its window.
TWinControl::~TWinControl()
{
    Destroying();
    if (FParent != nullptr) {
        RemoveFocus(true);
    }
    if (Screen != nullptr) {
        Screen->ControlDestroyed(this);
    }
    // Drops the capture record when it points at a child of this control, because every child is
    // deleted just below.
    if (CaptureControlValue != nullptr && CaptureControlValue->Parent() == this) {
        CaptureControlValue = nullptr;
    }
    // Children go first, the topmost first.
    while (!FControls.empty()) {
        // Takes the back of the list, the topmost child, the one ControlAtPos tries first. Remove
        // clears the child's parent before the delete, so a windowed child's destructor skips
        // RemoveFocus and RemoveControl.
        TControl* child = FControls.back();
        Remove(child);
        delete child;
    }
    // Then it leaves its parent while it is still a windowed control (out of
    // the tab order, its window destroyed).
    if (FParent != nullptr) {
        // RemoveControl takes away focus, destroys this window along with its children's, and
        // drops this from the parent's lists. When the parent is itself being destroyed, it skips
        // notifications and realignment.
        FParent->RemoveControl(this);
    }
    // Covers a control with no parent. When RemoveControl already destroyed the window, FHandle is
    // 0 and this returns at once.
    DestroyHandle();
}

// A zero handle or a window created outside this class gives null.
TWinControl* TWinControl::FindControl(HWND hwnd)
{
    if (hwnd == 0) {
        return nullptr;
    }
    const auto at = WindowControls().find(hwnd);
    return at == WindowControls().end() ? nullptr : at->second;
}

// Creates the window on first use. The parent's window comes first because CreateParams takes the
// parent's handle as WndParent. The result can still be 0 when creation fails.
HWND TWinControl::Handle()
{
    if (FHandle == 0) {
        if (FParent != nullptr) {
            FParent->HandleNeeded();
        }
        CreateHandle();
    }
    return FHandle;
}

// Only when a window really exists are the bounds read back from it and the children aligned
// inside its client area.
void TWinControl::CreateHandle()
{
    if (FHandle != 0) {
        return;
    }
    CreateWnd();
    if (FHandle == 0) {
        return;
    }
    UpdateBounds();
    Realign();
}

// Base parameters with no window style and no parent: the caption comes from the text, the
// position and size from the stored bounds, and the class takes double-clicks.
void TWinControl::TopLevelParams(TCreateParams& params) const
{
    params.Caption = FText;
    params.Style = 0;
    params.ExStyle = 0;
    params.ClassStyle = CS_DBLCLKS;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    params.WndParent = 0;
}

// Adds child-window styles, plus disabled and tab-stop bits from the current state. A control
// without a parent throws EInvalidOperation, because a child window needs a parent window.
void TWinControl::CreateParams(TCreateParams& params)
{
    TopLevelParams(params);
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!FEnabled) {
        params.Style |= WS_DISABLED;
    }
    if (FTabStop) {
        params.Style |= WS_TABSTOP;
    }
    if (FParent == nullptr) {
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    }
    params.WndParent = FParent->Handle();
}

// csCreating is set only while the window is being made, and is cleared on both the normal and the
// exception path.
void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    FControlState.Include(csCreating);
    try {
        CreateWindowHandle(params);
    } catch (...) {
        FControlState.Exclude(csCreating);
        throw;
    }
    FControlState.Exclude(csCreating);
}

// The window procedure holds a life token, so a message arriving after this control is freed goes
// to DefWindowProc instead of a dead object.
void TWinControl::CreateWindowHandle(const TCreateParams& params)
{
    const std::shared_ptr<const TControlLife> life = Life();
    const HWND hwnd = CreateWindowEx(params, [this, life](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (!life->Alive()) {
            return DefWindowProc(window, msg, wParam, lParam);
        }
        return MainWndProc(window, msg, wParam, lParam);
    });
    // Records the handle only if the control survived creation, MainWndProc has not already
    // recorded it from an earlier message, and the window exists.
    if (life->Alive() && FHandle == 0 && IsWindow(hwnd)) {
        FHandle = hwnd;
        WindowControls()[hwnd] = this;
    }
}

// Messages can arrive before CreateWindowEx returns, so the first one binds the handle.
// WM_NCDESTROY is excluded so the last message cannot register a dying window again. Exceptions go
// to Application->HandleException when there is one, else they propagate.
LRESULT TWinControl::MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (FHandle == 0 && msg != WM_NCDESTROY) {
        FHandle = hwnd;
        WindowControls()[hwnd] = this;
    }
    TMessage message{msg, wParam, lParam, 0};
    try {
        WndProc(message);
    } catch (...) {
        if (Application != nullptr) {
            Application->HandleException(this);
        } else {
            throw;
        }
    }
    return message.Result;
}

// If WM_NCDESTROY reaches WMNCDestroy, that clears FHandle and the map entry; DestroyHandle checks
// for this afterwards.
void TWinControl::DestroyWnd()
{
    DestroyWindow(FHandle);
}

// Windowed children lose their windows first, while csDestroyingHandle marks the whole teardown.
// No handle means nothing to do.
void TWinControl::DestroyHandle()
{
    if (FHandle == 0) {
        return;
    }
    FControlState.Include(csDestroyingHandle);
    for (TControl* child : FControls) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
            windowed->DestroyHandle();
        }
    }
    const HWND handle = FHandle;
    DestroyWnd();
    // When WM_NCDESTROY did not already clear the handle, it is unregistered and the showing state
    // reset here.
    if (FHandle == handle) {
        WindowControls().erase(handle);
        FHandle = 0;
        FShowing = false;
    }
    FControlState.Exclude(csDestroyingHandle);
}

// Only a control that has a window gets one again. UpdateControlState creates it anew only if
// every ancestor is showing and the top is a form.
void TWinControl::RecreateWnd()
{
    if (FHandle == 0) {
        return;
    }
    DestroyHandle();
    UpdateControlState();
}

// Throws EListError for an index outside [0, ControlCount()), e.g. 3 when there are three
// children.
TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount()) {
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    return FControls[static_cast<std::size_t>(index)];
}

// Walks from control up its parent chain, so the control itself, a child or any deeper descendant
// gives true. Null gives false.
bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* each = control; each != nullptr; each = each->Parent()) {
        if (each == this) {
            return true;
        }
    }
    return false;
}

// Searches from the back of the list, the topmost child, down. Windowed children count only with
// allowWinControls, disabled ones only with allowDisabled, invisible ones never. The point is in
// this control's client coordinates, and the child gets CM_HITTEST in its own. For example, (30,
// 20) over a child at (10, 5) is asked about (20, 15); a nonzero answer is a hit.
TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled, bool allowWinControls) const
{
    for (auto at = FControls.rbegin(); at != FControls.rend(); ++at) {
        TControl* control = *at;
        const bool windowed = dynamic_cast<TWinControl*>(control) != nullptr;
        if ((windowed && !allowWinControls) || !control->Visible() || (!control->Enabled() && !allowDisabled)) {
            continue;
        }
        if (!control->BoundsRect().Contains(point.X, point.Y)) {
            continue;
        }
        const TPoint local = Point(Minus(point.X, control->Left()), Minus(point.Y, control->Top()));
        if (control->Perform(CM_HITTEST, 0, PointToLParam(local.X, local.Y)) != 0) {
            return control;
        }
    }
    return nullptr;
}

// Appending puts a new windowed child last in the tab order and topmost among the children.
void TWinControl::Insert(TControl* control)
{
    FControls.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        FTabList.push_back(windowed);
    }
    control->FParent = this;
}

void TWinControl::Remove(TControl* control)
{
    std::erase(FControls, control);
    // By address: a control being freed may no longer be a TWinControl.
    std::erase_if(FTabList, [control](TWinControl* each) { return static_cast<TControl*>(each) == control; });
    // Clearing the parent here is what lets the destructor's delete skip the child's own removal.
    control->FParent = nullptr;
}

// CM_CONTROLLISTCHANGE comes before the insert and CM_CONTROLCHANGE after. While the child is
// being read, it gets no parent-property messages, no window or repaint, and no alignment.
void TWinControl::InsertControl(TControl* control)
{
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
    Insert(control);
    if (!control->ComponentState().Contains(csReading)) {
        // These let the child pick up the parent's color, font, hint setting and bidi mode if it
        // follows them.
        control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        control->Perform(CM_PARENTFONTCHANGED, 0, 0);
        control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        control->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            // A windowed child may get its window here if the parents are already showing. A
            // non-windowed one only needs the parent's area repainted.
            windowed->UpdateControlState();
        } else if (HandleAllocated()) {
            control->Invalidate();
        }
        AlignControl(control);
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
}

void TWinControl::RemoveControl(TControl* control)
{
    // During the parent's own destruction, the change notices and the final Realign are skipped.
    const bool destroying = ComponentState().Contains(csDestroying);
    if (!destroying) {
        Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        // Focus is moved away before the window goes, so the form does not keep a destroyed
        // control as its focused one.
        windowed->RemoveFocus(true);
        windowed->DestroyHandle();
    } else if (HandleAllocated()) {
        control->Invalidate();
    }
    Remove(control);
    if (!destroying) {
        Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
        Realign();
    }
}

// Sends the message to the children in order until one sets a nonzero Result, so a dialog key is
// handled by at most one child. It iterates over a copy because handlers may add or remove
// children. It skips children removed in the meantime and stops sending once this control has been
// freed.
void TWinControl::Broadcast(TMessage& message)
{
    const auto life = Life();
    const std::vector<TControl*> children = FControls;
    for (TControl* child : children) {
        if (!life->Alive() || std::find(FControls.begin(), FControls.end(), child) == FControls.end()) {
            continue;
        }
        child->WndProc(message);
        if (message.Result != 0) {
            return;
        }
    }
}

void TWinControl::NotifyControls(UINT msg)
{
    TMessage message{msg, 0, 0, 0};
    Broadcast(message);
}

// Calls nest: each DisableAlign needs one EnableAlign.
void TWinControl::DisableAlign()
{
    ++FAlignLevel;
}

void TWinControl::EnableAlign()
{
    // Never goes below zero. On the last enable, it realigns only if an alignment was asked for
    // while disabled.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) {
        Realign();
    }
}

void TWinControl::Realign()
{
    AlignControl(nullptr);
}

// Does nothing without a window, while destroying or while loading. While alignment is disabled,
// it only records that one is needed.
void TWinControl::AlignControl(TControl* control)
{
    if (FHandle == 0 || ComponentState().Contains(csDestroying) || ComponentState().Contains(csLoading)) {
        return;
    }
    if (FAlignLevel > 0) {
        FControlState.Include(csAlignmentNeeded);
        return;
    }
    const auto life = Life();
    // Alignment stays disabled during the pass. The flag is cleared before enabling again, so
    // requests raised by the children during this pass do not start another pass.
    DisableAlign();
    try {
        TRect rect = ClientRect();
        AlignControls(control, rect);
    } catch (...) {
        // On an exception, the level and the flag are restored only if this control still exists.
        if (life->Alive()) {
            FControlState.Exclude(csAlignmentNeeded);
            EnableAlign();
        }
        throw;
    }
    if (!life->Alive()) {
        return;
    }
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
    // With the children placed, the control may resize itself to them.
    AdjustSize();
}

// The default leaves the whole client rectangle to the children.
void TWinControl::AdjustClientRect(TRect&) {}

// Computes a size that fits the visible children and reports false when none of them constrains
// either axis, leaving both values untouched. Sums are done in 64 bits and saturated to int. For
// example, an alTop child of height 20 and an alNone child at Top 30 with Height 10 give max(40,
// 20) plus the frame, and the width stays as it was.
bool TWinControl::CanAutoSize(int& newWidth, int& newHeight)
{
    TRect inner = ClientRect();
    AdjustClientRect(inner);
    // Anchored children need their far edges; aligned ones stack along
    // their edge (a client-aligned one keeps its size on both axes).
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    std::int64_t stackedWidth = 0;
    std::int64_t stackedHeight = 0;
    bool horizontal = false;
    bool vertical = false;
    for (TControl* child : FControls) {
        if (!child->Visible()) {
            continue;
        }
        const TMargins m = child->EffectiveMargins();
        const std::int64_t width = std::int64_t{m.Left} + child->Width() + m.Right;
        const std::int64_t height = std::int64_t{m.Top} + child->Height() + m.Bottom;
        const TAlign align = child->Align();
        if (align == alNone || align == alCustom) {
            right = std::max(right, std::int64_t{child->Left()} + child->Width() - inner.Left);
            bottom = std::max(bottom, std::int64_t{child->Top()} + child->Height() - inner.Top);
            horizontal = vertical = true;
        }
        if (align == alLeft || align == alRight || align == alClient) {
            stackedWidth += width;
            horizontal = true;
        }
        if (align == alTop || align == alBottom || align == alClient) {
            stackedHeight += height;
            vertical = true;
        }
    }
    // The border around the children and the frame around the client area stay.
    const std::int64_t extraWidth = std::int64_t{FWidth} - inner.Width();
    // The difference between the outer size and the inner area, e.g. a height of 100 around an
    // inner 96 adds 4.
    const std::int64_t extraHeight = std::int64_t{FHeight} - inner.Height();
    if (horizontal) {
        newWidth = SaturateInt(std::max<std::int64_t>(std::max(right, stackedWidth) + extraWidth, 0));
    }
    if (vertical) {
        newHeight = SaturateInt(std::max<std::int64_t>(std::max(bottom, stackedHeight) + extraHeight, 0));
    }
    return horizontal || vertical;
}

// Children are arranged inside the client rectangle after the descendant's adjustment has shrunk
// it.
void TWinControl::AlignControls(TControl* control, TRect& rect)
{
    AdjustClientRect(rect);
    ArrangeControls(*this, control, rect);
}

// The position in the parent's tab list, or -1 without a parent or outside the list.
int TWinControl::TabOrder() const
{
    if (FParent == nullptr) {
        return -1;
    }
    const auto& list = FParent->FTabList;
    const auto at = std::find(list.begin(), list.end(), this);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// Clamps to the list, so 7 with three entries becomes 2 and -5 becomes 0. It removes the entry and
// inserts it at the target, so moving A from 0 to 2 in [A, B, C] gives [B, C, A].
void TWinControl::SetTabOrder(int value)
{
    if (FParent == nullptr) {
        return;
    }
    auto& list = FParent->FTabList;
    const int current = TabOrder();
    if (current < 0) {
        return;
    }
    const int target = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
    if (target == current) {
        return;
    }
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, this);
}

void TWinControl::SetTabStop(bool value)
{
    if (value == FTabStop) {
        return;
    }
    FTabStop = value;
    // A live window gets its WS_TABSTOP bit changed at once; otherwise CreateParams sets it when
    // the window is made.
    if (FHandle != 0) {
        const DWORD style = GetWindowStyle(FHandle);
        SetWindowStyle(FHandle, value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Depth-first: each child is followed by all of its descendants before its next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* child : FTabList) {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) {
        return nullptr;
    }
    const auto count = static_cast<int>(list.size());
    const auto found = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is placed so that the first step lands on the
    // first entry going forward or the last going back. With four entries going forward, start is
    // 3 and the visits are 0, 1, 2, 3.
    int start = found == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
    int index = start;
    do {
        if (goForward) {
            index = (index + 1) % count;
        } else {
            index = (index + count - 1) % count;
        }
        TWinControl* candidate = list[static_cast<std::size_t>(index)];
        // Skips current itself and anything that cannot take focus. Tab stops are checked only on
        // request, and with checkParent only direct children qualify. After one full round it
        // gives null.
        if (candidate != current && candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
            (!checkParent || candidate->Parent() == this)) {
            return candidate;
        }
    } while (index != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // When tab stops are ignored, only direct children are candidates.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) {
        next->SetFocus();
    }
}

// Prefers the first tab stop and falls back to the first focusable control. The form's
// SetActiveControl does the focusing, and without a parent form nothing happens.
void TWinControl::SelectFirst()
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr) {
        return;
    }
    TWinControl* control = FindNextControl(nullptr, true, true, false);
    if (control == nullptr) {
        control = FindNextControl(nullptr, true, false, false);
    }
    if (control != nullptr) {
        form->SetActiveControl(control);
    }
}

// Needs a parent form. This control and every ancestor below the form must be visible and enabled,
// and so must the form itself.
bool TWinControl::CanFocus() const
{
    const TCustomForm* form = GetParentForm(this);
    if (form == nullptr) {
        return false;
    }
    for (const TControl* control = this; control != nullptr && control != form; control = control->Parent()) {
        if (!control->Visible() || !control->Enabled()) {
            return false;
        }
    }
    return form->Visible() && form->Enabled();
}

bool TWinControl::Focused() const
{
    return FHandle != 0 && GetFocus() == FHandle;
}

// Without a parent form, it hands over to ValidParentForm; otherwise the form moves the focus.
void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr) {
        ValidParentForm(this);
        return;
    }
    form->FocusControl(this);
}

void TWinControl::RemoveFocus(bool removing)
{
    if (TCustomForm* form = GetParentForm(this)) {
        form->DefocusControl(this, removing);
    }
}

// Uses the window's client rectangle when a window exists, else the base class's value from the
// stored size.
TRect TWinControl::ClientRect() const
{
    if (FHandle != 0) {
        TRect rect;
        GetClientRect(FHandle, rect);
        return rect;
    }
    return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin() const
{
    if (FHandle != 0) {
        TPoint origin{0, 0};
        plat::ClientToScreen(FHandle, origin);
        return origin;
    }
    return TControl::ClientOrigin();
}

// BoundsRequested may change the four values first. With a window, the new bounds come back
// through the size, move and position messages and UpdateBounds; without one, they are stored
// directly.
void TWinControl::SetBounds(int left, int top, int width, int height)
{
    BoundsRequested(left, top, width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) {
        return;
    }
    if (FHandle != 0) {
        SetWindowPos(FHandle, 0, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        FLeft = left;
        FTop = top;
        FWidth = width;
        FHeight = height;
    }
    RequestAlign();
}

// The window rectangle is in screen coordinates, so for a child window it is shifted into the
// parent's client coordinates.
void TWinControl::UpdateBounds()
{
    if (FHandle == 0) {
        return;
    }
    TRect rect;
    GetWindowRect(FHandle, rect);
    if (const HWND parent = GetParent(FHandle)) {
        TPoint topLeft{rect.Left, rect.Top};
        plat::ScreenToClient(parent, topLeft);
        rect = OffsetRect(rect, Minus(topLeft.X, rect.Left), Minus(topLeft.Y, rect.Top));
    }
    FLeft = rect.Left;
    FTop = rect.Top;
    FWidth = static_cast<int>(rect.Width());
    FHeight = static_cast<int>(rect.Height());
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == FParent) {
        return;
    }
    TControl::SetParent(parent);
}

// The sibling list and the window's z-order both change, so hit-testing and painting agree.
void TWinControl::SetZOrder(bool topMost)
{
    MoveAmongSiblings(topMost);
    if (FHandle != 0) {
        SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TWinControl::Invalidate()
{
    if (FHandle != 0) {
        // An opaque control paints all of itself, so the background is not erased first.
        InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
    }
}

void TWinControl::Update()
{
    if (FHandle != 0) {
        UpdateWindow(FHandle);
    }
}

// Paints at once, and only when visible and a window exists.
void TWinControl::Repaint()
{
    if (FVisible && FHandle != 0) {
        Invalidate();
        Update();
    }
}

void TWinControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
        // The form can refuse to make this control its focused one; the message is then dropped.
        if (TCustomForm* form = GetParentForm(this); form != nullptr && !form->SetFocusedControl(this)) {
            return;
        }
        break;
    case WM_KILLFOCUS:
        // While csFocusing is set, losing the focus is ignored.
        if (FControlState.Contains(csFocusing)) {
            return;
        }
        break;
    case WM_CANCELMODE:
        // Passes a cancel to the non-windowed child that holds capture through this window.
        if (FHandle != 0 && GetCapture() == FHandle && CaptureControlValue != nullptr &&
            CaptureControlValue->Parent() == this) {
            CaptureControlValue->Perform(WM_CANCELMODE, 0, 0);
        }
        break;
    default:
        // A mouse message taken by a non-windowed child still reaches DefWindowProc when the child
        // left Result at 0; either way, this control's own handlers do not see it.
        if (IsMouseClientMessage(message.Msg) && IsControlMouseMsg(message)) {
            if (message.Result == 0 && FHandle != 0) {
                DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
            }
            return;
        }
        break;
    }
    TControl::WndProc(message);
}

// While this window holds capture, only the recorded child gets mouse messages; with none
// recorded, this control keeps them. Otherwise the enabled child under the point gets them. The
// coordinates are shifted into the child's own, and the child's result is kept.
bool TWinControl::IsControlMouseMsg(TMessage& message)
{
    TControl* control = nullptr;
    if (FHandle != 0 && GetCapture() == FHandle) {
        if (CaptureControlValue != nullptr && CaptureControlValue->Parent() == this) {
            control = CaptureControlValue;
        }
    } else {
        control = ControlAtPos(Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)), false);
    }
    if (control == nullptr) {
        return false;
    }
    const int x = Minus(GET_X_LPARAM(message.LParam), control->Left());
    const int y = Minus(GET_Y_LPARAM(message.LParam), control->Top());
    message.Result = control->Perform(message.Msg, message.WParam, PointToLParam(x, y));
    return true;
}

void TWinControl::DefaultHandler(TMessage& message)
{
    if (FHandle != 0) {
        message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
        return;
    }
    TControl::DefaultHandler(message);
}

// Iterates over a copy and reports only children owned by root.
void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (TControl* control : std::vector<TControl*>(FControls)) {
        if (control->Owner() == root) {
            proc(control);
        }
    }
}

void TWinControl::PaintWindow(HDC) {}

// A DC in WParam comes from PaintControls or PaintTo. The control paints into it and then paints
// its non-windowed children there, each through its own surface.
void TWinControl::PaintHandler(TMessage& message)
{
    const auto life = Life();
    if (HDC given = reinterpret_cast<HDC>(message.WParam)) {
        PaintWindow(given);
        for (TControl* child : std::vector<TControl*>(FControls)) {
            if (life->Alive() && child->Visible() && dynamic_cast<TWinControl*>(child) == nullptr) {
                PaintChildInto(*child, given, child->Left(), child->Top());
            }
        }
        return;
    }
    if (FHandle == 0) {
        return;
    }
    // The update region is read before BeginPaint, so PaintControls later knows which children lie
    // in the repainted area.
    TRegion update;
    GetUpdateRgn(FHandle, update, false);
    TPaintStruct paint;
    HDC dc = BeginPaint(FHandle, paint);
    if (dc == nullptr) {
        return;
    }
    for (TControl* child : FControls) {
        // Opaque non-windowed children paint all of their area, so it is cut from the clip and not
        // painted twice.
        if (child->Visible() && child->ControlStyle().Contains(csOpaque) && dynamic_cast<TWinControl*>(child) == nullptr) {
            dc->ExcludeClipRect(child->Left(), child->Top(), SaturateInt(std::int64_t{child->Left()} + child->Width()),
                                SaturateInt(std::int64_t{child->Top()} + child->Height()));
        }
    }
    try {
        PaintWindow(dc);
    } catch (...) {
        EndPaint(FHandle, paint);
        throw;
    }
    // If painting freed the control, there is no EndPaint and no child painting.
    if (!life->Alive()) {
        return;
    }
    EndPaint(FHandle, paint);
    PaintControls(update);
}

// Each visible non-windowed child touching the update region gets a DC limited to its bounds and
// that region, passed in WM_PAINT's WParam. It stops if this control is freed or loses its window,
// and releases the DC even when painting throws.
void TWinControl::PaintControls(const TRegion& update)
{
    const auto life = Life();
    for (TControl* child : std::vector<TControl*>(FControls)) {
        if (!life->Alive() || FHandle == 0) {
            return;
        }
        if (std::find(FControls.begin(), FControls.end(), child) == FControls.end() || !child->Visible() ||
            dynamic_cast<TWinControl*>(child) != nullptr || !update.Intersects(child->BoundsRect())) {
            continue;
        }
        HDC dc = GetDCAt(FHandle, child->BoundsRect(), &update);
        if (dc == nullptr) {
            continue;
        }
        try {
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        } catch (...) {
            ReleaseDC(FHandle, dc);
            throw;
        }
        ReleaseDC(FHandle, dc);
    }
}

void TWinControl::PaintChildInto(TControl& child, HDC dc, int x, int y)
{
    if (child.Width() <= 0 || child.Height() <= 0) {
        return;
    }
    // The surface is sized in device pixels and capped at MaxSide per side. With scale 2, a child
    // 100 wide gets 200 pixels.
    const int scale = dc->DeviceScale();
    TPixelSurface pixels(std::min(child.Width(), TPixelSurface::MaxSide / scale) * scale,
                         std::min(child.Height(), TPixelSurface::MaxSide / scale) * scale, 32);
    TSurfaceDC childDC(pixels, scale);
    // The pixels already under the child are copied in first, so parts it leaves unpainted keep
    // them when copied back.
    childDC.BitBlt(0, 0, child.Width(), child.Height(), dc, x, y, SRCCOPY);
    if (auto* windowed = dynamic_cast<TWinControl*>(&child)) {
        windowed->PaintTo(&childDC, 0, 0);
    } else {
        child.Perform(WM_PAINT, reinterpret_cast<WPARAM>(&childDC), 0);
    }
    dc->BitBlt(x, y, child.Width(), child.Height(), &childDC, 0, 0, SRCCOPY);
}

// Renders this control and its windowed children into any DC, its window or not. The erase and
// paint run through WndProc on an offscreen copy, and non-windowed children come in through
// PaintHandler's given-DC path.
void TWinControl::PaintTo(HDC dc, int x, int y)
{
    if (dc == nullptr || FWidth <= 0 || FHeight <= 0) {
        return;
    }
    const int scale = dc->DeviceScale();
    TPixelSurface pixels(std::min(FWidth, TPixelSurface::MaxSide / scale) * scale,
                         std::min(FHeight, TPixelSurface::MaxSide / scale) * scale, 32);
    TSurfaceDC own(pixels, scale);
    own.BitBlt(0, 0, FWidth, FHeight, dc, x, y, SRCCOPY);
    TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(&own), reinterpret_cast<LPARAM>(&own), 0};
    WndProc(erase);
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(&own), 0, 0};
    WndProc(paint);
    for (TControl* child : std::vector<TControl*>(FControls)) {
        // Windowed children recurse through PaintChildInto into their own PaintTo.
        if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed != nullptr && child->Visible()) {
            PaintChildInto(*child, &own, child->Left(), child->Top());
        }
    }
    dc->BitBlt(x, y, FWidth, FHeight, &own, 0, 0, SRCCOPY);
}

void TWinControl::WMPaint(TMessage& message)
{
    PaintHandler(message);
}

void TWinControl::WMEraseBkgnd(TMessage& message)
{
    if (HDC dc = reinterpret_cast<HDC>(message.WParam)) {
        dc->FillRect(ClientRect(), FBrush->Handle());
    }
    // Reports the background as erased even when no DC came with the message.
    message.Result = 1;
}

// Bounds are read from the window before anything else, then the children are realigned. Resize
// runs only outside loading, and nothing runs after the control has been freed.
void TWinControl::WMSize(TMessage& message)
{
    const auto life = Life();
    UpdateBounds();
    DefaultHandler(message);
    if (!life->Alive()) {
        return;
    }
    Realign();
    if (life->Alive() && !ComponentState().Contains(csLoading)) {
        Resize();
    }
}

void TWinControl::WMMove(TMessage& message)
{
    UpdateBounds();
    DefaultHandler(message);
}

void TWinControl::WMWindowPosChanged(TMessage& message)
{
    UpdateBounds();
    DefaultHandler(message);
}

// Only positive constraints change the tracking limits; 0 keeps the default.
void TWinControl::WMGetMinMaxInfo(TMessage& message)
{
    DefaultHandler(message);
    auto* info = reinterpret_cast<TMinMaxInfo*>(message.LParam);
    if (info == nullptr) {
        return;
    }
    const TSizeConstraints& limits = Constraints();
    if (limits.MinWidth > 0) {
        info->ptMinTrackSize.X = limits.MinWidth;
    }
    if (limits.MinHeight > 0) {
        info->ptMinTrackSize.Y = limits.MinHeight;
    }
    if (limits.MaxWidth > 0) {
        info->ptMaxTrackSize.X = limits.MaxWidth;
    }
    if (limits.MaxHeight > 0) {
        info->ptMaxTrackSize.Y = limits.MaxHeight;
    }
}

void TWinControl::ConstraintsChanged()
{
    // The window's size limits are refreshed only if the control survived the base update and has
    // a window.
    const auto life = Life();
    TControl::ConstraintsChanged();
    if (life->Alive() && FHandle != 0) {
        UpdateWindowSizeLimits(FHandle);
    }
}

void TWinControl::WMSetFocus(TMessage& message)
{
    DefaultHandler(message);
}

void TWinControl::WMKillFocus(TMessage& message)
{
    DefaultHandler(message);
}

void TWinControl::WMSetCursor(TMessage& message)
{
    // Only the client area of this control's own window is handled. The hit-test code is read as
    // signed 16 bits because some codes are negative.
    if (static_cast<HWND>(message.WParam) == FHandle &&
        static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(message.LParam))) == HTCLIENT && Screen != nullptr) {
        // A non-default screen cursor wins. Otherwise the cursor of the child under the pointer
        // applies, then this control's own. If all three are default, the default handler decides.
        TCursor cursor = Screen->Cursor();
        if (cursor == crDefault) {
            TPoint point;
            GetCursorPos(point);
            const TControl* control = ControlAtPos(ScreenToClient(point), false);
            if (control != nullptr) {
                cursor = control->Cursor();
            }
            if (cursor == crDefault) {
                cursor = FCursor;
            }
        }
        if (cursor != crDefault) {
            plat::SetCursor(Screen->Cursors(cursor));
            message.Result = 1;
            return;
        }
    }
    DefaultHandler(message);
}

// Returns true when the key is done with. That happens when a form with KeyPreview handles it
// first, when the control is freed, or when KeyDown sets the key to 0. A changed key is written
// back to WParam, so the default handler sees it.
bool TWinControl::DoKeyDown(TMessage& message)
{
    const auto life = Life();
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyDown(message)) {
        return true;
    }
    if (!life->Alive()) {
        return true;
    }
    auto key = static_cast<std::uint16_t>(message.WParam);
    if (!FControlStyle.Contains(csNoStdEvents)) {
        KeyDown(key, KeyDataToShiftState(message.LParam));
        message.WParam = key;
        if (key == 0 || !life->Alive()) {
            return true;
        }
    }
    return false;
}

// Works as DoKeyDown does, but for a typed character and KeyPress.
bool TWinControl::DoKeyPress(TMessage& message)
{
    const auto life = Life();
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyPress(message)) {
        return true;
    }
    if (!life->Alive()) {
        return true;
    }
    auto key = static_cast<char16_t>(message.WParam);
    if (!FControlStyle.Contains(csNoStdEvents)) {
        KeyPress(key);
        message.WParam = key;
        if (key == 0 || !life->Alive()) {
            return true;
        }
    }
    return false;
}

// Works as DoKeyDown does, but for a released key and KeyUp.
bool TWinControl::DoKeyUp(TMessage& message)
{
    const auto life = Life();
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form != this && form->KeyPreview() && form->DoKeyUp(message)) {
        return true;
    }
    if (!life->Alive()) {
        return true;
    }
    auto key = static_cast<std::uint16_t>(message.WParam);
    if (!FControlStyle.Contains(csNoStdEvents)) {
        KeyUp(key, KeyDataToShiftState(message.LParam));
        message.WParam = key;
        if (key == 0 || !life->Alive()) {
            return true;
        }
    }
    return false;
}

void TWinControl::KeyDown(std::uint16_t& key, TShiftState shift)
{
    OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key)
{
    OnKeyPress(this, key);
}

void TWinControl::KeyUp(std::uint16_t& key, TShiftState shift)
{
    OnKeyUp(this, key, shift);
}

void TWinControl::DoEnter()
{
    OnEnter(this);
}

void TWinControl::DoExit()
{
    OnExit(this);
}

// Default processing runs only for a key the events left alive.
void TWinControl::WMKeyDown(TMessage& message)
{
    if (!DoKeyDown(message)) {
        DefaultHandler(message);
    }
}

void TWinControl::WMSysKeyDown(TMessage& message)
{
    if (!DoKeyDown(message)) {
        DefaultHandler(message);
    }
}

void TWinControl::WMKeyUp(TMessage& message)
{
    if (!DoKeyUp(message)) {
        DefaultHandler(message);
    }
}

void TWinControl::WMSysKeyUp(TMessage& message)
{
    if (!DoKeyUp(message)) {
        DefaultHandler(message);
    }
}

void TWinControl::WMChar(TMessage& message)
{
    if (!DoKeyPress(message)) {
        DefaultHandler(message);
    }
}

// The last message a window gets. Its entry leaves the map, and the control no longer counts as
// having a window.
void TWinControl::WMNCDestroy(TMessage& message)
{
    DefaultHandler(message);
    if (FHandle != 0) {
        WindowControls().erase(FHandle);
    }
    FHandle = 0;
    FShowing = false;
}

// Does nothing when an earlier handler already set a result. A point of (-1, -1) goes to no child;
// any other point goes first to the child under it, and falls back to the base behaviour if that
// child returns 0.
void TWinControl::WMContextMenu(TMessage& message)
{
    if (message.Result != 0) {
        return;
    }
    const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    if (!(point.X == -1 && point.Y == -1)) {
        if (TControl* control = ControlAtPos(ScreenToClient(point), false)) {
            message.Result = control->Perform(WM_CONTEXTMENU, 0, message.LParam);
        }
    }
    if (message.Result == 0) {
        TControl::WMContextMenu(message);
    }
}

// Returns 1 when the key was taken here. CM_CHILDKEY asks this control and then its ancestors
// first. Tab, arrows, Enter, Escape and the like become dialog keys for the form, unless the
// control asks for the key or its dialog code covers it. Result 0 lets the key go on to the
// control.
void TWinControl::CNKeyDown(TMessage& message)
{
    message.Result = 1;
    const auto key = static_cast<std::uint16_t>(message.WParam);
    if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) {
        return;
    }
    LRESULT mask = 0;
    switch (key) {
    case VK_TAB:
        mask = DLGC_WANTTAB;
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        mask = DLGC_WANTARROWS;
        break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
        mask = DLGC_WANTALLKEYS;
        break;
    default:
        break;
    }
    if (mask != 0 && Perform(CM_WANTSPECIALKEY, key, 0) == 0 && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form != nullptr && form->Perform(CM_DIALOGKEY, key, message.LParam) != 0) {
            return;
        }
    }
    message.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& message)
{
    // Key releases are never taken here.
    message.Result = 0;
}

void TWinControl::CNChar(TMessage& message)
{
    message.Result = 1;
    // A control whose dialog code lacks DLGC_WANTCHARS offers the character to the form first,
    // e.g. for a mnemonic.
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TCustomForm* form = GetParentForm(this);
        if (form != nullptr && form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) {
            return;
        }
    }
    message.Result = 0;
}

// System keys skip the dialog-code test. The ancestors and then the form get every one.
void TWinControl::CNSysKeyDown(TMessage& message)
{
    message.Result = 1;
    if (Perform(CM_CHILDKEY, message.WParam, reinterpret_cast<LPARAM>(this)) != 0) {
        return;
    }
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0) {
        return;
    }
    message.Result = 0;
}

void TWinControl::CNSysChar(TMessage& message)
{
    message.Result = 0;
    // Space is never passed on, so it gets default handling.
    if (message.WParam == VK_SPACE) {
        return;
    }
    if (TCustomForm* form = GetParentForm(this)) {
        message.Result = form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam);
    }
}

// Passes the question up the chain. At the top, Result stays as it was.
void TWinControl::CMChildKey(TMessage& message)
{
    if (FParent != nullptr) {
        message.Result = FParent->Perform(CM_CHILDKEY, message.WParam, message.LParam);
    }
}

// One child at a time, stopping at the first that handles the key.
void TWinControl::CMDialogKey(TMessage& message)
{
    Broadcast(message);
}

void TWinControl::CMDialogChar(TMessage& message)
{
    Broadcast(message);
}

void TWinControl::CMEnter(TMessage&)
{
    DoEnter();
}

void TWinControl::CMExit(TMessage&)
{
    DoExit();
}

// Only a visible control creates its window and updates its windowed children. Showing is set
// before CM_SHOWINGCHANGED, and set back if that throws.
void TWinControl::UpdateShowing()
{
    const bool show = FVisible;
    if (show) {
        if (FHandle == 0) {
            CreateHandle();
        }
        for (TWinControl* child : std::vector<TWinControl*>(FTabList)) {
            child->UpdateShowing();
        }
    }
    if (FHandle != 0 && FShowing != show) {
        FShowing = show;
        try {
            Perform(CM_SHOWINGCHANGED, 0, 0);
        } catch (...) {
            FShowing = !FShowing;
            throw;
        }
    }
}

// Does nothing unless every ancestor is showing and the topmost is a form.
void TWinControl::UpdateControlState()
{
    const TWinControl* top = this;
    while (top->Parent() != nullptr) {
        top = top->Parent();
        if (!top->Showing()) {
            return;
        }
    }
    if (dynamic_cast<const TCustomForm*>(top) != nullptr) {
        UpdateShowing();
    }
}

void TWinControl::CMShowingChanged(TMessage&)
{
    // Shows or hides the window in place, without moving, sizing, reordering or activating it.
    SetWindowPos(FHandle, 0, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&)
{
    // A control that becomes hidden gives up the focus first.
    if (!FVisible && FParent != nullptr) {
        RemoveFocus(false);
    }
    UpdateControlState();
}

void TWinControl::CMEnabledChanged(TMessage&)
{
    // A disabled control gives up the focus; the window is enabled or disabled to match.
    if (!FEnabled && FParent != nullptr) {
        RemoveFocus(false);
    }
    if (FHandle != 0) {
        EnableWindow(FHandle, FEnabled);
    }
    Invalidate();
}

void TWinControl::CMColorChanged(TMessage&)
{
    // The brush changes before repainting, so the next erase uses the new color, and children that
    // follow the parent's color are told.
    FBrush->SetColor(FColor);
    NotifyControls(CM_PARENTCOLORCHANGED);
    Invalidate();
}

void TWinControl::CMFontChanged(TMessage&)
{
    Invalidate();
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMShowHintChanged(TMessage&)
{
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMBiDiModeChanged(TMessage&)
{
    Invalidate();
    NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::CMTextChanged(TMessage&)
{
    Invalidate();
}

void TWinControl::CMInvalidate(TMessage&)
{
    Invalidate();
}

} // namespace plat
