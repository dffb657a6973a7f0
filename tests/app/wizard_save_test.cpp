// The wizard end to end on the headless back end: a generated card from
// Start over the record tree, the data read, the channel list and the time
// window to the container on the finish page, read back with the tests'
// own zip reader; and the roads beside it (Repeat, Directory, a cancelled
// dialog, a cancelled read, an unknown version, a shock file, German, time
// fields that are not numbers, no channel checked, a read without samples).
#include "tests/app/wizard_card_fixture.h"

#include "app/record_tree.h"
#include "app/validate_edit.h"
#include "card/buffer_list.h"
#include "card/temp_folder.h"
#include "export/data_file.h"
#include "export/qel_zip_date_time.h"
#include "foundations/settings.h"
#include "foundations/tick_time.h"
#include "loggers/qel_base.h"
#include "platform/controls/standard/button.h"
#include "platform/controls/standard/list_view.h"
#include "platform/controls/standard/radio_button.h"
#include "tests/export/block_file_reader.h"
#include "tests/support/qel_zip_entries.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_test_reader.h"
#include "widgets/pages/pgc_editor.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// One second in ticks: 1024 page time units of 1000 ticks each.
constexpr std::int64_t SECOND = 1'024'000;

class WizardSaveTest : public TWizardCardTest {
protected:
    // Page 7's rows by channel number.
    plat::TListItem* ChannelRow(std::uint8_t Channel)
    {
        // A row's index is its channel's position in CHANNELS. For example, channel 7 is row 2.
        const auto at = std::find(CHANNELS.begin(), CHANNELS.end(), Channel);
        return Main->lvwCutChannels->Items().Item(static_cast<int>(at - CHANNELS.begin()));
    }
    // Next on page 7, the fields set, Next on page 8 with the proposed name
    // kept; the save runs to its end.
    void SaveWindow(const std::string& Begin, const std::string& End)
    {
        ClickOn(Main->btnCutChannelsNext);
        ASSERT_EQ(Main->PageIndex(), PAGE_CUT_TIME);
        Main->vedCutTimeBegin->SetText(Begin);
        Main->vedCutTimeEnd->SetText(End);
        // The save dialog is scripted before the click that opens it. The empty name keeps the
        // name the dialog proposes.
        Dialogs.ExpectSaveFile("");
        ClickOn(Main->btnCutTimeNext);
        WaitForTheSave();
    }
    void WaitForTheSave()
    {
        // The save runs on the worker. Leaving the save page marks its end, whether it ends on the
        // finish page or on the start page.
        ASSERT_TRUE(PumpUntil([&] { return !Main->WorkerRunning() && Main->PageIndex() != PAGE_SAVE; }));
    }
    // The name the last save dialog proposed.
    std::string Proposed() const
    {
        // The list is walked from its newest entry, so a second save's dialog wins over the first.
        for (auto it = Dialogs.Shown().rbegin(); it != Dialogs.Shown().rend(); ++it) {
            if (it->Kind == plat::TDialogKind::SaveFile) {
                return it->Options.InitialDir + it->Options.FileName;
            }
        }
        return "";
    }
    std::vector<std::string> ListedFiles() const
    {
        std::vector<std::string> files;
        const std::string text = Main->oedResult->Text();
        // The result field is split at CRLF, and empty pieces are dropped. For example,
        // "a\r\n\r\nb" yields a and b.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find("\r\n", start), text.size());
            if (end > start) {
                files.push_back(text.substr(start, end - start));
            }
            // After the last piece, end equals the text's size, so start passes the size and the
            // loop ends.
            start = end + 2;
        }
        return files;
    }
    // Spill files of the read data in the buffer folder (F0.mst, the
    // folder's probe, stays).
    static int SpillFiles()
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(BufferFolder())) {
            // The comparison gives 1 for each file that counts.
            count += entry.path().extension() == ".mst" && entry.path().filename() != "F0.mst";
        }
        return count;
    }

    // The container holds, for each saved channel, the card's samples in
    // [From, To], calibrated, without gap values (of which the window holds
    // some unless it is a single instant).
    void ExpectContainer(const std::string& Archive, const std::vector<std::uint8_t>& Saved, std::int64_t From,
                         std::int64_t To)
    {
        const TQEL& logger = *QelList.GetCurrent();
        const qeltest::TZipTestReader reader(Archive);
        std::size_t gaps = 0;
        // Folder i of the container holds Saved[i]. With channel 7 unchecked, channel 17 lands in
        // CHANNEL_2.
        for (std::size_t folder = 0; folder < Saved.size(); ++folder) {
            const std::uint8_t channel = Saved[folder];
            SCOPED_TRACE("channel " + std::to_string(channel));
            std::vector<qeltest::TValueRecord> expected;
            for (const TCardSample& sample : Generated(channel)) {
                // The window includes both ends, so a single instant (From == To) still matches
                // its own sample.
                if (sample.Time < From || sample.Time > To) {
                    continue;
                }
                if (logger.IsGAPValue(channel, sample.Raw)) {
                    ++gaps;
                    continue;
                }
                // The expected value is calibrated from the raw value through the current logger,
                // just as the saved one is, so only the conversion path is being compared.
                expected.push_back(
                    {DateTimeToNs2000(TicksToDateTime(sample.Time)), logger.CalcChValue(channel, sample.Raw)});
            }
            const std::string path = "CHANNELS\\CHANNEL_" + std::to_string(folder) + "\\";
            const auto pairs = qeltest::DecodePairs(reader.Read(path + "ChDesc_0"));
            EXPECT_EQ(qeltest::PairValue(pairs, "ChDescName"), logger.GetChName(channel));
            EXPECT_EQ(qeltest::PairValue(pairs, "ChDescQelSN"), std::to_string(FIRST_SERIAL));
            std::vector<qeltest::TValueRecord> saved;
            // Data blocks are read until the first missing index, and their values are joined in
            // order.
            for (int k = 0; reader.Has(path + "ChData_" + std::to_string(k)); ++k) {
                const auto block = qeltest::DecodeValues(reader.Read(path + "ChData_" + std::to_string(k)));
                saved.insert(saved.end(), block.begin(), block.end());
            }
            ASSERT_EQ(saved.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(saved[i].Time, expected[i].Time) << "value " << i;
                // The bits are compared rather than the floats, so exact equality is required and
                // two NaNs with the same bits also match.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(saved[i].Value), std::bit_cast<std::uint32_t>(expected[i].Value))
                    << "value " << i;
            }
        }
        // Only channel 2 holds gaps. A 10-second window covers about 102 rows, so it always takes
        // some of its gap rows; the single first instant takes none.
        EXPECT_TRUE(gaps > 0 || From == To) << "the window holds gap values that are left out";
        // The first folder index past the saved channels must be absent.
        EXPECT_FALSE(reader.Has("CHANNELS\\CHANNEL_" + std::to_string(Saved.size()) + "\\ChDesc_0"))
            << "an unchecked channel is not saved";
    }
    // The container a save of no channel writes: a sound archive without a
    // channel in it.
    static void ExpectNoChannels(const std::string& Archive)
    {
        const qeltest::TZipTestReader reader(Archive);
        for (const std::string& name : reader.Names()) {
            // Names are matched by prefix, so a channel folder of any index counts as a fault.
            EXPECT_FALSE(name.starts_with("CHANNELS\\CHANNEL_")) << name;
        }
        // Besides having no channel folder, the archive must pass the external unzip test as a
        // whole.
        EXPECT_EQ(qeltest::RunUnzipTest(Archive).ExitCode, 0);
    }
    // Next on page 7 and on page 8 with the begin field's text as given,
    // the proposed name kept; the save runs to its end.
    void SaveWithBegin(const std::string& Begin)
    {
        ClickOn(Main->btnCutChannelsNext);
        ASSERT_EQ(Main->PageIndex(), PAGE_CUT_TIME);
        // Only the begin field is set; the end field keeps whatever the time page put in it.
        Main->vedCutTimeBegin->SetText(Begin);
        Dialogs.ExpectSaveFile("");
        ClickOn(Main->btnCutTimeNext);
        WaitForTheSave();
    }
};

