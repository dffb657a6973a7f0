// The zip channel container saver: channel loop, descriptions, and values
// streamed from the buffer cursors into the archive.
#include "export/save_qrec_file_thread.h"

#include "card/buffer_list.h"
#include "card/card_records.h"
#include "export/qel_zip_date_time.h"
#include "export/x2_write_channel_list.h"
#include "foundations/file_names.h"
#include "foundations/tick_time.h"
#include "loggers/qel629.h"
#include "loggers/qel649.h"

namespace qel {

namespace {

constexpr double DAY_2000 = 36526.0;   // 2000-01-01 as a date-time value

std::int64_t TicksToNs2000(std::int64_t ticks)
{
    // Ticks are added to the day of DAY_2000 before conversion, so tick 0 maps to that day's
    // start.
    return DateTimeToNs2000(DAY_2000 + TicksToDays(ticks));
}

// The name the logger keeps for itself; only these two families store one.
std::string StoredLoggerName(const TQEL& logger)
{
    // Each family is tried in turn with dynamic_cast. Every other logger yields an empty name.
    if (const auto* qel629 = dynamic_cast<const TQEL629*>(&logger)) {
        return qel629->NAME;
    }
    if (const auto* qel649 = dynamic_cast<const TQEL649*>(&logger)) {
        return qel649->NAME;
    }
    return {};
}

} // namespace

const TSaveFileThreadClassInfo TSaveQRecFileThread::ClassInfo =
    MakeSaveFileThreadClass<TSaveQRecFileThread>("TSaveQRecFileThread");

TSaveQRecFileThread::TSaveQRecFileThread(plat::HWND hWindow, TAddReport AddReport, TAddReport AddSaveInfo)
    : TSaveFileThread(hWindow, std::move(AddReport), std::move(AddSaveInfo))
{
}

TSaveQRecFileThread::~TSaveQRecFileThread() = default;

bool TSaveQRecFileThread::SaveData()
{
    const std::string fileName = GetFullFileName(SaveBufferList.FileNameEx);
    // FileList is emptied first, so a save that fails leaves it empty.
    SaveBufferList.FileList.clear();
    try {
        SaveBufferList.BeginSave();
        FX2Channels = std::make_unique<TX2WriteChannelList>();
        FX2Channels->StartSave(fileName);
        // FChannel is a member because WriteHeader and WriteData receive only a time and find
        // their channel through it. It also serves as the channel's ID in the archive.
        for (FChannel = 0; FChannel < SaveBufferList.Count(); ++FChannel) {
            TBufferBaseData& buffer = *SaveBufferList.GetItem(FChannel);
            // A channel that SkipChannelToWindow rejects gets no description and no values.
            if (SkipChannelToWindow(buffer)) {
                // After the skip, the buffer's save time is the first time left to write.
                const std::int64_t first = buffer.GetSaveTime();
                WriteHeader(first);
                WriteData(first);
            }
        }
        FX2Channels->FinishSave();
    } catch (...) {
        // The list is moved out of the member so FX2Channels is empty during the interrupted-save
        // handling. The lambda still reaches the list through the local copy.
        const std::unique_ptr<TX2WriteChannelList> channels = std::move(FX2Channels);
        EndInterruptedSave([&channels] {
            if (channels) {
                channels->FinishSave();   // every value saved so far, each channel described
            }
        });
        // If the archive is still open after that handling, it is dropped, so an existing file of
        // that name stays as it was.
        if (channels && channels->Opened()) {
            channels->AbandonSave();
        }
        // The original exception is raised again after the cleanup.
        throw;
    }
    // The archive is already in place at this point. Only now are the buffers cleared and the file
    // listed and reported.
    FX2Channels.reset();
    SaveBufferList.ClearAll();
    SaveBufferList.FileList.push_back(fileName);
    AddSaveInfo(fileName);
    return true;
}

void TSaveQRecFileThread::WriteHeader(std::int64_t)
{
    const TBufferBaseData& buffer = *SaveBufferList.GetItem(FChannel);
    const TQEL& logger = *buffer.GetLinkQEL();
    const std::uint32_t channel = buffer.GetChannel();
    FX2Channels->AddChannel(FChannel, logger.GetChName(channel), logger.GetChUnit(channel));
    TX2WriteChannel& description = *FX2Channels->FindChannel(FChannel);
    description.sQelSN = std::to_string(logger.SN);
    description.sQelModel = logger.GetName();
    description.sQelName = StoredLoggerName(logger);
}

// Samples are consumed in time order and the window is one interval, so the
// values reach the archive in ascending time.
bool TSaveQRecFileThread::WriteData(std::int64_t)
{
    // The record info is reset for each channel before its samples are walked.
    RecInfoList.InitSize();
    TBufferBaseData& buffer = *SaveBufferList.GetItem(FChannel);
    TX2WriteChannelList& channels = *FX2Channels;
    // Each pass consumes one sample. One kind is skipped with ReadNextValue when outside the
    // window. The other is taken by TakeSampleValue, which reports through its result whether
    // there is a value to write. SampleDone is called on every pass.
    while (!buffer.GetSaveComplete()) {
        const std::int64_t t = buffer.GetSaveTime();
        float value = 0.0f;
        if (!InTimeRange(t)) {
            buffer.ReadNextValue();
        } else if (TakeSampleValue(buffer, t, value)) {
            // The ID FChannel matches the one given to AddChannel in WriteHeader.
            channels.SaveValue(FChannel, TicksToNs2000(t), value);
        }
        SampleDone();
    }
    return true;
}

} // namespace qel
