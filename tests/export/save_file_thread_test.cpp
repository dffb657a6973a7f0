// Save thread base: messages and callback texts in order, data rows and
// markers, block size, time window, parts by the value budget, cancellation
// and file errors, and what a failed save leaves on disk.
#include "export/data_file.h"
#include "export/save_file_thread.h"
#include "foundations/file_names.h"
#include "foundations/qel_error.h"
#include "foundations/tick_time.h"
#include "loggers/qel649.h"
#include "tests/export/raw_value_model.h"
#include "tests/export/save_fixture.h"
#include "tests/export/stop_at_raw.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qel::TSaveFileThread;
using qeltest::BlockFileContent;
using qeltest::LogEntry;
using qeltest::PayloadCursor;

// A saver that records what the part loop hands to its steps.
struct PartCall {
    // fileName is what WriteSideFiles receives for the part, and firstTime is what WriteHeader
    // receives.
    std::string fileName;
    std::int64_t firstTime;
};
// The vector is global because RunSave creates the saver from its class info, out of the test's
// reach. Each test clears it.
std::vector<PartCall> RecordedParts;

class RecordingSaver : public TSaveFileThread {
public:
    static const qel::TSaveFileThreadClassInfo ClassInfo;
    using TSaveFileThread::TSaveFileThread;

protected:
    // WriteSideFiles starts a record with -2, a value no case expects, and WriteHeader then fills
    // in the part's first time through back(). This relies on each part calling WriteSideFiles
    // before WriteHeader.
    void WriteSideFiles(const std::string& FileName) override { RecordedParts.push_back({FileName, -2}); }
    void WriteHeader(std::int64_t FirstTime) override { RecordedParts.back().firstTime = FirstTime; }
};
// The class info lets RunSave create this saver type by name.
const qel::TSaveFileThreadClassInfo RecordingSaver::ClassInfo =
    qel::MakeSaveFileThreadClass<RecordingSaver>("RecordingSaver");

class SaveFileThreadTest : public qeltest::SaveFixture {
protected:
    // RecordedParts outlives each fixture, so records from earlier tests are dropped here.
    SaveFileThreadTest() { RecordedParts.clear(); }

    // The log as short texts: "R:" report, "I:" saved file, "S:state:value".
    std::vector<std::string> Trace() const
    {
        // States and values are printed as numbers, so the expected lists spell out the raw codes.
        std::vector<std::string> trace;
        for (const LogEntry& entry : log) {
            switch (entry.kind) {
            case LogEntry::Report:
                trace.push_back("R:" + entry.text);
                break;
            case LogEntry::SaveInfo:
                trace.push_back("I:" + entry.text);
                break;
            case LogEntry::Status:
                trace.push_back("S:" + std::to_string(entry.state) + ":" + std::to_string(entry.value));
                break;
            }
        }
        return trace;
    }

    // Only progress entries are kept, in the order they arrived.
    std::vector<plat::LPARAM> Progress() const
    {
        std::vector<plat::LPARAM> percents;
        for (const LogEntry& entry : log) {
            if (entry.kind == LogEntry::Status && entry.state == qel::THREAD_PROGRESS) {
                percents.push_back(entry.value);
            }
        }
        return percents;
    }

    // Rows of the block-8 blocks of a part, as (time, cell bits).
    struct Row {
        double time;
        std::vector<std::uint32_t> cells;
    };
    // A row is an 8-byte time followed by one 4-byte single per channel, so one channel gives
    // 12-byte rows. Only BLOCK_ROWS blocks are read, and each must hold whole rows.
    static std::vector<Row> Rows(const BlockFileContent& content, int channels)
    {
        std::vector<Row> rows;
        for (const qeltest::BlockRecord& block : content.blocks) {
            if (block.type != qel::BLOCK_ROWS) {
                continue;
            }
            EXPECT_EQ(block.payload.size() % static_cast<std::size_t>(8 + 4 * channels), 0u) << "whole rows only";
            PayloadCursor cursor(block.payload);
            while (cursor.Remaining() >= static_cast<std::size_t>(8 + 4 * channels)) {
                Row row{cursor.Double(), {}};
                for (int c = 0; c < channels; ++c) {
                    row.cells.push_back(cursor.SingleBits());
                }
                rows.push_back(row);
            }
        }
        return rows;
    }