TEST_F(WizardSaveTest, CardToContainerThroughEveryPage)
{
    Start();
    // The listener is created before the read, so the notification sent by the save is counted.
    ListenForSuiteMessages();
    std::vector<int> pages;
    // Pages are recorded from the first read on, so the list below covers the whole road.
    Main->OnPageShown = [&](int Page) { pages.push_back(Page); };
    ReadCardToChannels();
    ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
    Shot("wizard_page7_channels");

    // The read took qel.dat and qel1.dat, not qel3.dat: one logger's data.
    ASSERT_EQ(Main->lvwCutChannels->Items().Count(), static_cast<int>(CHANNELS.size()));
    const TQEL& logger = *QelList.GetCurrent();
    for (std::uint8_t channel : CHANNELS) {
        const plat::TListItem& row = *ChannelRow(channel);
        EXPECT_TRUE(row.Checked());
        EXPECT_EQ(row.CellText(1), std::to_string(FIRST_SERIAL));
        EXPECT_EQ(row.CellText(2), logger.GetChName(channel));
        EXPECT_EQ(row.CellText(3), logger.GetChUnit(channel));
        // The count includes gap samples: 12 pages × 40 rows = 480 for each channel.
        EXPECT_EQ(row.CellText(4), std::to_string(Generated(channel).size()));
    }
    EXPECT_TRUE(Main->btnCutChannelsBack->Visible()) << "Directory, not Back, for a standard recording";
    // Unchecking channel 7 makes 1, 2 and 17 the saved channels, in folders 0 to 2.
    ChannelRow(7)->SetChecked(false);

    Dialogs.ExpectSaveFile("");
    ClickOn(Main->btnCutChannelsNext);
    ASSERT_EQ(Main->PageIndex(), PAGE_CUT_TIME);
    // The shown start equals FIRST_SAMPLE_TICKS, the first sample of the 123456 recording.
    EXPECT_EQ(Main->edtCutTimeStart->Text(), "2000-01-01 00:01:40");
    EXPECT_EQ(Main->vedCutTimeBegin->Text(), "0");
    // With begin 10 and end 20, the window is seconds 10 to 20 after the first sample.
    Main->vedCutTimeBegin->SetText("10");
    Main->vedCutTimeEnd->SetText("20");
    Shot("wizard_page8_time");
    ClickOn(Main->btnCutTimeNext);
    WaitForTheSave();
    ASSERT_EQ(Main->PageIndex(), PAGE_FINISH) << ::testing::PrintToString(ErrorTexts());
    Shot("wizard_page2_finish");

    // The name carries the window's begin: 00:01:40 plus 10 seconds gives 000150.
    const std::string archive = DataFolder() + "QEL123456_000101_000150.qrec";
    EXPECT_EQ(Proposed(), archive) << "the window's start names the file";
    // Three dialogs are expected: the open dialog, the box naming qel1.dat, and the save dialog.
    ASSERT_EQ(Dialogs.Shown().size(), 3u);
    EXPECT_EQ(Dialogs.Shown()[2].Options.Filter, "QEL-Pro file (*.qrec)|*.qrec");
    EXPECT_EQ(ListedFiles(), std::vector<std::string>{archive});
    ExpectContainer(archive, {1, 2, 17}, FIRST_SAMPLE_TICKS + 10 * SECOND, FIRST_SAMPLE_TICKS + 20 * SECOND);
    EXPECT_EQ(qeltest::RunUnzipTest(archive).ExitCode, 0);
    Pump();
    // Pump delivers the notification the save posted; exactly one must arrive.
    EXPECT_EQ(SuiteMessages(), 1);
    // The first PAGE_PROGRESS belongs to the directory read and the second to the data read.
    EXPECT_EQ(pages, (std::vector<int>{PAGE_PROGRESS, PAGE_INFO, PAGE_PROGRESS, PAGE_CUT_CHANNELS, PAGE_CUT_TIME,
                                       PAGE_SAVE, PAGE_FINISH}));
    EXPECT_EQ(Dialogs.Verify(), "");
}

