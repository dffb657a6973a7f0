// Savers of the QEL62xW, QEL621WxD, QEL624c, QEL621WD and QEL51 loggers:
// header-block sequences, stored names, channel identities and limits,
// stored rows, and the QEL624c FIFO blocks (last part only, block sizes,
// cancellation, a decoded page saved, nothing of an earlier read).
#include "card/card_records.h"
#include "card/ext_card.h"
#include "card/fifo_data.h"
#include "card/page_base.h"
#include "card/read_card_data_thread.h"
#include "export/data_file.h"
#include "export/save_file_thread_qel51.h"
#include "export/save_file_thread_qel621wd.h"
#include "export/save_file_thread_qel624c.h"
#include "export/save_file_thread_qel62xw.h"
#include "foundations/qel_error.h"
#include "loggers/qel51.h"
#include "loggers/qel621wd.h"
#include "loggers/qel621wxd.h"
#include "loggers/qel624c.h"
#include "loggers/qel629wxd.h"
#include "platform/text_encoding.h"
#include "tests/export/save_fixture.h"
#include "tests/export/single_block.h"
#include "tools/cardgen/cluster_writer.h"
#include "tools/cardgen/var_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

using qeltest::BlockFileContent;
using qeltest::PayloadCursor;
using qeltest::SingleBlock;
using Types = std::vector<std::uint16_t>;

// The serial number every logger of these tests gets.
constexpr std::uint32_t SN = 4711;

// Appends count channels of the logger's own copy: "C0" ..., IDs 100 ...
template <class T>
void AddChannels(T& logger, int count)
{
    using TChannel = std::remove_reference_t<decltype(logger.Channels.GetItem(0))>;
    // Channel i is named "C<i>", its unit has the suffix i, and its ID is 100 + i, so channel
    // index 2 has ID 102.
    for (int i = 0; i < count; ++i) {
        auto* channel = new TChannel();
        channel->Info.sName = std::string("C").append(std::to_string(i));
        channel->Info.sUnit = std::string("\xC2\xB0").append(std::to_string(i));
        channel->Info.chID = static_cast<std::uint16_t>(100 + i);
        logger.Channels.Add(channel);
    }
}

class VarRecordSaverTest : public qeltest::SaveFixture {
public:
    // FifoDataList is cleared here because ResetGlobals leaves it alone.
    VarRecordSaverTest() { qel::FifoDataList.clearAll(); }
    ~VarRecordSaverTest() override { qel::FifoDataList.clearAll(); }

    void ExpectSaved() const
    {
        // The last error text is printed when the states differ.
        EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_SAVED, qel::THREAD_FINISHED}))
            << qel::LastErrorMsg();
    }

    // A logger of the family with four channels.
    template <class T>
    T& Logger(std::uint16_t model, std::uint16_t version)
    {
        // Each logger has serial 4711 and four channels.
        T& logger = AddLogger<T>(SN, model, version);
        AddChannels(logger, 4);
        return logger;
    }

