// Saves that write several files (one per channel, parts, files beside the
// parts): a disk that fills up at any point, or a size limit in any file,
// leaves every former file byte for byte and no file of the save; a save
// that succeeds replaces them all and reports them after; a cancel at any
// file keeps the files written before it and that file closed with what it
// holds, each readable.
#include "card/dbus_data.h"
#include "export/data_file.h"
#include "export/matlab_file.h"
#include "export/matlab_save_file_thread.h"
#include "export/save_bin2_file_thread.h"
#include "export/save_bin_file_thread.h"
#include "export/save_file_thread_qel57.h"
#include "export/save_file_thread_qel649.h"
#include "foundations/qel_error.h"
#include "loggers/qel57.h"
#include "loggers/qel649.h"
#include "platform/date_time.h"
#include "tests/export/block_file_reader.h"
#include "tests/export/raw_value_model.h"
#include "tests/export/save_fixture.h"
#include "tests/support/zip_test_reader.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/small_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

using Folder = std::map<std::string, std::string>;   // file name -> bytes

constexpr std::uint64_t PAGE = 4096;                  // the tmpfs's unit of space

// Where a cancelling saver stops: as it begins header number CancelAt, the
// header of a channel's file (raw binary savers) or of a part (the others).
struct CancelPoint {
    virtual ~CancelPoint() = default;
    int CancelAt = -1;
};

template <class Saver>
class CancelAtHeader : public Saver, public CancelPoint {
public:
    static inline const qel::TSaveFileThreadClassInfo ClassInfo =
        qel::MakeSaveFileThreadClass<CancelAtHeader>("CancelAtHeader");
    using Saver::Saver;

protected:
    void WriteHeader(std::int64_t FirstTime) override
    {
        if (FHeaders++ == CancelAt) {
            this->Terminate();
        }
        Saver::WriteHeader(FirstTime);
    }

private:
    int FHeaders = 0;
};

class WholeSetSaveTest;

// Which files a saver names in the save list's FileList.
enum class Listing { None, Complete, Opened };

// A save of several files: its saver, the same saver cancelling itself, the
// extension, the loggers, samples and limits that make several files, the
// files it lists, and what is wrong with a file cut short by a cancel as its
// header begins, given the complete file of an uninterrupted save ("" when
// nothing is).
struct SaveKind {
    const char* what;
    qel::TSaveFileThreadClass saver;
    qel::TSaveFileThreadClass cancelling;
    const char* ext;
    void (*fill)(WholeSetSaveTest&);
    Listing listing;
    std::string (*cutProblem)(const std::string& cut, const std::string& complete);
};

class WholeSetSaveTest : public qeltest::SaveFixture {
public:
    WholeSetSaveTest()
        : FZone("UTC0"), FClock(plat::DateTimeToUnixMs(plat::EncodeDateTime({2024, 2, 3, 14, 5, 9, 0}))),
          FUseClock(FClock)
    {
    }
    ~WholeSetSaveTest() override { qel::Mat2SetMaxValues(qel::MAT2_NO_ROW_LIMIT); }

    // n samples of a channel, one a second, with values that do not compress
    // away (so that files span several pages of the small file system).
    void AddNoise(qel::TQEL& logger, std::uint32_t channel, int n)
    {
        std::uint32_t state = 12345 + channel;
        for (int i = 0; i < n; ++i) {
            state = state * 1103515245u + 12345u;
            AddInt(logger, channel, i * static_cast<std::int64_t>(qel::TICKS_PER_SECOND),
                   static_cast<std::int16_t>((state >> 16) % 30000));
        }
    }

    void Run(const SaveKind& kind, qel::TSaveFileThreadClass Class,
             const std::function<void(qel::TSaveFileThread&)>& prepare = [](qel::TSaveFileThread&) {})
    {
        RunSave(Class, [&](qel::TSaveFileThread& saver) {
            qel::SaveBufferList.FileNameEx.ext = kind.ext;
            prepare(saver);
        });
    }