TEST_F(WizardSaveTest, UntouchedFieldsSaveEverythingUnderTheFirstClustersTime)
{
    Start();
    ReadCardToChannels();
    ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
    // Neither field is touched, so the window runs from begin 0 over the whole recording. The file
    // is then named by the first sample, 000140.
    ClickOn(Main->btnCutChannelsNext);
    Dialogs.ExpectSaveFile("");
    ClickOn(Main->btnCutTimeNext);
    WaitForTheSave();
    ASSERT_EQ(Main->PageIndex(), PAGE_FINISH);
    const std::string archive = DataFolder() + "QEL123456_000101_000140.qrec";
    EXPECT_EQ(ListedFiles(), std::vector<std::string>{archive});
    // The full int64 range keeps every generated sample, so all 480 rows of each channel are
    // checked.
    ExpectContainer(archive, CHANNELS, INT64_MIN, INT64_MAX);
}

// The roads beside the main one, each from a fresh start.
TEST_F(WizardSaveTest, RoadsBesideTheMainOne)
{
    struct TCase {
        const char* Name;
        TWizardCard Card;
        bool German;
        // Road runs on the page the data read ended on, which is the shock page for shock cards.
        std::function<void()> Road;            // from the page after the data read
        int Page;                              // where it ends
        std::vector<std::string> Files;        // names below the data folder on the finish page
        int SuiteMessages;
    };
    // A second save of the same window finds the first file already there and gets the suffix _1.
    // Only the second file is listed on the finish page, and two notifications arrive.
    const auto saveTwice = [&] {
        ChannelRow(7)->SetChecked(false);
        SaveWindow("10", "20");
        ASSERT_EQ(Main->PageIndex(), PAGE_FINISH);
        ClickOn(Main->btnFinishRepeat);
        ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
        EXPECT_FALSE(ChannelRow(7)->Checked()) << "checks kept";
        EXPECT_TRUE(ChannelRow(1)->Checked());
        ClickOn(Main->btnCutChannelsNext);
        EXPECT_EQ(Main->vedCutTimeBegin->Text(), "10") << "fields kept";
        Dialogs.ExpectSaveFile("");
        ClickOn(Main->btnCutTimeNext);
        WaitForTheSave();
    };
    // Directory returns to the info page and frees the read data along with its spill files.
    // Reading the same records again then ends on the channel page, which lists no files.
    const auto directoryAndAgain = [&] {
        SaveWindow("10", "20");
        ASSERT_GT(SpillFiles(), 0);
        ClickOn(Main->btnFinishDir);
        EXPECT_EQ(Main->PageIndex(), PAGE_INFO);
        EXPECT_EQ(ReadBufferList.Count(), 0);
        EXPECT_EQ(SpillFiles(), 0) << "the read data's spill files are gone";
        ReadData();   // the same records read again
    };
    const auto dialogCancelled = [&] {
        ClickOn(Main->btnCutChannelsNext);
        Dialogs.ExpectSaveFileCancel();
        ClickOn(Main->btnCutTimeNext);
        // With the dialog cancelled, nothing is saved, the page stays, and no suite message is
        // sent.
        EXPECT_TRUE(Main->btnCutTimeNext->Enabled()) << "Next can be pressed again";
    };
    // Shock cards preselect the shock file option. The shock file is named by the first sample,
    // not by the time window.
    const auto shockFile = [&] {
        EXPECT_TRUE(Main->rbnShockQSHOCK->Checked());
        ClickOn(Main->btnShockNext);
        ASSERT_EQ(Main->PageIndex(), PAGE_OPTION_FILE);
        Dialogs.ExpectSaveFile("");
        ClickOn(Main->btnOptionFileNext);
        WaitForTheSave();
    };
    // Repeat after a standard save of a shock recording leads back to the shock page; that is why
    // this case ends on PAGE_SHOCK.
    const auto standardOfAShock = [&] {
        Main->rbnShockQEL->SetChecked(true);
        ClickOn(Main->btnShockNext);
        ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
        EXPECT_TRUE(Main->btnCutChannelsBackShock->Visible());
        ClickOn(Main->btnCutChannelsBackShock);
        ASSERT_EQ(Main->PageIndex(), PAGE_SHOCK);
        ClickOn(Main->btnShockNext);
        SaveWindow("10", "20");
        ClickOn(Main->btnFinishRepeat);
    };
    const std::string firstInstant = "QEL123456_000101_000140.qrec";
    // A begin field that is not a number counts as 0. The window then starts at the first sample
    // and the file is named by it.
    const auto beginNotANumber = [&] {
        SaveWindow("12x", "20");
        ExpectContainer(DataFolder() + firstInstant, CHANNELS, FIRST_SAMPLE_TICKS, FIRST_SAMPLE_TICKS + 20 * SECOND);
    };
    const auto endNotANumber = [&] {
        // "2O" ends in the letter O.
        SaveWindow("0", "2O");   // the end counts as 0: the window of the first instant
        ExpectContainer(DataFolder() + firstInstant, CHANNELS, FIRST_SAMPLE_TICKS, FIRST_SAMPLE_TICKS);
    };
    const auto noChannelChecked = [&] {
        plat::TListItems& rows = Main->lvwCutChannels->Items();
        for (int i = 0; i < rows.Count(); ++i) {
            rows.Item(i)->SetChecked(false);
        }
        // Even with no channel checked, a save still writes an archive named by the first sample.
        SaveWithBegin("0");
        ExpectNoChannels(DataFolder() + firstInstant);
    };
    // No sample read: the channel list is empty, the start time that of
    // tick 0 and the window off.
    const auto noSampleRead = [&] {
        EXPECT_EQ(Main->lvwCutChannels->Items().Count(), 0);
        EXPECT_EQ(Main->edtCutTimeStart->Text(), "2000-01-01 00:00:00");
        EXPECT_EQ(Main->vedCutTimeBegin->Text(), "0");
        // With no samples the end field shows 0.001, which is the window switched off; the begin
        // field is then given "none".
        EXPECT_EQ(Main->vedCutTimeEnd->Text(), "0.001");
        SaveWithBegin("none");
        ExpectNoChannels(DataFolder() + firstInstant);
    };
    const auto noSampleReadOfAShock = [&] {
        Main->rbnShockQEL->SetChecked(true);
        ClickOn(Main->btnShockNext);
        ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
        noSampleRead();
    };
    constexpr std::uint16_t NO_SAMPLES_MODEL = 0x6616;
    constexpr std::uint16_t NO_SAMPLES_VERSION = 0x0100;
    // TWizardCard is filled in order: Shock, PcVersion, Pages, Model. So {true} changes only
    // Shock, and the no-samples cases give version, 12 pages and model.
    const TCase cases[] = {
        {"repeat", {}, false, saveTwice, PAGE_FINISH, {"QEL123456_000101_000150_1.qrec"}, 2},
        {"begin field not a number", {}, false, beginNotANumber, PAGE_FINISH, {firstInstant}, 1},
        {"end field not a number", {}, false, endNotANumber, PAGE_FINISH, {firstInstant}, 1},
        {"no channel checked", {}, false, noChannelChecked, PAGE_FINISH, {firstInstant}, 1},
        {"a read without samples, the begin field not a number", {false, NO_SAMPLES_VERSION, 12, NO_SAMPLES_MODEL},
         false, noSampleRead, PAGE_FINISH, {firstInstant}, 1},
        {"a shock recording read without samples", {true, NO_SAMPLES_VERSION, 12, NO_SAMPLES_MODEL}, false,
         noSampleReadOfAShock, PAGE_FINISH, {firstInstant}, 1},
        {"directory, then the same records again", {}, false, directoryAndAgain, PAGE_CUT_CHANNELS, {}, 1},
        {"dialog cancelled", {}, false, dialogCancelled, PAGE_CUT_TIME, {}, 0},
        {"shock file", {true}, false, shockFile, PAGE_FINISH, {"QEL123456_000101_000140.qshock"}, 1},
        {"standard save of a shock recording, then Repeat", {true}, false, standardOfAShock, PAGE_SHOCK,
         {"QEL123456_000101_000150.qrec"}, 1},
        {"German", {}, true, [&] { SaveWindow("10", "20"); }, PAGE_FINISH, {"QEL123456_000101_000150.qrec"}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.German) {
            // The language is stored before Start, so the run starts in German.
            StoreSuiteInteger("Language", 1);
        }
        Start();
        ListenForSuiteMessages();
        ReadCardToChannels(c.Card);
        // A shock card's read ends on the shock page and a standard card's read on the channel
        // page; each road expects its own.
        ASSERT_EQ(Main->PageIndex(), c.Card.Shock ? PAGE_SHOCK : PAGE_CUT_CHANNELS);
        c.Road();
        EXPECT_EQ(Main->PageIndex(), c.Page);
        std::vector<std::string> files;
        for (const std::string& name : c.Files) {
            files.push_back(DataFolder() + name);
            EXPECT_TRUE(fs::is_regular_file(files.back())) << name;
        }
        // The result list is only filled on the finish page, so the other pages skip this check.
        if (c.Page == PAGE_FINISH) {
            EXPECT_EQ(ListedFiles(), files);
        }
        Pump();
        EXPECT_EQ(SuiteMessages(), c.SuiteMessages);
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
        EXPECT_EQ(Dialogs.Verify(), "");
        // Each case ends with the wizard stopped, a fresh dialog script, English restored and the
        // data folder removed. Without this, the next case's save would find its name taken and
        // get a suffix.
        Stop();
        Dialogs = plat::TScriptedDialogs();
        StoreSuiteInteger("Language", 0);
        fs::remove_all(DataFolder());
    }
}