protected:
    // The data rows of a part: time in days, then the cells' bits.
    static std::vector<std::pair<double, std::vector<std::uint32_t>>> Rows(const BlockFileContent& content, int cells)
    {
        // Each BLOCK_ROWS payload holds rows of a double time in days followed by `cells` singles.
        // The singles are read as bit patterns, so NaN and marker values compare exactly. Rows of
        // all row blocks are joined in order.
        std::vector<std::pair<double, std::vector<std::uint32_t>>> rows;
        for (const qeltest::BlockRecord& block : content.blocks) {
            if (block.type != qel::BLOCK_ROWS) {
                continue;
            }
            PayloadCursor cursor(block.payload);
            while (!cursor.AtEnd()) {
                auto& row = rows.emplace_back(cursor.Double(), std::vector<std::uint32_t>{});
                for (int i = 0; i < cells; ++i) {
                    row.second.push_back(cursor.SingleBits());
                }
            }
        }
        return rows;
    }

    // The FIFO blocks of a part: per block its records (time, channel, state, value).
    struct TFifoRecordValues {
        std::int32_t Time;
        std::uint16_t Channel;
        std::uint16_t State;
        float Value;
        bool operator==(const TFifoRecordValues&) const = default;
    };
    // One vector per BLOCK_FIFO block. Each record is a longint time, a word channel, a word state
    // and a single value, 12 bytes in all.
    static std::vector<std::vector<TFifoRecordValues>> FifoBlocks(const BlockFileContent& content)
    {
        std::vector<std::vector<TFifoRecordValues>> blocks;
        for (const qeltest::BlockRecord& block : content.blocks) {
            if (block.type != qel::BLOCK_FIFO) {
                continue;
            }
            PayloadCursor cursor(block.payload);
            auto& records = blocks.emplace_back();
            while (!cursor.AtEnd()) {
                const std::int32_t time = cursor.Longint();
                const std::uint16_t channel = cursor.Word();
                const std::uint16_t state = cursor.Word();
                records.push_back({time, channel, state, cursor.Single()});
            }
        }
        return blocks;
    }
};

TEST_F(VarRecordSaverTest, HeaderBlockSequencePerFamily)
{
    struct Case {
        const char* what;
        qel::TSaveFileThreadClass saver;
        std::function<qel::TQEL&(VarRecordSaverTest&)> logger;
        Types types;
    };
    // The sequence shared by QEL624c and QEL621WD. The two WxD savers add type 11 before 8, and
    // QEL51 has neither 25 nor 26.
    const Types configurable = {0, 20, 1, 2, 3, 13, 5, 25, 15, 6, 7, 26, 8};
    const std::vector<Case> cases = {
        {"QEL629WxD", &qel::TSaveFileThreadQEL62xW::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL629WxD>(0x6617, 0x0200); },
         Types{0, 20, 1, 2, 3, 13, 5, 25, 15, 6, 7, 26, 11, 8}},
        {"QEL621WxD", &qel::TSaveFileThreadQEL621WxD::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL621WxD>(0x6621, 0x0200); },
         Types{0, 20, 1, 2, 3, 13, 5, 25, 15, 6, 7, 26, 11, 8}},
        {"QEL624c", &qel::TSaveFileThreadQEL624c::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL624C>(0x6619, 0x0110); }, configurable},
        {"QEL621WD", &qel::TSaveFileThreadQEL621WD::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL621WD>(0x6621, 0x0109); }, configurable},
        {"QEL51", &qel::TSaveFileThreadQEL51::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL51>(0x6616, 0x0105); },
         Types{0, 20, 1, 2, 3, 13, 5, 15, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // Files and globals of the previous case are removed, so ReadPart(0) is this case's file.
        ResetSave();
        qel::TQEL& logger = c.logger(*this);
        // Two channels with values, so the per-channel blocks are not empty.
        AddSingle(logger, 1, 0, 1.5f);
        AddSingle(logger, 2, 0, 2.5f);
        RunSave(c.saver);
        ExpectSaved();
        EXPECT_EQ(qeltest::BlockTypes(ReadPart(0)), c.types) << c.what;
    }
}