    static std::vector<std::size_t> RowsPerBlock(const BlockFileContent& content, int channels)
    {
        std::vector<std::size_t> counts;
        for (const qeltest::BlockRecord& block : content.blocks) {
            if (block.type == qel::BLOCK_ROWS) {
                // Rows per block come from the payload size divided by the same row width.
                counts.push_back(block.payload.size() / static_cast<std::size_t>(8 + 4 * channels));
            }
        }
        return counts;
    }
};

// Cells are compared as bit patterns, so the NaN-like markers and calibrated floats compare
// exactly.
std::uint32_t Bits(float value)
{
    return qel::SingleBits(value);
}

TEST_F(SaveFileThreadTest, MessagesAndCallbackTextsArriveInOrderBeforeTheFinish)
{
    // Three samples give progress 33, 66 and 100. The part's save info follows, then the last two
    // states. FileList names the part, and the save list ends empty.
    qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
    AddSeries(logger, 0, 3);
    RunSave(&TSaveFileThread::ClassInfo);

    const std::vector<std::string> expected = {
        "R:**** SAVE DATA ****", "R:", "S:0:0", "R:values to save : 3", "S:11:33", "S:11:66", "S:11:100",
        "I:" + PartName(0), "S:30:0", "S:1:0"};
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(qel::SaveBufferList.FileList, std::vector<std::string>{PartName(0)});
    EXPECT_EQ(qel::SaveBufferList.Count(), 0) << "the save list is emptied at the end";
}

TEST_F(SaveFileThreadTest, EmptySaveListWritesHeaderBlockOnlyAndReportsTheFileOnce)
{
    // With nothing to save, the report still counts one value, and the part holds only the header
    // block.
    RunSave(&TSaveFileThread::ClassInfo);
    const std::vector<std::string> expected = {"R:**** SAVE DATA ****", "R:", "S:0:0", "R:values to save : 1",
                                               "I:" + PartName(0), "S:30:0", "S:1:0"};
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(qeltest::BlockTypes(ReadPart(0)), std::vector<std::uint16_t>{qel::BLOCK_HEADER});
}

TEST_F(SaveFileThreadTest, RowsMergeChannelsByTimeWithNoValueAndGapMarkers)
{
    qel::TQEL649& logger = AddLogger<qel::TQEL649>(7, 0x6606, 0x0200);
    AddInt(logger, 5, 2000, 50);
    AddInt(logger, 5, 3000, 60);
    AddInt(logger, 2, 1000, 100);
    AddInt(logger, 2, 2000, 0x7FF0); // the gap value of channel 2
    RunSave(&TSaveFileThread::ClassInfo);

    // Rows merge by time. Channel 2's samples at 1000 and 2000 and channel 5's at 2000 and 3000
    // give three rows, counted from the first time, 1000. Cells go in channel order, 2 before 5,
    // although channel 5 was added first.
    const std::vector<Row> rows = Rows(ReadPart(0), 2);
    ASSERT_EQ(rows.size(), 3u);
    const std::uint32_t none = qel::NO_VALUE_BITS;
    const std::uint32_t gap = qel::GAP_VALUE_BITS;
    EXPECT_EQ(rows[0].time, 0.0);
    EXPECT_EQ(rows[0].cells, (std::vector<std::uint32_t>{Bits(logger.CalcChValue(2, 100)), none}));
    EXPECT_EQ(rows[1].time, qel::TicksToDays(1000));
    EXPECT_EQ(rows[1].cells, (std::vector<std::uint32_t>{gap, Bits(logger.CalcChValue(5, 50))}));
    EXPECT_EQ(rows[2].time, qel::TicksToDays(2000));
    EXPECT_EQ(rows[2].cells, (std::vector<std::uint32_t>{none, Bits(logger.CalcChValue(5, 60))}));
    // If calibration were the identity, raw values would pass for calibrated ones and the cell
    // checks above would prove nothing.
    EXPECT_NE(Bits(logger.CalcChValue(2, 100)), Bits(100.0f)) << "the fixture must show the conversion";
}

