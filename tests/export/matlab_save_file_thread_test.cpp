// MATLAB saver: whole files against images built from the element rules,
// a load with Python's scipy, column limit and parts, cancellation, no-value
// and gap cells and unwritable targets; element writer edge cases.
#include "export/matlab_elements.h"
#include "export/matlab_file.h"
#include "export/matlab_save_file_thread.h"
#include "foundations/qel_error.h"
#include "foundations/tick_time.h"
#include "foundations/win_tools.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/known_folders.h"
#include "platform/streams.h"
#include "platform/version.h"
#include "tests/export/mat_image.h"
#include "tests/export/raw_value_model.h"
#include "tests/export/save_fixture.h"
#include "tests/export/stop_at_raw.h"
#include "tests/support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

namespace mat = qeltest::mat;
using qeltest::RawValueModel;

// SECOND turns whole seconds into ticks for sample times, windows and the expected time cells.
constexpr std::int64_t SECOND = qel::TICKS_PER_SECOND;
// 2000-01-02 01:00:00.
constexpr std::int64_t T0 = qel::TICKS_PER_DAY + 3600 * SECOND;

// The marker cells are compared by their exact bit patterns through mat::F64Bits, because a NaN
// never compares equal to itself. scipy reads both markers as NaN, as the load test expects.
constexpr std::uint64_t NO_VALUE_DOUBLE_BITS = 0xFFFFFFFFE0000000u;   // 0xFFFFFFFF widened
// This pattern differs from the no-value pattern, so the byte comparison tells a gap cell from a
// cell with no sample.
constexpr std::uint64_t GAP_VALUE_DOUBLE_BITS = 0xFFFFFFFFC0000000u;  // 0xFFFFFFFE widened

// This is the header text a save writes under the zone, fixed clock and format settings set up by
// MatlabSaveTest. ALongHeaderTextFillsAll124Bytes swaps its last 13 characters, the program name,
// for a longer one.
const char* const HEADER_TEXT =
    "MATLAB 5.0 MAT-file, Platform: PCWIN, Created on: 14:05:09 03/02/2024 by QelReader.exe";

// Each byte is widened to one UTF-16 code unit, so only ASCII input gives the matching text.
std::u16string Wide(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// The expected creator text is the program name followed by the formatted file version of the
// running program. The expectations therefore follow whichever build runs them.
std::u16string Creator()
{
    const plat::TFileVersion v = plat::GetProgramFileVersion();
    return Wide("QelReader.exe V" + qel::FormatFileVersion(v.Major, v.Minor, v.Release, v.Build));
}

// Ticks become seconds by way of days, through qel::TicksToDays and qel::DaysToSeconds. Expected
// time cells are built with this function rather than with a plain division by SECOND.
double Seconds(std::int64_t ticks)
{
    return qel::DaysToSeconds(qel::TicksToDays(ticks));
}

// The format matches number() in LOAD_SCRIPT: NaN is spelled out, anything else uses %.17g. Text
// from scipy and text from this file then compare as plain strings, and 17 significant digits keep
// distinct doubles distinct.
std::string Number(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.17g", value);
    return text.data();
}

// What scipy.io.loadmat reads from each file: the header text, then every
// variable in file order as name=text, or name=rowsxcolumns: and the cells
// ("|") or numbers (",") in column order. Char data are UTF-16 code units,
// as MATLAB reads them.
const char* const LOAD_SCRIPT = R"(import math, sys
import scipy.io
def text(a):
    return ''.join(str(c) for c in a.ravel())
def number(v):
    return 'NaN' if math.isnan(v) else '%.17g' % v
out = []
for path in sys.argv[1:]:
    m = scipy.io.loadmat(path, uint16_codec='utf-16-le')
    out.append('__header__=' + m['__header__'].decode('latin-1').rstrip())
    for name, v in m.items():
        if name.startswith('__'):
            continue
        if v.dtype.kind == 'U':
            out.append(name + '=' + text(v))
        elif v.dtype.kind == 'O':
            out.append('%s=%dx%d:' % ((name,) + v.shape) + '|'.join(text(c) for c in v.ravel(order='F')))
        else:
            out.append('%s=%dx%d:' % ((name,) + v.shape) + ','.join(number(x) for x in v.ravel(order='F')))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)";

