// The main window's start: the suite settings and language it starts with,
// its caption and titles, the command-line switches (a debug file that no
// folder takes fails the creation), the saved-file record and the reader
// section written at its end.
#include "tests/app/main_window_fixture.h"

#include "app/scripted_run/run_script.h"
#include "app/scripted_run/scripted_session.h"
#include "app/start_up.h"
#include "card/temp_folder.h"
#include "foundations/qel_registry.h"
#include "foundations/settings.h"
#include "platform/controls/standard/button.h"
#include "platform/controls/standard/combo_box.h"
#include "platform/controls/standard/label.h"
#include "platform/command_line.h"
#include "platform/date_time.h"
#include "platform/objects/text_file.h"
#include "platform/registry.h"

#include <filesystem>
#include <optional>
#include <regex>
#include <sys/stat.h>

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to TMainWindowTest. The tests use its Start, Stop, Main, Dir and stored-setting
// helpers as they are.
class MainWindowStartTest : public TMainWindowTest {};

TEST_F(MainWindowStartTest, StoredLanguageChoosesTheTexts)
{
    struct TCase {
        std::optional<std::int32_t> Language;   // nothing: no value stored
        std::string Exit;
        std::string Description;
    };
    // Only 1 gives the German texts. Both 2 and a missing value give the same English texts as 0.
    const TCase cases[] = {
        {1, "Be&enden", "Mit diesem Programm können die Daten der mitgelieferten microSD-Karte 4GB gelesen werden."},
        {0, "E&xit", "This program can read the data of provided microSD card 4GB."},
        {2, "E&xit", "This program can read the data of provided microSD card 4GB."},
        {std::nullopt, "E&xit", "This program can read the data of provided microSD card 4GB."},
    };
    for (const TCase& c : cases) {
        const std::string name = c.Language ? std::to_string(*c.Language) : "missing";
        if (c.Language) {
            StoreSuiteInteger("Language", *c.Language);
        }
        Start();
        EXPECT_EQ(Main->btnExit->Caption(), c.Exit) << "Language " << name;
        EXPECT_EQ(Main->Label5->Caption(), c.Description) << "Language " << name;
        Stop();
        plat::TRegistry registry;
        // The stored value is deleted after each case. Without this, the missing-value case would
        // read the 2 left behind by the case before it.
        if (registry.OpenKey(SUITE_KEY, false)) {
            registry.DeleteValue("Language");
        }
    }
}

TEST_F(MainWindowStartTest, DataFolderIsKeptWhenItExistsElseMadeInTheDocuments)
{
    // The stored folder ends with a slash and is expected back unchanged.
    const std::string existing = Dir.File("my data/");
    fs::create_directories(existing);
    StoreSuiteString("FileDir", existing);
    Start();
    EXPECT_EQ(RegSettings.sRegFileDir, existing);
    Stop();

    // A stored folder that does not exist is not created. Start uses the QEL-Pro data folder under
    // the documents folder instead and creates that.
    StoreSuiteString("FileDir", Dir.File("gone/"));
    Start();
    EXPECT_EQ(RegSettings.sRegFileDir, Documents() + "/QEL-Pro/data/");
    EXPECT_TRUE(fs::is_directory(Documents() + "/QEL-Pro/data"));
}

TEST_F(MainWindowStartTest, NoUsableDataFolderFallsBackToTheHomeFolder)
{
    // A file where the documents folder should be: no data folder can be made.
    qeltest::WriteWholeFile(Documents(), "not a folder");
    Start();
    // The fallback is the home folder set up by the fixture, with a trailing slash like the other
    // folder values.
    EXPECT_EQ(RegSettings.sRegFileDir, Dir.File("home") + "/");
}

TEST_F(MainWindowStartTest, DamagedStoreOrWrongTypesGiveDefaults)
{
    // A value of the wrong type counts as absent. The string "1" would have chosen German if it
    // had been read.
    StoreSuiteString("Language", "1");   // a string where an integer belongs
    StoreSuiteInteger("FileDir", 7);     // and the other way round
    Start();
    EXPECT_EQ(Main->btnExit->Caption(), "E&xit");
    EXPECT_EQ(RegSettings.sRegFileDir, Documents() + "/QEL-Pro/data/");
    Stop();

    for (const auto& entry : fs::recursive_directory_iterator(Dir.File("config"))) {
        if (entry.is_regular_file()) {
            // The garbage is exactly 17 bytes: \x01 and \xff count one each, then " garbage " 9,
            // "[[[" 3, and "\n=\n" 3.
            qeltest::WriteWholeFile(entry.path().string(), std::string("\x01\xff garbage [[[\n=\n", 17));
        }
    }
    Start();
    EXPECT_EQ(Main->btnExit->Caption(), "E&xit");
    EXPECT_EQ(Main->PageIndex(), PAGE_START);
}