    // The files of an uninterrupted save of the kind, and its reported names;
    // the folder is empty again afterwards, the samples filled in anew.
    void Reference(const SaveKind& kind)
    {
        ResetSave();
        kind.fill(*this);
        Run(kind, kind.saver);
        ASSERT_EQ(FailureCode(), -1) << qel::LastErrorMsg();
        newFiles = Snapshot();
        reported = Texts(qeltest::LogEntry::SaveInfo);
        ASSERT_GE(reported.size(), 3u) << "a save of several files";
        // The former files: every target but the last has one, and a file
        // of another program lies beside them.
        oldFiles = {{"notes.txt", "not the save's"}};
        for (auto it = newFiles.begin(); std::next(it) != newFiles.end(); ++it) {
            oldFiles[it->first] = "former " + it->first;
        }
        newFiles["notes.txt"] = "not the save's";
        ResetSave();
        kind.fill(*this);
    }

    Folder Snapshot() const
    {
        Folder folder;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            folder[name] = qeltest::ReadWholeFile(entry.path().string());
        }
        return folder;
    }

    void WriteFolder(const Folder& folder) const
    {
        for (const auto& [name, bytes] : folder) {
            qeltest::WriteWholeFile(dir.File(name), bytes);
        }
    }

    // "old", "new" or what else the folder holds.
    std::string Describe(const Folder& folder) const
    {
        if (folder == oldFiles) {
            return "old";
        }
        if (folder == newFiles) {
            return "new";
        }
        return "mixed:" + Marks(folder);
    }

    // Each file of the folder with the mark (old), (new) or (other).
    std::string Marks(const Folder& folder) const
    {
        std::string text;
        for (const auto& [name, bytes] : folder) {
            const auto old = oldFiles.find(name);
            const auto fresh = newFiles.find(name);
            text += " " + name + (old != oldFiles.end() && old->second == bytes       ? "(old)"
                                  : fresh != newFiles.end() && fresh->second == bytes ? "(new)"
                                                                                      : "(other)");
        }
        return text;
    }

    // The marks of the folder a cancel as file i begins leaves: the reported
    // files before i and the side files of the parts up to i new, file i
    // another (cut short), the rest as they were before the save.
    std::string ExpectedAfterCancel(int i) const
    {
        std::set<std::string> names;
        for (const Folder* folder : {&oldFiles, &newFiles}) {
            for (const auto& [name, bytes] : *folder) {
                names.insert(name);
            }
        }
        std::string text;
        for (const std::string& name : names) {
            const int file = FileOf(name);
            if (file < 0 || file > i) {
                if (oldFiles.contains(name)) {
                    text += " " + name + "(old)";
                }
                continue;
            }
            const bool cutShort =
                file == i && std::filesystem::path(reported[static_cast<std::size_t>(file)]).filename() == name;
            text += " " + name + (cutShort ? "(other)" : "(new)");
        }
        return text;
    }

    // The index in the reported files of the file name belongs to: the one
    // whose name without extension is the longest start of name (a part's
    // side files are named after it); -1 for none.
    int FileOf(const std::string& name) const
    {
        int best = -1;
        std::size_t length = 0;
        for (std::size_t k = 0; k < reported.size(); ++k) {
            const std::string stem = Stem(reported[k]);
            if (name.starts_with(stem) && stem.size() > length) {
                best = static_cast<int>(k);
                length = stem.size();
            }
        }
        return best;
    }

    static std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

    Folder oldFiles;
    Folder newFiles;
    std::vector<std::string> reported;

private:
    qeltest::ScopedTimeZone FZone;
    plat::TFixedWallClock FClock;
    plat::TScopedWallClock FUseClock;
};

// Each channel's file larger than the one before, so that a limit on the
// size of a file stops the save in a later channel, with the earlier ones complete.
void RawChannels(WholeSetSaveTest& test)
{
    qeltest::RawValueModel& logger = test.AddLogger<qeltest::RawValueModel>(7, 0x1234, 0x0100);
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
        test.AddNoise(logger, channel, 3000 + 2000 * static_cast<int>(channel));
    }
}