TEST_F(SaveFileThreadTest, RowBlocksCloseAfterTheRowThatPassesTheByteTarget)
{
    struct Case {
        int channels;
        int samples;
        std::vector<std::size_t> rowsPerBlock;
    };
    // A block closes only once its size exceeds 10,000 bytes, after the row that crossed it. With
    // 12-byte rows, 833 rows are 9,996 bytes and 834 are 10,008, so 2000 rows split 834, 834, 332.
    // Exactly 834 rows close a single block with no empty block after it.
    const std::vector<Case> cases = {
        {1, 2000, {834, 834, 332}}, // 12-byte rows: 834 rows are 10,008 bytes
        {2, 1000, {626, 374}},      // 16-byte rows: 625 rows are exactly 10,000 bytes, one more closes
        {1, 834, {834}},
    };
    for (const Case& c : cases) {
        ResetSave();
        qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
        for (int channel = 0; channel < c.channels; ++channel) {
            AddSeries(logger, static_cast<std::uint32_t>(channel), c.samples);
        }
        RunSave(&TSaveFileThread::ClassInfo);
        EXPECT_EQ(RowsPerBlock(ReadPart(0), c.channels), c.rowsPerBlock) << c.channels << " channels";
    }
}

TEST_F(SaveFileThreadTest, TimeWindowIsInclusiveAndAppliesOnlyInModeOne)
{
    struct Case {
        std::int32_t mode;
        std::int64_t start, end;
        std::vector<double> rowTimes; // in ticks after the part's first time
        std::int64_t firstTime;
    };
    // Samples lie at 0, 1000, ... 9000 ticks. In mode 1 both ends of the window are inclusive.
    // [3000, 6000] keeps four rows counted from 3000, and [2500, 6500] keeps the same four. Modes
    // 0 and 2 keep all ten rows, counted from 0.
    const std::vector<Case> cases = {
        {1, 3000, 6000, {0, 1000, 2000, 3000}, 3000},
        {1, 2500, 6500, {0, 1000, 2000, 3000}, 3000},
        {1, 9000, 20000, {0}, 9000},
        {0, 3000, 6000, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}, 0},
        {2, 3000, 6000, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}, 0},
        {1, 20000, 30000, {}, -1}, // nothing inside: no row, first time -1
    };
    for (const Case& c : cases) {
        ResetSave();
        RecordedParts.clear();
        qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
        AddSeries(logger, 0, 10);
        RunSave(&RecordingSaver::ClassInfo, [&c](TSaveFileThread& t) {
            t.TimeMode = c.mode;
            t.TimeStart = c.start;
            t.TimeEnd = c.end;
        });
        const std::string what = "mode " + std::to_string(c.mode) + " [" + std::to_string(c.start) + ", " +
                                 std::to_string(c.end) + "]";
        std::vector<double> times;
        for (const Row& row : Rows(ReadPart(0), 1)) {
            times.push_back(row.time);
        }
        std::vector<double> expected;
        for (const double ticks : c.rowTimes) {
            expected.push_back(qel::TicksToDays(static_cast<std::int64_t>(ticks)));
        }
        EXPECT_EQ(times, expected) << what;
        ASSERT_EQ(RecordedParts.size(), 1u) << what;
        EXPECT_EQ(RecordedParts[0].firstTime, c.firstTime) << what;
        ASSERT_FALSE(Progress().empty()) << what;
        // Progress counts skipped samples too, so it still reaches 100.
        EXPECT_EQ(Progress().back(), 100) << what << ": every sample counts, inside the window or not";
        EXPECT_EQ(States().back(), qel::THREAD_FINISHED) << what;
    }
}

TEST_F(SaveFileThreadTest, ProgressIsPostedOnlyWhenThePercentChanges)
{
    qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
    // With 2000 samples, each percent from 1 to 100 is posted exactly once, and 0 is never posted.
    AddSeries(logger, 0, 1000);
    AddSeries(logger, 1, 1000);
    RunSave(&TSaveFileThread::ClassInfo);
    std::vector<plat::LPARAM> expected;
    for (int percent = 1; percent <= 100; ++percent) {
        expected.push_back(percent);
    }
    EXPECT_EQ(Progress(), expected);
}

