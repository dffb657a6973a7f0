// The record page of a card with more records than the window's first fill
// step: the user's keys and clicks, given while the record tree still fills,
// end as they end on the page filled in one go, and a card of 2,500 records
// takes the same keys as one of 50.
#include "tests/app/main_window_fixture.h"
#include "tests/app/one_pass_record_fill.h"

#include "app/record_tree.h"
#include "card/card_records.h"
#include "card/thread_status.h"
#include "foundations/settings.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/controls/standard/button.h"
#include "tools/cardgen/card_generator.h"
#include "widgets/tree/tree_geometry_types.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace qel::test {
namespace {

constexpr std::uint32_t FIRST_SERIAL = 1001;   // the loggers are 1001, 1002, 1003

// Where the user acts: a node of the tree by its captions from the root,
// or a control.
enum class TActionKind {
    Mark,        // left click on the node's check box or radio button
    NodeMenu,    // right click on the node's caption
    Press,       // left click in the middle of the control
    Key,         // a key with its modifiers
};

struct TAction {
    TActionKind Kind;
    std::vector<std::string> Node{};
    std::string Control{};
    plat::TVirtualKey Key = 0;
    std::uint8_t Modifiers = 0;
};

TAction Mark(std::vector<std::string> Node) { return {TActionKind::Mark, std::move(Node)}; }
TAction NodeMenu(std::vector<std::string> Node) { return {TActionKind::NodeMenu, std::move(Node)}; }
TAction Press(std::string Control) { return {TActionKind::Press, {}, std::move(Control)}; }
TAction Key(plat::TVirtualKey Key, std::uint8_t Modifiers = 0) { return {TActionKind::Key, {}, {}, Key, Modifiers}; }

// One input as the host delivers it.
struct TInput {
    bool Mouse = false;
    plat::TPoint At{};
    plat::THostButton Button = plat::THostButton::Left;
    plat::TVirtualKey Key = 0;
    std::uint8_t Modifiers = 0;
};

// What the user does and what the page then holds, whatever the card.
struct TScenario {
    const char* Name;
    std::vector<TAction> Actions;
    int Page;                      // the page shown at the end
    const char* Focus;             // the control with the keyboard at the end, "" for one off the record
                                   // page, nullptr when left open
    int SelectedLogger;            // every record of this logger (0 first) selected for the data read; -1 none
    bool Exported = false;         // "Save directory list!" chosen: its box is answered
};

// How many pixels of two pictures of one window differ.
int DifferentPixels(plat::TPixelSurface& A, plat::TPixelSurface& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height()) {
        return A.Width() * A.Height();
    }
    int different = 0;
    for (int y = 0; y < A.Height(); ++y) {
        for (int x = 0; x < A.Width(); ++x) {
            different += std::memcmp(A.ScanLine(y) + 4 * x, B.ScanLine(y) + 4 * x, 4) != 0 ? 1 : 0;
        }
    }
    return different;
}

// The first line in which two page states differ, both ways; empty when
// they are the same.
std::string FirstDifference(const std::string& Got, const std::string& Expected)
{
    std::istringstream got(Got);
    std::istringstream expected(Expected);
    std::string left;
    std::string right;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(got, left));
        const bool moreExpected = static_cast<bool>(std::getline(expected, right));
        if (!more && !moreExpected) {
            return "";
        }
        if (more != moreExpected || left != right) {
            return "line " + std::to_string(line) + ": \"" + left + "\" where \"" + right + "\" is expected";
        }
    }
}