// A shock file carries the read's mission block, unless a standard save of
// the same read came before it.
TEST_F(WizardSaveTest, AStandardSaveLeavesNoMissionBlockForALaterShockFile)
{
    struct TCase {
        const char* Name;
        bool StandardFirst;
        long MissionBlocks;
    };
    const TCase cases[] = {
        {"shock file only", false, 1},
        {"standard save, Repeat, then the shock file", true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        ReadCardToChannels({true});
        ASSERT_EQ(Main->PageIndex(), PAGE_SHOCK);
        // As a page with the logger's mission section leaves the read.
        ReadBufferList.MissionData.bValid = true;
        ReadBufferList.MissionData.sTitle = "Transport";
        if (c.StandardFirst) {
            Main->rbnShockQEL->SetChecked(true);
            ClickOn(Main->btnShockNext);
            SaveWindow("10", "20");
            ASSERT_EQ(Main->PageIndex(), PAGE_FINISH);
            ClickOn(Main->btnFinishRepeat);
            ASSERT_EQ(Main->PageIndex(), PAGE_SHOCK);
            Main->rbnShockQSHOCK->SetChecked(true);
        }
        ClickOn(Main->btnShockNext);
        Dialogs.ExpectSaveFile("");
        ClickOn(Main->btnOptionFileNext);
        WaitForTheSave();
        ASSERT_EQ(Main->PageIndex(), PAGE_FINISH);
        const qeltest::BlockFileContent content =
            qeltest::ReadBlockFile(DataFolder() + "QEL123456_000101_000140.qshock");
        // The block walk must reach the file's end before the block types can be counted.
        ASSERT_TRUE(content.walkComplete);
        const std::vector<std::uint16_t> types = qeltest::BlockTypes(content);
        EXPECT_EQ(std::count(types.begin(), types.end(), BLOCK_MISSION), c.MissionBlocks);
        EXPECT_EQ(Dialogs.Verify(), "");
        Stop();
        Dialogs = plat::TScriptedDialogs();
        fs::remove_all(DataFolder());
    }
}

TEST_F(WizardSaveTest, GermanPagesNameTheirChannelColumns)
{
    StoreSuiteInteger("Language", 1);
    Start();
    ReadCardToChannels();
    ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
    plat::TListColumns& columns = Main->lvwCutChannels->Columns();
    ASSERT_EQ(columns.Count(), 5);
    // Column 0 must be as wide as the list's fitting width for that column, in German too.
    EXPECT_EQ(columns.Items(0)->Width(), Main->lvwCutChannels->FittingWidth(0, true));
    EXPECT_EQ(columns.Items(1)->Caption(), "SN");
    EXPECT_EQ(columns.Items(2)->Caption(), "Kanal");
    EXPECT_EQ(columns.Items(3)->Caption(), "Einheit");
    EXPECT_EQ(columns.Items(4)->Caption(), "Messwerte");
    Shot("wizard_page7_german");
}

TEST_F(WizardSaveTest, UnknownVersionStartsNoReadAndEndsOnTheStartPage)
{
    Start();
    // Only the PcVersion of logger 123456 changes; the directory read still succeeds.
    WriteCard({false, 0x0900});
    ReadDirectory();
    CheckFirstLoggersRecords();
    std::vector<int> pages;
    // Pages are recorded only from the data read on, so only the return to the start page may
    // appear.
    Main->OnPageShown = [&](int Page) { pages.push_back(Page); };
    // The box is scripted before the click because the version check runs within it, before any
    // worker starts.
    Dialogs.ExpectMessageBox(plat::mbOK, "Unknown module version!");
    ClickOn(Main->btnInfoOK);
    EXPECT_FALSE(Main->WorkerRunning());
    EXPECT_EQ(pages, std::vector<int>{PAGE_START}) << "no read page was shown";
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"Unknown module version!\r\nPlease install updated QEL software."});
    EXPECT_EQ(ReadBufferList.Count(), 0);
}