TEST_F(VarRecordSaverTest, StoredNamesPerFamily)
{
    struct Case {
        const char* what;
        qel::TSaveFileThreadClass saver;
        std::function<qel::TQEL&(VarRecordSaverTest&)> logger;
        std::string expected;   // Windows-1252
    };
    // QELNAME is set in UTF-8. The expected text is its Windows-1252 form, or empty for the
    // versions and model that store no name.
    const auto named = [](auto& logger) -> qel::TQEL& {
        logger.QELNAME = "Kühlraum";
        return logger;
    };
    const std::vector<Case> cases = {
        {"QEL629WxD 1.02", &qel::TSaveFileThreadQEL62xW::ClassInfo,
         [&](VarRecordSaverTest& f) -> qel::TQEL& { return named(f.Logger<qel::TQEL629WxD>(0x6617, 0x0102)); },
         "K\xFChlraum"},
        {"QEL629WxD 1.01: no name yet", &qel::TSaveFileThreadQEL62xW::ClassInfo,
         [&](VarRecordSaverTest& f) -> qel::TQEL& { return named(f.Logger<qel::TQEL629WxD>(0x6617, 0x0101)); }, ""},
        {"QEL621WxD", &qel::TSaveFileThreadQEL621WxD::ClassInfo,
         [&](VarRecordSaverTest& f) -> qel::TQEL& { return named(f.Logger<qel::TQEL621WxD>(0x6621, 0x0200)); },
         "K\xFChlraum"},
        {"QEL624c 1.02", &qel::TSaveFileThreadQEL624c::ClassInfo,
         [&](VarRecordSaverTest& f) -> qel::TQEL& { return named(f.Logger<qel::TQEL624C>(0x6619, 0x0102)); },
         "K\xFChlraum"},
        {"QEL624c 1.01", &qel::TSaveFileThreadQEL624c::ClassInfo,
         [&](VarRecordSaverTest& f) -> qel::TQEL& { return named(f.Logger<qel::TQEL624C>(0x6619, 0x0101)); }, ""},
        {"QEL621WD", &qel::TSaveFileThreadQEL621WD::ClassInfo,
         [&](VarRecordSaverTest& f) -> qel::TQEL& { return named(f.Logger<qel::TQEL621WD>(0x6621, 0x0100)); },
         "K\xFChlraum"},
        {"QEL51", &qel::TSaveFileThreadQEL51::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL51>(0x6616, 0x0105); }, ""},
    };
    for (const Case& c : cases) {
        ResetSave();
        qel::TQEL& logger = c.logger(*this);
        AddSingle(logger, 0, 0, 1.0f);
        AddSingle(logger, 1, 0, 1.0f);
        RunSave(c.saver);
        ExpectSaved();
        PayloadCursor names(SingleBlock(ReadPart(0), qel::BLOCK_STORED_NAMES));
        // The block holds two strings. Each must be the expected name, and nothing may follow.
        EXPECT_EQ(names.String(), c.expected) << c.what;
        EXPECT_EQ(names.String(), c.expected) << c.what;
        EXPECT_TRUE(names.AtEnd()) << c.what;
    }
}

TEST_F(VarRecordSaverTest, StoredRowsKeepTheSinglesAsTheyAre)
{
    // No conversion and no gap test: NaN patterns pass; a channel without a
    // sample at a row's time holds NoValueMarker.
    auto& logger = Logger<qel::TQEL629WxD>(0x6617, 0x0200);
    // A NaN pattern one below 0xFFFFFFFF, so it can be told apart from the empty-cell value.
    const float gapLike = std::bit_cast<float>(0xFFFFFFFEu);
    const float quietNaN = std::numeric_limits<float>::quiet_NaN();
    AddSingle(logger, 3, 1000, -2.5f);
    AddSingle(logger, 3, 2000, gapLike);
    AddSingle(logger, 1, 2000, quietNaN);
    AddSingle(logger, 1, 3000, 1e30f);
    RunSave(&qel::TSaveFileThreadQEL62xW::ClassInfo);
    ExpectSaved();
    // Cells are ordered by channel, 1 then 3. Times 1000, 2000 and 3000 make three rows.
    const auto rows = Rows(ReadPart(0), 2);
    const std::uint32_t none = 0xFFFFFFFF;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].second, (std::vector<std::uint32_t>{none, std::bit_cast<std::uint32_t>(-2.5f)}));
    EXPECT_EQ(rows[1].second, (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(quietNaN), 0xFFFFFFFE}));
    EXPECT_EQ(rows[2].second, (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(1e30f), none}));
    // The row time is the tick converted to days, here for tick 2000.
    EXPECT_EQ(rows[2].first, qel::TicksToDays(2000));
}