TEST_F(MainWindowStartTest, CaptionAndTitleCarryTheVersionAndTheDebugMode)
{
    Start();
    // The caption ends with two spaces because the window's own caption text is still empty.
    EXPECT_EQ(Main->Caption(), "QEL KORVEL X2 r6.11.01 [64]  ");
    EXPECT_EQ(App->Title(), "KORVEL ");
    // The window's design: 518 by 297 inside, also its smallest size, and
    // the UI font of 12 pixels (DejaVu Sans stands in for it).
    EXPECT_EQ(Main->ClientWidth(), 518);
    EXPECT_EQ(Main->ClientHeight(), 297);
    EXPECT_EQ(Main->BorderStyle(), plat::bsSizeable);
    // The smallest size equals the outer Width and Height, while 518 by 297 is the client area
    // inside them.
    EXPECT_EQ(Main->Constraints().MinWidth, Main->Width());
    EXPECT_EQ(Main->Constraints().MinHeight, Main->Height());
    EXPECT_EQ(Main->Font()->Name(), "Segoe UI");
    EXPECT_EQ(Main->Font()->Height(), -12);
    Stop();

    Start({"d:1"});
    // "d:1" adds " [dbm_dir]" after the caption text. At 645, SetCaption places its text between
    // the version part and that mark.
    EXPECT_EQ(Main->Caption(), "QEL KORVEL X2 r6.11.01 [64]   [dbm_dir]");
    Main->SetCaption("x");
    EXPECT_EQ(Main->Caption(), "QEL KORVEL X2 r6.11.01 [64]  x [dbm_dir]");
}

TEST_F(MainWindowStartTest, ADebugFileThatNoFolderTakesFailsTheWindowsCreation)
{
    // A folder of the dump file's name stands in the program's folder and in
    // the data folder.
    const std::string data = Dir.File("data");
    fs::create_directories(Dir.File("bin/dbm_dir_0.csv"));
    fs::create_directories(data + "/dbm_dir_0.csv");
    StoreSuiteString("FileDir", data);
    try {
        Start({"d:1"});
        ADD_FAILURE() << "the window was created";
    } catch (const plat::EInOutError& error) {
        // The error must name the dump path in the program's folder, the bin folder here.
        EXPECT_NE(std::string(error.what()).find(Dir.File("bin/dbm_dir_0.csv")), std::string::npos) << error.what();
    }
    // The failed creation leaves Main as nullptr.
    EXPECT_EQ(Main, nullptr);
}

