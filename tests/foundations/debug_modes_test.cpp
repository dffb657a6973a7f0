// Tests of the debug modes and the dump file, byte for byte.
#include "foundations/debug_modes.h"

#include "foundations/settings.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/known_folders.h"
#include "platform/objects/text_file.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>

namespace qel {
namespace {

using qeltest::ReadWholeFile;

// 2024-03-05 14:07:09 UTC in milliseconds since 1970.
constexpr std::int64_t MOMENT_MS = 1709647629000;

// Fixture that pins the clock to MOMENT_MS in UTC and gives each test a temporary program folder
// and a temporary data folder. Members are built in declaration order, so FKeepFormats exists
// before the constructor body edits the format settings.
class DebugModes : public ::testing::Test {
protected:
    DebugModes() : FZone("UTC0"), FClock(MOMENT_MS), FUseClock(FClock)
    {
        plat::SetProgramPath(FProgram.File("qelreader"));
        SetDefaultSettings();
        // The trailing slash is kept; when the program folder cannot take the dump, the file is
        // opened in this data folder instead.
        RegSettings.sRegFileDir = FData.Path().string() + "/";
        plat::TFormatSettings& settings = plat::FormatSettings();
        // With these four settings, the header's date and time read "05.03.2024 14:07:09", which
        // every expected file below spells out.
        settings.ShortDateFormat = "dd.MM.yyyy";
        settings.DateSeparator = '.';
        settings.LongTimeFormat = "HH:mm:ss";
        settings.TimeSeparator = ':';
    }
    // The dump is closed before the program path and settings are reset, so the next test starts
    // with no open file and mode 0.
    ~DebugModes() override
    {
        DebugFileClose();
        plat::SetProgramPath("");
        SetDefaultSettings();
    }

    std::string InProgram(const std::string& name) const { return FProgram.File(name); }