// exitCode stays -1 when the pipe cannot be opened or the child did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// The Debian interpreter, where the python3-scipy package installs scipy.
ToolRun LoadWithScipy(const std::string& scriptFile, const std::string& matFile)
{
    ToolRun run;
    // Both paths sit in single quotes so that spaces survive the shell. 2>&1 sends Python's error
    // text into output, which the assertion prints on failure.
    const std::string command = "/usr/bin/python3 '" + scriptFile + "' '" + matFile + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    // The loop reads until EOF in 4096-byte chunks. pclose then waits for the child and returns
    // the status that WIFEXITED decodes.
    while ((got = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) {
        run.output.append(chunk.data(), got);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class MatlabSaveTest : public qeltest::SaveFixture {
protected:
    // The zone, the fixed wall clock and the format settings make the creation time in HEADER_TEXT
    // and the start-time texts the same on every run. Members are constructed in declaration
    // order, so FFormats exists before the body changes the settings.
    MatlabSaveTest()
        : FZone("UTC0"), FClock(plat::DateTimeToUnixMs(plat::EncodeDateTime({2024, 2, 3, 14, 5, 9, 0}))),
          FUseClock(FClock)
    {
        plat::TFormatSettings& settings = plat::FormatSettings();
        settings.ShortDateFormat = "dd/MM/yyyy";
        settings.DateSeparator = '/';
        settings.LongTimeFormat = "HH:mm:ss";
        settings.TimeSeparator = ':';
    }
    // Mat2SetMaxValues is process-wide, and several tests lower it. Restoring no limit here keeps
    // a lowered limit from leaking into the next test.
    ~MatlabSaveTest() override { qel::Mat2SetMaxValues(qel::MAT2_NO_ROW_LIMIT); }

    // The MATLAB saver class runs through RunSave. The .mat extension is set before prepare runs,
    // so a test's prepare can still change the path or the name.
    void RunMatlab(const std::function<void(qel::TSaveFileThread&)>& prepare = [](qel::TSaveFileThread&) {})
    {
        RunSave(&qel::TSaveMatlabFileThread::ClassInfo, [&prepare](qel::TSaveFileThread& saver) {
            qel::SaveBufferList.FileNameEx.ext = ".mat";
            prepare(saver);
        });
    }

    // Part 0 has the plain name; later parts get _E and their number. For example, part 2 is
    // out_E2.mat.
    static std::string MatName(int part) { return part == 0 ? "out.mat" : "out_E" + std::to_string(part) + ".mat"; }

    // Channel 2 with the raw value s at s seconds, s = 0 .. 8.
    template <class Logger>
    void Level2Samples(Logger& logger)
    {
        for (int s = 0; s <= 8; ++s) {
            AddInt(logger, 2, s * SECOND, static_cast<std::int16_t>(s));
        }
    }
    // The part of Level2Samples whose columns are the samples at these
    // seconds; no second: the part after the last column, first time -1.
    static std::string Level2Part(const std::vector<int>& seconds)
    {
        // With no seconds the part has no columns and its first time is -1. This is the same first
        // time NoSampleInsideTheWindowGivesOnePartWithAnEmptyMatrix expects.
        const std::int64_t first = seconds.empty() ? -1 : seconds.front() * SECOND;
        std::string values;
        for (int s : seconds) {
            // Each column is the time relative to the part's first sample, then the calibrated
            // value 0.25*s*s - 3. For seconds {3, 4} the columns are (0, -0.75) and (1 s, 1).
            values += mat::F64(Seconds(s * SECOND - first)) + mat::F64(0.25 * s * s - 3.0);
        }
        // The first second is appended as a single digit. That covers every sample Level2Samples
        // makes, 0 to 8 s.
        const std::u16string start = Wide("01/01/2000 00:00:0" + std::to_string(seconds.empty() ? 0 : seconds.front()));
        // Module 12 must match the first AddLogger argument in the tests that compare against this
        // part.
        return mat::SaverFile(mat::SaverPart{HEADER_TEXT, Creator(), start, qel::TicksToDays(first),
                                             {{12, u"Level2", u"\u2030"}}, static_cast<std::int32_t>(seconds.size()),
                                             values});
    }
    // The whole part is read as bytes, so == compares complete file images.
    std::string MatPart(int part) const { return qeltest::ReadWholeFile(dir.File(MatName(part))); }

    void ExpectSaved() const
    {
        // LastErrorMsg is streamed on failure; it names the cause when a save fails instead of
        // finishing.
        EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_SAVED, qel::THREAD_FINISHED}))
            << qel::LastErrorMsg();
    }

private:
    plat::TScopedFormatSettings FFormats;
    qeltest::ScopedTimeZone FZone;
    plat::TFixedWallClock FClock;
    plat::TScopedWallClock FUseClock;
};

