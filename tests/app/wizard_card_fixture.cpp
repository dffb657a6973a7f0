// The bench of the wizard's end-to-end tests.
#include "tests/app/wizard_card_fixture.h"

#include "app/record_tree.h"
#include "foundations/file_names.h"
#include "platform/controls/standard/button.h"
#include "foundations/settings.h"
#include "foundations/suite_services.h"
#include "tools/cardgen/card_generator.h"
#include "tools/cardgen/config_area.h"
#include "tools/cardgen/tagged_records.h"

#include <filesystem>

namespace qel::test {
namespace {

// Logger model and firmware version written for both the 654321 and the stray recording;
// TWizardCard's defaults repeat these values for logger 123456.
constexpr std::uint16_t QEL649 = 0x6606;
constexpr std::uint16_t VERSION = 0x0120;
constexpr std::int16_t GAP = 0x7FF0;              // the model's gap value
constexpr std::uint32_t ROWS = 40;                // rows of a page
constexpr std::int16_t ROW_STEP_UNITS = 100;      // page time units between rows
constexpr std::int64_t UNIT_TICKS = 1000;         // ticks of a page time unit
constexpr std::uint64_t FIRST_START_UNITS = 100 * 1024;   // 100 s, a whole second

// Sample value of a generated recording, used both to write the card and, through Generated, to
// predict what the read gives back. Only even channels get gaps, and of CHANNELS only channel 2 is
// even. So channel 2 is GAP on rows 3, 10, 17, 24, 31 and 38 of every page. The channel term is
// subtracted in unsigned arithmetic and then narrowed. For example, serial 123456, page 0, row 0
// gives 1368 - 500 = 868 on channel 1 and 1368 - 8500 = -7132 on channel 17.
std::int16_t RawOf(std::uint32_t Serial, std::uint32_t Page, std::uint32_t Row, std::uint32_t Channel)
{
    if (Row % 7 == 3 && Channel % 2 == 0) {
        return GAP;
    }
    return static_cast<std::int16_t>(Serial % 1000 * 3 + Page * 97 + Row * 13 - Channel * 500);
}

cardgen::TRecordingDescription Recording(std::uint32_t Serial, std::uint16_t Model, std::uint16_t PcVersion,
                                         const std::string& Name, std::uint32_t Pages, std::uint64_t StartUnits,
                                         bool Shock)
{
    // Only the name differs between the recordings' configurations; each logger gets one
    // configuration block of its own.
    cardgen::TQel649ConfigDescription config;
    config.Name = Name;
    cardgen::TTaggedBodyDescription body;
    body.Rows = ROWS;
    body.RowStepUnits = ROW_STEP_UNITS;
    // Bits 1, 2 and 7 match the channel numbers of CHANNELS other than 17, which is set separately
    // as ValueChannel.
    body.Mask = 1u << 1 | 1u << 2 | 1u << 7;
    body.ValueChannel = 17;
    // Serial is captured by value because the body outlives this call inside the returned
    // description.
    body.ValueOf = [Serial](std::uint32_t page, std::uint32_t row, std::uint32_t channel) {
        return RawOf(Serial, page, row, channel);
    };
    cardgen::TRecordingDescription recording;
    recording.Logger = {Model, VERSION, PcVersion, Serial, cardgen::BuildQel649Config(config)};
    recording.PageCount = Pages;
    recording.StartTimeUnits = StartUnits;
    // One page spans all its rows: 40 rows × 100 units = 4000 units. The first page of the 123456
    // recording starts at 102400 units, so the second starts at 106400.
    recording.TimeStepUnits = std::uint64_t{ROWS} * ROW_STEP_UNITS;
    recording.ShockPages = Shock;
    // Each recording gets its own body object, built from this body description.
    recording.Body = std::make_shared<cardgen::TTaggedRecordBody>(body);
    return recording;
}

} // namespace

const std::vector<std::uint8_t> TWizardCardTest::CHANNELS = {1, 2, 7, 17};

TWizardCardTest::~TWizardCardTest()
{
    // Stop is called here as well, so a test that ends without stopping still destroys the
    // listener window.
    Stop();
}

void TWizardCardTest::Stop()
{
    // Zero means no listener was created, so Stop may run twice: from a test and again from the
    // destructor.
    if (FListener != 0) {
        plat::DestroyWindowHandle(FListener);
        FListener = 0;
    }
    // The count restarts with each run, so a test that starts again counts only its own messages.
    FSuiteMessages = 0;
    TMainWindowTest::Stop();
}

void TWizardCardTest::WriteCard(const TWizardCard& Card)
{
    const std::string folder = Dir.File("card");
    // Everything in the folder is removed first, so card files left by an earlier WriteCard in the
    // same test are not read alongside the new card.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The first recording is kept so that Generated can later recompute its samples with the same
    // start, page count and serial.
    FFirstRecording =
        Recording(FIRST_SERIAL, Card.Model, Card.PcVersion, "Cellar", Card.Pages, FIRST_START_UNITS, Card.Shock);
    cardgen::TCardDescription card;
    card.Recordings = {FFirstRecording, Recording(SECOND_SERIAL, QEL649, VERSION, "Attic", 4, 900 * 1024, false)};
    // The 123456 recording's last pages continue at the card's start; its
    // first seven pages end the card, in the second container.
    const std::uint32_t wrapped = 7;
    // The layout places pages 7 to the end of recording 0, then all of recording 1, then closes
    // the first container. The second container then holds recording 0's pages 0 to 6.
    card.Layout = {cardgen::TPlaceRecording{0, wrapped, {}}, cardgen::TPlaceRecording{1, 0, {}},
                   cardgen::TEndContainer{}, cardgen::TPlaceRecording{0, 0, wrapped}};
    cardgen::GenerateCard(card, folder);
    // qel2.dat is missing, so qel3.dat beside it is not part of the card.
    cardgen::TCardDescription stray;
    stray.Recordings = {Recording(777, QEL649, VERSION, "Stray", 2, 50 * 1024, false)};
    stray.Layout = {cardgen::TPlaceRecording{0, 0, {}}};
    // The stray card is written under the name qel3 into the same folder.
    cardgen::GenerateCard(stray, folder, "qel3");
}

void TWizardCardTest::ReadDirectory()
{
    // Both dialogs are scripted before the click because Start shows them while it runs. The
    // message box is answered Yes and is matched by the text "(qel1.dat".
    Dialogs.ExpectOpenFile(CardFile());
    Dialogs.ExpectMessageBox(plat::mbYes, "(qel1.dat");
    ClickOn(Main->btnStart);
    // The directory read runs on the worker, so the test pumps until the worker has stopped and
    // the info page is showing.
    ASSERT_TRUE(PumpUntil([&] { return Main->PageIndex() == PAGE_INFO && !Main->WorkerRunning(); }));
}

void TWizardCardTest::CheckFirstLoggersRecords()
{
    TRecordTree& tree = *Main->DT;
    PDataNode logger = tree.GetFirst();
    ASSERT_NE(logger, nullptr);
    ASSERT_NE(logger->FirstChild, nullptr);
    // Checking the logger's first child is what the header calls its "Select all". It is the only
    // record check the data read needs.
    tree.SetCheckState(logger->FirstChild, csCheckedNormal);
}

void TWizardCardTest::ReadData()
{
    ClickOn(Main->btnInfoOK);
    // Waiting only for the progress page to go away lets the read end on any page: the channel
    // page, the shock page, or the start page after an error.
    ASSERT_TRUE(PumpUntil([&] { return !Main->WorkerRunning() && Main->PageIndex() != PAGE_PROGRESS; }));
}

void TWizardCardTest::ReadCardToChannels(const TWizardCard& Card)
{
    WriteCard(Card);
    ReadDirectory();
    CheckFirstLoggersRecords();
    ReadData();
}

std::vector<TCardSample> TWizardCardTest::Generated(std::uint8_t Channel) const
{
    std::vector<TCardSample> samples;
    // Gap values are kept here, and ExpectContainer filters them. For example, page 1, row 2 lies
    // at 102400 + 4000 + 200 = 106600 units, which is 106,600,000 ticks.
    for (std::uint32_t page = 0; page < FFirstRecording.PageCount; ++page) {
        for (std::uint32_t row = 0; row < ROWS; ++row) {
            const std::uint64_t units = FFirstRecording.StartTimeUnits + page * FFirstRecording.TimeStepUnits +
                                        std::uint64_t{row} * ROW_STEP_UNITS;
            samples.push_back({static_cast<std::int64_t>(units) * UNIT_TICKS,
                               RawOf(FFirstRecording.Logger.Serial, page, row, Channel)});
        }
    }
    return samples;
}

void TWizardCardTest::ListenForSuiteMessages()
{
    // The window's queue is the application's, so the count only grows while messages are pumped.
    FListener = plat::CreateWindowHandle(
        App->Queue(),
        [this](plat::UINT Message, plat::WPARAM WParam, plat::LPARAM LParam) -> plat::LRESULT {
            if (Message == WM_SUITE_NOTIFY) {
                // Each notification must name the application's own window in WParam and carry no
                // LParam; a mismatch fails the running test but is still counted.
                EXPECT_EQ(WParam, static_cast<plat::WPARAM>(App->Handle()));
                EXPECT_EQ(LParam, 0);
                ++FSuiteMessages;
            }
            return 0;
        },
        true);
}

std::string TWizardCardTest::DataFolder()
{
    // AddBackslash gives a folder that file names can be appended to directly, as the tests do
    // with DataFolder() + name.
    return AddBackslash(RegSettings.sRegFileDir);
}

} // namespace qel::test
