// QEL62xW savers: header blocks from the configurable channels and their limits.
#include "export/save_file_thread_qel62xw.h"

#include "export/save_file_thread_blocks.h"
#include "loggers/qel62xw.h"

namespace qel {

// Both savers are registered here, each under its own class name.
const TSaveFileThreadClassInfo TSaveFileThreadQEL62xW::ClassInfo =
    MakeSaveFileThreadClass<TSaveFileThreadQEL62xW>("TSaveFileThreadQEL62xW");
const TSaveFileThreadClassInfo TSaveFileThreadQEL621WxD::ClassInfo =
    MakeSaveFileThreadClass<TSaveFileThreadQEL621WxD>("TSaveFileThreadQEL621WxD");

void TSaveFileThreadQEL62xW::WriteHeader(std::int64_t FirstTime)
{
    // The result is dropped. As in the QEL629c saver, the call exists only to raise EInvalidCast
    // for a logger of another class.
    LoggerAs<TQEL62xW>(QelList.GetCurrent()); // the read's logger must be of this generation
    const std::string program = ProgramName();
    WriteProgramTextBlock(*FDat, program);
    WriteProgramBlock(*FDat, program);
    WriteFirstTimeBlock(*FDat, FirstTime);
    WriteLoggerNamesBlock(*FDat);
    // Block 13 is written here with the availability check, unlike in the QEL629c saver.
    WriteAvailableQelNameBlock<TQEL62xW>(*FDat);
    WriteLoggerIdentityBlock(*FDat);
    WriteUtcBlock(*FDat);
    WriteTimeDifferenceBlock<TQEL62xW>(*FDat);
    WriteChannelNamesBlock(*FDat);
    WriteChannelUnitsBlock(*FDat);
    WriteChannelIdentityBlock(*FDat);
    WriteChannelLimitsBlock<TQEL62xW>(*FDat);
}

bool TSaveFileThreadQEL62xW::WriteData(std::int64_t FirstTime)
{
    // The rows take the stored cells, while the QEL629c saver uses the calibrated ones.
    return WriteRows(FirstTime, TRowCells::Stored);
}

} // namespace qel