// Two channels with samples at different times: a no-value cell where a
// channel has no sample, the gap value's own NaN, calibrated values.
class MatlabTwoChannelTest : public MatlabSaveTest {
protected:
    void AddSamples()
    {
        // Channel 0 has samples at T0, T0+0.5 s and T0+1 s (the gap value). Channel 1 has samples
        // at T0+0.5 s and T0+2 s. The union of these times, four of them, gives the four columns.
        RawValueModel& logger = AddLogger<RawValueModel>(4711, 0x1234, 0x0100);
        AddInt(logger, 0, T0, 2);
        AddInt(logger, 0, T0 + SECOND / 2, 4);
        AddInt(logger, 0, T0 + SECOND, RawValueModel::GAP);
        AddInt(logger, 1, T0 + SECOND / 2, 10);
        AddInt(logger, 1, T0 + 2 * SECOND, 1);
    }
};

TEST_F(MatlabTwoChannelTest, FileEqualsTheImageOfTheElementRules)
{
    AddSamples();
    RunMatlab();
    ExpectSaved();

    // The matrix is column-major: each column holds the time, then channel 0, then channel 1. Raw
    // 2, 4, 10 and 1 calibrate to -2, 1, 22 and -2.75 (0.25*r*r - 3). A channel without a sample
    // at a column's time gets the no-value bits.
    const std::string values =
        mat::F64(0.0) + mat::F64(-2.0) + mat::F64Bits(NO_VALUE_DOUBLE_BITS) +                      // T0
        mat::F64(Seconds(SECOND / 2)) + mat::F64(1.0) + mat::F64(22.0) +                           // T0 + 0.5 s
        mat::F64(Seconds(SECOND)) + mat::F64Bits(GAP_VALUE_DOUBLE_BITS) + mat::F64Bits(NO_VALUE_DOUBLE_BITS) +
        mat::F64(Seconds(2 * SECOND)) + mat::F64Bits(NO_VALUE_DOUBLE_BITS) + mat::F64(-2.75);     // T0 + 2 s
    const std::string expected = mat::SaverFile(mat::SaverPart{
        HEADER_TEXT, Creator(), u"01/02/2000 01:00:00", qel::TicksToDays(T0),
        {{4711, u"T", u"\u00B0C"}, {4711, u"Level1", u"\u2030"}}, 4, values});
    const std::string written = MatPart(0);
    // The size is checked first; the byte loop then names the offset of the first mismatch instead
    // of dumping two binary strings.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(static_cast<std::uint8_t>(written[i]), static_cast<std::uint8_t>(expected[i])) << "byte " << i;
    }
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.mat"});
    // The single saved file is reported once, by full path, through the save-info callback, and
    // the save list ends empty.
    EXPECT_EQ(Texts(qeltest::LogEntry::SaveInfo), std::vector<std::string>{dir.File("out.mat")});
    EXPECT_EQ(qel::SaveBufferList.Count(), 0);
}