void MatlabParts(WholeSetSaveTest& test)
{
    qel::Mat2SetMaxValues(1500);
    qeltest::RawValueModel& logger = test.AddLogger<qeltest::RawValueModel>(7, 0x1234, 0x0100);
    test.AddNoise(logger, 0, 4000);
}

// Parts of a QEL57c save, each with its D-Bus order file beside it.
void BlockPartsWithOrderFiles(WholeSetSaveTest& test)
{
    qel::RecInfoList.SetMaxSize(1500);
    qel::DBusDataList.addBlock(0, 0, 0x100)->addData(0xAA);
    qel::TQEL57c& logger = test.AddLogger<qel::TQEL57c>(1, 0x661D, 0x0300);
    test.AddNoise(logger, 1, 4000);
}

void ShockParts(WholeSetSaveTest& test)
{
    qel::RecInfoList.SetMaxSize(1500);
    qel::SaveBufferList.SaveCardShockID = true;
    qel::TQEL649& logger = test.AddLogger<qel::TQEL649>(1, 0x6606, 0x0200);
    test.AddNoise(logger, 1, 4000);
}

// A block file cut short as its rows begin: a complete zlib stream of the
// complete file's blocks up to its first row block.
std::string CutBlockFileProblem(const std::string& cut, const std::string& complete)
{
    const qeltest::BlockFileContent kept = qeltest::ReadBlockBytes(cut);
    if (!kept.streamComplete || !kept.walkComplete) {
        return "not a complete zlib stream of whole blocks";
    }
    const qeltest::BlockFileContent whole = qeltest::ReadBlockBytes(complete);
    std::size_t headers = 0;
    while (headers < whole.blocks.size() && whole.blocks[headers].type != qel::BLOCK_ROWS) {
        ++headers;
    }
    if (kept.blocks.size() != headers) {
        return std::to_string(kept.blocks.size()) + " blocks, not the " + std::to_string(headers) + " header blocks";
    }
    for (std::size_t i = 0; i < headers; ++i) {
        if (kept.blocks[i].type != whole.blocks[i].type || kept.blocks[i].payload != whole.blocks[i].payload) {
            return "block " + std::to_string(i) + " differs";
        }
    }
    return "";
}

// A MAT-file cut short after its first column: the complete file's header
// and "Info" variables, then "QEL" with that column alone. The matrix is the
// last variable; its name element stands 40 bytes into it, its row count
// 32, column count 36, data size 52 and its data from 56 (tag, array
// flags, dimensions tag, rows, columns, small name element, data tag).
std::string CutMatFileProblem(const std::string& cut, const std::string& complete)
{
    const std::size_t matrix = complete.find(std::string("\x01\x00\x03\x00QEL\x00", 8)) - 40;
    const std::size_t rowBytes = 8 * qeltest::LeU32(complete, matrix + 32);
    if (cut.size() != matrix + 56 + rowBytes) {
        return "a size of " + std::to_string(cut.size()) + " bytes, not " + std::to_string(matrix + 56 + rowBytes);
    }
    std::string expected = complete.substr(0, matrix + 56 + rowBytes);
    const auto put = [&expected](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            expected[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
        }
    };
    put(matrix + 4, static_cast<std::uint32_t>(48 + rowBytes));   // the matrix element's size
    put(matrix + 36, 1);                                           // one column
    put(matrix + 52, static_cast<std::uint32_t>(rowBytes));        // its data size
    return cut == expected ? "" : "not the header, the variables and the first column";
}

// A channel's raw file cut short after its first sample: the complete
// file's header with the rate 0, then that sample.
std::string CutRawFileProblem(const std::string& cut, const std::string& complete, const std::string& mark,
                              std::size_t record)
{
    const std::size_t rate = complete.find(mark) - 4;
    const std::string expected =
        complete.substr(0, rate) + std::string(4, '\0') + complete.substr(rate + 4, mark.size() + record);
    return cut == expected ? "" : "not the header with rate 0 and the first sample";
}