    // Writes four 16-bit words little-endian at byte offsets 6, 8, 10 and 12 and leaves every
    // other byte zero. For example, 0x1234 puts 0x34 in byte 8 and 0x12 in byte 9, and the trace
    // prints it as 4660.
    static std::array<std::uint8_t, DEBUG_CLUSTER_SIZE> Cluster(std::uint16_t w6, std::uint16_t w8,
                                                                 std::uint16_t w10, std::uint16_t w12)
    {
        std::array<std::uint8_t, DEBUG_CLUSTER_SIZE> bytes{};
        const std::uint16_t words[] = {w6, w8, w10, w12};
        for (int i = 0; i < 4; ++i) {
            bytes[6 + 2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
            bytes[7 + 2 * i] = static_cast<std::uint8_t>(words[i] >> 8);
        }
        return bytes;
    }

    qeltest::TempDir FProgram;
    qeltest::TempDir FData;

private:
    qeltest::ScopedTimeZone FZone;
    plat::TFixedWallClock FClock;
    plat::TScopedWallClock FUseClock;
    plat::TScopedFormatSettings FKeepFormats;
};

TEST_F(DebugModes, ModeNames)
{
    // Only modes 1 to 5 have names; modes 0 and 6 give empty names, as does -1 below.
    const char* names[] = {"", "dbm_dir", "dbm_page", "dbm_fastdata", "dbm_time", "dbm_dt", ""};
    for (int mode = 0; mode <= 6; ++mode) {
        EXPECT_EQ(GetDebugModeName(mode), names[mode]) << mode;
    }
    EXPECT_EQ(GetDebugModeName(-1), "");
}

TEST_F(DebugModes, ModeOffWritesNothing)
{
    EXPECT_NO_THROW(SetDebugMode(0));
    EXPECT_EQ(GetDebugMode(), 0);
    // With mode 0, a trace call creates no file in either folder.
    DebugDirCluster(0, DEBUG_CLUSTER_NEW, 1, 0, Cluster(1, 2, 3, 4));
    EXPECT_TRUE(std::filesystem::is_empty(FProgram.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(FData.Path()));
}

TEST_F(DebugModes, HeaderOnlyModes)
{
    // Modes 2 to 5 write only the header line "mode;date time"; a directory cluster adds nothing
    // to their files.
    for (int mode = 2; mode <= 5; ++mode) {
        EXPECT_NO_THROW(SetDebugMode(mode));
        EXPECT_EQ(GetDebugMode(), mode);
        DebugDirCluster(0, DEBUG_CLUSTER_NEW, 1, 0, Cluster(1, 2, 3, 4));
        DebugFileClose();
        EXPECT_EQ(ReadWholeFile(InProgram(GetDebugModeName(mode) + "_0.csv")),
                  std::to_string(mode) + ";05.03.2024 14:07:09\r\n");
    }
}

TEST_F(DebugModes, UnknownModeWritesAFileWithoutName)
{
    // An unnamed mode still opens a file, named just "_0.csv", and closing it sets the mode back
    // to 0.
    EXPECT_NO_THROW(SetDebugMode(9));
    EXPECT_EQ(GetDebugMode(), 9);
    DebugDirCluster(0, DEBUG_CLUSTER_UNUSABLE, 0, -4, Cluster(0, 0, 0, 0));
    DebugFileClose();
    EXPECT_EQ(ReadWholeFile(InProgram("_0.csv")), "9;05.03.2024 14:07:09\r\n");
    EXPECT_EQ(GetDebugMode(), 0);
}

TEST_F(DebugModes, DirectoryTrace)
{
    ASSERT_NO_THROW(SetDebugMode(DEBUG_MODE_DIR));
    EXPECT_EQ(DebugFileName(), InProgram("dbm_dir_0.csv"));
    // An unusable cluster writes a line only when the previous call was not also unusable, and
    // that line shows the page from the previous call with this call's code. This first call
    // prints page 0, the start value.
    DebugDirCluster(0, DEBUG_CLUSTER_UNUSABLE, 77, -4, Cluster(0, 0, 0, 0));
    // Skipped, since the previous call was also unusable.
    DebugDirCluster(1, DEBUG_CLUSTER_UNUSABLE, 77, -1, Cluster(0, 0, 0, 0));
    // A new cluster writes its number, "new", its page, its fourth argument and the four words
    // from Cluster; continuing clusters write nothing.
    DebugDirCluster(17, DEBUG_CLUSTER_NEW, 0, 0, Cluster(1, 0, 29, 3));
    DebugDirCluster(18, DEBUG_CLUSTER_CONTINUE, 1, 0, Cluster(0, 0, 0, 0));
    DebugDirCluster(19, DEBUG_CLUSTER_CONTINUE, 2, 0, Cluster(0, 0, 0, 0));
    DebugDirCluster(20, DEBUG_CLUSTER_UNUSABLE, 5, -3, Cluster(0, 0, 0, 0));
    DebugDirCluster(21, DEBUG_CLUSTER_UNUSABLE, 6, -4, Cluster(0, 0, 0, 0));
    DebugDirCluster(22, DEBUG_CLUSTER_UNUSABLE, 7, -6, Cluster(0, 0, 0, 0));
    // The words print as unsigned values: 0xFFFF gives 65535 and 0x8000 gives 32768.
    DebugDirCluster(23, DEBUG_CLUSTER_NEW, 8191, 0, Cluster(0xFFFF, 0x1234, 0x8000, 0x00FF));
    DebugDirCluster(24, DEBUG_CLUSTER_UNUSABLE, 0, -1, Cluster(0, 0, 0, 0));
    DebugFileClose();
    EXPECT_EQ(ReadWholeFile(InProgram("dbm_dir_0.csv")),
              "1;05.03.2024 14:07:09\r\n"
              "0;error;0;-4\r\n"
              "17;new;0;0;1;0;29;3\r\n"
              "20;error;2;-3\r\n"
              "23;new;8191;0;65535;4660;32768;255\r\n"
              "24;error;8191;-1\r\n");
}

TEST_F(DebugModes, SecondRunOverwritesTheFirst)
{
    ASSERT_NO_THROW(SetDebugMode(DEBUG_MODE_DIR));
    DebugDirCluster(3, DEBUG_CLUSTER_NEW, 4, 0, Cluster(1, 2, 3, 4));
    DebugDirCluster(4, DEBUG_CLUSTER_UNUSABLE, 4, -4, Cluster(0, 0, 0, 0));
    DebugFileClose();
    // Setting the mode again reopens the same file name and replaces its contents.
    ASSERT_NO_THROW(SetDebugMode(DEBUG_MODE_DIR));
    // The trace starts afresh: last kind none, last page 0.
    DebugDirCluster(0, DEBUG_CLUSTER_UNUSABLE, 9, -4, Cluster(0, 0, 0, 0));
    DebugFileClose();
    EXPECT_EQ(ReadWholeFile(InProgram("dbm_dir_0.csv")), "1;05.03.2024 14:07:09\r\n0;error;0;-4\r\n");
}

TEST_F(DebugModes, UnwritableProgramFolderFallsBackToTheDataFolder)
{
    // A program "folder" that is a plain file cannot take the dump.
    qeltest::WriteWholeFile(FProgram.File("not-a-folder"), "x");
    // The program path lies inside a plain file, so no dump can be created beside it.
    plat::SetProgramPath(FProgram.File("not-a-folder/qelreader"));
    ASSERT_NO_THROW(SetDebugMode(DEBUG_MODE_DIR));
    EXPECT_EQ(DebugFileName(), FData.File("dbm_dir_0.csv"));
    DebugDirCluster(5, DEBUG_CLUSTER_NEW, 1, 0, Cluster(1, 2, 3, 4));
    DebugFileClose();
    EXPECT_EQ(ReadWholeFile(FData.File("dbm_dir_0.csv")), "1;05.03.2024 14:07:09\r\n5;new;1;0;1;2;3;4\r\n");
}

TEST_F(DebugModes, NoWritableFolderRaisesTheInputOutputError)
{
    qeltest::WriteWholeFile(FProgram.File("not-a-folder"), "x");
    plat::SetProgramPath(FProgram.File("not-a-folder/qelreader"));
    struct TCase {
        const char* What;
        std::string DataFolder;
    };
    // Both the data folder below the plain file and an empty data folder leave no place for the
    // dump.
    const TCase cases[] = {
        {"data folder unusable", FProgram.File("not-a-folder/data/")},
        {"no data folder", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        RegSettings.sRegFileDir = c.DataFolder;
        try {
            SetDebugMode(DEBUG_MODE_DIR);
            ADD_FAILURE() << "no error raised";
        } catch (const plat::EInOutError& error) {
            // The error message names the file in the program folder, not the one in the data
            // folder.
            EXPECT_NE(std::string(error.what()).find(FProgram.File("not-a-folder/dbm_dir_0.csv")), std::string::npos)
                << "the program folder's file is named: " << error.what();
        }
        EXPECT_EQ(GetDebugMode(), DEBUG_MODE_DIR) << "the mode is kept";
        EXPECT_EQ(DebugFileName(), "");
        // A trace line then meets the missing file; a continuing cluster writes none.
        EXPECT_NO_THROW(DebugDirCluster(4, DEBUG_CLUSTER_CONTINUE, 1, 0, Cluster(0, 0, 0, 0)));
        // A new cluster tries to write a line, and with no open file it raises the error.
        EXPECT_THROW(DebugDirCluster(5, DEBUG_CLUSTER_NEW, 1, 0, Cluster(1, 2, 3, 4)), plat::EInOutError);
        DebugFileClose();
    }
    // The failed attempts leave nothing in the data folder.
    EXPECT_TRUE(std::filesystem::is_empty(FData.Path()));
}

TEST_F(DebugModes, ATraceLineThatCannotBeWrittenRaisesTheInputOutputError)
{
    // Room for the header line's 23 bytes, not a byte more.
    const qeltest::SmallFileSystemRun run = qeltest::RunWithFileSizeLimit(23, [] {
        SetDebugMode(DEBUG_MODE_DIR);
        try {
            DebugDirCluster(17, DEBUG_CLUSTER_NEW, 0, 0, Cluster(1, 0, 29, 3));
        } catch (const plat::EInOutError& error) {
            // An EFBIG error code becomes a fixed word, so the result does not depend on the
            // wording of the message.
            return std::string("input-output error ") + (error.ErrorCode() == EFBIG ? "EFBIG" : error.what());
        } catch (const std::exception& error) {
            return std::string("other error: ") + error.what();
        }
        return std::string("no error");
    });
    // If the file-size limit cannot be set up, run.why gives the reason and the test stops here.
    ASSERT_TRUE(run.available) << run.why;
    EXPECT_EQ(run.result, "input-output error EFBIG");
    // The rejected trace line leaves the 23-byte header on disk intact.
    EXPECT_EQ(ReadWholeFile(InProgram("dbm_dir_0.csv")), "1;05.03.2024 14:07:09\r\n");
}

TEST_F(DebugModes, HeaderIsWrittenInTheAnsiCodePage)
{
    plat::FormatSettings().ShortDateFormat = "dd-MMM-yyyy";
    // The month names are indexed from zero, so index 2 is March.
    plat::FormatSettings().ShortMonthNames[2] = "Mär";
    ASSERT_NO_THROW(SetDebugMode(2));
    DebugFileClose();
    // The "ä" in the month name is written as the single byte 0xE4, not as a multi-byte sequence.
    EXPECT_EQ(ReadWholeFile(InProgram("dbm_page_0.csv")), "2;05-M\xE4r-2024 14:07:09\r\n");
}

} // namespace
} // namespace qel