TEST_F(MatlabTwoChannelTest, ScipyLoadsTheSameVariablesAndValues)
{
    AddSamples();
    RunMatlab();
    ExpectSaved();

    qeltest::TempDir scriptDir;
    // The script goes into its own temporary folder, apart from the folder that holds out.mat.
    qeltest::WriteWholeFile(scriptDir.File("load_mat.py"), LOAD_SCRIPT);
    const ToolRun run = LoadWithScipy(scriptDir.File("load_mat.py"), dir.File("out.mat"));
    ASSERT_EQ(run.exitCode, 0) << "scipy (Debian package python3-scipy, scripts/install-deps) failed:\n" << run.output;

    // Creator is ASCII, so narrowing each code unit back to a char gives the text scipy prints.
    std::string creator;
    for (char16_t c : Creator()) {
        creator += static_cast<char>(c);
    }
    // These are the variables in file order, as LOAD_SCRIPT prints them. The three cell arrays
    // have a leading entry for the time column: an empty serial, "time" and "s". The 3x4 QEL
    // matrix shows NaN for both gap and no-value cells.
    const std::string expected =
        std::string("__header__=") + HEADER_TEXT + "\n" + "InfoCreator=" + creator + "\n" +
        "InfoStartTime=01/02/2000 01:00:00\n" + "InfoStartTime_2000_01_01=1x1:" + Number(qel::TicksToDays(T0)) +
        "\n" + "InfoModuls=2x1:4711|4711\n" + "InfoSN=3x1:|4711|4711\n" + "InfoChannelNames=3x1:time|T|Level1\n" +
        "InfoChannelUnits=3x1:s|\u00B0C|\u2030\n" + "QEL=3x4:0,-2,NaN," + Number(Seconds(SECOND / 2)) + ",1,22," +
        Number(Seconds(SECOND)) + ",NaN,NaN," + Number(Seconds(2 * SECOND)) + ",NaN,-2.75\n";
    EXPECT_EQ(run.output, expected);
}

TEST_F(MatlabSaveTest, ColumnLimitSplitsParts)
{
    struct Case {
        const char* what;
        std::int64_t windowEnd;       // samples at 0 .. 8 s; the window starts at 1 s
        std::vector<std::vector<int>> parts;   // the seconds of each part's columns
    };
    // With a 3-column limit, the window [1 s, 7 s] holds 7 samples, split 3 + 3 + 1. The window [1
    // s, 6 s] holds 6 samples that fill two parts exactly, yet the save still opens a third, empty
    // part.
    const Case cases[] = {
        {"last part partly filled", 7 * SECOND, {{1, 2, 3}, {4, 5, 6}, {7}}},
        // One more part follows, with the "Info" variables and an empty matrix.
        {"limit reached by the last row inside the window", 6 * SECOND, {{1, 2, 3}, {4, 5, 6}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSave();
        // The limit is set again after each ResetSave; the fixture's destructor restores it.
        qel::Mat2SetMaxValues(3);
        Level2Samples(AddLogger<RawValueModel>(12, 0x1234, 0x0100));
        RunMatlab([&c](qel::TSaveFileThread& saver) {
            saver.TimeMode = 1;
            saver.TimeStart = SECOND;
            saver.TimeEnd = c.windowEnd;
            // The list is filled beforehand, so any change the saver made to FileList would show.
            qel::SaveBufferList.FileList = {"listed before"};
        });
        ExpectSaved();

        std::vector<std::string> names;
        std::vector<std::string> saved;
        // Each expected part is compared whole. The names are then sorted to match the order of
        // FolderEntries.
        for (std::size_t p = 0; p < c.parts.size(); ++p) {
            EXPECT_TRUE(MatPart(static_cast<int>(p)) == Level2Part(c.parts[p])) << "part " << p;
            names.push_back(MatName(static_cast<int>(p)));
            saved.push_back(dir.File(MatName(static_cast<int>(p))));
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(FolderEntries(), names);
        EXPECT_EQ(Texts(qeltest::LogEntry::SaveInfo), saved);
        EXPECT_EQ(qel::SaveBufferList.FileList, std::vector<std::string>{"listed before"})
            << "the MATLAB saver neither empties nor fills the list";
    }
}

// A cancel in the second part: the first part stays whole; the second keeps
// its "Info" variables and a matrix of the columns written, the column of
// the stop included; the third part of an earlier save stays beside them.
TEST_F(MatlabSaveTest, CancelKeepsThePartsBeforeAndTheOpenMatrixWithItsColumns)
{
    // Files from an earlier save sit at the names of parts 1 and 2. The cancelled save overwrites
    // part 1 and must leave part 2 as it was.
    qeltest::WriteWholeFile(dir.File(MatName(1)), "earlier part 1");
    qeltest::WriteWholeFile(dir.File(MatName(2)), "earlier part 2");
    qel::Mat2SetMaxValues(3);
    auto& logger = AddLogger<qeltest::StopAtRaw<RawValueModel>>(12, 0x1234, 0x0100);
    Level2Samples(logger);
    // The expected parts show where the stop lands. Part 1 keeps the column of second 3 and also
    // the column of second 4, the one being written at the stop.
    RunMatlab([&logger](qel::TSaveFileThread& saver) { logger.StopAt(saver, 4); });

    // A cancel fails with the user-abort code, not a file-error code.
    EXPECT_EQ(FailureCode(), qel::EXC_USER_ABORT);
    EXPECT_TRUE(MatPart(0) == Level2Part({0, 1, 2}));
    EXPECT_TRUE(MatPart(1) == Level2Part({3, 4}));
    EXPECT_EQ(MatPart(2), "earlier part 2");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"out.mat", "out_E1.mat", "out_E2.mat"}));
    EXPECT_EQ(Texts(qeltest::LogEntry::SaveInfo), std::vector<std::string>{dir.File(MatName(0))})
        << "the part cut short is not reported";
}