TEST_F(SaveFileThreadTest, ValueBudgetSplitsTheSaveIntoParts)
{
    struct Case {
        const char* what;
        int samples;
        std::int64_t windowEnd; // TimeMode 1 from 0
        std::vector<std::size_t> rowsPerPart;
    };
    // SetMaxSize(1000) caps the values per part; with one channel that is 1000 rows. Part i starts
    // at sample 1000*i, which is tick 1000*1000*i. A budget used up by the very last row still
    // opens one more part. A window ending at 1999000 holds 2000 of the 2010 samples and behaves
    // the same way.
    const std::vector<Case> cases = {
        {"budget ends inside the data", 2500, 1000000000, {1000, 1000, 500}},
        // One more part follows a budget used up by the very last row: block 0
        // and the header blocks, first time -1.
        {"budget ends exactly at the last row", 2000, 1000000000, {1000, 1000, 0}},
        {"budget ends at the last row inside the window", 2010, 1999 * 1000, {1000, 1000, 0}},
        {"less than one budget", 10, 1000000000, {10}},
    };
    for (const Case& c : cases) {
        ResetSave();
        RecordedParts.clear();
        qel::RecInfoList.SetMaxSize(1000);
        qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
        AddSeries(logger, 0, c.samples);
        RunSave(&RecordingSaver::ClassInfo, [&c](TSaveFileThread& t) {
            t.TimeMode = 1;
            t.TimeStart = 0;
            t.TimeEnd = c.windowEnd;
        });
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.rowsPerPart.size(); ++i) {
            names.push_back(PartName(static_cast<int>(i)));
            const BlockFileContent content = ReadPart(static_cast<int>(i));
            const std::vector<Row> rows = Rows(content, 1);
            ASSERT_EQ(rows.size(), c.rowsPerPart[i]) << c.what << ", part " << i;
            if (rows.empty()) {
                EXPECT_EQ(qeltest::BlockTypes(content), std::vector<std::uint16_t>{qel::BLOCK_HEADER}) << c.what;
                EXPECT_EQ(RecordedParts[i].firstTime, -1) << c.what;
                continue;
            }
            EXPECT_EQ(rows.front().time, 0.0) << c.what << ": rows count from the part's first time";
            EXPECT_EQ(RecordedParts[i].firstTime, static_cast<std::int64_t>(i) * 1000 * 1000) << c.what;
        }
        // No part file exists past the expected ones.
        EXPECT_FALSE(std::filesystem::exists(PartName(static_cast<int>(c.rowsPerPart.size())))) << c.what;
        // Every part is reported, in order, through the direct callback, the log and FileList.
        EXPECT_EQ(directSaveInfo, names) << c.what;
        EXPECT_EQ(Texts(LogEntry::SaveInfo), names) << c.what;
        EXPECT_EQ(qel::SaveBufferList.FileList, names) << c.what;
        EXPECT_EQ(RecordedParts.size(), names.size()) << c.what;
        EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_SAVED, qel::THREAD_FINISHED}))
            << c.what;
    }
}

TEST_F(SaveFileThreadTest, StopRequestFailsWithCodeThreeAndKeepsThePartCutShort)
{
    // A file from an earlier save sits at part 0's name. The cut part replaces it, and only
    // out.qel remains.
    qeltest::WriteWholeFile(PartName(0), "earlier file");
    qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
    AddSeries(logger, 0, 50);
    // Terminate is called before the run, so the first row step already sees the stop.
    RunSave(&TSaveFileThread::ClassInfo, [](TSaveFileThread& t) { t.Terminate(); });

    EXPECT_EQ(FailureCode(), qel::EXC_USER_ABORT);
    EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_FAILED}));
    // The report line carries code 3 followed by the message, which is empty for a cancel.
    EXPECT_EQ(Texts(LogEntry::Report).back(), "Exception #3 : ");
    // The first row step stops the save: its open row block is not written,
    // the zlib stream is completed behind block 0.
    EXPECT_EQ(qeltest::BlockTypes(ReadPart(0)), std::vector<std::uint16_t>{qel::BLOCK_HEADER});
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.qel"}) << "no temporary file";
    EXPECT_TRUE(Texts(LogEntry::SaveInfo).empty()) << "the part cut short is not reported";
    // FileList still names the cut part, although SaveInfo does not.
    EXPECT_EQ(qel::SaveBufferList.FileList, std::vector<std::string>{PartName(0)});
    EXPECT_EQ(qel::SaveBufferList.Count(), 0) << "emptied after a cancel too";
}