std::string CutBinFileProblem(const std::string& cut, const std::string& complete)
{
    return CutRawFileProblem(cut, complete, "QEL_BINARY_DATA_2Byte_INT@", 2);
}

std::string CutBin2FileProblem(const std::string& cut, const std::string& complete)
{
    return CutRawFileProblem(cut, complete, "QEL_BINARY_TIME_8Byte_Double_DATA_4Byte_Single@", 12);
}

const SaveKind KINDS[] = {
    {"bin", &qel::TSaveBinFileThread::ClassInfo, &CancelAtHeader<qel::TSaveBinFileThread>::ClassInfo, ".bin",
     RawChannels, Listing::Complete, CutBinFileProblem},
    {"bin2", &qel::TSaveBin2FileThread::ClassInfo, &CancelAtHeader<qel::TSaveBin2FileThread>::ClassInfo, ".bin2",
     RawChannels, Listing::Complete, CutBin2FileProblem},
    {"mat parts", &qel::TSaveMatlabFileThread::ClassInfo, &CancelAtHeader<qel::TSaveMatlabFileThread>::ClassInfo,
     ".mat", MatlabParts, Listing::None, CutMatFileProblem},
    {"block parts with order files", &qel::TSaveFileThreadQEL57c::ClassInfo,
     &CancelAtHeader<qel::TSaveFileThreadQEL57c>::ClassInfo, ".qel", BlockPartsWithOrderFiles, Listing::Opened,
     CutBlockFileProblem},
    {"shock parts", &qel::TSaveFileThreadQEL649::ClassInfo, &CancelAtHeader<qel::TSaveFileThreadQEL649>::ClassInfo,
     ".qshock", ShockParts, Listing::Opened, CutBlockFileProblem},
};

TEST_F(WholeSetSaveTest, CompleteSaveReplacesEveryFileBeforeReportingThem)
{
    for (const SaveKind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        Reference(kind);
        WriteFolder(oldFiles);
        std::string atFirstReport;
        onSaveInfo = [this, &atFirstReport](const std::string&) {
            if (atFirstReport.empty()) {
                atFirstReport = Describe(Snapshot());
            }
        };
        Run(kind, kind.saver);

        EXPECT_EQ(Describe(Snapshot()), "new");
        EXPECT_EQ(atFirstReport, "new") << "files are reported once all are in place";
        EXPECT_EQ(Texts(qeltest::LogEntry::SaveInfo), reported);
        EXPECT_EQ(qel::SaveBufferList.FileList, kind.listing == Listing::None ? std::vector<std::string>{} : reported);
    }
}

// A cancel as the save begins file i (a channel's file, or a part after its
// side files): the files before it are complete, file i is closed with what
// it holds, and the files after it are not written, so former ones of those
// names stay. Only the complete files are reported.
TEST_F(WholeSetSaveTest, CancelAtAnyFileKeepsTheFilesWrittenSoFar)
{
    for (const SaveKind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        Reference(kind);
        const int files = static_cast<int>(reported.size());
        for (int cancelAt = 0; cancelAt < files; ++cancelAt) {
            SCOPED_TRACE("cancelled at header " + std::to_string(cancelAt));
            ResetSave();
            kind.fill(*this);
            WriteFolder(oldFiles);
            Run(kind, kind.cancelling,
                [cancelAt](qel::TSaveFileThread& saver) { dynamic_cast<CancelPoint&>(saver).CancelAt = cancelAt; });

            EXPECT_EQ(FailureCode(), qel::EXC_USER_ABORT);
            const Folder folder = Snapshot();
            EXPECT_EQ(Marks(folder), ExpectedAfterCancel(cancelAt));
            const std::string cut = std::filesystem::path(reported[cancelAt]).filename().string();
            if (folder.contains(cut)) {
                EXPECT_EQ(kind.cutProblem(folder.at(cut), newFiles.at(cut)), "") << cut;
            }
            const std::vector<std::string> before(reported.begin(), reported.begin() + cancelAt);
            EXPECT_EQ(Texts(qeltest::LogEntry::SaveInfo), before);
            std::vector<std::string> listed = kind.listing == Listing::None ? std::vector<std::string>{} : before;
            if (kind.listing == Listing::Opened) {
                listed.push_back(reported[cancelAt]);
            }
            EXPECT_EQ(qel::SaveBufferList.FileList, listed);
            EXPECT_EQ(qel::SaveBufferList.Count(), 0) << "the save list is emptied after a cancel too";
        }
    }
}