TEST_F(MatlabSaveTest, ColumnLimitKeepsTheMatrixBelowFourBillionBytes)
{
    struct Case {
        std::size_t rowLength;
        std::uint32_t userLimit;
        std::uint32_t limit;
    };
    // The limit is the user limit, capped at 4,000,000,000 bytes divided by 8 bytes per double in
    // a column, and never below 1. Two doubles give 4e9/16 = 250,000,000; three give 166,666,666,
    // rounded down; a user limit of 0 still gives 1.
    const Case cases[] = {
        {2, qel::MAT2_NO_ROW_LIMIT, 250000000}, // one channel: 16 bytes a column
        {3, qel::MAT2_NO_ROW_LIMIT, 166666666},
        {1, qel::MAT2_NO_ROW_LIMIT, 500000000},
        {2, 0xFFFFFFF0, 250000000},             // the application's "largest files"
        {2, 10000, 10000},
        {2, 0, 1},                              // every part still takes a column
    };
    for (const Case& c : cases) {
        qel::Mat2SetMaxValues(c.userLimit);
        // The file is opened only to read its limit. It is never closed, and FolderEntries shows
        // that nothing stays behind.
        qel::TMat2File file(dir.File("limit.mat"));
        // The row is sized before Mat2BeginMatrix, and the limit is read after it, because the row
        // length sets the bytes per column.
        file.Row().assign(c.rowLength, 0.0);
        file.Mat2BeginMatrix();
        EXPECT_EQ(file.ColumnLimit(), c.limit) << c.rowLength << " doubles, user limit " << c.userLimit;
    }
    EXPECT_TRUE(FolderEntries().empty()) << "a file that was never closed is dropped";
}

TEST_F(MatlabSaveTest, SingleValuesAreWrittenAsStoredWithTheirMarkers)
{
    // TQEL stores single values, so 1.5 and the gap marker are written as stored. The gap becomes
    // the gap double bits, not an ordinary NaN.
    qel::TQEL& logger = AddLogger<qel::TQEL>(3, 0x1234, 0x0100);
    AddSingle(logger, 0, 0, 1.5f);
    AddSingle(logger, 0, SECOND, qel::GapValueMarker());
    RunMatlab();
    ExpectSaved();

    // The matrix data end the file, so the last 32 bytes are the two columns: (0, 1.5) and (1 s,
    // gap bits).
    const std::string values = mat::F64(0.0) + mat::F64(1.5) + mat::F64(1.0) + mat::F64Bits(GAP_VALUE_DOUBLE_BITS);
    const std::string written = MatPart(0);
    ASSERT_GE(written.size(), values.size());
    EXPECT_TRUE(written.compare(written.size() - values.size(), values.size(), values) == 0);
}

TEST_F(MatlabSaveTest, NoSampleInsideTheWindowGivesOnePartWithAnEmptyMatrix)
{
    RawValueModel& logger = AddLogger<RawValueModel>(12, 0x1234, 0x0100);
    // All samples lie before the window start of 10 s. The save still writes one part, with the
    // Info variables, zero columns and first time -1.
    AddSeries(logger, 0, 4, SECOND);
    RunMatlab([](qel::TSaveFileThread& saver) {
        saver.TimeMode = 1;
        saver.TimeStart = 10 * SECOND;
        saver.TimeEnd = 20 * SECOND;
    });
    ExpectSaved();

    const std::string expected = mat::SaverFile(mat::SaverPart{HEADER_TEXT, Creator(), u"01/01/2000 00:00:00",
                                                               qel::TicksToDays(-1), {{12, u"T", u"\u00B0C"}}, 0, ""});
    EXPECT_TRUE(MatPart(0) == expected);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.mat"});
}