class RecordPageFillTest : public TMainWindowTest {
protected:
    // A card of one-cluster records, Counts[k] of logger FIRST_SERIAL + k,
    // read through the window; the page stands filled at the end.
    void ReadCard(const std::vector<std::uint32_t>& Counts)
    {
        const std::string folder = Dir.File("card");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        cardgen::TCardDescription card;
        std::uint32_t total = 0;
        for (std::uint32_t count : Counts) {
            total += count;
        }
        // The loggers take turns on the card, so that each cluster starts a record.
        std::vector<std::uint32_t> left = Counts;
        while (card.Recordings.size() < total) {
            for (std::size_t logger = 0; logger < left.size(); ++logger) {
                if (left[logger] == 0) {
                    continue;
                }
                --left[logger];
                cardgen::TRecordingDescription recording;
                recording.Logger = {0x6601, 0x0305, 0x0305, FIRST_SERIAL + static_cast<std::uint32_t>(logger), {}};
                recording.StartTimeUnits = 1000000 + card.Recordings.size() * 100000;
                recording.TimeStepUnits = 10;
                card.Layout.emplace_back(cardgen::TPlaceRecording{card.Recordings.size(), 0, {}});
                card.Recordings.push_back(recording);
            }
        }
        const cardgen::TCardManifest manifest = cardgen::GenerateCard(card, folder);
        Main->ShowPage(PAGE_START);
        Dialogs = plat::TScriptedDialogs();
        Dialogs.ExpectOpenFile(manifest.Files.at(0));
        ClickOn(Main->btnStart);
        ASSERT_TRUE(PumpUntil(
            [&] { return Main->PageIndex() == PAGE_INFO && !Main->WorkerRunning() && !Main->DT->Filling(); }));
        ASSERT_EQ(RecInfoList.Count(), static_cast<int>(total));
    }

    // The directory read's end taken in one go, then each action, resolved
    // to the input it stands for on the page as it is then, handled before
    // the next. Answers the inputs.
    std::vector<TInput> ActOnThePageFilledInOnePass(const TScenario& Scenario)
    {
        BeforeTheReadEnds(Scenario);
        ShowRecordPageFilledInOnePass(*Main);
        Pump();
        std::vector<TInput> inputs;
        for (const TAction& action : Scenario.Actions) {
            // A click lands where the page shows its target after the
            // inputs before it; keys wait in the queue for what they reach
            // (a pop-up menu takes them in its own loop).
            if (action.Kind != TActionKind::Key) {
                PumpUntilSettled();
            }
            inputs.push_back(InputFor(action));
            Give(inputs.back());
        }
        PumpUntilSettled();
        return inputs;
    }

    // The directory read's end as the reader posts it, the same inputs right
    // behind it: the window handles them while its tree still fills.
    void ActWhileTheTreeFills(const TScenario& Scenario, const std::vector<TInput>& Inputs)
    {
        BeforeTheReadEnds(Scenario);
        plat::PostMessage(Main->Handle(), WM_CARD_DIR_STATUS, THREAD_FINISHED, 0);
        for (const TInput& input : Inputs) {
            Give(input);
        }
        PumpUntilSettled();
    }

    // What the page holds: the tree, the page, the keyboard, Next, the
    // records selected for a data read, the list exported and the boxes shown.
    std::string PageState()
    {
        std::string state = TreeState(*Main->DT);
        state += "page " + std::to_string(Main->PageIndex()) + "\nfocus " + Focused() + "\nnext " +
                 (Main->btnInfoOK->Enabled() ? "enabled" : "disabled") + "\nselected";
        for (int i = 0; i < RecInfoList.Count(); ++i) {
            if (RecInfoList.GetItem(i)->Selected) {
                state += " " + std::to_string(i);
            }
        }
        const bool exported = std::filesystem::exists(ExportFile());
        state += "\nexported " + (exported ? qeltest::ReadWholeFile(ExportFile()) : "nothing");
        for (const plat::TShownDialog& dialog : Dialogs.Shown()) {
            state += "\nbox " + dialog.Text;
        }
        return state + "\n";
    }

