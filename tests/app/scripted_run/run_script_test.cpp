// The script of a scripted run: its steps with their words and numbers,
// and the lines it refuses with the line's number. And the run's record as
// JSON.
#include "app/scripted_run/run_record.h"
#include "app/scripted_run/run_script.h"
#include "app/scripted_run/scripted_session.h"

#include "card/thread_status.h"
#include "foundations/qel_dialogs.h"
#include "platform/controls/application.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window_input.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

namespace {

using qel::TScriptVerb;

// A script text and a part of the error that refuses it.
struct TRefusedScript {
    const char* Text;
    const char* Part;
};

// Runs each text through ParseRunScript and expects an EScriptError whose message contains the
// case's Part somewhere. A text that parses adds a non-fatal failure naming it, so one wrongly
// accepted case does not hide the results of the cases after it.
void ExpectEveryRefused(std::span<const TRefusedScript> cases)
{
    for (const auto& c : cases) {
        try {
            qel::ParseRunScript(c.Text);
            ADD_FAILURE() << c.Text << ": accepted";
        } catch (const qel::EScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Part), std::string::npos) << c.Text << ": " << error.what();
        }
    }
}

TEST(RunScriptTest, StepsTakeTheirWordsAndNumbers)
{
    const std::string text = "# a comment\n"
                             "\n"
                             "answer box Yes \"containers (qel1.dat\"\r\n"
                             "click btnStart\n"
                             "set vedCutTimeBegin \"1,5 s\"\n"
                             "key space\n"
                             "dump /tmp/layout.txt\n"
                             "status save progress 37\n"
                             "status dir 7\n"
                             "wait page 3\n"
                             "wait file /tmp/x 250\n"
                             "expect caption \"QEL KORVEL X2 r6.11.01 [64]  \"\n"
                             "expect dialog box \"say \\\"hi\\\" \\\\ there\"\n";
    std::vector<qel::TScriptStep> steps = qel::ParseRunScript(text);
    ASSERT_EQ(steps.size(), 11u);
    // Line counts from 1 and includes the comment and blank lines. The quoted second word stays
    // one argument, keeping its space and its unmatched parenthesis.
    EXPECT_EQ(steps[0].Verb, TScriptVerb::AnswerBox);
    EXPECT_EQ(steps[0].Line, 3);
    EXPECT_EQ(steps[0].Args, (std::vector<std::string>{"Yes", "containers (qel1.dat"}));
    EXPECT_EQ(steps[1].Verb, TScriptVerb::Click);
    EXPECT_EQ(steps[2].Args, (std::vector<std::string>{"vedCutTimeBegin", "1,5 s"}));
    EXPECT_EQ(steps[3].Verb, TScriptVerb::Key);
    EXPECT_EQ(steps[3].Number, 0x20) << "the space bar's key";
    EXPECT_EQ(steps[4].Verb, TScriptVerb::Dump);
    EXPECT_EQ(steps[4].Args, std::vector<std::string>{"/tmp/layout.txt"});
    // Erasing the key and dump steps (indices 3 and 4) moves every later step down by two. Index 3
    // is now "status save progress 37" and index 8 is the dialog expectation.
    steps.erase(steps.begin() + 3, steps.begin() + 5);
    EXPECT_EQ(steps[3].Verb, TScriptVerb::Status);
    // For "status save progress 37", Number holds the thread status named by "progress" and Value
    // holds the 37. For "status dir 7", the 7 itself becomes Number.
    EXPECT_EQ(steps[3].Number, qel::THREAD_PROGRESS);
    EXPECT_EQ(steps[3].Value, 37);
    EXPECT_EQ(steps[4].Number, 7);
    EXPECT_EQ(steps[5].Verb, TScriptVerb::WaitPage);
    EXPECT_EQ(steps[5].Number, 3);
    // A wait with no trailing number takes DEFAULT_WAIT_MS. The 250 ending "wait file /tmp/x 250"
    // sets LimitMs instead.
    EXPECT_EQ(steps[5].LimitMs, qel::DEFAULT_WAIT_MS);
    EXPECT_EQ(steps[6].LimitMs, 250);
    EXPECT_EQ(steps[7].Args, (std::vector<std::string>{"QEL KORVEL X2 r6.11.01 [64]  "}));
    EXPECT_EQ(steps[8].Args, (std::vector<std::string>{"box", "say \"hi\" \\ there"}));
}

