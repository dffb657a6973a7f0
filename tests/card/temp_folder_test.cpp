// Tests of the buffer folder: where it lies, its first spill file, and the
// fall-backs when the documents folder or the file cannot be made.
#include "card/temp_folder.h"
#include "platform/known_folders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace qel {
namespace {

// Checks the buffer folder functions against a temporary documents folder and a fixed program
// path, whose file name reader.exe becomes the last folder level. InitTempFolder makes the folder
// and an empty first spill file F0.mst, BufferFolder and SpillFileName report it, and
// ClaimBufferFolder guards it with a .lock file. When the documents folder cannot be made, the
// current folder is used and claiming succeeds. TearDown releases the claim and clears the folder
// state before resetting both paths, since these settings are process-wide.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override { plat::SetProgramPath("/opt/qel/bin/reader.exe"); }
    void TearDown() override
    {
        ReleaseBufferFolder();
        ClearTempFolder();
        plat::SetDocumentsFolder("");
        plat::SetProgramPath("");
    }

    qeltest::TempDir FRoot;
};

TEST_F(TempFolder, LiesBelowTheDocumentsFolderAndHoldsTheFirstSpillFile)
{
    plat::SetDocumentsFolder(FRoot.File("docs"));
    const std::string expected = FRoot.File("docs") + "/QEL/temp/reader.exe/";
    // Stays empty until InitTempFolder runs.
    EXPECT_EQ(BufferFolder(), "");
    ASSERT_TRUE(InitTempFolder());
    EXPECT_EQ(BufferFolder(), expected);
    EXPECT_EQ(SpillFileName(0), expected + "F0.mst");
    EXPECT_EQ(SpillFileName(4096), expected + "F4096.mst");
    EXPECT_TRUE(std::filesystem::is_regular_file(expected + "F0.mst"));
    EXPECT_EQ(std::filesystem::file_size(expected + "F0.mst"), 0u);
    ClearTempFolder();
    // Once ClearTempFolder has run, the name has no folder part.
    EXPECT_EQ(SpillFileName(1), "F1.mst");
}

TEST_F(TempFolder, FirstSpillFileThatCannotBeCreatedFailsTheStart)
{
    plat::SetDocumentsFolder(FRoot.File("docs"));
    // A directory named F0.mst takes the file's place, so the start fails.
    std::filesystem::create_directories(FRoot.File("docs") + "/QEL/temp/reader.exe/F0.mst");
    EXPECT_FALSE(InitTempFolder());
}

TEST_F(TempFolder, UnusableDocumentsFolderLeavesTheCurrentFolder)
{
    qeltest::WriteWholeFile(FRoot.File("plain-file"), "x");
    plat::SetDocumentsFolder(FRoot.File("plain-file") + "/docs");   // below a file: cannot be made
    EXPECT_EQ(GetTempFolder(), "");

    // The fall-back writes into the current folder, so the current folder is moved into FRoot for
    // the call and restored before the checks.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(FRoot.Path());
    const bool started = InitTempFolder();
    std::filesystem::current_path(before);
    EXPECT_TRUE(started);
    EXPECT_EQ(BufferFolder(), "");
    EXPECT_TRUE(std::filesystem::exists(FRoot.File("F0.mst")));
}

TEST_F(TempFolder, SpillFilesOfAnEarlierRunGoAndNothingElse)
{
    struct TCase {
        const char* name;
        bool goes;
    };
    // Only the plain F<digits>.mst form and the .mst.<digits>.gone form go, 3 of the eleven names;
    // the folder named F9.mst stays.
    const TCase cases[] = {
        {"F0.mst", true},        {"F4096.mst", true},  {"F12.mst.3.gone", true}, {"F.mst", false},
        {"Fx.mst", false},       {"f1.mst", false},    {"F1.mst.bak", false},    {"F1.mstx", false},
        {"F1.mst.gone", false},  {"notes.txt", false}, {"G1.mst", false},
    };
    const std::string folder = FRoot.File("buffers");
    std::filesystem::create_directory(folder);
    for (const TCase& each : cases) {
        qeltest::WriteWholeFile(folder + "/" + each.name, "x");
    }
    std::filesystem::create_directory(folder + "/F9.mst");   // a folder of that name stays
    EXPECT_EQ(RemoveLeftSpillFiles(folder), 3);
    for (const TCase& each : cases) {
        EXPECT_EQ(std::filesystem::exists(folder + "/" + each.name), !each.goes) << each.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/F9.mst"));
}

// ClaimBufferFolder in another process, as a start in another login session.
bool ClaimedByAnotherProcess()
{
    // The child tries the claim and reports the result in its exit code; _exit skips the child's
    // copy of the test framework's and static cleanup. Only a normal exit with status 1 counts, so
    // a failed fork or a crash reads as not claimed.
    const pid_t child = fork();
    if (child == 0) {
        _exit(ClaimBufferFolder() ? 1 : 0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST_F(TempFolder, IsClaimedByOneLiveRunAtATime)
{
    plat::SetDocumentsFolder(FRoot.File("docs"));
    const std::string lockFile = FRoot.File("docs") + "/QEL/temp/reader.exe/.lock";
    ASSERT_TRUE(ClaimBufferFolder());
    EXPECT_TRUE(std::filesystem::is_regular_file(lockFile));
    ASSERT_TRUE(InitTempFolder());
    EXPECT_FALSE(ClaimedByAnotherProcess()) << "this run holds the folder";

    ReleaseBufferFolder();
    EXPECT_TRUE(ClaimedByAnotherProcess()) << "the lock goes with the run that held it";
    EXPECT_TRUE(ClaimBufferFolder());
}

TEST_F(TempFolder, WithoutADocumentsFolderThereIsNothingToClaim)
{
    qeltest::WriteWholeFile(FRoot.File("plain-file"), "x");
    plat::SetDocumentsFolder(FRoot.File("plain-file") + "/docs");
    EXPECT_TRUE(ClaimBufferFolder());
    EXPECT_TRUE(ClaimedByAnotherProcess());
}

} // namespace
} // namespace qel