    // The page shows what Scenario expects, on any card.
    void ExpectTheOutcome(const TScenario& Scenario, const std::string& Where)
    {
        EXPECT_EQ(Main->PageIndex(), Scenario.Page) << Where;
        if (Scenario.Focus != nullptr) {
            EXPECT_EQ(Focused(), Scenario.Focus) << Where;
        }
        for (int i = 0; i < RecInfoList.Count(); ++i) {
            const auto* record = static_cast<const TCardRecord*>(RecInfoList.GetItem(i));
            const bool expected = Scenario.SelectedLogger >= 0 &&
                                  record->SN_CARD == FIRST_SERIAL + static_cast<std::uint32_t>(Scenario.SelectedLogger);
            ASSERT_EQ(record->Selected, expected) << Where << ": record " << i;
        }
        if (Scenario.Exported) {
            const std::string list = qeltest::ReadWholeFile(ExportFile());
            EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), RecInfoList.Count())
                << Where << ": every record exported";
            ASSERT_EQ(Dialogs.Shown().size(), 1u) << Where;
            EXPECT_EQ(Dialogs.Shown()[0].Text, ExportFile() + ": OK") << Where;
        }
    }

    // The fill in one pass and the fill in steps, with the same inputs,
    // leave the same page; the page shows what the scenario expects.
    void RunScenario(const TScenario& Scenario, const std::string& Card)
    {
        const std::vector<TInput> inputs = ActOnThePageFilledInOnePass(Scenario);
        const std::string inOnePass = PageState();
        ExpectTheOutcome(Scenario, Card + ", " + Scenario.Name + ", filled in one pass");
        ActWhileTheTreeFills(Scenario, inputs);
        EXPECT_EQ(FirstDifference(PageState(), inOnePass), "")
            << Card << ", " << Scenario.Name << ": the fill in steps against the fill in one pass";
        ExpectTheOutcome(Scenario, Card + ", " + Scenario.Name + ", filled in steps");
    }

    std::string ExportFile() const { return RegSettings.sRegFileDir + "directory list.txt"; }

private:
    // Both runs start alike: the progress page of the directory read, no
    // record selected, no list exported, the boxes the scenario answers.
    void BeforeTheReadEnds(const TScenario& Scenario)
    {
        if (Main->PageIndex() != PAGE_START) {
            Main->ShowPage(PAGE_START);
        }
        Main->ShowPage(PAGE_PROGRESS);
        Pump();
        for (int i = 0; i < RecInfoList.Count(); ++i) {
            RecInfoList.GetItem(i)->Selected = false;
        }
        std::filesystem::remove(ExportFile());
        Dialogs = plat::TScriptedDialogs();
        if (Scenario.Exported) {
            Dialogs.ExpectMessageBox(plat::mbOK);
        }
    }

    // Messages until the window rests: the tree full, no reader running.
    void PumpUntilSettled()
    {
        ASSERT_TRUE(PumpUntil([&] {
            return !Main->DT->Filling() && !Main->WorkerRunning() && Main->PageIndex() != PAGE_PROGRESS;
        }));
    }

    TInput InputFor(const TAction& Action)
    {
        TRecordTree& tree = *Main->DT;
        TInput input;
        input.Mouse = Action.Kind != TActionKind::Key;
        input.Key = Action.Key;
        input.Modifiers = Action.Modifiers;
        if (Action.Kind == TActionKind::Press) {
            auto* control = dynamic_cast<plat::TControl*>(Main->FindComponent(Action.Control));
            EXPECT_NE(control, nullptr) << Action.Control;
            if (control != nullptr) {
                input.At =
                    control->ClientToScreen(plat::Point(control->ClientWidth() / 2, control->ClientHeight() / 2));
            }
            return input;
        }
        if (Action.Kind != TActionKind::Mark && Action.Kind != TActionKind::NodeMenu) {
            return input;
        }
        const PDataNode node = NodeByCaptions(Action.Node);
        EXPECT_NE(node, nullptr) << Action.Node.back();
        if (node == nullptr) {
            return input;
        }
        TDTOffsets offsets{};
        tree.GetOffsets(node, offsets, ofsText, RECORD_COLUMN);
        const plat::TRect row = tree.GetDisplayRect(node, RECORD_COLUMN, false);
        const int x = Action.Kind == TActionKind::Mark ? (offsets[ofsCheckBox] + offsets[ofsStateImage]) / 2
                                                       : offsets[ofsText] + 5;
        input.At = tree.ClientToScreen(plat::Point(x, (row.Top + row.Bottom) / 2));
        input.Button = Action.Kind == TActionKind::Mark ? plat::THostButton::Left : plat::THostButton::Right;
        return input;
    }

    void Give(const TInput& Input)
    {
        if (!Input.Mouse) {
            Host->Key(Input.Key, Input.Modifiers);
            return;
        }
        Host->MouseMove(Input.At);
        Host->Click(Input.At, Input.Button);
    }

    PDataNode NodeByCaptions(const std::vector<std::string>& Captions)
    {
        TRecordTree& tree = *Main->DT;
        PDataNode node = nullptr;
        for (const std::string& caption : Captions) {
            node = node == nullptr ? tree.GetFirst() : node->FirstChild;
            while (node != nullptr && tree.NodeData(node)->Caption != caption) {
                node = tree.GetNextSibling(node);
            }
            if (node == nullptr) {
                return nullptr;
            }
        }
        return node;
    }

    std::string Focused()
    {
        const std::initializer_list<plat::TWinControl*> controls{Main->btnInfoOK, Main->btnInfoCancel, Main->DT};
        for (plat::TWinControl* control : controls) {
            if (control->Focused()) {
                return control->Name();
            }
        }
        return "";
    }
};