TEST(RunScriptTest, BadLinesAreRefusedWithTheirNumber)
{
    const TRefusedScript cases[] = {
        {"fly away", "line 1: unknown step \"fly\""},
        {"\nclick", "line 2: \"click\" takes 1 words, not 0"},
        {"close now", "takes 0 words, not 1"},
        {"wait page three", "\"three\" is not a whole number"},
        {"advance 10ms", "\"10ms\" is not a whole number"},
        {"status card started", "a status is one of dir, data or save"},
        {"check chkOptionCsv maybe", "check takes on or off"},
        {"expect dialog popup", "a dialog is one of box, open, save, folder or colour"},
        {"answer colour 0xGG", "\"0xGG\" is not a hexadecimal colour"},
        {"answer colour 0x1000000", "lies outside 0 .. 0xFFFFFF"},
        {"answer colour red", "\"red\" is not a whole number"},
        {"answer folder", "takes 1 words, not 0"},
        {"key shift", "no key is named \"shift\""},
        {"set edt \"open quote", "line 1: a quote is not closed"},
    };
    ExpectEveryRefused(cases);
    // A script file that cannot be read throws the same EScriptError type as a refused line.
    EXPECT_THROW(qel::LoadRunScript("/nonexistent/script.txt"), qel::EScriptError);
}

// The folder browser and the colour dialog are answered from the script as
// any dialog of the run, recorded with their answers, and leave the
// window manager's pointer where it was.
TEST(RunScriptTest, FolderAndColourDialogsAreAnsweredFromTheScript)
{
    qeltest::TempDir dir;
    std::filesystem::create_directories(dir.File("out"));
    // The dialogs below consume these four answers in order: a confirmed folder, a cancelled
    // folder, a confirmed colour and a cancelled colour.
    const std::string script = "answer folder \"" + dir.File("out") + "\"\n"
                               "answer folder-cancel\n"
                               "answer colour 0x00FF00\n"
                               "answer colour-cancel\n";
    const std::vector<qel::TScriptStep> steps = qel::ParseRunScript(script);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2].Verb, TScriptVerb::AnswerColour);
    EXPECT_EQ(steps[2].Number, 0x00FF00);

    qel::TScriptedSession session(steps, "");
    plat::TApplication application(session.OpenHost());
    plat::TScopedDialogs use(session.Dialogs());
    // The pointer is put at a known point before any dialog opens, so the check at the end can
    // show that answering them did not move it.
    plat::SetCursorPos(123, 45);
    std::string folder;
    EXPECT_TRUE(qel::QelDlg.SelectDir(dir.Path().string(), folder));
    // The confirmed folder is returned with a slash appended to the path written in the script.
    EXPECT_EQ(folder, dir.File("out") + "/");
    // A cancelled folder answer makes SelectDir return false.
    EXPECT_FALSE(qel::QelDlg.SelectDir(dir.Path().string(), folder));
    std::uint32_t colour = 0;
    EXPECT_TRUE(qel::QelDlg.SelectColor(0xFF, colour));
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_FALSE(qel::QelDlg.SelectColor(0xFF, colour));
    // A cancelled colour answer sets the result back to the start value 0xFF, replacing the
    // 0x00FF00 from the previous call.
    EXPECT_EQ(colour, 0xFFu);
    plat::TPoint pointer;
    ASSERT_TRUE(plat::GetCursorPos(pointer));
    EXPECT_EQ(pointer, (plat::TPoint{123, 45}));

    EXPECT_TRUE(session.Record().Passed());
    qel::TRunRecord record;
    // The cast to TRunDialogs reaches the Shown and Notes lists, so they can be handed to a fresh
    // record and written as JSON.
    const auto& dialogs = dynamic_cast<qel::TRunDialogs&>(session.Dialogs());
    record.SetDialogs(dialogs.Shown(), dialogs.Notes());
    const std::string json = record.ToJson();
    // Each entry carries step 0 because no step was set. The folder entry stores the start folder
    // and the chosen folder without the appended slash. 65280 is 0x00FF00 in decimal, and the
    // cancelled colour entry records 255, the start value.
    EXPECT_NE(json.find("{\"step\": 0, \"kind\": \"folder\", \"caption\": \"\", \"start\": " + qel::JsonString(dir.Path().string()) +
                        ", \"answer\": \"confirmed\", \"folder\": " + qel::JsonString(dir.File("out")) + "}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"step\": 0, \"kind\": \"colour\", \"start\": 255, \"answer\": \"confirmed\", \"colour\": 65280}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("{\"step\": 0, \"kind\": \"colour\", \"start\": 255, \"answer\": \"cancelled\", \"colour\": 255}"),
              std::string::npos)
        << json;
}