TEST_F(MatlabSaveTest, UnwritableFolderFailsWithItsMessage)
{
    RawValueModel& logger = AddLogger<RawValueModel>(12, 0x1234, 0x0100);
    AddSeries(logger, 0, 3, SECOND);
    // The folder is never created. Failure code 0 marks a file error rather than a cancel, and the
    // message names the path.
    RunMatlab([this](qel::TSaveFileThread&) { qel::SaveBufferList.FileNameEx.path = dir.File("missing") + "/"; });

    EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_FAILED}));
    EXPECT_EQ(FailureCode(), 0);
    EXPECT_NE(qel::LastErrorMsg().find("missing"), std::string::npos) << qel::LastErrorMsg();
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_EQ(qel::SaveBufferList.Count(), 0);
}

TEST_F(MatlabSaveTest, ALongHeaderTextFillsAll124Bytes)
{
    // A program path with a 64-character file name pushes the header text past 124 bytes.
    plat::SetProgramPath("/opt/qel/" + std::string(60, 'p') + ".exe");
    plat::TMemoryStream stream;
    qel::TMtlWriter writer(stream);
    writer.WriteMtlHeader();

    ASSERT_EQ(stream.Size(), 128);
    const std::string header(reinterpret_cast<const char*>(stream.Memory()), 128);
    // This builds the untruncated expected text: HEADER_TEXT with its last 13 characters, the
    // program name, replaced by the long name.
    const std::string full = std::string(HEADER_TEXT).replace(std::strlen(HEADER_TEXT) - 13, 13,
                                                              std::string(60, 'p') + ".exe");
    ASSERT_GT(full.size(), 124u);
    EXPECT_EQ(header.substr(0, 124), full.substr(0, 124));
    // The last four bytes are the MAT 5 version and endian-indicator fields. The long text is cut
    // at 124 bytes, not spilled into them.
    EXPECT_EQ(header.substr(124), std::string("\x00\x01IM", 4));
}

TEST(MatlabElements, DoubleArraysAreRowOrColumnVectors)
{
    using namespace qeltest::mat;
    // 1e300 checks that large magnitudes are encoded unchanged.
    const std::vector<double> values = {1.5, -2.0, 1e300};
    const std::string encoded = F64(1.5) + F64(-2.0) + F64(1e300);
    // isRow gives a 1xN array and false gives Nx1. An empty row vector is 1x0 and still carries an
    // empty miDOUBLE element.
    const struct {
        bool isRow;
        std::string name;
        std::vector<double> values;
        std::string expected;
    } cases[] = {
        {true, "Row", values, Variable(qel::mxDOUBLE_CLASS, 1, 3, "Row", Tagged(qel::miDOUBLE, encoded))},
        {false, "Column", values, Variable(qel::mxDOUBLE_CLASS, 3, 1, "Column", Tagged(qel::miDOUBLE, encoded))},
        {true, "none", {}, Variable(qel::mxDOUBLE_CLASS, 1, 0, "none", Tagged(qel::miDOUBLE, ""))},
    };
    for (const auto& c : cases) {
        plat::TMemoryStream stream;
        qel::TMtlWriter writer(stream);
        writer.WriteMtlDoubleArray(c.isRow, c.name, c.values);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())),
                  c.expected)
            << c.name;
    }
}

TEST(MatlabElements, CompletingATagWithoutAnOpenOneRaises)
{
    plat::TMemoryStream stream;
    qel::TMtlWriter writer(stream);
    // Prime followed by Complete writes one 8-byte tag, with size 0 because nothing was written in
    // between.
    writer.PrimeMtlTag(qel::miMATRIX);
    writer.CompleteMtlTag();
    try {
        // The second Complete has no primed tag left. It must throw EMtlHeaderError and write
        // nothing more.
        writer.CompleteMtlTag();
        FAIL() << "no error";
    } catch (const qel::EMtlHeaderError& error) {
        EXPECT_STREQ(error.what(), "PrimeMtlTag must be called before CompleteMtlTag");
    }
    EXPECT_EQ(stream.Size(), 8) << "the completed tag holds size 0";
}

} // namespace