TEST_F(VarRecordSaverTest, ChannelIdentityOfTheConfigurableFamilies)
{
    struct Case {
        const char* what;
        qel::TSaveFileThreadClass saver;
        std::function<qel::TQEL&(VarRecordSaverTest&)> logger;
    };
    const std::vector<Case> cases = {
        {"QEL629WxD", &qel::TSaveFileThreadQEL62xW::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL629WxD>(0x6617, 0x0200); }},
        {"QEL621WD", &qel::TSaveFileThreadQEL621WD::ClassInfo,
         [](VarRecordSaverTest& f) -> qel::TQEL& { return f.Logger<qel::TQEL621WD>(0x6621, 0x0110); }},
    };
    for (const Case& c : cases) {
        ResetSave();
        qel::TQEL& logger = c.logger(*this);
        AddSingle(logger, 2, 0, 1.0f);
        // The logger has four channels, so 9 falls outside them.
        AddSingle(logger, 9, 0, 1.0f);   // names no channel
        RunSave(c.saver);
        ExpectSaved();
        PayloadCursor identity(SingleBlock(ReadPart(0), qel::BLOCK_CHANNEL_IDENTITY));
        // After a leading word 1 comes one entry per saved channel: longint 0, class, version and
        // ID. Channel 2 carries chID 102, and channel 9 carries 0x3FFF.
        EXPECT_EQ(identity.Word(), 1) << c.what;
        for (const std::uint16_t id : {102, 0x3FFF}) {
            EXPECT_EQ(identity.Longint(), 0) << c.what;
            EXPECT_EQ(identity.Word(), logger.ID_CLASS) << c.what;
            EXPECT_EQ(identity.Word(), logger.ID_VER) << c.what;
            EXPECT_EQ(identity.Word(), id) << c.what;
        }
        EXPECT_TRUE(identity.AtEnd()) << c.what;
    }
}

TEST_F(VarRecordSaverTest, LimitsOfTheChannelsThePagesCarried)
{
    struct Case {
        const char* what;
        std::uint16_t version;        // any version: the channel number is the list index
        std::uint32_t channel;        // the saved channel number
        int limitedIndex;             // the channel index whose limit is set
        bool read;
        std::uint8_t alarm, record;
        bool written;
    };
    // A limit is written only when it was read, has an alarm or record condition, and belongs to
    // the saved channel. Otherwise the block holds zeros.
    const Case cases[] = {
        {"read, with conditions", 0x0200, 2, 2, true, 3, 5, true},
        {"alarm condition only", 0x0200, 2, 2, true, 1, 0, true},
        {"not read", 0x0200, 2, 2, false, 3, 5, false},
        {"no condition", 0x0200, 2, 2, true, 0, 0, false},
        {"another channel's limit", 0x0200, 2, 1, true, 3, 5, false},
        {"number at the channel count", 0x0200, 4, 3, true, 3, 5, false},
        {"channel number of a 1.xx logger", 0x0150, 2, 2, true, 3, 5, true},
        {"1.xx series number at or above the channel count", 0x0150, 11, 2, true, 3, 5, false},
        {"1.xx series number of a limited channel's series", 0x0150, 3, 0, true, 3, 5, false},
    };
    for (const Case& c : cases) {
        ResetSave();
        auto& logger = Logger<qel::TQEL629WxD>(0x6617, c.version);
        auto& limit = *logger.Channels.GetItem(c.limitedIndex).Limit;
        limit.bReaderRead = c.read;
        limit.alarm_condition = c.alarm;
        limit.rec_condition = c.record;
        limit.limit_L1 = 12.5;
        limit.limit_L2 = -0.1;
        AddSingle(logger, c.channel, 0, 1.0f);
        RunSave(&qel::TSaveFileThreadQEL62xW::ClassInfo);
        ExpectSaved();
        PayloadCursor limits(SingleBlock(ReadPart(0), qel::BLOCK_LIMITS));
        // Two words, then two singles. All four are zero when nothing is written.
        EXPECT_EQ(limits.Word(), c.written ? c.alarm : 0) << c.what;
        EXPECT_EQ(limits.Word(), c.written ? c.record : 0) << c.what;
        EXPECT_EQ(limits.Single(), c.written ? 12.5f : 0.0f) << c.what;
        EXPECT_EQ(limits.Single(), c.written ? -0.1f : 0.0f) << c.what;
        EXPECT_TRUE(limits.AtEnd()) << c.what;
    }
}

