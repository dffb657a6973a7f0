// The main window and its workers: starting one at a time, their status
// messages, the error display, the application's exception handler and the
// text lines a save hands over.
#include "app/main_window.h"

#include "card/buffer_list.h"
#include "card/thread_status.h"
#include "export/save_file_thread.h"
#include "foundations/language_switch.h"
#include "foundations/language_table.h"
#include "foundations/qel_dialogs.h"
#include "foundations/qel_error.h"
#include "foundations/settings.h"
#include "foundations/suite_services.h"
#include "platform/controls/application.h"
#include "platform/controls/standard/label.h"
#include "platform/controls/standard/radio_button.h"
#include "platform/dialogs.h"
#include "widgets/pages/pgc_editor.h"
#include "widgets/pages/pgc_meter.h"

#include <algorithm>
#include <climits>

namespace qel {
namespace {

// Clamps the message's LPARAM into the int32 range so an out-of-range value becomes the nearest
// limit rather than wrapping; a value above INT32_MAX, for example, becomes INT32_MAX.
std::int32_t ErrorCodeOf(plat::LPARAM Value)
{
    return static_cast<std::int32_t>(std::clamp<plat::LPARAM>(Value, INT32_MIN, INT32_MAX));
}

} // namespace

// Create is called only when no worker is running, so a refused start builds no thread and returns
// false; the slot then holds the new thread until a status message releases it.
bool TfrmMain::RunCardWorker(const std::function<std::shared_ptr<plat::TThread>()>& Create)
{
    if (WorkerRunning()) {
        return false;
    }
    FCardThread.Hold(Create());
    return true;
}

bool TfrmMain::RunSaveWorker(const std::function<std::shared_ptr<TSaveFileThread>()>& Create)
{
    if (WorkerRunning()) {
        return false;
    }
    FSaveFileThread.Hold(Create());
    return true;
}

// Both workers get their stop request before either slot is released, so the second worker is not
// left running while the first slot is being released.
void TfrmMain::StopWorkers()
{
    FCardThread.Terminate();
    FSaveFileThread.Terminate();
    FCardThread.Release();
    FSaveFileThread.Release();
}

void TfrmMain::WMCardDirStatus(plat::TMessage& Message)
{
    CardReaderStatus(Message, &SReadCardDirectory, &TfrmMain::DirectoryReadFinished);
}

void TfrmMain::WMCardDataStatus(plat::TMessage& Message)
{
    CardReaderStatus(Message, &SReadCardMemory, &TfrmMain::DataReadFinished);
}

// Shared by the directory read and the memory read. WParam carries the thread status and LParam
// the progress percent or the error code; Reading is the caption shown at the start, and Finished
// is the member called after a successful end.
void TfrmMain::CardReaderStatus(plat::TMessage& Message, plat::PResString Reading, void (TfrmMain::*Finished)())
{
    switch (Message.WParam) {
    case THREAD_STARTED:
        lblInfo->SetCaption(LoadLanguageStr(Reading));
        ShowPage(PAGE_PROGRESS);
        break;
    case THREAD_PROGRESS:
        ReportProgress(*omeProgress, Message.LParam);
        break;
    case THREAD_FINISHED:
        // The card slot is released and the title restored before Finished runs, so the slot is
        // already empty when the handler runs.
        WorkerEnded(FCardThread);
        (this->*Finished)();
        break;
    case THREAD_FAILED:
        WorkerEnded(FCardThread);
        CardReadFailed(ErrorCodeOf(Message.LParam));
        break;
    default:
        break;
    }
}

void TfrmMain::WMSaveStatus(plat::TMessage& Message)
{
    switch (Message.WParam) {
    case THREAD_PROGRESS:
        ReportProgress(*omeSave, Message.LParam);
        break;
    case THREAD_FINISHED:
        WorkerEnded(FSaveFileThread);
        SaveFinished();
        break;
    case THREAD_FAILED: {
        WorkerEnded(FSaveFileThread);
        const std::int32_t code = ErrorCodeOf(Message.LParam);
        // A user abort or a cancelled save dialog shows no message; every other failure shows its
        // text, and all failures return to the start page.
        if (code != EXC_USER_ABORT && code != EXC_DIALOG_ABORT) {
            ShowErrorCode(code);
        }
        ShowPage(PAGE_START);
        break;
    }
    default:   // started and saved need nothing
        break;
    }
}

void TfrmMain::WorkerEnded(TWorkerSlot& Slot)
{
    Slot.Release();
    RestoreTitle();
}

void TfrmMain::ReportProgress(TPgcMeter& Meter, plat::LPARAM Percent)
{
    // Clamped to int because LPARAM may be wider; the same value drives both the meter and the
    // window title.
    const int percent = static_cast<int>(std::clamp<plat::LPARAM>(Percent, INT_MIN, INT_MAX));
    Meter.SetPercent(percent);
    ShowProgressTitle(percent);
}

void TfrmMain::CardReadFailed(std::int32_t Code)
{
    // Only the user abort is silent here. Unlike the save status, a dialog abort code still shows
    // a message.
    if (Code != EXC_USER_ABORT) {
        ShowErrorCode(Code);
    }
    ShowPage(PAGE_START);
}

void TfrmMain::ShowErrorCode(std::int32_t Code)
{
    ShowErrorText(GetExceptionStr(Code));
}

void TfrmMain::ShowErrorText(const std::string& Text)
{
    QelDlg.ShowErrMsg(Text);
}

void TfrmMain::AppException(plat::TObject*, const std::exception& E)
{
    // A dialog no script expected has ended the scripted run already.
    if (dynamic_cast<const plat::EUnexpectedDialog*>(&E) != nullptr) {
        return;
    }
    // Exceptions that are not EQel are shown through GetOtherExceptionStr with their what() text;
    // EQel aborts are silent.
    const auto* error = dynamic_cast<const EQel*>(&E);
    if (error == nullptr) {
        ShowErrorText(GetOtherExceptionStr(E.what()));
        return;
    }
    if (error->iException == EXC_USER_ABORT || error->iException == EXC_DIALOG_ABORT) {
        return;
    }
    // Its own message, not the last worker's: the error happened here.
    ShowErrorText(GetExceptionStr(error->iException, error->what()));
}

void TfrmMain::AddReport(const std::string& sText)
{
    // Lines arrive whether or not reporting is on; with RegReader.Report off they are dropped.
    if (RegReader.Report) {
        oedReport->AppendPara(sText);
    }
}

void TfrmMain::AddSaveInfo(const std::string& sText)
{
    // Each save line goes to the log, the result editor and, when set, the OnFileListed listener,
    // in that order.
    WriteLogLine(sText);
    oedResult->AppendPara(sText);
    if (OnFileListed) {
        OnFileListed(sText);
    }
}

TAddReport TfrmMain::ReportCallback()
{
    // The lambda captures this, so the window must outlive every thread that holds this callback.
    return CallOnWindowThread(Handle(), [this](const std::string& sText) { AddReport(sText); });
}

TAddReport TfrmMain::SaveInfoCallback()
{
    return CallOnWindowThread(Handle(), [this](const std::string& sText) { AddSaveInfo(sText); });
}

} // namespace qel
