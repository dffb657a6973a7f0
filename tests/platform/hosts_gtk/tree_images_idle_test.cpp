// A data tree with images in a real window: once shown, the program's
// main loop gets idle (a handful of paints over a stretch of its turns, not
// one paint per turn), and the X server shows the images. The capture is
// saved as test_output/gtk_host/tree_images.png.
#include "tests/platform/hosts_gtk/gtk_form_bench.h"
#include "tests/platform/hosts_gtk/scripted_input_method.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_list.h"
#include "platform/controls/window_messages.h"
#include "widgets/tree/data_tree_column.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/string_data_tree.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace qel::test {
namespace {

constexpr plat::TColor ImageColour = static_cast<plat::TColor>(0x3060C0);   // an orange-brown

class TPaintCountingTree : public TDataStringTree {
public:
    using TDataStringTree::TDataStringTree;
    int Paints = 0;

protected:
    void WndProc(plat::TMessage& message) override
    {
        Paints += message.Msg == plat::WM_PAINT ? 1 : 0;
        TDataStringTree::WndProc(message);
    }
};

class GtkHostTreeImages : public plat::test::TGtkFormTest {
protected:
    GtkHostTreeImages() : TGtkFormTest(NewScriptedIm)
    {
        Images.SetSize(16, 16);
        plat::TBitmap picture(16, 16, plat::pf32bit);
        picture.Canvas()->Brush()->SetColor(ImageColour);
        picture.Canvas()->FillRect(plat::Rect(0, 0, 16, 16));
        Images.Add(&picture, nullptr);
        Tree = new TPaintCountingTree(Form);
        Tree->SetParent(Form);
        Tree->SetBounds(0, 0, 300, 180);
        TDataTreeColumn* column = Tree->Header()->Columns().Add();
        column->SetText("Record");
        column->SetWidth(280);
        column->SetImageIndex(0);
        Tree->Header()->SetImages(&Images);
        Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible, hoShowImages});
        Tree->SetImages(&Images);
        Tree->OnGetImage = +[](plat::TObject*, PDataNode, TDTImageKind, TColumnIndex, bool&, int& index) {
            index = 0;
        };
        Tree->OnGetText = +[](plat::TObject*, PDataNode, TColumnIndex, TDSTTextType, std::string& text) {
            text = "Logger 1234";
        };
        PDataNode parent = Tree->AddChild(nullptr);
        Tree->AddChild(parent);
        Tree->SetSelected(Tree->AddChild(parent), true);
        Tree->SetExpanded(parent, true);
        Tree->SetFocus();
    }
    ~GtkHostTreeImages() override
    {
        Tree->OnGetImage = nullptr;
        Tree->OnGetText = nullptr;
    }

    // Turns of the program's main loop (handle a message, or wait for
    // work) for ms of real time. A program that never waits never lets the
    // timeout fire: it is stopped after MaxTurns.
    static constexpr int MaxTurns = 2000;
    int RunMainLoop(unsigned ms)
    {
        bool over = false;
        const guint timeout = g_timeout_add(
            ms,
            [](gpointer flag) {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &over);
        int turns = 0;
        while (!over && turns < MaxTurns) {
            App.HandleMessage();
            ++turns;
        }
        if (!over) {
            g_source_remove(timeout);
        }
        return turns;
    }

    // How many pixels the X server shows in the image's colour; the
    // capture is saved to the test output folder.
    int ImagePixelsShown()
    {
        GdkWindow* window = FormWindow();
        GdkPixbuf* shot =
            gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
        if (shot == nullptr) {
            return 0;
        }
        const char* dir = std::getenv("QEL_TEST_BINARY_DIR");
        const std::filesystem::path folder =
            std::filesystem::path(dir != nullptr ? dir : "/tmp") / "test_output" / "gtk_host";
        std::filesystem::create_directories(folder);
        gdk_pixbuf_save(shot, (folder / "tree_images.png").c_str(), "png", nullptr, nullptr);
        const plat::COLORREF want = plat::ToColorRef(ImageColour);
        const int channels = gdk_pixbuf_get_n_channels(shot);
        int found = 0;
        for (int y = 0; y < gdk_pixbuf_get_height(shot); ++y) {
            const guchar* row = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot);
            for (int x = 0; x < gdk_pixbuf_get_width(shot); ++x) {
                const guchar* p = row + channels * x;
                found += plat::RGB(p[0], p[1], p[2]) == want ? 1 : 0;
            }
        }
        g_object_unref(shot);
        return found;
    }

    plat::TCustomImageList Images{nullptr};
    TPaintCountingTree* Tree = nullptr;
};

TEST_F(GtkHostTreeImages, ATreeWithImagesGetsIdleAfterShowing)
{
    ASSERT_LT(RunMainLoop(300), MaxTurns) << "the program waits for work once the tree is shown";
    ASSERT_GT(Tree->Paints, 0);
    Tree->Paints = 0;
    const int turns = RunMainLoop(300);
    EXPECT_LE(Tree->Paints, 2) << "paints in " << turns << " turns of the main loop";
    EXPECT_LE(turns, 200) << "an idle program sleeps in its wait";
    // The two unselected rows show their state and normal images (both
    // index 0) whole, the header its column's too (cut to its height); the
    // selected row's are blended with the highlight.
    EXPECT_GT(ImagePixelsShown(), 4 * 16 * 16);
}

} // namespace
} // namespace qel::test