TEST(RunScriptTest, UserStepsTakeTheirTargetsKeysAndModifiers)
{
    // "check node" takes the tree, on or off, then the captions leading to the node. A quoted
    // caption such as "Select all" stays one word.
    const std::string text = "check node DT on QEL123456 \"Select all\" 3\n"
                             "check row lvwCutChannels off RH\n"
                             "popup DT\n"
                             "popup DT key\n"
                             "choose \"Save directory list!\"\n"
                             "wait exit\n"
                             "wait exit 500\n";
    const std::vector<qel::TScriptStep> steps = qel::ParseRunScript(text);
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].Verb, TScriptVerb::CheckNode);
    EXPECT_EQ(steps[0].Args, (std::vector<std::string>{"DT", "on", "QEL123456", "Select all", "3"}));
    EXPECT_EQ(steps[1].Verb, TScriptVerb::CheckRow);
    EXPECT_EQ(steps[1].Args, (std::vector<std::string>{"lvwCutChannels", "off", "RH"}));
    EXPECT_EQ(steps[2].Verb, TScriptVerb::Popup);
    EXPECT_EQ(steps[3].Args, (std::vector<std::string>{"DT", "key"}));
    EXPECT_EQ(steps[4].Verb, TScriptVerb::Choose);
    EXPECT_EQ(steps[5].Verb, TScriptVerb::WaitExit);
    EXPECT_EQ(steps[5].LimitMs, qel::DEFAULT_WAIT_MS);
    EXPECT_EQ(steps[6].LimitMs, 500);

    // Each word maps to a virtual key and a modifier mask. Key 0 marks a refused word (an unknown
    // key, an unknown modifier or a modifier with no key), and for those the modifiers are not
    // compared.
    const struct {
        const char* Word;
        std::uint16_t Key;
        std::uint8_t Modifiers;
    } keys[] = {
        {"backspace", plat::VK_BACK, 0},
        {"delete", plat::VK_DELETE, 0},
        {"menu", plat::VK_APPS, 0},
        {"pagedown", plat::VK_NEXT, 0},
        {"f12", plat::VK_F1 + 11, 0},
        {"ctrl+a", 'A', plat::ModControl},
        {"shift+tab", plat::VK_TAB, plat::ModShift},
        {"ctrl+shift+end", plat::VK_END, plat::ModControl | plat::ModShift},
        {"alt+7", '7', plat::ModAlt},
        {"f13", 0, 0},
        {"meta+a", 0, 0},
        {"ctrl+", 0, 0},
    };
    for (const auto& each : keys) {
        const qel::TScriptKey key = qel::ScriptKeyOf(each.Word);
        EXPECT_EQ(key.Key, each.Key) << each.Word;
        if (each.Key != 0) {
            EXPECT_EQ(key.Modifiers, each.Modifiers) << each.Word;
        }
    }
    // A key step keeps the virtual key in Number and the modifier mask in Value.
    const std::vector<qel::TScriptStep> pressed = qel::ParseRunScript("key ctrl+shift+delete");
    EXPECT_EQ(pressed[0].Number, plat::VK_DELETE);
    EXPECT_EQ(pressed[0].Value, plat::ModControl | plat::ModShift);
}

TEST(RunScriptTest, BadUserStepsAreRefused)
{
    // "check node" needs three words or more, while "check row" needs exactly three. The messages
    // quote both counts.
    const TRefusedScript cases[] = {
        {"check node DT on", "\"check node\" takes 3 or more words, not 2"},
        {"check node DT maybe QEL1", "check takes on or off"},
        {"check row lvw on", "\"check row\" takes 3 words, not 2"},
        {"popup DT mouse", "a pop-up menu opens by click or key"},
        {"choose", "\"choose\" takes 1 words, not 0"},
        {"wait exit soon", "\"soon\" is not a whole number"},
        {"key ctrl+meta", "no key is named \"ctrl+meta\""},
    };
    ExpectEveryRefused(cases);
}

