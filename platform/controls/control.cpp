// TControl: bounds, alignment requests, the property setters with their
// notifications, mouse messages turned into events, and the dispatch of
// messages through the class tables.
#include "platform/controls/control.h"

#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/win_control.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_paint.h"

#include <algorithm>
#include <cstring>

namespace plat {

// Registers TControl's published properties under TComponent, each with its getter and setter.
// Enumerations and sets list their value names. Font has no setter and is reached through its
// getter.
PLAT_DEFINE_CLASS(TControl, TComponent,
    Published("Left", &TControl::Left, &TControl::SetLeft),
    Published("Top", &TControl::Top, &TControl::SetTop),
    Published("Width", &TControl::Width, &TControl::SetWidth),
    Published("Height", &TControl::Height, &TControl::SetHeight),
    Published("Align", &TControl::Align, &TControl::SetAlign,
              {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"})
        .Default(alNone),
    Published("AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins).Default(false),
    Published("Anchors", &TControl::Anchors, &TControl::SetAnchors, {"akLeft", "akTop", "akRight", "akBottom"})
        .Default(TAnchors{akLeft, akTop}),
    Published("Caption", &TControl::Caption, &TControl::SetCaption).Default(""),
    Published("Color", &TControl::Color, &TControl::SetColor),
    Published("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault),
    Published("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true),
    Published("Font", &TControl::Font, nullptr),
    Published("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0),
    Published("Hint", &TControl::Hint, &TControl::SetHint).Default(""),
    Published("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false),
    Published("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true),
    Published("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true),
    Published("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false),
    Published("Visible", &TControl::Visible, &TControl::SetVisible).Default(true))

namespace {

// A point of a mouse message in the control's client coordinates.
TPoint MessagePoint(const TMessage& message)
{
    // The coordinates are taken as signed values, so points left of or above the control stay
    // negative.
    return Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
}

} // namespace

const TMessageTable& TControl::StaticMessages()
{
    using TSelf = TControl;
    // The table is built once, and its parent is nullptr. A message not found in it goes to
    // DefaultHandler through DispatchFrom.
    static const TMessageTable table(nullptr, {
        PLAT_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
        PLAT_MESSAGE(WM_LBUTTONDBLCLK, WMLButtonDblClk)
        PLAT_MESSAGE(WM_LBUTTONUP, WMLButtonUp)
        PLAT_MESSAGE(WM_RBUTTONDOWN, WMRButtonDown)
        PLAT_MESSAGE(WM_RBUTTONDBLCLK, WMRButtonDblClk)
        PLAT_MESSAGE(WM_RBUTTONUP, WMRButtonUp)
        PLAT_MESSAGE(WM_MBUTTONDOWN, WMMButtonDown)
        PLAT_MESSAGE(WM_MBUTTONDBLCLK, WMMButtonDblClk)
        PLAT_MESSAGE(WM_MBUTTONUP, WMMButtonUp)
        PLAT_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
        PLAT_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
        PLAT_MESSAGE(WM_CONTEXTMENU, WMContextMenu)
        PLAT_MESSAGE(WM_CANCELMODE, WMCancelMode)
        PLAT_MESSAGE(WM_GETTEXT, WMGetText)
        PLAT_MESSAGE(WM_GETTEXTLENGTH, WMGetTextLength)
        PLAT_MESSAGE(WM_SETTEXT, WMSetText)
        PLAT_MESSAGE(CM_VISIBLECHANGED, CMVisibleChanged)
        PLAT_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
        PLAT_MESSAGE(CM_FONTCHANGED, CMFontChanged)
        PLAT_MESSAGE(CM_COLORCHANGED, CMColorChanged)
        PLAT_MESSAGE(CM_PARENTCOLORCHANGED, CMParentColorChanged)
        PLAT_MESSAGE(CM_PARENTFONTCHANGED, CMParentFontChanged)
        PLAT_MESSAGE(CM_PARENTSHOWHINTCHANGED, CMParentShowHintChanged)
        PLAT_MESSAGE(CM_BIDIMODECHANGED, CMBiDiModeChanged)
        PLAT_MESSAGE(CM_PARENTBIDIMODECHANGED, CMParentBiDiModeChanged)
        PLAT_MESSAGE(CM_HITTEST, CMHitTest)
        PLAT_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
        PLAT_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
        PLAT_MESSAGE(CM_MOUSEWHEEL, CMMouseWheel)
    });
    return table;
}

// FLife is shared so that a handler holding a copy can tell, after running user callbacks, whether
// this control was destroyed meanwhile.
TControl::TControl(TComponent* owner)
    : TComponent(owner), FFont(std::make_unique<TFont>()), FLife(std::make_shared<TControlLife>())
{
    // Every change to the control's own font runs FontChanged, which ends font inheritance.
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl()
{
    // This marks the control dead before anything else. Any handler up the stack that holds FLife
    // then stops touching this control.
    FLife->FAlive = false;
    Destroying();
    // This releases capture so it never points at a destroyed control.
    if (GetCaptureControl() == this) {
        SetCaptureControl(nullptr);
    }
    if (Application != nullptr) {
        Application->ControlDestroyed(this);
    }
    if (FParent != nullptr) {
        FParent->RemoveControl(this);
    }
    FFont->OnChange = nullptr;
}

void TControl::WndProc(TMessage& message)
{
    if (message.Msg >= WM_MOUSEFIRST && message.Msg <= WM_MOUSELAST) {
        // Controls that take no double clicks see a second press.
        if (!FControlStyle.Contains(csDoubleClicks) &&
            (message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDBLCLK || message.Msg == WM_MBUTTONDBLCLK)) {
            // The three buttons' double-click messages all sit at the same distance from their
            // press messages. Subtracting that distance turns each one into its press.
            message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        }
        if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) {
            // csLButtonDown is set from a left press or double click until the left release.
            FControlState.Include(csLButtonDown);
        } else if (message.Msg == WM_LBUTTONUP) {
            FControlState.Exclude(csLButtonDown);
        }
    }
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message)
{
    DispatchFrom(Messages(), message);
}

void TControl::DispatchFrom(const TMessageTable& table, TMessage& message)
{
    // The handler found for the message is called, and otherwise DefaultHandler is called.
    if (const TMessageHandler handler = table.Find(message.Msg)) {
        handler(*this, message);
    } else {
        DefaultHandler(message);
    }
}

// The base control has no default handling. A message with no handler is dropped here unless a
// subclass overrides this.
void TControl::DefaultHandler(TMessage&) {}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Result starts at 0 and is whatever the handler leaves in it.
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent) {
        return;
    }
    if (parent == this) {
        throw EInvalidOperation("A control cannot have itself as its parent");
    }
    if (parent != nullptr) {
        // This walks up the new parent's chain. The move is refused if this control is among its
        // ancestors, which would make a cycle.
        for (const TWinControl* above = parent; above != nullptr; above = above->Parent()) {
            if (above == this) {
                throw EInvalidOperation("A control cannot have one of its children as its parent");
            }
        }
    }
    if (FParent != nullptr) {
        // The control is removed from the old parent before it is inserted into the new one.
        FParent->RemoveControl(this);
    }
    // Anchors remember the place anew in the new parent.
    FAnchorPlace.Known = false;
    if (parent != nullptr) {
        parent->InsertControl(this);
    }
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // BoundsRequested sees every request, including one that changes nothing.
    BoundsRequested(left, top, width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) {
        return;
    }
    // Both the old and the new area are invalidated, so the parent repaints where the control was
    // and where it is now.
    Invalidate();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    // Resize is held back while loading.
    if (!ComponentState().Contains(csLoading)) {
        Resize();
    }
}

TRect TControl::BoundsRect() const
{
    return Bounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetBoundsRect(const TRect& rect)
{
    // The rectangle's size is clamped into int range.
    SetBounds(rect.Left, rect.Top, SaturateInt(rect.Width()), SaturateInt(rect.Height()));
}

TRect TControl::ClientRect() const
{
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(int value)
{
    // Keeps the difference between outer and client size. For example, with width 100 and client
    // width 96, asking for 200 gives 204. The sum is done in 64 bits before clamping.
    SetWidth(SaturateInt(std::int64_t{FWidth} - ClientWidth() + value));
}

void TControl::SetClientHeight(int value)
{
    SetHeight(SaturateInt(std::int64_t{FHeight} - ClientHeight() + value));
}

TPoint TControl::ClientOrigin() const
{
    // A control without a parent takes its own Left and Top as its origin. Otherwise the offsets
    // add up through each parent's origin.
    if (FParent == nullptr) {
        return Point(FLeft, FTop);
    }
    const TPoint origin = FParent->ClientOrigin();
    return Point(SaturateInt(std::int64_t{origin.X} + FLeft), SaturateInt(std::int64_t{origin.Y} + FTop));
}

TPoint TControl::ClientToScreen(TPoint point) const
{
    const TPoint origin = ClientOrigin();
    return Point(SaturateInt(std::int64_t{point.X} + origin.X), SaturateInt(std::int64_t{point.Y} + origin.Y));
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    const TPoint origin = ClientOrigin();
    return Point(SaturateInt(std::int64_t{point.X} - origin.X), SaturateInt(std::int64_t{point.Y} - origin.Y));
}

TPoint TControl::ClientToParent(TPoint point, TWinControl* parent) const
{
    if (parent == nullptr) {
        parent = FParent;
    }
    if (parent == nullptr) {
        throw EInvalidOperation("Control has no parent window");
    }
    // The conversion goes through screen coordinates, so any window can be given as the parent,
    // not only the direct one.
    return parent->ScreenToClient(ClientToScreen(point));
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign) {
        return;
    }
    const TAlign old = FAlign;
    FAlign = value;
    // While loading, a change between two aligned values does not realign, because Loaded requests
    // alignment later. A change into or out of alNone realigns at once.
    if (old == alNone || value == alNone || !ComponentState().Contains(csLoading)) {
        RequestAlign();
    }
}

void TControl::RequestAlign()
{
    if (FParent != nullptr) {
        FParent->AlignControl(this);
    }
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible) {
        return;
    }
    // VisibleChanging runs while the old value still holds.
    VisibleChanging();
    FVisible = value;
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled) {
        return;
    }
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const std::string& value)
{
    if (value == FText) {
        return;
    }
    // WMSetText stores the text. CM_TEXTCHANGED has no entry in the table, so it reaches
    // DefaultHandler.
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetColor(TColor value)
{
    if (value == FColor) {
        return;
    }
    FColor = value;
    // An explicit colour ends inheritance from the parent.
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor) {
        return;
    }
    FParentColor = value;
    // While reading, the notice is held back. Loaded sends it once reading has finished.
    if (FParent != nullptr && !ComponentState().Contains(csReading)) {
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
    }
}

void TControl::SetFont(const TFont* value)
{
    if (value != nullptr) {
        // The font is copied, not shared. A null source leaves the font unchanged.
        FFont->Assign(value);
    }
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont) {
        return;
    }
    FParentFont = value;
    if (FParent != nullptr && !ComponentState().Contains(csReading)) {
        Perform(CM_PARENTFONTCHANGED, 0, 0);
    }
}

void TControl::FontChanged(TObject*)
{
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode value)
{
    if (value == FBiDiMode) {
        return;
    }
    FBiDiMode = value;
    // An explicit mode ends inheritance from the parent.
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool value)
{
    if (value == FParentBiDiMode) {
        return;
    }
    FParentBiDiMode = value;
    if (FParent != nullptr && !ComponentState().Contains(csReading)) {
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    }
}

void TControl::SetShowHint(bool value)
{
    if (value == FShowHint) {
        return;
    }
    FShowHint = value;
    // An explicit value ends inheritance from the parent.
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value)
{
    if (value == FParentShowHint) {
        return;
    }
    FParentShowHint = value;
    if (FParent != nullptr && !ComponentState().Contains(csReading)) {
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    }
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor) {
        return;
    }
    FCursor = value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* value)
{
    if (value == FPopupMenu) {
        return;
    }
    if (FPopupMenu != nullptr) {
        // The free notification lets Notification clear FPopupMenu when the menu is destroyed.
        FPopupMenu->RemoveFreeNotification(this);
    }
    FPopupMenu = value;
    if (value != nullptr) {
        value->FreeNotification(this);
    }
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu) {
        // This drops the pointer to a popup menu that is being destroyed.
        FPopupMenu = nullptr;
    }
}

void TControl::Loaded()
{
    TComponent::Loaded();
    if (FParent != nullptr) {
        // Applies the inherited colour, font and reading mode whose notices the setters held back
        // while reading.
        if (FParentColor) {
            Perform(CM_PARENTCOLORCHANGED, 0, 0);
        }
        if (FParentFont) {
            Perform(CM_PARENTFONTCHANGED, 0, 0);
        }
        if (FParentBiDiMode) {
            Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        }
    }
    // The place read is the one the anchors keep.
    FAnchorPlace.Known = false;
    RequestAlign();
    AdjustSize();
}

bool TControl::MouseCapture() const
{
    // Capture belongs to one control at a time.
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool value)
{
    if (value == MouseCapture()) {
        return;
    }
    SetCaptureControl(value ? this : nullptr);
}

void TControl::Invalidate()
{
    // A control is drawn by its parent's window, so its bounds are invalidated there. Nothing
    // happens without a parent, while hidden, or before the parent has a handle.
    if (FParent == nullptr || !FVisible || !FParent->HandleAllocated()) {
        return;
    }
    const TRect rect = BoundsRect();
    // The background is erased unless the control paints all of its area itself.
    InvalidateRect(FParent->FHandle, &rect, !FControlStyle.Contains(csOpaque));
}

void TControl::Update()
{
    if (FParent != nullptr) {
        // A control without a parent has nothing to update.
        FParent->Update();
    }
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::MoveAmongSiblings(bool topMost)
{
    if (FParent == nullptr) {
        return;
    }
    auto& siblings = FParent->FControls;
    // The end of the parent's list is the top of the z-order, and the front is the bottom.
    std::erase(siblings, this);
    if (topMost) {
        siblings.push_back(this);
    } else {
        siblings.insert(siblings.begin(), this);
    }
}

void TControl::SetZOrder(bool topMost)
{
    MoveAmongSiblings(topMost);
    Invalidate();
}

bool TControl::Showing() const
{
    // A control without a parent never counts as showing.
    return FVisible && FParent != nullptr && FParent->Showing();
}

bool TControl::IsVisibleAt(int x, int y) const
{
    // x and y are in client coordinates.
    return Showing() && ClientRect().Contains(x, y);
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent component that is not a windowed control is ignored.
    if (auto* windowed = dynamic_cast<TWinControl*>(parent)) {
        SetParent(windowed);
    }
}

void TControl::Click()
{
    OnClick(this);
}

void TControl::DblClick()
{
    OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    OnMouseUp(this, button, shift, x, y);
}

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    bool handled = false;
    const auto life = FLife;
    OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    // The up and down events run only if OnMouseWheel left the wheel unhandled and did not destroy
    // the control. A negative delta counts as down, and zero or more counts as up. For example,
    // -120 goes to the down handler.
    if (!handled && life->Alive()) {
        handled = wheelDelta < 0 ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos);
    }
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    bool handled = false;
    OnMouseWheelDown(this, shift, mousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    bool handled = false;
    OnMouseWheelUp(this, shift, mousePos, handled);
    return handled;
}

void TControl::DoMouseEnter()
{
    OnMouseEnter(this);
}

void TControl::DoMouseLeave()
{
    OnMouseLeave(this);
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled)
{
    OnContextPopup(this, mousePos, handled);
}

void TControl::Resize()
{
    OnResize(this);
}

void TControl::SendCancelMode(TControl* sender)
{
    // Without a parent form, nothing is cancelled.
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr) {
        form->SendCancelMode(sender);
    }
}

void TControl::MouseDownMessage(TMouseButton button, bool doubleClick, TMessage& message)
{
    const auto life = FLife;
    // Cancelling the mode first ends other controls' pending clicks and capture. The callbacks it
    // runs may destroy this control.
    SendCancelMode(this);
    if (!life->Alive()) {
        return;
    }
    // Capture keeps the release coming to this control even when the mouse leaves it.
    if (button == mbLeft && FControlStyle.Contains(csCaptureMouse)) {
        SetMouseCapture(true);
    }
    if (button == mbLeft) {
        if (doubleClick) {
            if (FControlStyle.Contains(csClickEvents)) {
                DblClick();
            }
        } else if (FControlStyle.Contains(csClickEvents)) {
            // A single left press only marks the click. MouseUpMessage fires it on release.
            FControlState.Include(csClicked);
        }
    }
    if (!life->Alive() || FControlStyle.Contains(csNoStdEvents)) {
        return;
    }
    // The press event carries ssDouble for a double click.
    TShiftState shift = KeysToShiftState(static_cast<std::uint32_t>(message.WParam));
    if (doubleClick) {
        shift.Include(ssDouble);
    }
    const TPoint point = MessagePoint(message);
    MouseDown(button, shift, point.X, point.Y);
}

void TControl::MouseUpMessage(TMouseButton button, TMessage& message)
{
    const auto life = FLife;
    const TPoint point = MessagePoint(message);
    if (button == mbLeft) {
        if (FControlStyle.Contains(csCaptureMouse)) {
            SetMouseCapture(false);
        }
        // A click fires only for a marked press that is released inside the client area. For
        // example, with width 50, a release at x = 60 gives no click.
        if (FControlState.Contains(csClicked)) {
            FControlState.Exclude(csClicked);
            if (ClientRect().Contains(point.X, point.Y)) {
                Click();
            }
        }
    }
    // The release event runs unless a click handler destroyed the control.
    if (!life->Alive() || FControlStyle.Contains(csNoStdEvents)) {
        return;
    }
    MouseUp(button, KeysToShiftState(static_cast<std::uint32_t>(message.WParam)), point.X, point.Y);
}

void TControl::WMLButtonDown(TMessage& message)
{
    MouseDownMessage(mbLeft, false, message);
}

void TControl::WMLButtonDblClk(TMessage& message)
{
    MouseDownMessage(mbLeft, true, message);
}

void TControl::WMLButtonUp(TMessage& message)
{
    MouseUpMessage(mbLeft, message);
}

void TControl::WMRButtonDown(TMessage& message)
{
    MouseDownMessage(mbRight, false, message);
}

void TControl::WMRButtonDblClk(TMessage& message)
{
    MouseDownMessage(mbRight, true, message);
}

void TControl::WMRButtonUp(TMessage& message)
{
    // A windowed control's default handling asks for its context menu
    // first; a control without window gets it through its parent's.
    const auto life = FLife;
    DefaultHandler(message);
    if (life->Alive()) {
        MouseUpMessage(mbRight, message);
    }
}

void TControl::WMMButtonDown(TMessage& message)
{
    MouseDownMessage(mbMiddle, false, message);
}

void TControl::WMMButtonDblClk(TMessage& message)
{
    MouseDownMessage(mbMiddle, true, message);
}

void TControl::WMMButtonUp(TMessage& message)
{
    MouseUpMessage(mbMiddle, message);
}

void TControl::WMMouseMove(TMessage& message)
{
    // A control styled with csNoStdEvents gets no mouse-move event.
    if (FControlStyle.Contains(csNoStdEvents)) {
        return;
    }
    const TPoint point = MessagePoint(message);
    MouseMove(KeysToShiftState(static_cast<std::uint32_t>(message.WParam)), point.X, point.Y);
}

void TControl::WMMouseWheel(TMessage& message)
{
    // The form hands the wheel to its focused control, which passes it up.
    TCustomForm* form = GetParentForm(this);
    // Without a form, or with no focused control, the control handles the wheel itself. The result
    // is passed back to the sender.
    TControl* target = (form != nullptr && form->FocusedControl() != nullptr) ? form->FocusedControl() : this;
    message.Result = target->Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
}

void TControl::CMMouseWheel(TMessage& message)
{
    const auto life = FLife;
    // The delta is in the high word of WParam, and the key flags are in the low word.
    const int delta = GET_WHEEL_DELTA_WPARAM(message.WParam);
    const TShiftState shift = KeysToShiftState(LOWORD(message.WParam));
    const TPoint point = MessagePoint(message);
    message.Result = 0;
    if (DoMouseWheel(shift, delta, point)) {
        message.Result = 1;
    } else if (life->Alive() && FParent != nullptr) {
        // The wheel is passed up the parent chain until some control handles it. The result stays
        // 0 if none does.
        message.Result = FParent->Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
    }
}

void TControl::WMContextMenu(TMessage& message)
{
    // A nonzero result means another handler has already dealt with the menu.
    if (message.Result != 0) {
        return;
    }
    TPoint point = MessagePoint(message);
    // The point (-1, -1) marks a menu asked for from the keyboard. The handler then gets (-1, -1),
    // and the menu opens at the control's client origin on screen.
    const bool fromKeyboard = point.X == -1 && point.Y == -1;
    TPoint client = fromKeyboard ? Point(-1, -1) : ScreenToClient(point);
    bool handled = false;
    const auto life = FLife;
    DoContextPopup(client, handled);
    if (handled || !life->Alive()) {
        message.Result = 1;
        return;
    }
    auto* menu = dynamic_cast<IPopupMenu*>(FPopupMenu);
    if (menu == nullptr || !menu->AutoPopup()) {
        // The default handling asks the parent window.
        DefaultHandler(message);
        return;
    }
    // Pending clicks and capture are cancelled everywhere before the menu takes the mouse.
    SendCancelMode(nullptr);
    if (!life->Alive()) {
        return;
    }
    if (fromKeyboard) {
        point = ClientToScreen(Point(0, 0));
    }
    menu->PopupFor(this, point);
    message.Result = 1;
}

void TControl::WMCancelMode(TMessage& message)
{
    // A cancel drops capture and any pending click, so no click fires on the next release.
    if (MouseCapture()) {
        SetMouseCapture(false);
    }
    FControlState.Exclude(csClicked);
    DefaultHandler(message);
}

void TControl::WMGetText(TMessage& message)
{
    char* buffer = reinterpret_cast<char*>(message.LParam);
    if (buffer == nullptr || message.WParam == 0) {
        message.Result = 0;
        return;
    }
    // WParam is the buffer size including the terminator, so at most WParam - 1 bytes are copied.
    // For example, "Hello" with WParam 4 gives "Hel" and a result of 3. A null buffer or a zero
    // size writes nothing and returns 0.
    const std::size_t copied = std::min<std::size_t>(FText.size(), message.WParam - 1);
    std::memcpy(buffer, FText.data(), copied);
    buffer[copied] = '\0';
    message.Result = static_cast<LRESULT>(copied);
}

void TControl::WMGetTextLength(TMessage& message)
{
    // The length is in bytes, without a terminator.
    message.Result = static_cast<LRESULT>(FText.size());
}

void TControl::WMSetText(TMessage& message)
{
    const char* text = reinterpret_cast<const char*>(message.LParam);
    // A null text pointer clears the text.
    FText = text ? text : "";
    DefaultHandler(message);
    message.Result = 1;
}

void TControl::CMVisibleChanged(TMessage&)
{
    // The background is always erased, and unlike Invalidate this also works once FVisible is
    // false. This is needed so that hiding a control clears the place where it was.
    if (FParent != nullptr && FParent->HandleAllocated()) {
        const TRect rect = BoundsRect();
        InvalidateRect(FParent->FHandle, &rect, true);
    }
}

void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMFontChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMColorChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMParentColorChanged(TMessage& message)
{
    if (!FParentColor || FParent == nullptr) {
        return;
    }
    // A nonzero WParam means LParam carries the colour to take. Otherwise the parent's colour is
    // read.
    const TColor color = message.WParam != 0 ? static_cast<TColor>(message.LParam) : FParent->Color();
    if (color != FColor) {
        SetColor(color);
    }
    // This is set again because SetColor ends inheritance.
    FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& message)
{
    if (!FParentFont || FParent == nullptr) {
        return;
    }
    // A nonzero WParam means LParam points to the font to copy. Otherwise the parent's font is
    // used.
    const TFont* source = message.WParam != 0 ? reinterpret_cast<const TFont*>(message.LParam) : FParent->Font();
    SetFont(source);
    // This is set again because a change to the control's own font, through FontChanged, ends
    // inheritance.
    FParentFont = true;
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    if (FParentShowHint && FParent != nullptr && FParent->ShowHint() != FShowHint) {
        SetShowHint(FParent->ShowHint());
        // This is set again because SetShowHint ends inheritance.
        FParentShowHint = true;
    }
}

void TControl::CMBiDiModeChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMParentBiDiModeChanged(TMessage&)
{
    if (FParentBiDiMode && FParent != nullptr && FParent->BiDiMode() != FBiDiMode) {
        SetBiDiMode(FParent->BiDiMode());
        // This is set again because SetBiDiMode ends inheritance.
        FParentBiDiMode = true;
    }
}

void TControl::CMHitTest(TMessage& message)
{
    // The whole control counts as client area for hit testing.
    message.Result = HTCLIENT;
}

void TControl::NotifyParentMouse(UINT msg, TControl* child)
{
    if (FParent != nullptr) {
        // The child concerned is passed in LParam, so ancestors can tell which control the mouse
        // entered or left.
        FParent->Perform(msg, 0, reinterpret_cast<LPARAM>(child));
    }
}

void TControl::CMMouseEnter(TMessage& message)
{
    const auto life = FLife;
    // LParam 0 means this control itself was entered, so it tells its parent and fires its own
    // event. A nonzero LParam is a descendant's notice being passed further up, which fires no
    // event here.
    NotifyParentMouse(CM_MOUSEENTER, message.LParam != 0 ? reinterpret_cast<TControl*>(message.LParam) : this);
    if (message.LParam == 0 && life->Alive()) {
        DoMouseEnter();
    }
}

void TControl::CMMouseLeave(TMessage& message)
{
    const auto life = FLife;
    // This works the same way as CMMouseEnter, for leaving.
    NotifyParentMouse(CM_MOUSELEAVE, message.LParam != 0 ? reinterpret_cast<TControl*>(message.LParam) : this);
    if (message.LParam == 0 && life->Alive()) {
        DoMouseLeave();
    }
}

TCustomForm* GetParentForm(const TControl* control, bool topForm)
{
    TCustomForm* found = nullptr;
    // The search starts with the control itself. It stops at the nearest form unless topForm asks
    // for the outermost one.
    for (const TControl* each = control; each != nullptr; each = each->Parent()) {
        if (auto* form = dynamic_cast<TCustomForm*>(const_cast<TControl*>(each))) {
            found = form;
            if (!topForm) {
                break;
            }
        }
    }
    return found;
}

TCustomForm* ValidParentForm(const TControl* control)
{
    TCustomForm* form = GetParentForm(control);
    if (form == nullptr) {
        // The message names the control, or uses an empty name for a null control.
        throw EInvalidOperation("Control '" + (control ? control->Name() : std::string()) + "' has no parent window");
    }
    return form;
}

TShiftState KeysToShiftState(std::uint32_t keys)
{
    TShiftState shift;
    if (keys & MK_SHIFT) {
        shift.Include(ssShift);
    }
    if (keys & MK_CONTROL) {
        shift.Include(ssCtrl);
    }
    if (keys & MK_LBUTTON) {
        shift.Include(ssLeft);
    }
    if (keys & MK_RBUTTON) {
        shift.Include(ssRight);
    }
    if (keys & MK_MBUTTON) {
        shift.Include(ssMiddle);
    }
    // Mouse key flags carry no Alt bit, so Alt is read from the live key state. A negative value
    // means the key is down.
    if (GetKeyState(VK_MENU) < 0) {
        shift.Include(ssAlt);
    }
    return shift;
}

TShiftState KeyDataToShiftState(LPARAM keyData)
{
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) {
        shift.Include(ssShift);
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        shift.Include(ssCtrl);
    }
    // Shift and Ctrl come from the live key state. Alt comes from the flag in the key data.
    if ((static_cast<std::uint32_t>(keyData) & KEYDATA_ALTDOWN) != 0) {
        shift.Include(ssAlt);
    }
    return shift;
}

TShiftState GetShiftState()
{
    // The current key flags are converted the same way as a mouse message's flags.
    TShiftState shift = KeysToShiftState(CurrentKeyFlags());
    return shift;
}

} // namespace plat
