// The wizard's steps between the data read and the save: the channel list's
// note and Next, the time fields and their popups, the output file's
// choice, one step per double click, a read without samples, a save that
// names no file, and saves that cannot write their file.
#include "tests/app/wizard_card_fixture.h"

#include "app/date_time_input.h"
#include "app/validate_edit.h"
#include "card/buffer_list.h"
#include "card/thread_status.h"
#include "foundations/suite_services.h"
#include "loggers/qel_base.h"
#include "foundations/settings.h"
#include "platform/controls/standard/button.h"
#include "platform/controls/standard/list_view.h"
#include "platform/controls/standard/memo.h"
#include "platform/controls/standard/speed_button.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"
#include "widgets/pages/pgc_editor.h"

#include <filesystem>

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class WizardStepsTest : public TWizardCardTest {};

// A dialog service that serves the messages waiting, as a real dialog's
// modal loop does, before it answers from the script.
class TModalDialogs : public plat::TScriptedDialogs {
public:
    explicit TModalDialogs(plat::THeadlessHost& Host) : FHost(Host) {}
    plat::TFileDialogResult SaveFileDialog(const plat::TFileDialogOptions& Options) override
    {
        FHost.PumpUntilIdle();
        return TScriptedDialogs::SaveFileDialog(Options);
    }

private:
    // Held by reference: the host belongs to the fixture and outlives the local dialog object that
    // the test builds around it.
    plat::THeadlessHost& FHost;
};

TEST_F(WizardStepsTest, BigDataNoteShowsAboveTenMillionSamplesInAll)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "ten million samples take minutes under the sanitizers; the release run covers it";
#endif
    Start();
    ReadBufferList.SetUseFileStream(false);
    QelList.Add(new TQEL);
    ReadBufferList.SetActiveQEL(QelList.GetCurrent());
    // Ten million samples, all in channel 1, put the total exactly on the threshold, and the note
    // must still stay hidden there.
    for (std::int64_t i = 0; i < 10'000'000; ++i) {
        ReadBufferList.AddIntData(1, i, 1);
    }
    Main->FillChannelList();
    EXPECT_FALSE(Main->memHintBig->Visible()) << "10,000,000 in all";
    // One sample in channel 2 brings the total to 10,000,001, so the threshold is strictly above
    // ten million and counts the samples of all channels together, not per channel.
    ReadBufferList.AddIntData(2, 0, 1);
    Main->FillChannelList();
    EXPECT_TRUE(Main->memHintBig->Visible()) << "one more, in another channel";
}

