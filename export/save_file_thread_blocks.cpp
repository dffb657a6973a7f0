// Header blocks shared by the per-model savers.
#include "export/save_file_thread_blocks.h"

#include "foundations/file_names.h"
#include "foundations/settings.h"
#include "foundations/tick_time.h"
#include "foundations/win_tools.h"
#include "loggers/mission_data.h"
#include "loggers/qel_base.h"
#include "platform/known_folders.h"
#include "platform/version.h"

namespace qel {

// The name is the file part of the running program's path, taken by GetFileName; the suffix is
// added only for a shock save, and every other caller gets the bare name.
std::string ProgramName(bool shock)
{
    std::string name = GetFileName(plat::ProgramPath());
    if (shock) {
        name += " (qshock)";
    }
    return name;
}

void WriteProgramTextBlock(TDataFile& file, const std::string& programName)
{
    // Each writer opens its block with NewBlock and closes it with WriteBlock. Everything written
    // between the two calls belongs to that block, so these calls must stay paired and must not be
    // nested.
    file.NewBlock(BLOCK_PROGRAM_TEXT);
    file.WriteString(programName);
    // Block 20 holds the version as text, while block 1 holds it as two numeric words. Both read
    // the version from the same program path.
    file.WriteString(GetFileVersionStr(plat::ProgramPath()));
    file.WriteBlock();
}

void WriteProgramBlock(TDataFile& file, const std::string& programName)
{
    // The version is read before the block opens, so a failed lookup does not leave a block half
    // written.
    const plat::TFileVersion version = plat::GetFileVersion(plat::ProgramPath());
    file.NewBlock(BLOCK_PROGRAM);
    file.WriteString(programName);
    // When the version is absent, major and minor are both written as 0xFFFF instead of a real
    // number.
    file.WriteWord(version.bPresent ? version.Major : 0xFFFF);
    file.WriteWord(version.bPresent ? version.Minor : 0xFFFF);
    file.WriteBlock();
}

void WriteFirstTimeBlock(TDataFile& file, std::int64_t firstTime)
{
    file.NewBlock(BLOCK_FIRST_TIME);
    // The tick count is stored as days in a Double, using the same TicksToDays conversion as the
    // UTC offset.
    file.WriteDouble(TicksToDays(firstTime));
    file.WriteBlock();
}

void WriteLoggerNamesBlock(TDataFile& file)
{
    WriteChannelBlock<TQEL>(file, BLOCK_LOGGER_NAMES,
                            [](TDataFile& f, const TQEL& logger, std::uint32_t, const TBufferBaseData&) {
                                // The prefix and the decimal serial number are joined with no
                                // separator. For example, a prefix P and serial number 1234 give
                                // "P1234".
                                f.WriteString(RegSettings.sQEL + std::to_string(logger.SN));
                            });
}

void WriteLoggerIdentityBlock(TDataFile& file)
{
    WriteChannelBlock<TQEL>(file, BLOCK_LOGGER_IDENTITY,
                            [](TDataFile& f, const TQEL& logger, std::uint32_t, const TBufferBaseData&) {
                                f.WriteWord(logger.ID_CLASS);
                                f.WriteWord(logger.ID_VER);
                            });
}

void WriteUtcBlock(TDataFile& file)
{
    // The UTC setting is copied once before the loop, so every channel entry carries the same flag
    // and offset.
    const TQelUtc utc = SaveBufferList.Utc;
    WriteChannelBlock<TQEL>(file, BLOCK_UTC, [&utc](TDataFile& f, const TQEL&, std::uint32_t, const TBufferBaseData&) {
        f.WriteWord(utc.bEnabled ? 1 : 0);
        f.WriteDouble(TicksToDays(utc.Offset));
    });
}

void WriteChannelNamesBlock(TDataFile& file)
{
    WriteChannelBlock<TQEL>(file, BLOCK_CHANNEL_NAMES,
                            [](TDataFile& f, const TQEL& logger, std::uint32_t ch, const TBufferBaseData&) {
                                f.WriteString(logger.GetChName(ch));
                            });
}

void WriteChannelUnitsBlock(TDataFile& file)
{
    WriteChannelBlock<TQEL>(file, BLOCK_CHANNEL_UNITS,
                            [](TDataFile& f, const TQEL& logger, std::uint32_t ch, const TBufferBaseData&) {
                                f.WriteString(logger.GetChUnit(ch));
                            });
}

void WriteChannelIdentityBlock(TDataFile& file)
{
    file.NewBlock(BLOCK_CHANNEL_IDENTITY);
    // This block is built by hand instead of through WriteChannelBlock, because its single layout
    // word comes before all the entries. Each entry also needs the buffer's channel_sn.
    file.WriteWord(1);
    for (const TBufferBaseData* buffer : SaveBufferList) {
        const TQEL& logger = ChannelLogger<TQEL>(*buffer);
        file.WriteLongint(static_cast<std::int32_t>(buffer->channel_sn));
        file.WriteWord(logger.ID_CLASS);
        file.WriteWord(logger.ID_VER);
        // The channel ID comes from the logger's own numbering of the buffer's channel number.
        file.WriteWord(logger.getChID(buffer->GetChannel()));
    }
    file.WriteBlock();
}

void WriteMissionBlock(TDataFile& file)
{
    // Invalid mission data means no block is written at all, not an empty one. Readers must accept
    // block 27 being absent.
    if (!ReadBufferList.MissionData.bValid) {
        return;
    }
    file.NewBlock(BLOCK_MISSION);
    file.WriteBytes(MissionDataBlockPayload(ReadBufferList.MissionData));
    file.WriteBlock();
}

void WriteLimitEntry(TDataFile& file, const TLimitEntry& entry)
{
    // Field order is two Words (alarm, then record), followed by the two limits as Singles. Zero
    // limits and real limits use this same order.
    file.WriteWord(entry.alarm);
    file.WriteWord(entry.record);
    file.WriteSingle(entry.limit1);
    file.WriteSingle(entry.limit2);
}

void WriteNoCalibration(TDataFile& file)
{
    // The shape matches a calibrated entry in WriteCalibrationBlock: a flag word, a text, a Double
    // date and four Singles. Only the flag 0 and the zeros differ, so a reader parses every entry
    // the same way.
    file.WriteWord(0);
    file.WriteString("");
    file.WriteDouble(0.0);
    for (int i = 0; i < 4; ++i) {
        file.WriteSingle(0.0f);
    }
}

TChannelCal Qel629CalibrationOf(bool CAL_RH, bool CAL_T, bool CAL_T_RH, std::uint32_t ch)
{
    // Channel 5 counts as humidity only when CAL_RH is set. Otherwise it falls through and can end
    // as None.
    if (ch == 5 && CAL_RH) {
        return TChannelCal::Humidity;
    }
    // Worked cases: CAL_T set puts temperature on channel 7 only. CAL_T clear with CAL_T_RH set
    // puts it on channel 6 only. If both are clear, neither channel is calibrated.
    if ((ch == 7 && CAL_T) || (ch == 6 && !CAL_T && CAL_T_RH)) {
        return TChannelCal::Temperature;
    }
    return TChannelCal::None;
}

void WriteNoCalibrationBlock(TDataFile& file)
{
    WriteChannelBlock<TQEL>(file, BLOCK_CALIBRATION,
                            [](TDataFile& f, const TQEL&, std::uint32_t, const TBufferBaseData&) {
                                WriteNoCalibration(f);
                            });
}

void WriteZeroLimitsBlock(TDataFile& file)
{
    WriteChannelBlock<TQEL>(file, BLOCK_LIMITS, [](TDataFile& f, const TQEL&, std::uint32_t, const TBufferBaseData&) {
        // A default TLimitEntry holds zero alarm, zero record and zero limits.
        WriteLimitEntry(f, TLimitEntry{});
    });
}

} // namespace qel