TEST_F(VarRecordSaverTest, Qel624cListsEveryFifoChannelAndAppendsItsRecords)
{
    auto& logger = Logger<qel::TQEL624C>(0x6619, 0x0110);
    qel::FifoDataList.addFifoData(logger, 10000, 8, 0, 20.5f);
    // Time 0xFFFFFFFF reads back as the longint -1.
    qel::FifoDataList.addFifoData(logger, 0xFFFFFFFF, 4, 0x11, -1.0f);
    qel::FifoDataList.addFifoData(logger, 10001, 8, 3, 21.5f);
    AddSingle(logger, 8, 0, 20.5f);   // the save list holds channel 8 only
    RunSave(&qel::TSaveFileThreadQEL624c::ClassInfo);
    ExpectSaved();
    const BlockFileContent content = ReadPart(0);
    // Two FIFO blocks (28): one per channel, in the order the channels first appear, 8 then 4.
    EXPECT_EQ(qeltest::BlockTypes(content), (Types{0, 20, 1, 2, 3, 13, 5, 25, 15, 6, 7, 26, 8, 28, 28}));

    PayloadCursor identity(SingleBlock(content, qel::BLOCK_CHANNEL_IDENTITY));
    // Two entries: channel 8, then channel 4, which only the FIFO list names. Names and units are
    // stored converted from UTF-8 to ANSI.
    EXPECT_EQ(identity.Word(), 2);
    for (const std::uint16_t channel : {8, 4}) {
        EXPECT_EQ(identity.Longint(), static_cast<std::int32_t>(SN));
        EXPECT_EQ(identity.Word(), channel);
        EXPECT_EQ(identity.Word(), logger.getChID(channel));
        EXPECT_EQ(identity.String(), plat::Utf8ToAnsi(logger.GetChName(channel)));
        EXPECT_EQ(identity.String(), plat::Utf8ToAnsi(logger.GetChUnit(channel)));
    }
    EXPECT_TRUE(identity.AtEnd());
    // FIFO channel 4 takes its name from the logger, here "C1".
    EXPECT_EQ(logger.GetChName(4), "C1");

    EXPECT_EQ(FifoBlocks(content), (std::vector<std::vector<TFifoRecordValues>>{
                                       {{10000, 8, 0, 20.5f}, {10001, 8, 3, 21.5f}}, {{-1, 4, 0x11, -1.0f}}}));
}

TEST_F(VarRecordSaverTest, FifoBlocksHoldWholeRecordsUpToTheTarget)
{
    // 12 bytes a record: a block closes after record 834 (10,008 bytes).
    auto& logger = Logger<qel::TQEL624C>(0x6619, 0x0110);
    for (std::uint32_t i = 0; i < 900; ++i) {
        // The state is the low byte of i, so record 899 has state 899 & 0xFF.
        qel::FifoDataList.addFifoData(logger, i, 0, static_cast<std::uint8_t>(i), static_cast<float>(i));
    }
    qel::FifoDataList.addFifoData(logger, 5, 12, 1, 1.0f);
    RunSave(&qel::TSaveFileThreadQEL624c::ClassInfo);   // no rows at all
    ExpectSaved();
    const auto blocks = FifoBlocks(ReadPart(0));
    ASSERT_EQ(blocks.size(), 3u);
    // 833 records are 9,996 bytes. Record 834 brings the block to 10,008 bytes, which closes it,
    // and the last 66 records of channel 0 form the next block.
    EXPECT_EQ(blocks[0].size(), 834u);
    EXPECT_EQ(blocks[1].size(), 66u);
    EXPECT_EQ(blocks[1].back(), (TFifoRecordValues{899, 0, 899 & 0xFF, 899.0f}));
    // Channel 12 gets a block of its own.
    EXPECT_EQ(blocks[2], (std::vector<TFifoRecordValues>{{5, 12, 1, 1.0f}}));
}