// The same keys and clicks on each card: the second logger has more
// records than the window's first fill step on the large card, and the
// third logger's come after that step.
const TScenario SCENARIOS[] = {
    {"nothing done", {}, PAGE_INFO, "btnInfoOK", -1},
    {"Enter", {Key(plat::VK_RETURN)}, PAGE_INFO, nullptr, -1},
    {"the second logger and all its records by the mouse, then Next",
     {Mark({"QEL1002"}), Mark({"QEL1002", "Select all"}), Press("btnInfoOK")}, PAGE_CUT_CHANNELS, "", 1},
    {"to the tree by Shift+Tab, its last row by End, that logger and all its records by Space, "
     "then Next by Tab and Enter",
     {Key(plat::VK_TAB, plat::ModShift | plat::ModKnown), Key(plat::VK_END), Key(plat::VK_SPACE), Key(plat::VK_DOWN),
      Key(plat::VK_SPACE), Key(plat::VK_TAB), Key(plat::VK_RETURN)},
     PAGE_CUT_CHANNELS, "", 2},
    {"the directory list by the pop-up menu", {NodeMenu({"QEL1001"}), Key(plat::VK_DOWN), Key(plat::VK_RETURN)},
     PAGE_INFO, "btnInfoOK", -1, true},
};

TEST_F(RecordPageFillTest, KeysAndClicksDuringTheFillEndAsOnThePageFilledInOnePass)
{
    Start();
    struct TCard {
        const char* Name;
        std::vector<std::uint32_t> Counts;
    };
    const TCard cards[] = {
        {"50 records", {3, 40, 7}},
        {"2,500 records", {3, 2300, 197}},
    };
    for (const TCard& card : cards) {
        ReadCard(card.Counts);
        for (const TScenario& scenario : SCENARIOS) {
            RunScenario(scenario, card.Name);
            if (scenario.Actions.empty()) {
                Shot(std::string("record_page_filled_in_steps_") + std::to_string(RecInfoList.Count()));
            }
        }
    }
}

// From the first step on, the window shows the record page as it shows
// after a fill in one pass (the first screen of rows is whole after the
// first step on this card), not the progress page with the tree over it.
TEST_F(RecordPageFillTest, WhileTheTreeFillsTheWindowShowsThePageFilledInOnePass)
{
    Start();
    ReadCard({3, 2300, 197});
    Main->ShowPage(PAGE_PROGRESS);
    Pump();
    ShowRecordPageFilledInOnePass(*Main);
    Pump();
    const auto inOnePass = Host->Capture(Main->Handle());
    Main->ShowPage(PAGE_PROGRESS);
    Pump();
    plat::PostMessage(Main->Handle(), WM_CARD_DIR_STATUS, THREAD_FINISHED, 0);
    // One message at a time, the window painting only what it paints itself.
    plat::TMsg message;
    do {
        ASSERT_TRUE(App->ProcessMessage(message));
    } while (Main->PageIndex() != PAGE_INFO);
    int steps = 0;
    for (;;) {
        ++steps;
        EXPECT_EQ(DifferentPixels(*Host->Capture(Main->Handle()), *inOnePass), 0) << "after step " << steps;
        if (steps == 1) {
            ASSERT_TRUE(Main->DT->Filling()) << "the first picture is the first step's";
        }
        if (!Main->DT->Filling()) {
            break;
        }
        ASSERT_TRUE(App->ProcessMessage(message));
    }
    EXPECT_EQ(steps, 2);
}

} // namespace
} // namespace qel::test