TEST_F(WizardSaveTest, CancelDuringTheReadEndsOnTheStartPageWithoutABox)
{
    Start();
    // A recording of 3000 pages gives the worker enough to read that the cancel arrives while it
    // still runs.
    WriteCard({false, 0x0120, 3000});
    ReadDirectory();
    CheckFirstLoggersRecords();
    // Cancel follows the click at once, long before 3,000 pages are read.
    Main->btnInfoOkClick(Main->btnInfoOK);
    // The two handlers are called one after the other with no pump in between, so the worker has
    // no chance to finish first.
    Main->btnProgressCancelClick(Main->btnProgressCancel);
    ASSERT_TRUE(PumpUntil([&] { return !Main->WorkerRunning(); }));
    Pump();
    EXPECT_EQ(Main->PageIndex(), PAGE_START);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    EXPECT_TRUE(Main->btnStart->Enabled());
}

TEST_F(WizardSaveTest, CancelDuringTheSaveKeepsTheValuesSavedSoFarAndTellsNoOne)
{
    Start();
    ListenForSuiteMessages();
    ReadCardToChannels({false, 0x0120, 3000});
    ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
    ClickOn(Main->btnCutChannelsNext);
    const std::string target = DataFolder() + "QEL123456_000101_000140.qrec";
    // The target already exists with other content. The completed container must replace it and
    // leave no second file behind.
    qeltest::WriteWholeFile(target, "old");
    Dialogs.ExpectSaveFile(target, true);
    // Cancel follows the click at once, long before 480,000 samples are saved.
    Main->btnCutTimeNextClick(Main->btnCutTimeNext);
    // Cancelling the save sends no suite message and leads back to the start page without an error
    // text.
    Main->btnSaveCancelClick(Main->btnSaveCancel);
    WaitForTheSave();
    Pump();
    EXPECT_EQ(Main->PageIndex(), PAGE_START);
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{});
    EXPECT_EQ(SuiteMessages(), 0);
    // The container is completed with the values saved before the stop: at
    // least the first, which comes before the first stop test.
    const qeltest::TZipTestReader reader(target);
    EXPECT_TRUE(reader.Has("File"));
    EXPECT_TRUE(reader.Has("CHANNELS\\CHANNEL_0\\ChDesc_0"));
    // The only entry left in the data folder is the target itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(DataFolder()), fs::directory_iterator()), 1)
        << "no temporary file";
}