TEST_F(VarRecordSaverTest, FifoBlocksOnlyInTheLastPart)
{
    struct Case {
        int rows;
        std::vector<std::size_t> rowsPerPart;   // budget 1000 rows
    };
    // A budget that ends at the very last row is followed by one more part
    // with the header blocks only: the FIFO records go into that part.
    for (const Case& c : {Case{1500, {1000, 500}}, Case{1000, {1000, 0}}}) {
        ResetSave();
        qel::FifoDataList.clearAll();
        // With the record limit at 1000 rows, 1500 rows split into 1000 + 500.
        qel::RecInfoList.SetMaxSize(1000);
        auto& logger = Logger<qel::TQEL624C>(0x6619, 0x0110);
        for (int i = 0; i < c.rows; ++i) {
            AddSingle(logger, 1, i * 1000, static_cast<float>(i));
        }
        qel::FifoDataList.addFifoData(logger, 77, 4, 0, 7.0f);
        RunSave(&qel::TSaveFileThreadQEL624c::ClassInfo);
        ExpectSaved();
        const int last = static_cast<int>(c.rowsPerPart.size()) - 1;
        // No part follows the expected last one.
        EXPECT_FALSE(std::filesystem::exists(PartName(last + 1))) << c.rows;
        for (int part = 0; part <= last; ++part) {
            const BlockFileContent content = ReadPart(part);
            EXPECT_EQ(Rows(content, 1).size(), c.rowsPerPart[static_cast<std::size_t>(part)]) << c.rows;
            if (part == last) {
                EXPECT_EQ(FifoBlocks(content), (std::vector<std::vector<TFifoRecordValues>>{{{77, 4, 0, 7.0f}}}))
                    << c.rows;
            } else {
                EXPECT_TRUE(FifoBlocks(content).empty()) << c.rows << ", part " << part;
            }
            PayloadCursor identity(SingleBlock(content, qel::BLOCK_CHANNEL_IDENTITY));
            EXPECT_EQ(identity.Word(), 2);
            EXPECT_EQ(identity.Longint(), static_cast<std::int32_t>(SN));
            // Every part starts its identity with FIFO channel 4, whether it holds FIFO blocks or
            // not.
            EXPECT_EQ(identity.Word(), 4) << "every part lists the FIFO channels";
        }
    }
}

TEST_F(VarRecordSaverTest, CancelWhileWritingFifoRecordsKeepsThePartWithoutItsOpenBlock)
{
    // No rows: the first test of the terminate request is after the first
    // FIFO record, whose block is not yet written.
    auto& logger = Logger<qel::TQEL624C>(0x6619, 0x0110);
    qel::FifoDataList.addFifoData(logger, 1, 0, 0, 1.0f);
    qel::FifoDataList.addFifoData(logger, 2, 0, 0, 2.0f);
    // Terminate is called before Start.
    RunSave(&qel::TSaveFileThreadQEL624c::ClassInfo, [](qel::TSaveFileThread& t) { t.Terminate(); });
    EXPECT_EQ(FailureCode(), qel::EXC_USER_ABORT);
    EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_FAILED}));
    // The cut-short part stays in place, and nothing else is left in the folder.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.qel"});
    // No save-list channel: the per-channel blocks are empty and not written;
    // block 26 lists the FIFO channel.
    EXPECT_EQ(qeltest::BlockTypes(ReadPart(0)), (Types{0, 20, 1, 2, 26}));
    EXPECT_TRUE(Texts(qeltest::LogEntry::SaveInfo).empty()) << "the part cut short is not reported";
}

