// The canvas of a control: paint contexts while painting, contexts of the
// control's window taken for use outside painting and given back by the
// application, and a blank context for controls without window.
#include "platform/controls/control_canvas.h"

#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/canvas/surface_dc.h"
#include "platform/controls/control.h"
#include "platform/controls/win_control.h"
#include "platform/controls/window_paint.h"

#include <algorithm>
#include <vector>

namespace plat {

PLAT_DEFINE_CLASS(TControlCanvas, TCanvas)

namespace {

// Lists every canvas that holds a context taken from a window, so FreeDeviceContexts can give them
// all back.
std::vector<TControlCanvas*>& CanvasesWithContexts()
{
    static std::vector<TControlCanvas*> canvases;
    return canvases;
}

// A context that measures text but shows nothing.
TDeviceContext& BlankContext()
{
    // One 1×1, 32-bit surface and its context, shared by every canvas that finds no window to draw
    // on.
    static TPixelSurface pixels(1, 1, 32);
    static TSurfaceDC context(pixels);
    return context;
}

} // namespace

TControlCanvas::TControlCanvas(TControl* control) : FControl(control) {}

TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

// Any taken context is given back first. FPainting keeps FreeHandle from unbinding the paint
// context, so painting ends only with a call that passes nullptr.
void TControlCanvas::SetPaintContext(HDC dc)
{
    FreeHandle();
    FPainting = dc != nullptr;
    Bind(dc);
}

// The old context gets its layout back before it is let go. With right-to-left reading, the new
// one gets LAYOUT_RTL, and its earlier layout is kept for that restore.
void TControlCanvas::Bind(HDC dc)
{
    if (FLayoutGiven) {
        Handle()->SetLayout(FLayoutBefore);
        FLayoutGiven = false;
    }
    SetHandle(dc);
    if (dc != nullptr && FControl != nullptr && FControl->UseRightToLeftReading()) {
        FLayoutBefore = dc->SetLayout(LAYOUT_RTL);
        FLayoutGiven = true;
    }
}

void TControlCanvas::EnsureHandle()
{
    if (Handle() != nullptr) {
        return;
    }
    HDC dc = nullptr;
    std::intptr_t from = 0;
    // A windowed control draws on its own window. A control without a window draws on its parent's
    // window, clipped to its bounds. The blank context is never listed.
    if (auto* windowed = dynamic_cast<TWinControl*>(FControl); windowed != nullptr && windowed->HandleAllocated()) {
        from = windowed->Handle();
        dc = GetDC(from);
    } else if (FControl != nullptr && dynamic_cast<TWinControl*>(FControl) == nullptr && FControl->Parent() != nullptr &&
               FControl->Parent()->HandleAllocated()) {
        from = FControl->Parent()->Handle();
        dc = GetDCAt(from, FControl->BoundsRect(), nullptr);
    }
    if (dc == nullptr) {
        Bind(&BlankContext());
        return;
    }
    FTaken = dc;
    FTakenFrom = from;
    CanvasesWithContexts().push_back(this);
    Bind(dc);
}

void TControlCanvas::FreeHandle()
{
    if (FTaken == nullptr) {
        if (!FPainting && Handle() == &BlankContext()) {
            Bind(nullptr);
        }
        return;
    }
    std::erase(CanvasesWithContexts(), this);
    HDC taken = FTaken;
    FTaken = nullptr;
    // Bind restores the layout while the context is still held, before ReleaseDC gives it back.
    Bind(nullptr);
    ReleaseDC(FTakenFrom, taken);
    FTakenFrom = 0;
}

void TControlCanvas::FreeDeviceContexts()
{
    // Iterates over a copy, because FreeHandle erases each canvas from the list.
    const std::vector<TControlCanvas*> canvases = CanvasesWithContexts();
    for (TControlCanvas* canvas : canvases) {
        canvas->FreeHandle();
    }
}

} // namespace plat
