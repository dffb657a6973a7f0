// Reading order of controls: the mode shared with the parent until a control
// sets its own, and canvases that read right to left while their control
// does, giving the context its layout back when the control is done.
#include "tests/platform/controls/controls_fixture.h"

#include "platform/canvas/pixel_surface.h"
#include "platform/controls/graphic_control.h"
#include "platform/controls/window_paint.h"

#include <string>
#include <vector>

namespace plat::test {
namespace {

// Writes its caption at (2, 2) and notes its canvas's orientation.
class TCaptionWriter : public TGraphicControl {
public:
    explicit TCaptionWriter(TComponent* owner) : TGraphicControl(owner) { FControlStyle.Include(csOpaque); }
    TCanvasOrientation PaintedIn = coLeftToRight;

protected:
    void Paint() override
    {
        PaintedIn = Canvas()->CanvasOrientation();
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->FillRect(Rect(0, 0, Width(), Height()));
        Canvas()->Font()->SetName("DejaVu Sans");
        Canvas()->Font()->SetHeight(-20);
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->TextOut(2, 2, Caption());
    }
};

using TBiDiModeTest = TControlsTest;

TEST_F(TBiDiModeTest, TheModeFollowsTheParentUntilAControlSetsItsOwn)
{
    TForm* form = NewForm("Form");
    TSpyControl* panel = NewSpy(form, "Panel", Rect(10, 10, 200, 100));
    auto* inner = Place(new TCaptionWriter(form), panel, Rect(5, 5, 50, 30));
    TSpyControl* own = NewSpy(form, "Own", Rect(10, 120, 200, 200));
    own->SetBiDiMode(bdRightToLeftNoAlign);
    EXPECT_FALSE(own->ParentBiDiMode()) << "a mode of its own";
    own->SetBiDiMode(bdLeftToRight);

    form->SetBiDiMode(bdRightToLeftReadingOnly);
    EXPECT_EQ(panel->BiDiMode(), bdRightToLeftReadingOnly);
    EXPECT_EQ(inner->BiDiMode(), bdRightToLeftReadingOnly) << "down to the parent's children";
    EXPECT_TRUE(inner->ParentBiDiMode());
    EXPECT_EQ(own->BiDiMode(), bdLeftToRight);
    own->SetParentBiDiMode(true);
    EXPECT_EQ(own->BiDiMode(), bdRightToLeftReadingOnly) << "taken from the parent again";
    auto* later = Place(new TCaptionWriter(form), form, Rect(250, 10, 300, 40));
    EXPECT_EQ(later->BiDiMode(), bdRightToLeftReadingOnly) << "placed on the parent";

    struct TCase {
        TBiDiMode Mode;
        bool Reading;
        bool Alignment;
    } cases[] = {{bdLeftToRight, false, false},
        {bdRightToLeft, true, true},
        {bdRightToLeftNoAlign, true, false},
        {bdRightToLeftReadingOnly, true, false}};
    for (const TCase& c : cases) {
        later->SetBiDiMode(c.Mode);
        EXPECT_EQ(later->UseRightToLeftReading(), c.Reading) << int{c.Mode};
        EXPECT_EQ(later->UseRightToLeftAlignment(), c.Alignment) << int{c.Mode};
    }
}

// "abc!" read right to left shows as "!abc" does left to right. The control
// that reads right to left paints first on the parent's context; the one
// after it reads left to right again.
TEST_F(TBiDiModeTest, TheCanvasOfAControlThatReadsRightToLeftWritesRightToLeft)
{
    TForm* form = NewForm("Form");
    auto* rightToLeft = Place(new TCaptionWriter(form), form, Rect(10, 10, 110, 40));
    auto* leftToRight = Place(new TCaptionWriter(form), form, Rect(10, 50, 110, 80));
    rightToLeft->SetCaption("abc!");
    rightToLeft->SetBiDiMode(bdRightToLeftReadingOnly);
    leftToRight->SetCaption("!abc");
    Pump();
    EXPECT_EQ(rightToLeft->PaintedIn, coRightToLeft);
    EXPECT_EQ(leftToRight->PaintedIn, coLeftToRight);

    auto rowsOf = [&](TControl* control) {
        const auto pixels = Host.Capture(form->Handle());
        TRect window;
        GetWindowRect(form->Handle(), window);
        const TPoint origin = control->ClientToScreen(Point(0, 0));
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < control->Height(); ++y) {
            const std::uint8_t* row = pixels->ScanLine(origin.Y - window.Top + y) + 4 * (origin.X - window.Left);
            bytes.insert(bytes.end(), row, row + 4 * control->Width());
        }
        return bytes;
    };
    EXPECT_EQ(rowsOf(rightToLeft), rowsOf(leftToRight));

    leftToRight->SetCaption("abc!");
    leftToRight->Invalidate();
    Pump();
    EXPECT_NE(rowsOf(rightToLeft), rowsOf(leftToRight)) << "the same text reads the other way";
}

} // namespace
} // namespace plat::test