// A cancel in the second part: the first part stays whole, the second is
// closed with the row blocks completed before the stop, and the third part
// of an earlier save stays beside them.
TEST_F(SaveFileThreadTest, CancelKeepsTheClosedPartsAndTheWholeBlocksOfTheOpenOne)
{
    // Files from an earlier save sit at the names of parts 1 and 2. With a budget of 1000, part 1
    // is the part that gets cut.
    qeltest::WriteWholeFile(PartName(1), "earlier part 1");
    qeltest::WriteWholeFile(PartName(2), "earlier part 2");
    qel::RecInfoList.SetMaxSize(1000);
    auto& logger = AddLogger<qeltest::StopAtRaw<qeltest::RawValueModel>>(5, 0x1234, 0x0100);
    AddSeries(logger, 0, 3000);
    // Part 1 holds rows 1000 on; its first row block closes after 834 rows
    // (10,008 bytes), the stop comes 11 rows into the next.
    RunSave(&TSaveFileThread::ClassInfo, [&logger](TSaveFileThread& t) { logger.StopAt(t, 1000 + 834 + 10); });

    EXPECT_EQ(FailureCode(), qel::EXC_USER_ABORT);
    EXPECT_EQ(Rows(ReadPart(0), 1).size(), 1000u);
    const BlockFileContent cut = ReadPart(1);
    EXPECT_EQ(qeltest::BlockTypes(cut), (std::vector<std::uint16_t>{qel::BLOCK_HEADER, qel::BLOCK_ROWS}));
    const std::vector<Row> rows = Rows(cut, 1);
    ASSERT_EQ(rows.size(), 834u);
    // i takes the values 0 and 833, the first and last rows kept. Row i lies at i*1000 ticks from
    // the part's first time and holds raw value 1000 + i.
    for (std::size_t i = 0; i < rows.size(); i += 833) {
        EXPECT_EQ(rows[i].time, qel::TicksToDays(static_cast<std::int64_t>(i) * 1000)) << "row " << i;
        EXPECT_EQ(rows[i].cells,
                  std::vector<std::uint32_t>{Bits(logger.CalcChValue(0, static_cast<std::int16_t>(1000 + i)))})
            << "row " << i;
    }
    EXPECT_EQ(qeltest::ReadWholeFile(PartName(2)), "earlier part 2");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.qel", "out_E1.qel", "out_E2.qel"}));
    EXPECT_EQ(Texts(LogEntry::SaveInfo), std::vector<std::string>{PartName(0)});
    // FileList names both parts, while SaveInfo reported only the complete one.
    EXPECT_EQ(qel::SaveBufferList.FileList, (std::vector<std::string>{PartName(0), PartName(1)}));
}

TEST_F(SaveFileThreadTest, StopRequestWithoutSamplesLeftStillCompletes)
{
    qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
    AddSeries(logger, 0, 5);
    RunSave(&TSaveFileThread::ClassInfo, [](TSaveFileThread& t) {
        t.TimeMode = 1;
        t.TimeStart = 100000; // every sample is skipped before the first row step
        t.TimeEnd = 200000;
        t.Terminate();
    });
    // All samples are skipped before any row step could check the stop, so the save finishes
    // normally.
    EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_SAVED, qel::THREAD_FINISHED}));
}

TEST_F(SaveFileThreadTest, FileErrorFailsWithCodeZeroAndItsMessage)
{
    qel::TQEL& logger = AddLogger<qel::TQEL>(5, 0x1234, 0x0100);
    AddSeries(logger, 0, 5);
    // The trailing slash makes the path a folder that does not exist.
    const std::string missing = dir.File("missing") + "/";
    RunSave(&TSaveFileThread::ClassInfo, [&missing](TSaveFileThread&) { qel::SaveBufferList.FileNameEx.path = missing; });

    EXPECT_EQ(FailureCode(), 0);
    EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_FAILED}));
    // The message names the full target, and the report line repeats it after "Exception #0 : ".
    EXPECT_NE(qel::LastErrorMsg().find(missing + "out.qel"), std::string::npos) << qel::LastErrorMsg();
    EXPECT_EQ(Texts(LogEntry::Report).back(), "Exception #0 : " + qel::LastErrorMsg());
}