// The small file system holds the former files; the save's files fill it at
// every page from the first to the one that makes the save fit, so the disk
// runs full inside each file of the save in turn.
TEST_F(WholeSetSaveTest, FullDiskAtAnyPointLeavesEveryFormerFile)
{
    for (const SaveKind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        Reference(kind);
        std::uint64_t newPages = 0;
        for (const auto& [name, bytes] : newFiles) {
            newPages += (bytes.size() + PAGE - 1) / PAGE;
        }
        const std::uint64_t oldPages = oldFiles.size();
        int failures = 0;
        std::string outcome;
        for (std::uint64_t pages = oldPages; outcome != "new" && pages <= oldPages + newPages + 4; ++pages) {
            SCOPED_TRACE(std::to_string(pages) + " pages");
            const qeltest::SmallFileSystemRun run = qeltest::RunOnSmallFileSystem(dir.Path(), pages * PAGE, [&] {
                WriteFolder(oldFiles);
                if (Snapshot() != oldFiles) {
                    return std::string("no room for the former files");
                }
                Run(kind, kind.saver);
                const std::string folder = Describe(Snapshot());
                if (folder == "old" && FailureCode() != 0) {
                    return "a full disk ended the save with code " + std::to_string(FailureCode());
                }
                return folder;
            });
            if (!run.available) {
                GTEST_SKIP() << "no private tmpfs on this machine: " << run.why;
            }
            outcome = run.result;
            if (outcome == "no room for the former files") {
                continue;
            }
            ASSERT_TRUE(outcome == "old" || outcome == "new") << outcome;
            failures += outcome == "old" ? 1 : 0;
        }
        EXPECT_EQ(outcome, "new") << "the save fits at last";
        EXPECT_GE(failures, static_cast<int>(reported.size())) << "the disk ran full in every file";
    }
}

// The same without a mount, so that it runs on every machine: no file of the
// save may grow beyond a limit, set in turn to all but the last byte of each
// of the save's files. Where the files grow from one to the next
// (the raw binary channels) the save runs full in each channel after the
// channels before it are complete; the parts of the other saves are the
// same size up to the last, so there the first part is the one that fails.
TEST_F(WholeSetSaveTest, FileSizeLimitInAnyFileLeavesEveryFormerFile)
{
    for (const SaveKind& kind : KINDS) {
        SCOPED_TRACE(kind.what);
        Reference(kind);
        std::set<std::uint64_t> limits;
        std::uint64_t largest = 0;
        for (const auto& [name, bytes] : newFiles) {
            if (name != "notes.txt") {
                limits.insert(bytes.size() - 1);
                largest = std::max<std::uint64_t>(largest, bytes.size());
            }
        }
        limits.insert(largest);
        for (const std::uint64_t limit : limits) {
            SCOPED_TRACE("files of at most " + std::to_string(limit) + " bytes");
            const qeltest::SmallFileSystemRun run = qeltest::RunWithFileSizeLimit(limit, [&] {
                WriteFolder(oldFiles);
                Run(kind, kind.saver);
                const std::string folder = Describe(Snapshot());
                if (folder == "old" && FailureCode() != 0) {
                    return "the full file ended the save with code " + std::to_string(FailureCode());
                }
                if (folder == "new" && FailureCode() != -1) {
                    return "the save put its files in place and failed with code " + std::to_string(FailureCode());
                }
                return folder;
            });
            ASSERT_TRUE(run.available) << run.why;
            EXPECT_EQ(run.result, limit < largest ? "old" : "new");
        }
    }
}

} // namespace