TEST_F(VarRecordSaverTest, ALoggerOfAnotherFamilyFailsTheSave)
{
    const struct {
        qel::TSaveFileThreadClass saver;
        std::uint16_t model;
    } cases[] = {{&qel::TSaveFileThreadQEL62xW::ClassInfo, 0x6617},
                 {&qel::TSaveFileThreadQEL621WxD::ClassInfo, 0x6621},
                 {&qel::TSaveFileThreadQEL624c::ClassInfo, 0x6619},
                 {&qel::TSaveFileThreadQEL621WD::ClassInfo, 0x6621},
                 {&qel::TSaveFileThreadQEL51::ClassInfo, 0x6616}};
    for (const auto& c : cases) {
        ResetSave();
        // A plain TQEL with the family's model number is not of the saver's logger class. The save
        // fails with code 0 after THREAD_STARTED.
        auto& logger = AddLogger<qel::TQEL>(SN, c.model, 0x0200);
        AddSingle(logger, 1, 0, 1.0f);
        RunSave(c.saver);
        EXPECT_EQ(FailureCode(), 0) << c.saver->ClassName;
        EXPECT_EQ(States(), (std::vector<plat::WPARAM>{qel::THREAD_STARTED, qel::THREAD_FAILED})) << c.saver->ClassName;
    }
}

TEST_F(VarRecordSaverTest, DecodedPagesSavedWithoutTheRecordsOfAnEarlierRead)
{
    // The page below is decoded into the read list and FifoDataList, as a card read would do.
    qel::InitFifoData();
    // A QEL624c page with FIFO records of FIFO channels 1 and 0, built by cardgen.
    const auto decodePage = [](std::uint32_t fifoTime) {
        std::vector<std::uint8_t> page(qel::PAGE_SIZE, 0);
        qel::cardgen::TPageHeaderFields header;
        header.TimeUnits = 100;
        qel::cardgen::WritePageHeader(page, header);
        qel::cardgen::TVarRecordWriter writer(page, qel::cardgen::kPageHeaderSize);
        writer.AddFifo(0x00, fifoTime, 1, 2.5f);
        writer.AddStep(1);
        writer.AddFifo(0x01, fifoTime + 1, 0, -4.0f);
        writer.AddEnd();
        // The page class for model 0x6619 version 0x0110 reads the page built above.
        const std::unique_ptr<qel::TPage> decoder = qel::GetPageClass(0x6619, 0x0110).Create();
        decoder->New(0, page.data(), qel::PAGE_SIZE);
        decoder->ReadData();
    };
    auto& logger = Logger<qel::TQEL624C>(0x6619, 0x0110);
    qel::ReadBufferList.SetActiveQEL(&logger);
    decodePage(500);
    RunSave(&qel::TSaveFileThreadQEL624c::ClassInfo);
    ExpectSaved();
    const BlockFileContent first = ReadPart(0);
    // The decoded page gives two rows and two FIFO blocks, one per record.
    EXPECT_EQ(Rows(first, 4).size(), 2u);
    EXPECT_EQ(FifoBlocks(first), (std::vector<std::vector<TFifoRecordValues>>{{{500, 4, 0, 2.5f}},
                                                                               {{501, 0, 1, -4.0f}}}));

    // The next read resets the side data before it decodes.
    qel::ReadBufferList.ClearAll();
    qel::TExtCard card;
    qel::TRecInfoList records;
    // A read with an empty card clears the FIFO records of the first page. The second save then
    // holds only times 900 and 901, not 500 and 501.
    qel::ReadCardData(card, records, {});
    qel::ReadBufferList.SetActiveQEL(&logger);
    decodePage(900);
    RunSave(&qel::TSaveFileThreadQEL624c::ClassInfo);
    EXPECT_EQ(FifoBlocks(ReadPart(0)), (std::vector<std::vector<TFifoRecordValues>>{{{900, 4, 0, 2.5f}},
                                                                                     {{901, 0, 1, -4.0f}}}));
}

} // namespace