// Each entry takes the step last given to SetStep, which is 0 before the first call.
TEST(RunRecordTest, EntriesCarryTheirStepAndTextsKeepTheirCharacters)
{
    qel::TRunRecord record;
    record.WindowShown();
    record.PageShown(0);
    record.CaptionSeen("QEL \"x\"");
    record.SetStep(4);
    record.PageShown(3);
    // The caption already seen at step 0 is not recorded again, so the captions list ends after
    // its single entry.
    record.CaptionSeen("QEL \"x\"");
    record.TitleSeen("KORVEL ");
    record.TitleSeen("37 %");
    // The repeated title is recorded once, while both page changes are kept, each with its own
    // step.
    record.TitleSeen("37 %");
    // Non-ASCII letters pass into the JSON unchanged, and the backslash is doubled.
    record.FileListed("/data/Größe\\1.qel");
    record.CloseRequested(2000, false);
    record.Failed("line 2: found page 1\n");
    plat::TShownDialog box;
    box.Text = "Unknown module version!\r\nPlease install updated QEL software.";
    box.Type = plat::mtConfirmation;
    // Given as No, Yes, the buttons come out in the JSON as Yes, No, and the first of them is
    // reported as the default.
    box.Buttons = {plat::mbNo, plat::mbYes};
    box.DefaultButton = plat::mbCancel;   // not shown: the first button is preset
    box.Result = plat::mrNo;
    plat::TShownDialog save;
    save.Kind = plat::TDialogKind::SaveFile;
    save.Options.Filter = "QREC (*.qrec)|*.qrec";
    save.Options.DefaultExt = "qrec";
    save.FileResult.Confirmed = true;
    save.FileResult.FileName = "/data/a.qrec";
    // Each note carries a step number that becomes its dialog's step, here 3 for the box and 5 for
    // the save dialog. It also supplies the shown caption or title and any button captions, which
    // are added to that dialog's entry.
    record.SetDialogs({box, save}, {{3, "Bestätigung", {"&Ja", "&Nein"}}, {5, "Save File", {}}});
    const std::string json = record.ToJson();
    const char* const parts[] = {
        "\"passed\": false",
        "\"pages\": [{\"step\": 0, \"page\": 0}, {\"step\": 4, \"page\": 3}]",
        "\"captions\": [{\"step\": 0, \"caption\": \"QEL \\\"x\\\"\"}]",
        "\"titles\": [{\"step\": 4, \"title\": \"KORVEL \"}, {\"step\": 4, \"title\": \"37 %\"}]",
        "\"files\": [{\"step\": 4, \"file\": \"/data/Größe\\\\1.qel\"}]",
        "\"failures\": [{\"step\": 4, \"why\": \"line 2: found page 1\\n\"}]",
        "\"closes\": [{\"step\": 4, \"time\": 2000, \"granted\": false}]",
        "{\"step\": 3, \"kind\": \"box\", \"type\": \"confirmation\", \"text\": \"Unknown module version!\\r\\nPlease "
        "install updated QEL software.\", \"buttons\": [\"Yes\", \"No\"], \"default\": \"Yes\", \"answer\": \"No\", "
        "\"caption\": \"Bestätigung\", \"button_captions\": [\"&Ja\", \"&Nein\"]}",
        "{\"step\": 5, \"kind\": \"save\", \"filter\": \"QREC (*.qrec)|*.qrec\", \"filter_index\": 1, "
        "\"default_ext\": \"qrec\", \"folder\": \"\", \"proposed\": \"\", \"overwrite_prompt\": false, "
        "\"file_must_exist\": false, \"answer\": \"confirmed\", \"file\": \"/data/a.qrec\", \"title\": \"Save File\"}",
    };
    for (const char* part : parts) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
    EXPECT_EQ(record.Failures(), std::vector<std::string>{"line 2: found page 1\n"});
    EXPECT_EQ(qel::JsonString(std::string("a\x01" "b\tc")), "\"a\\u0001b\\tc\"");
}

TEST(ScriptedSessionTest, AnEndThatOutlastsItsLimitEndsTheProcessWithTheFailureRecorded)
{
    qeltest::TempDir folder;
    const struct {
        int Status;   // the status the run ended with
        int Exit;     // the process's exit status
    } cases[] = {{0, 2}, {1, 1}};
    for (const auto& c : cases) {
        const std::string file = folder.File("run" + std::to_string(c.Status) + ".json");
        // EXPECT_EXIT runs the block in a child process, so EndNow may end that process without
        // ending the test. The message is matched on the child's error output, and the record file
        // it leaves behind is read afterwards.
        EXPECT_EXIT(
            {
                qel::TScriptedSession session({}, file);
                session.EndNow(c.Status);
            },
            ::testing::ExitedWithCode(c.Exit), "a worker did not stop in time")
            << "status " << c.Status;
        const std::string json = qeltest::ReadWholeFile(file);
        // The record on disk marks the run failed and stores the process's exit status, 2 for a
        // run that ended with 0. It also names the 5000 ms limit that was exceeded.
        for (const std::string& part : {std::string("\"passed\": false"), "\"status\": " + std::to_string(c.Exit),
                                       std::string("took longer than 5000 ms: a worker did not stop")}) {
            EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
        }
    }
}

} // namespace