TEST_F(WizardStepsTest, TimeFieldsStartAtZeroAndEndAMillisecondAfterTheData)
{
    Start();
    AddReadSample(5'000);
    AddReadSample(5'000 + 3'686'400'007);
    Main->FillChannelList();
    // The first sample lies at 5,000, yet the begin field reads 0, so the fields hold times
    // relative to the first sample.
    EXPECT_EQ(Main->vedCutTimeBegin->Text(), "0");
    EXPECT_EQ(Main->vedCutTimeEnd->Text(), "3600.00100683594");
}

TEST_F(WizardStepsTest, ChannelsNextNeedsNoCheckedChannel)
{
    Start();
    ReadCardToChannels();
    ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
    plat::TListItems& rows = Main->lvwCutChannels->Items();
    // Every row is unchecked to show that Next does not ask for at least one checked channel.
    for (int i = 0; i < rows.Count(); ++i) {
        rows.Item(i)->SetChecked(false);
    }
    EXPECT_TRUE(Main->btnCutChannelsNext->Enabled());
    ClickOn(Main->btnCutChannelsNext);
    EXPECT_EQ(Main->PageIndex(), PAGE_CUT_TIME);
    // With nothing checked, no buffer is carried into the save list.
    EXPECT_EQ(SaveBufferList.Count(), 0);
    EXPECT_EQ(SaveBufferList.GetActiveQEL(), QelList.GetCurrent()) << "the read's common fields taken over";
}

TEST_F(WizardStepsTest, AnInvalidTimeFieldCountsAsZeroAndLeavesThePage)
{
    Start();
    ReadCardToChannels();
    ClickOn(Main->btnCutChannelsNext);
    // "12x" is no number; the step reads it as 0 instead of refusing it, so the save goes on to
    // its dialog.
    Main->vedCutTimeBegin->SetText("12x");
    Main->vedCutTimeEnd->SetText("20");
    Dialogs.ExpectSaveFileCancel();
    ClickOn(Main->btnCutTimeNext);
    // Two entries come before the save dialog in Shown, so the save dialog is the third one, at
    // index 2.
    ASSERT_EQ(Dialogs.Shown().size(), 3u) << "the save dialog opened";
    // The window starts at the first sample, so the name carries its time.
    EXPECT_EQ(Dialogs.Shown()[2].Options.FileName, "QEL123456_000101_000140.qrec");
    // Cancelling the save dialog leaves the wizard on the time page.
    EXPECT_EQ(Main->PageIndex(), PAGE_CUT_TIME);
    EXPECT_EQ(Dialogs.Verify(), "");
}

TEST_F(WizardStepsTest, DotsOpenThePopupUnderTheirField)
{
    Start();
    ReadCardToChannels();
    ClickOn(Main->btnCutChannelsNext);
    Main->vedCutTimeEnd->SetText("20");
    struct TCase {
        plat::TControl* Button;
        TValidateEdit* Field;
    };
    for (const TCase& c : {TCase{Main->SpeedButton1, Main->vedCutTimeBegin}, TCase{Main->SpeedButton2, Main->vedCutTimeEnd}}) {
        // The field's text is kept so the test can check afterwards that Escape left it unchanged.
        const std::string former = c.Field->Text();
        // The field's bottom-left corner on the screen.
        const plat::TPoint corner =
            c.Field->Parent()->ClientToScreen(plat::Point(c.Field->Left(), c.Field->Top() + c.Field->Height()));
        bool shown = false;
        // The script runs while the popup is up. It looks through the visible windows for the
        // date-time input, checks that the window's top-left lies on the field's bottom-left
        // corner, then presses Escape to close it without taking a value.
        Host->Script([&] {
            for (plat::HWND window : Host->VisibleWindows()) {
                if (dynamic_cast<TDateTimeInput*>(plat::TWinControl::FindControl(window)) != nullptr) {
                    const plat::TRect bounds = Host->HostWindowBounds(window);
                    EXPECT_EQ(bounds.Left, corner.X) << c.Field->Name();
                    EXPECT_EQ(bounds.Top, corner.Y) << c.Field->Name();
                    shown = true;
                }
            }
            Host->Key(plat::VK_ESCAPE);
        });
        ClickOn(c.Button);
        // shown stays false if no visible window held a TDateTimeInput, so a popup that never
        // opened fails here.
        EXPECT_TRUE(shown) << c.Field->Name();
        EXPECT_EQ(c.Field->Text(), former) << "Cancel keeps the value";
    }
}

TEST_F(WizardStepsTest, TheChosenFileKeepsItsContentUntilTheSaveReplacesIt)
{
    Start();
    ReadCardToChannels();
    const std::string target = DataFolder() + "QEL123456_000101_000140.qrec";
    // The target already holds "old", so the dialog must ask before overwriting, and choosing the
    // file must not touch its content.
    qeltest::WriteWholeFile(target, "old");
    Dialogs.ExpectSaveFile(target, true);
    ASSERT_TRUE(Main->ChooseOutputFile(CUT_FILE_QREC, 0));
    EXPECT_EQ(qeltest::ReadWholeFile(target), "old") << "nothing is emptied before the save";
    ASSERT_EQ(Dialogs.Shown().size(), 3u);
    EXPECT_TRUE(Dialogs.Shown()[2].OverwriteAsked);
}

TEST_F(WizardStepsTest, AFileThatCannotBeWrittenFailsInTheSave)
{
    Start();
    ListenForSuiteMessages();
    ReadCardToChannels();
    ClickOn(Main->btnCutChannelsNext);
    // A folder of the chosen name stands where the file would go.
    const std::string chosen = DataFolder() + "taken.qrec";
    // The path exists but as a folder, so the dialog accepts the name and the failure only shows
    // when the save tries to write.
    fs::create_directories(chosen);
    Dialogs.ExpectSaveFile(chosen, true);
    // The box is scripted before the click because it comes from the worker's failure after the
    // save has started.
    Dialogs.ExpectMessageBox(plat::mbOK, "Fatal Exception 0 has occurred!");
    ClickOn(Main->btnCutTimeNext);
    // This waits for the worker to stop and the wizard to leave the save page; the extra Pump then
    // handles whatever the ending still posts.
    ASSERT_TRUE(PumpUntil([&] { return !Main->WorkerRunning() && Main->PageIndex() != PAGE_SAVE; }));
    Pump();
    EXPECT_EQ(Main->PageIndex(), PAGE_START);
    // A save that fails this way sends no suite message.
    EXPECT_EQ(SuiteMessages(), 0);
    EXPECT_TRUE(fs::is_directory(chosen));
    // The data folder holds one entry, the folder itself, with nothing written beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(DataFolder()), fs::directory_iterator()), 1)
        << "no partial or temporary file";
    EXPECT_EQ(Dialogs.Verify(), "");
}

TEST_F(WizardStepsTest, ANormalSaveTakesTheMissionDataFromTheRead)
{
    Start();
    ReadCardToChannels();
    // The flag is set by hand so the test can see the save step clear it.
    ReadBufferList.MissionData.bValid = true;
    ClickOn(Main->btnCutChannelsNext);
    Dialogs.ExpectSaveFileCancel();
    ClickOn(Main->btnCutTimeNext);
    // The flag is cleared even though the save dialog was cancelled.
    EXPECT_FALSE(ReadBufferList.MissionData.bValid)
        << "neither this save nor any later save of the read carries the mission block";
}

TEST_F(WizardStepsTest, ADoubleClickStartsOneReadAndOpensOneDialog)
{
    Start();
    WriteCard();
    ReadDirectory();
    // With the first logger's records checked, the OK button starts a read.
    CheckFirstLoggersRecords();
    std::vector<int> pages;
    Main->OnPageShown = [&](int Page) { pages.push_back(Page); };
    // Both clicks go to the same screen point inside the OK button, as a real double click would.
    const plat::TPoint next = Main->btnInfoOK->ClientToScreen(plat::Point(10, 10));
    Host->Click(next);
    Host->Click(next);
    ASSERT_TRUE(PumpUntil([&] { return !Main->WorkerRunning() && Main->PageIndex() != PAGE_PROGRESS; }));
    // Only one progress page and one channel page were shown, and only one QEL was added, so the
    // second click started no second read.
    EXPECT_EQ(pages, (std::vector<int>{PAGE_PROGRESS, PAGE_CUT_CHANNELS}));
    EXPECT_EQ(QelList.Count(), 1);

    ClickOn(Main->btnCutChannelsNext);
    TModalDialogs modal(*Host);
    // The scoped object installs the modal service for its own lifetime, so the dialog pumps
    // messages before it answers.
    const plat::TScopedDialogs installed(modal);
    modal.ExpectSaveFileCancel();
    const plat::TPoint save = Main->btnCutTimeNext->ClientToScreen(plat::Point(10, 10));
    Host->Click(save);
    Host->Click(save);
    Pump();
    EXPECT_EQ(modal.Shown().size(), 1u) << "the second click met a disabled button";
    EXPECT_EQ(modal.Verify(), "");
    // The cancelled save leaves the wizard on the time page.
    EXPECT_EQ(Main->PageIndex(), PAGE_CUT_TIME);
}

TEST_F(WizardStepsTest, AStepThatStaysOnItsPageLeavesTheFocusOnItsButton)
{
    Start();
    WriteCard();
    ReadDirectory();
    // Unlike the double-click test, no record is checked before Enter is pressed.
    Main->btnInfoOK->SetFocus();
    Host->Key(plat::VK_RETURN);   // no record checked: the read does not start
    Pump();
    EXPECT_EQ(Main->PageIndex(), PAGE_INFO);
    // The button stays enabled and keeps the focus, so a second Enter reaches it again.
    EXPECT_TRUE(Main->btnInfoOK->Enabled());
    EXPECT_TRUE(Main->btnInfoOK->Focused());

    Host->Key(plat::VK_RETURN);   // and again, from where the focus stayed
    Pump();
    EXPECT_TRUE(Main->btnInfoOK->Focused());
}

TEST_F(WizardStepsTest, AReadWithoutSamplesGoesOnToTheChannelPage)
{
    Start();
    // A finished read status with no samples added goes straight on to the channel page.
    Status(WM_CARD_DATA_STATUS, THREAD_FINISHED);
    EXPECT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
    EXPECT_EQ(Main->lvwCutChannels->Items().Count(), 0);
    EXPECT_EQ(Main->vedCutTimeBegin->Text(), "0");
    // With no data the end field is 0 plus the extra millisecond.
    EXPECT_EQ(Main->vedCutTimeEnd->Text(), "0.001");
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(WizardStepsTest, WithoutASelectedRecordTheSaveEndsWithoutADialog)
{
    Start();
    // Jumping to the time page skips the read, so no record is selected when Next is clicked.
    Main->ShowPage(PAGE_CUT_TIME);
    ClickOn(Main->btnCutTimeNext);
    EXPECT_EQ(Main->PageIndex(), PAGE_CUT_TIME);
    // Next neither starts a worker nor opens a dialog, and the page stays where it was.
    EXPECT_FALSE(Main->WorkerRunning());
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(WizardStepsTest, ASaveThatNamedNoFileStillEndsOnTheFinishPage)
{
    Start();
    ListenForSuiteMessages();
    // The save page is shown directly, and its finished status arrives without any file ever
    // having been named.
    Main->ShowPage(PAGE_SAVE);
    Status(WM_SAVE_STATUS, THREAD_FINISHED);
    Pump();
    EXPECT_EQ(Main->PageIndex(), PAGE_FINISH);
    EXPECT_EQ(Main->oedResult->Text(), "");
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    // Unlike the failed saves, this ending sends one suite message and shows no error box.
    EXPECT_EQ(SuiteMessages(), 1);
}

TEST_F(WizardStepsTest, AFullDiskKeepsTheOldFileAndWritesNothingElse)
{
    // The file given with "f:" at start-up is read at the end to see how much was written to it.
    const std::string record = Dir.File("saved.txt");
    Start({"f:" + record});
    ReadCardToChannels();
    ClickOn(Main->btnCutChannelsNext);
    const std::string target = DataFolder() + "QEL123456_000101_000140.qrec";
    qeltest::WriteWholeFile(target, "old");
    // The save runs under a per-file size limit of 2048 bytes. The lambda returns one summary
    // text, so the page, the broadcasts and the box are checked together. run.available is false,
    // with run.why set, when the limit cannot be applied.
    const qeltest::SmallFileSystemRun run = qeltest::RunWithFileSizeLimit(2048, [&] {
        Dialogs.ExpectSaveFile(target, true);
        Dialogs.ExpectMessageBox(plat::mbOK);
        int broadcasts = 0;
        // A window on the application's queue counts WM_SUITE_NOTIFY messages; the bool comparison
        // adds 1 for each one.
        const plat::HWND listener = plat::CreateWindowHandle(
            App->Queue(),
            [&](plat::UINT Message, plat::WPARAM, plat::LPARAM) -> plat::LRESULT {
                broadcasts += Message == WM_SUITE_NOTIFY;
                return 0;
            },
            true);
        ClickOn(Main->btnCutTimeNext);
        PumpUntil([&] { return !Main->WorkerRunning() && Main->PageIndex() != PAGE_SAVE; });
        Pump();
        plat::DestroyWindowHandle(listener);
        const std::vector<std::string> boxes = ErrorTexts();
        // The box must be the only one, must start with the fatal-exception text and "\n\r", and
        // must carry "File too large", the system's text for a write beyond the file size limit.
        const bool systemsMessage = boxes.size() == 1 && boxes[0].starts_with("Fatal Exception 0 has occurred!\n\r") &&
                                    boxes[0].find("File too large") != std::string::npos;
        return "page " + std::to_string(Main->PageIndex()) + ", broadcasts " + std::to_string(broadcasts) +
               (systemsMessage ? ", the system's message" : ", boxes: " + ::testing::PrintToString(boxes));
    });
    ASSERT_TRUE(run.available) << run.why;
    EXPECT_EQ(run.result, "page 0, broadcasts 0, the system's message");
    // The old file still reads "old", so the save did not write over it in place.
    EXPECT_EQ(qeltest::ReadWholeFile(target), "old");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(DataFolder())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"QEL123456_000101_000140.qrec"}) << "no partial or temporary file";
    const std::string lines = qeltest::ReadWholeFile(record);
    // The first "\r\n" must be the last two characters, so the record file holds a single line.
    EXPECT_EQ(lines.find("\r\n"), lines.size() - 2) << "only the record's first line: " << lines;
}

} // namespace
} // namespace qel::test
