// QEL629c saver: header blocks from the configured channels of the logger.
#include "export/save_file_thread_qel629c.h"

#include "export/save_file_thread_blocks.h"
#include "loggers/qel629c.h"

namespace qel {

// The saver class is registered under its name through MakeSaveFileThreadClass.
const TSaveFileThreadClassInfo TSaveFileThreadQEL629c::ClassInfo =
    MakeSaveFileThreadClass<TSaveFileThreadQEL629c>("TSaveFileThreadQEL629c");

void TSaveFileThreadQEL629c::WriteHeader(std::int64_t FirstTime)
{
    // The result is dropped. The call only raises EInvalidCast when the current logger is of
    // another class; a null logger passes.
    LoggerAs<TQEL629C>(QelList.GetCurrent()); // the read's logger must be of this family
    const std::string program = ProgramName();
    WriteProgramTextBlock(*FDat, program);
    WriteProgramBlock(*FDat, program);
    WriteFirstTimeBlock(*FDat, FirstTime);
    WriteLoggerNamesBlock(*FDat);
    // Block 13 is written inline. This family writes QELNAME for every channel, with no
    // availability check.
    WriteChannelBlock<TQEL629C>(*FDat, BLOCK_STORED_NAMES, [](TDataFile& f, const TQEL629C& logger, std::uint32_t,
                                                               const TBufferBaseData&) { f.WriteString(logger.QELNAME); });
    WriteLoggerIdentityBlock(*FDat);
    WriteUtcBlock(*FDat);
    WriteTimeDifferenceBlock<TQEL629C>(*FDat);
    WriteChannelNamesBlock(*FDat);
    WriteChannelUnitsBlock(*FDat);
    WriteChannelIdentityBlock(*FDat);
    // The call order here fixes the order of the blocks in the file.
    WriteChannelLimitsBlock<TQEL629C>(*FDat);
}

bool TSaveFileThreadQEL629c::WriteData(std::int64_t FirstTime)
{
    // The header is written first; the rows are then written from the calibrated cells.
    return WriteRows(FirstTime, TRowCells::Calibrated);
}

} // namespace qel