// A saver whose data step fails after pulling the folder away from its open
// part, so that the part cannot be closed either.
class FailingSaver : public TSaveFileThread {
public:
    static const qel::TSaveFileThreadClassInfo ClassInfo;
    using TSaveFileThread::TSaveFileThread;

protected:
    // A one-byte side file is written through CreateSideFile. The tests below check that a failed
    // part leaves an earlier side file of that name unchanged.
    void WriteSideFiles(const std::string& FileName) override
    {
        CreateSideFile(FileName + ".side").Write("x", 1);
    }
    bool WriteData(std::int64_t) override
    {
        // The folder holding the open part is removed before the throw, so closing the part fails
        // as well. The expected code 42 and message show that the first error is the one kept.
        std::filesystem::remove_all(std::filesystem::path(qel::SaveBufferList.FileNameEx.path));
        throw qel::EQel(42, "the first error");
    }
};
const qel::TSaveFileThreadClassInfo FailingSaver::ClassInfo = qel::MakeSaveFileThreadClass<FailingSaver>("FailingSaver");

TEST_F(SaveFileThreadTest, FirstErrorIsReportedWhenClosingFailsToo)
{
    // A subfolder is used, so remove_all deletes only it and not the folder the other checks read.
    const std::string folder = dir.File("sub") + "/";
    std::filesystem::create_directory(folder);
    RunSave(&FailingSaver::ClassInfo, [&folder](TSaveFileThread&) { qel::SaveBufferList.FileNameEx.path = folder; });
    EXPECT_EQ(FailureCode(), 42);
    EXPECT_EQ(qel::LastErrorMsg(), "the first error");
    EXPECT_EQ(Texts(LogEntry::Report).back(), "Exception #42 : the first error");
}

TEST_F(SaveFileThreadTest, FailedPartLeavesNeitherItsFileNorItsSideFiles)
{
    qeltest::WriteWholeFile(PartName(0) + ".side", "earlier side file");
    class Saver : public FailingSaver {
    public:
        using FailingSaver::FailingSaver;

    protected:
        // This data step throws without touching the folder. The part file and its new side file
        // are dropped, and the earlier side file keeps its content.
        bool WriteData(std::int64_t) override { throw qel::EQel(43, "late"); }
    };
    static const qel::TSaveFileThreadClassInfo info = qel::MakeSaveFileThreadClass<Saver>("Saver");
    RunSave(&info);
    EXPECT_EQ(FailureCode(), 43);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.qel.side"});
    EXPECT_EQ(qeltest::ReadWholeFile(PartName(0) + ".side"), "earlier side file");
}

TEST_F(SaveFileThreadTest, BlockFileThatCannotBePutInPlaceLeavesTheSideFilesAsTheyWere)
{
    qeltest::WriteWholeFile(PartName(0) + ".side", "earlier side file");
    // The part's data step puts a folder where the block file should go, so
    // the block file cannot replace it when the part completes.
    class Saver : public FailingSaver {
    public:
        using FailingSaver::FailingSaver;

    protected:
        bool WriteData(std::int64_t) override
        {
            // A directory with a file inside is placed at the part's own target name, so the
            // finished block file cannot replace it.
            const std::string target = qel::GetFullFileName(qel::SaveBufferList.FileNameEx);
            std::filesystem::create_directory(target);
            qeltest::WriteWholeFile(target + "/inside", "");
            // Returning true lets the part complete normally; the failure comes only when the
            // block file is put in place.
            return true;
        }
    };
    static const qel::TSaveFileThreadClassInfo info = qel::MakeSaveFileThreadClass<Saver>("Saver");
    RunSave(&info);
    // Code 0 marks a file error, and the message names the part. The side file is untouched, no
    // temporary file stays, and nothing is reported.
    EXPECT_EQ(FailureCode(), 0);
    EXPECT_NE(qel::LastErrorMsg().find(PartName(0)), std::string::npos) << qel::LastErrorMsg();
    EXPECT_EQ(qeltest::ReadWholeFile(PartName(0) + ".side"), "earlier side file");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.qel", "out.qel.side"})) << "no temporary file";
    EXPECT_TRUE(Texts(LogEntry::SaveInfo).empty());
}

TEST(CallOnWindowThread, UnsetCallbackStaysUnset)
{
    // A null callback is not called, and the function returns false.
    EXPECT_FALSE(qel::CallOnWindowThread(1, nullptr));
}

} // namespace