TEST_F(WizardSaveTest, ACardTakenAwayBetweenTheReadsEndsOnTheStartPage)
{
    Start();
    WriteCard();
    ReadDirectory();
    CheckFirstLoggersRecords();
    // The card folder is removed between the directory read and the data read, so the data read
    // fails to open its container.
    fs::remove_all(Dir.File("card"));
    // The error box is answered OK whatever its text; its contents are checked below through
    // ErrorTexts.
    Dialogs.ExpectMessageBox(plat::mbOK);
    ReadData();
    EXPECT_EQ(Main->PageIndex(), PAGE_START);
    ASSERT_EQ(ErrorTexts().size(), 1u);
    EXPECT_NE(ErrorTexts()[0].find("Fatal Exception 0 has occurred!\n\r"), std::string::npos) << ErrorTexts()[0];
    EXPECT_NE(ErrorTexts()[0].find("qel"), std::string::npos) << "the system's message names the container";
}

TEST_F(WizardSaveTest, TwoLoggersReadOnlyTheCheckedOnesRecords)
{
    Start();
    WriteCard();
    ReadDirectory();
    TRecordTree& tree = *Main->DT;
    PDataNode first = tree.GetFirst();
    // The second logger on the card, 654321, is the first logger's next sibling in the record
    // tree.
    PDataNode second = tree.GetNextSibling(first);
    ASSERT_NE(second, nullptr);
    tree.SetCheckState(first->FirstChild, csCheckedNormal);   // stays checked, but hidden
    tree.SetCheckState(second, csCheckedNormal);
    tree.SetCheckState(second->FirstChild, csCheckedNormal);
    ReadData();
    ASSERT_EQ(Main->PageIndex(), PAGE_CUT_CHANNELS);
    // Only the second logger's records are read, so it becomes the current logger.
    EXPECT_EQ(QelList.GetCurrent()->SN, SECOND_SERIAL);
    for (int i = 0; i < Main->lvwCutChannels->Items().Count(); ++i) {
        // Each row's serial column must show 654321, so no sample of the first logger reached the
        // list.
        EXPECT_EQ(Main->lvwCutChannels->Items().Item(i)->CellText(1), std::to_string(SECOND_SERIAL));
    }
}

} // namespace
} // namespace qel::test
