// Save-thread fixture: global lists reset around each test, a logging window
// on the test thread, runs of a saver thread to its end.
#include "tests/export/save_fixture.h"

#include "card/dbus_data.h"
#include "foundations/settings.h"
#include "platform/known_folders.h"

#include <algorithm>
#include <filesystem>

namespace qeltest {

namespace {

// Empties both buffer lists with their mission data and UTC, the save flags, file list and
// extended name, the logger list and the DBus list, and sets the record-info size limit back to
// 4294967040. It runs in the constructor, in ResetSave and in the destructor, so a test that
// lowers the limit (as the FIFO part test does with 1000) cannot leak it into the next run.
void ResetGlobals()
{
    qel::SaveBufferList.ClearAll();
    qel::ReadBufferList.ClearAll();
    qel::ReadBufferList.SetActiveQEL(nullptr);
    qel::ReadBufferList.MissionData = {};
    qel::SaveBufferList.MissionData = {};
    qel::ReadBufferList.Utc = {};
    qel::SaveBufferList.Utc = {};
    qel::SaveBufferList.SaveCardShockID = false;
    qel::SaveBufferList.FileList.clear();
    qel::SaveBufferList.FileNameEx = {};
    qel::QelList.Clear();
    qel::RecInfoList.SetMaxSize(4294967040u);
    qel::DBusDataList.clearAll();
}

} // namespace

// The registry settings are copied here and written back last in the destructor, so a test may
// change them freely.
SaveFixture::SaveFixture() : FSavedSettings(qel::RegSettings)
{
    ResetGlobals();
    plat::SetProgramPath("/opt/qel/QelReader.exe");
    // The callback only logs WM_SAVE_STATUS messages, with wParam as the state and lParam as the
    // value that States and FailureCode read. Entries reach the log only when
    // FQueue.ProcessMessages runs on the test thread.
    FWindow = plat::CreateWindowHandle(
        FQueue,
        [this](plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) -> plat::LRESULT {
            if (message == qel::WM_SAVE_STATUS) {
                log.push_back(LogEntry{LogEntry::Status, wParam, lParam, {}});
            }
            return 0;
        },
        true);
}

SaveFixture::~SaveFixture()
{
    // ResetSave comes first so a saver that is still running is stopped before the window it posts
    // to is destroyed.
    ResetSave();
    plat::DestroyWindowHandle(FWindow);
    ResetGlobals();
    plat::SetProgramPath("");
    qel::RegSettings = FSavedSettings;
}

void SaveFixture::ResetSave()
{
    if (thread) {
        // Terminate, then WaitFor: the thread must be finished before its queued messages are
        // drained and the globals it uses are cleared.
        thread->Terminate();
        thread->WaitFor();
        thread.reset();
    }
    // Messages still queued from the last save are handled before log.clear, so none of them turns
    // up in the next run's log.
    FQueue.ProcessMessages();
    log.clear();
    directSaveInfo.clear();
    onSaveInfo = nullptr;
    ResetGlobals();
    // The folder is emptied so FolderEntries and the part-existence checks only see files of the
    // next save.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        std::filesystem::remove_all(entry.path());
    }
}

void SaveFixture::AddInt(qel::TQEL& logger, std::uint32_t channel, std::int64_t time, std::int16_t value)
{
    // The active logger is set before each sample, so samples of several loggers may be added in
    // any order.
    qel::ReadBufferList.SetActiveQEL(&logger);
    qel::ReadBufferList.AddIntData(channel, time, value);
}

void SaveFixture::AddSingle(qel::TQEL& logger, std::uint32_t channel, std::int64_t time, float value)
{
    qel::ReadBufferList.SetActiveQEL(&logger);
    qel::ReadBufferList.addSingleData(channel, time, value);
}

void SaveFixture::AddSeries(qel::TQEL& logger, std::uint32_t channel, int n, std::int64_t step)
{
    // Sample i gets time i × step and raw value i: n = 3, step = 1000 gives (0, 0), (1000, 1),
    // (2000, 2).
    for (int i = 0; i < n; ++i) {
        AddInt(logger, channel, i * step, static_cast<std::int16_t>(i));
    }
}

void SaveFixture::RunSave(qel::TSaveFileThreadClass Class)
{
    RunSave(Class, [](qel::TSaveFileThread&) {});
}

void SaveFixture::RunSave(qel::TSaveFileThreadClass Class, const std::function<void(qel::TSaveFileThread&)>& prepare)
{
    // The read is closed and each read buffer is handed to the save list before the default name
    // dir/out.qel is set. prepare runs after that, so it can override the name.
    qel::ReadBufferList.EndRead();
    for (qel::TBufferBaseData* buffer : qel::ReadBufferList) {
        qel::SaveBufferList.Add(buffer);
    }
    qel::SaveBufferList.FileNameEx = qel::TFileNameEx{dir.Path().string() + "/", "out", "", ".qel"};

    auto report = [this](const std::string& text) { log.push_back(LogEntry{LogEntry::Report, 0, 0, text}); };
    auto saved = [this](const std::string& text) { log.push_back(LogEntry{LogEntry::SaveInfo, 0, 0, text}); };
    auto savedOnUi = qel::CallOnWindowThread(FWindow, saved);
    // Save-info texts are recorded twice: directly on the saver thread, in directSaveInfo and
    // onSaveInfo, and as a SaveInfo log entry through the window.
    auto saveInfo = [this, savedOnUi](const std::string& text) {
        directSaveInfo.push_back(text);
        if (onSaveInfo) {
            onSaveInfo(text);
        }
        savedOnUi(text);
    };
    thread = qel::TSaveFileThread::Create(Class, FWindow, qel::CallOnWindowThread(FWindow, report), saveInfo);
    prepare(*thread);
    // Start, WaitFor, then ProcessMessages, so every posted status and text is in the log when
    // RunSave returns.
    thread->Start();
    thread->WaitFor();
    FQueue.ProcessMessages();
}

std::string SaveFixture::PartName(int i) const
{
    // Part 0 is out.qel and part i is out_E<i>.qel, so part 2 is out_E2.qel.
    return dir.File(i == 0 ? "out.qel" : "out_E" + std::to_string(i) + ".qel");
}

BlockFileContent SaveFixture::ReadPart(int i) const
{
    BlockFileContent content = ReadBlockFile(PartName(i));
    EXPECT_TRUE(content.streamComplete) << PartName(i);
    EXPECT_TRUE(content.walkComplete) << PartName(i);
    return content;
}

std::vector<plat::WPARAM> SaveFixture::States() const
{
    std::vector<plat::WPARAM> states;
    for (const LogEntry& entry : log) {
        // Progress entries are left out so a state sequence can be compared without regard to the
        // number of progress steps.
        if (entry.kind == LogEntry::Status && entry.state != qel::THREAD_PROGRESS) {
            states.push_back(entry.state);
        }
    }
    return states;
}

std::vector<std::string> SaveFixture::Texts(LogEntry::Kind kind) const
{
    std::vector<std::string> texts;
    for (const LogEntry& entry : log) {
        if (entry.kind == kind) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

plat::LPARAM SaveFixture::FailureCode() const
{
    // Returns the value of the first THREAD_FAILED entry, or -1 when the save did not fail.
    for (const LogEntry& entry : log) {
        if (entry.kind == LogEntry::Status && entry.state == qel::THREAD_FAILED) {
            return entry.value;
        }
    }
    return -1;
}

std::vector<std::string> SaveFixture::FolderEntries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qeltest