// The whole start on the scripted headless session: the creation's error
// shows in a box, the run is recorded as failed and ends with status 1.
TEST_F(MainWindowStartTest, AStartWhoseWindowCannotBeMadeShowsTheErrorAndEndsWithStatusOne)
{
    // Subclassed only to give the session an instance name.
    class TSession : public TScriptedSession {
    public:
        using TScriptedSession::TScriptedSession;
        std::string InstanceName() const override { return "main window start test"; }
    };
    const std::string data = Dir.File("data");
    fs::create_directories(Dir.File("bin/dbm_dir_0.csv"));
    fs::create_directories(data + "/dbm_dir_0.csv");
    StoreSuiteString("FileDir", data);
    const char* argv[] = {"qelreader", "d:1"};
    plat::SetCommandLine(2, argv);
    const std::string recordFile = Dir.File("run.json");
    // The script answers the error box with OK, then closes. The run is recorded to run.json.
    TSession session(ParseRunScript("answer box OK\nclose\n"), recordFile);

    EXPECT_EQ(RunProgram(session), 1);
    ClearTempFolder();

    // Dialogs() is cast to TScriptedDialogs to read the list of boxes shown. Only the single error
    // box may appear.
    const auto& shown = static_cast<plat::TScriptedDialogs&>(session.Dialogs()).Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Type, plat::mtError);
    EXPECT_NE(shown[0].Text.find(Dir.File("bin/dbm_dir_0.csv")), std::string::npos) << shown[0].Text;
    EXPECT_EQ(shown[0].Result, plat::mrOk);
    const std::vector<std::string> failures = session.Record().Failures();
    ASSERT_FALSE(failures.empty());
    // rfind with position 0 returns 0 only when the failure begins with the given text.
    EXPECT_EQ(failures[0].rfind("the main window could not be created: ", 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find(Dir.File("bin/dbm_dir_0.csv")), std::string::npos) << failures[0];
    const std::string json = qeltest::ReadWholeFile(recordFile);
    for (const std::string part : {"\"passed\": false", "\"status\": 1", "\"window\": false"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
}

TEST_F(MainWindowStartTest, SwitchesMatchTheKeyWithoutCaseAndTheValueWithIt)
{
    struct TCase {
        std::string Arg;
        int FormatEntry;
        bool FormatEnabled;
        std::string CaptionEnd;
    };
    // The key letter matches in either case ("T:matlab" acts like "t:matlab"), but the value must
    // match exactly: "MATLAB" and "matlabx" do nothing. "matlab" selects entry 1 and disables the
    // combo box. Only "D:2" shows a debug mark here, while "d:abc" and the unknown key "x" change
    // nothing.
    const TCase cases[] = {
        {"t:matlab", 1, false, "[64]  "},
        {"T:matlab", 1, false, "[64]  "},
        {"t:MATLAB", 0, true, "[64]  "},
        {"t:matlabx", 0, true, "[64]  "},
        {"d:abc", 0, true, "[64]  "},
        {"D:2", 0, true, "[64]   [dbm_page]"},
        {"x:matlab", 0, true, "[64]  "},
    };
    for (const TCase& c : cases) {
        Start({c.Arg});
        EXPECT_EQ(Main->cbxCutFileFormat->ItemIndex(), c.FormatEntry) << c.Arg;
        EXPECT_EQ(Main->cbxCutFileFormat->Enabled(), c.FormatEnabled) << c.Arg;
        const std::string caption = Main->Caption();
        EXPECT_TRUE(caption.ends_with(c.CaptionEnd)) << c.Arg << ": " << caption;
        Stop();
    }
}

TEST_F(MainWindowStartTest, SavedFileRecordStartsWithDateAndTimeAndListsEveryFile)
{
    plat::TFixedWallClock clock(1715934600000);   // 2024-05-17 08:30:00 UTC
    plat::TScopedWallClock useClock(clock);
    const std::string record = Dir.File("saved.txt");
    qeltest::WriteWholeFile(record, "old content that must go");
    Start({"F:" + record});
    ASSERT_TRUE(Main->LogFileActive());
    Main->AddSaveInfo("/data/QEL1 Grüße.qel");
    Main->AddSaveInfo("/data/QEL2.zip");
    Stop();
    const std::string text = qeltest::ReadWholeFile(record);
    const std::string firstLine = text.substr(0, text.find("\r\n"));
    // The first line is only matched against a pattern, "QEL" and two non-space fields, so its
    // date and time format is not pinned.
    EXPECT_TRUE(std::regex_match(firstLine, std::regex(R"(QEL \S+ \S+)"))) << firstLine;
    // The old content is gone, and every line, the last one included, ends in CRLF. The UTF-8 name
    // is expected back unchanged.
    EXPECT_EQ(text.substr(firstLine.size()), "\r\n/data/QEL1 Grüße.qel\r\n/data/QEL2.zip\r\n");
}

TEST_F(MainWindowStartTest, SavedFileRecordThatCannotBeMadeStaysClosedSilently)
{
    const std::string readOnly = Dir.File("read-only.txt");
    qeltest::WriteWholeFile(readOnly, "kept");
    chmod(readOnly.c_str(), 0444);
    fs::create_directories(Dir.File("a folder"));
    // Three records that cannot be written: one whose parent folder is missing, one whose path is
    // a folder, and one that is a read-only file.
    for (const std::string& name : {Dir.File("missing/record.txt"), Dir.File("a folder"), readOnly}) {
        Start({"f:" + name});
        EXPECT_FALSE(Main->LogFileActive()) << name;
        Main->AddSaveInfo("/data/file.qel");
        EXPECT_TRUE(Dialogs.Shown().empty()) << name;
        Stop();
        // The missing parent folder is not created.
        EXPECT_FALSE(fs::exists(Dir.File("missing"))) << name;
    }
    // The read-only file keeps its content.
    EXPECT_EQ(qeltest::ReadWholeFile(readOnly), "kept");
}

TEST_F(MainWindowStartTest, EndWritesTheReaderSection)
{
    Start();
    Stop();
    plat::TRegistry registry;
    // Ending the program writes the reader section, with MultipleQEL stored as false.
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegBaseKey + "\\reader"));
    ASSERT_TRUE(registry.ValueExists("MultipleQEL"));
    EXPECT_FALSE(registry.ReadBool("MultipleQEL"));
}

// The settings key is loaded under "reader" before the suite values: its
// prototype section stays read, everything else of it is back at its default.
TEST_F(MainWindowStartTest, SettingsKeyIsLoadedForItsPrototypeSectionOnly)
{
    {
        plat::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegBaseKey + "\\Prototype", true));
        // Prototype values plus reader values that differ from their defaults. After Start, only
        // the prototype values remain: Report reads false and OutputMode 2 in spite of the stored
        // 1 and 3.
        registry.WriteInteger("VersionPC", 0x0123);
        registry.WriteString("ReaderExe", "reader.exe");
        ASSERT_TRUE(registry.OpenKey(RegBaseKey + "\\reader", true));
        registry.WriteInteger("Report", 1);
        registry.WriteInteger("OutputMode", 3);
    }
    Start();
    EXPECT_EQ(RegPrototype.VersionPC, 0x0123);
    EXPECT_EQ(RegPrototype.ReaderExe, "reader.exe");
    EXPECT_FALSE(RegReader.Report);
    EXPECT_EQ(RegReader.OutputMode, 2);
    EXPECT_EQ(RegSettings.sRegFileDir, Documents() + "/QEL-Pro/data/") << "the suite's folder rule";
    EXPECT_TRUE(fs::is_directory(Documents() + "/QEL/data")) << "loading the key checks its own data folder first";
    EXPECT_FALSE(Main->btnStartReport->Visible());
    // RegPrototype is global, so it is reset here so that the stored values do not carry into
    // later tests.
    RegPrototype = TRegPrototype{};
}

} // namespace
} // namespace qel::test
