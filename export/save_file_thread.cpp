// Save thread base: thread frame with its status messages, part-file loop,
// row merge over the save list and the data rows of the block file.
#include "export/save_file_thread.h"

#include "card/buffer_list.h"
#include "card/card_records.h"
#include "card/thread_status.h"
#include "export/data_file.h"
#include "foundations/file_names.h"
#include "foundations/qel_error.h"
#include "foundations/tick_time.h"
#include "loggers/qel_base.h"
#include "platform/atomic_file.h"

namespace qel {

const TSaveFileThreadClassInfo TSaveFileThread::ClassInfo = MakeSaveFileThreadClass<TSaveFileThread>("TSaveFileThread");

TSaveFileThread::TSaveFileThread(plat::HWND hWindow, TAddReport AddReport, TAddReport AddSaveInfo)
    : FAddReport(std::move(AddReport)), FAddSaveInfo(std::move(AddSaveInfo)), FhWindow(hWindow)
{
}

TSaveFileThread::~TSaveFileThread() = default;

void TSaveFileThread::Execute()
{
    InitThreadFPU();
    ClearLastErrorMsg();
    AddReport("**** SAVE DATA ****");
    AddReport("");
    PostStatus(THREAD_STARTED, 0);
    // FPos restarts at 0 for each run, and FPosEnd is the divisor of every percent UpdateProgress
    // computes.
    FPosEnd = SaveBufferList.GetAllCnts();
    FPos = 0;
    AddReport("values to save : " + std::to_string(FPosEnd));
    // The savers shown return True or raise; a raise skips THREAD_SAVED and THREAD_FINISHED and
    // ends in ExecuteFailed, which posts THREAD_FAILED instead.
    if (SaveData()) {
        PostStatus(THREAD_SAVED, 0);
    } else {
        AddReport("Error : " + GetFullFileName(SaveBufferList.FileNameEx));
    }
    PostStatus(THREAD_FINISHED, 0);
}

void TSaveFileThread::ExecuteFailed(std::exception_ptr error, const std::string&)
{
    const std::int32_t code = RecordFailure(error);
    // The report callback may itself fail; catching that here ensures THREAD_FAILED is still
    // posted.
    try {
        AddReport("Exception #" + std::to_string(code) + " : " + LastErrorMsg());
    } catch (...) {
        // the failure is reported by the message below all the same
    }
    PostStatus(THREAD_FAILED, code);
}

// A part ends when WriteData reports that the value budget is used up.
bool TSaveFileThread::SaveData()
{
    SaveBufferList.FileList.clear();
    try {
        SaveBufferList.BeginSave();
        for (int part = 0;; ++part) {
            const std::string name = PartFileName(part);
            OpenPart(name);
            WriteSideFiles(name);
            // first stays -1 when no sample lies in the window; the part is still written with its
            // header and no rows.
            std::int64_t first = -1;
            SkipToWindow(first);
            WriteHeader(first);
            const bool complete = WriteData(first);
            // Each part, the last included, is closed complete and reported before the loop tests
            // whether more samples remain.
            ClosePart(true);
            if (complete) {
                break;
            }
        }
        CommitSave();
    } catch (...) {
        EndInterruptedSave([this] {
            // FDat is set only between OpenPart and ClosePart, so only a part cut off mid-write is
            // closed here.
            if (FDat) {
                ClosePart(false);
            }
        });
        throw;
    }
    SaveBufferList.ClearAll();
    return true;
}

std::string TSaveFileThread::PartFileName(int part)
{
    // Example: part 0 keeps the bare name, part 2 gets "_E2"; the cnt field stays set to the last
    // part's suffix.
    SaveBufferList.FileNameEx.cnt = part == 0 ? std::string() : "_E" + std::to_string(part);
    return GetFullFileName(SaveBufferList.FileNameEx);
}

void TSaveFileThread::WriteSideFiles(const std::string&)
{
}

void TSaveFileThread::WriteHeader(std::int64_t)
{
}

bool TSaveFileThread::WriteData(std::int64_t FirstTime)
{
    return WriteRows(FirstTime, TRowCells::Base);
}

namespace {

// The cell of a channel whose cursor sample lies at the row time; the
// sample is consumed.
template <TRowCells Cells>
float TakeCell(TBufferBaseData& buffer, std::int64_t t)
{
    float value = 0.0f;
    if constexpr (Cells == TRowCells::Base) {
        TakeSampleValue(buffer, t, value);
    } else if constexpr (Cells == TRowCells::Stored) {
        buffer.GetSaveSingleValue(t, value);
    } else {
        // Calibrated converts the raw sample without the gap test, so a gap raw value becomes an
        // ordinary number.
        std::int16_t raw = 0;
        buffer.GetSaveIntValue(t, raw);
        value = buffer.GetLinkQEL()->CalcChValue(buffer.GetChannel(), raw);
    }
    return value;
}

} // namespace

// One row per time inside the window: Double days since the part's first
// time, then one Single per save-list channel (NoValueMarker for a channel
// without a sample at that time). A block is closed after the row that takes
// its payload past BLOCK_PAYLOAD_TARGET; the part ends when the value budget
// (one value per row) is used up.
template <TRowCells Cells>
bool TSaveFileThread::WriteRowsOf(std::int64_t FirstTime)
{
    // The row budget restarts for every part; each row written takes one unit (DecSize) and
    // IsFullSize ends the part.
    RecInfoList.InitSize();
    for (;;) {
        FDat->NewBlock(BLOCK_ROWS);
        bool dataLeft = true;
        do {
            std::int64_t t = 0;
            // No buffer has a sample left: the loop leaves with the block as it stands, which is
            // still written below, even when it holds no rows.
            if (!FindNextTime(t)) {
                dataLeft = false;
                break;
            }
            if (InTimeRange(t)) {
                // FirstTime is this part's first time inside the window, so the first row of every
                // part starts at 0 days.
                FDat->WriteDouble(TicksToDays(t - FirstTime));
                for (TBufferBaseData* buffer : SaveBufferList) {
                    // A buffer's sample is taken only when its cursor is exactly at t; this keeps
                    // all cursors in time order across the save list.
                    if (!buffer->GetSaveComplete() && buffer->GetSaveTime() == t) {
                        FDat->WriteSingle(TakeCell<Cells>(*buffer, t));
                        ++FPos;
                    } else {
                        FDat->WriteSingle(NoValueMarker());
                    }
                }
                RecInfoList.DecSize();
            } else {
                // t lies past the window (SkipToWindow already passed the earlier times), so its
                // samples are consumed without a row.
                SkipSamples(t);
            }
            CheckTerminated();
            UpdateProgress();
        } while (FDat->BufferSize() <= BLOCK_PAYLOAD_TARGET && !RecInfoList.IsFullSize());
        FDat->WriteBlock();
        if (!dataLeft) {
            return true;
        }
        // False sends SaveData on to the next part, whose SkipToWindow starts at the first sample
        // not yet written.
        if (RecInfoList.IsFullSize()) {
            // The part is full; the next one follows even when the last row
            // filled it (it then holds the header blocks only).
            return false;
        }
    }
}

bool TakeSampleValue(TBufferBaseData& buffer, std::int64_t t, float& value)
{
    if (buffer.HoldsSingleValues()) {
        buffer.GetSaveSingleValue(t, value);
        // A stored single is tested against the gap marker by its bit pattern, not by a float
        // comparison.
        return SingleBits(value) != GAP_VALUE_BITS;
    }
    std::int16_t raw = 0;
    buffer.GetSaveIntValue(t, raw);
    const TQEL& logger = *buffer.GetLinkQEL();
    if (logger.IsGAPValue(buffer.GetChannel(), raw)) {
        value = GapValueMarker();
        return false;
    }
    value = logger.CalcChValue(buffer.GetChannel(), raw);
    return true;
}

bool TSaveFileThread::WriteRows(std::int64_t FirstTime, TRowCells Cells)
{
    switch (Cells) {
    case TRowCells::Base:
        return WriteRowsOf<TRowCells::Base>(FirstTime);
    case TRowCells::Calibrated:
        return WriteRowsOf<TRowCells::Calibrated>(FirstTime);
    case TRowCells::Stored:
        return WriteRowsOf<TRowCells::Stored>(FirstTime);
    }
    return true;
}

bool TSaveFileThread::FindNextTime(std::int64_t& t) const
{
    bool found = false;
    for (const TBufferBaseData* buffer : SaveBufferList) {
        // The first unfinished buffer seeds t and only a strictly earlier time replaces it;
        // example: cursors 5, 3 and 3 give t = 3.
        if (!buffer->GetSaveComplete() && (!found || buffer->GetSaveTime() < t)) {
            t = buffer->GetSaveTime();
            found = true;
        }
    }
    return found;
}

void TSaveFileThread::SkipSamples(std::int64_t t)
{
    for (TBufferBaseData* buffer : SaveBufferList) {
        if (!buffer->GetSaveComplete() && buffer->GetSaveTime() == t) {
            // Every buffer whose cursor is at t moves on by one; buffers at later times are left
            // for later rows.
            buffer->ReadNextValue();
            ++FPos;
        }
    }
    UpdateProgress();
}

bool TSaveFileThread::SkipToWindow(std::int64_t& t)
{
    for (;;) {
        if (!FindNextTime(t)) {
            t = -1;
            return false;
        }
        if (InTimeRange(t)) {
            return true;
        }
        SkipSamples(t);
    }
}

bool TSaveFileThread::SkipChannelToWindow(TBufferBaseData& buffer)
{
    while (!buffer.GetSaveComplete() && !InTimeRange(buffer.GetSaveTime())) {
        buffer.ReadNextValue();
        ++FPos;
        // Progress is posted only when the count reaches the next percent, and no cancel check is
        // made while skipping.
        UpdateProgressWhenDue();
    }
    return !buffer.GetSaveComplete();
}

void TSaveFileThread::UpdateProgress()
{
    // Example: FPos 250 of FPosEnd 1000 gives 25; the next position is (26 * 1000 + 99) / 100 =
    // 260, the first count reaching 26 percent.
    const std::int64_t percent = FPos * 100 / FPosEnd;
    if (percent != FPos100) {
        FPos100 = percent;
        PostStatus(THREAD_PROGRESS, static_cast<plat::LPARAM>(percent));
    }
    FNextProgressPos = ((percent + 1) * FPosEnd + 99) / 100;
}

void TSaveFileThread::CheckTerminated() const
{
    if (Terminated()) {
        throw EQel(EXC_USER_ABORT);
    }
}

void TSaveFileThread::AddReport(const std::string& text) const
{
    if (FAddReport) {
        FAddReport(text);
    }
}

void TSaveFileThread::AddSaveInfo(const std::string& text) const
{
    if (FAddSaveInfo) {
        FAddSaveInfo(text);
    }
}

void TSaveFileThread::PostStatus(plat::WPARAM state, plat::LPARAM value) const
{
    plat::PostMessage(FhWindow, WM_SAVE_STATUS, state, value);
}

plat::TStream& TSaveFileThread::CreateSideFile(const std::string& FileName)
{
    FSideFiles.push_back(std::make_unique<plat::TAtomicFileStream>(FileName));
    return *FSideFiles.back();
}

void TSaveFileThread::OpenPart(const std::string& FileName)
{
    FDat = TDataFile::CreateSave(FileName);
    // The name is listed at open, so a part cut off by a cancel still appears in FileList after
    // CommitSave.
    ListFile(FileName);
}

void TSaveFileThread::ClosePart(bool complete)
{
    // Side files are kept unreported; only the block file of a complete part reaches AddSaveInfo.
    KeepFile(FDat->Complete(), complete);
    FDat.reset();
    for (auto& side : FSideFiles) {
        KeepFile(std::move(side), false);
    }
    FSideFiles.clear();
}

void TSaveFileThread::KeepFile(std::unique_ptr<plat::TAtomicFileStream> file, bool reported)
{
    const std::string name = file->FileName();
    FSaveFiles.Add(std::move(file));
    if (reported) {
        FReportedNames.push_back(name);
    }
}

void TSaveFileThread::CommitSave()
{
    // Commit comes first: if it raises, no name has been reported and FileList is unchanged.
    FSaveFiles.Commit();
    std::vector<std::string> names = std::move(FReportedNames);
    // A moved-from vector is valid but unspecified, so it is cleared explicitly before the next
    // save.
    FReportedNames.clear();
    SaveBufferList.FileList.insert(SaveBufferList.FileList.end(), FListedNames.begin(), FListedNames.end());
    FListedNames.clear();
    for (const std::string& name : names) {
        AddSaveInfo(name);
    }
}

void TSaveFileThread::DiscardSave()
{
    FDat.reset();
    FSideFiles.clear();
    FSaveFiles.Clear();
    FReportedNames.clear();
    FListedNames.clear();
}

namespace {

bool IsCancel(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EQel& e) {
        return e.iException == EXC_USER_ABORT;
    } catch (...) {
        return false;
    }
}

} // namespace

void TSaveFileThread::EndInterruptedSave(const std::function<void()>& keepOpen)
{
    // The save list is emptied first, so it is empty even when keepOpen or CommitSave raises.
    SaveBufferList.ClearAll();
    if (!IsCancel(std::current_exception())) {
        DiscardSave();
        return;
    }
    try {
        keepOpen();
        CommitSave();
    } catch (...) {
        DiscardSave();
        // This error propagates instead of the cancel; the caller's own rethrow is not reached.
        throw;
    }
}

TAddReport CallOnWindowThread(plat::HWND hWindow, TAddReport callback)
{
    if (!callback) {
        return {};
    }
    // One shared copy of callback serves all queued calls, each of which holds its own copy of the
    // text.
    auto shared = std::make_shared<const TAddReport>(std::move(callback));
    return [hWindow, shared](const std::string& text) { plat::QueueCall(hWindow, [shared, text] { (*shared)(text); }); };
}

} // namespace qel
