// A run of the program on the headless back end, driven by a script: the
// session's life, the order of its steps, the answers, waits and checks.
#include "app/scripted_run/scripted_session.h"

#include "app/instance_activation.h"
#include "app/main_window.h"
#include "platform/ascii_case.h"
#include "platform/clock.h"
#include "platform/controls/application.h"
#include "platform/controls/dialogs/message_dialog.h"
#include "platform/controls/window_input.h"
#include "platform/hosts/headless/headless_host.h"

#include <algorithm>
#include <filesystem>
#include <poll.h>

namespace qel {
namespace {

// How often a wait for a file looks again (a file's arrival wakes nothing).
constexpr std::chrono::milliseconds FILE_POLL{20};
// A negative poll interval means WaitUntil sets no interval of its own: only a message on the
// program's queue or the step's limit wakes it.
constexpr std::chrono::milliseconds NO_POLL_LIMIT{-1};

// The button a script names, without regard to case; nothing for "default".
std::optional<plat::TMsgDlgBtn> ButtonNamed(const std::string& Name)
{
    // Walks the buttons from mbYes to mbClose, comparing names without regard to case, so "yes"
    // and "YES" both find the same button; a name that matches none gives nothing.
    for (int button = plat::mbYes; button <= plat::mbClose; ++button) {
        const auto each = static_cast<plat::TMsgDlgBtn>(button);
        if (plat::SameText(Name, plat::ButtonName(each))) {
            return each;
        }
    }
    return std::nullopt;
}

// Any kind not listed here, such as "open" or a misspelt kind, falls to OpenFile.
plat::TDialogKind DialogKindOf(const std::string& Kind)
{
    return Kind == "box"      ? plat::TDialogKind::MessageBox
           : Kind == "save"   ? plat::TDialogKind::SaveFile
           : Kind == "folder" ? plat::TDialogKind::SelectFolder
           : Kind == "colour" ? plat::TDialogKind::Color
                              : plat::TDialogKind::OpenFile;
}

// These verbs only queue an answer for a later dialog, so they never wait; TakeLeadingAnswers and
// Perform both route them to Answer.
bool IsAnswer(TScriptVerb Verb)
{
    switch (Verb) {
    case TScriptVerb::AnswerBox:
    case TScriptVerb::AnswerOpen:
    case TScriptVerb::AnswerOpenCancel:
    case TScriptVerb::AnswerSave:
    case TScriptVerb::AnswerSaveCancel:
    case TScriptVerb::AnswerFolder:
    case TScriptVerb::AnswerFolderCancel:
    case TScriptVerb::AnswerColour:
    case TScriptVerb::AnswerColourCancel:
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- dialogs ----

template <class TShow>
auto TRunDialogs::Reported(TRunRecord::TDialogNote Note, TShow Show) -> decltype(Show())
{
    // The step is read before the dialog shows, so the note names the script line during which it
    // opened; it is 0 when no CurrentStep is set.
    Note.Step = CurrentStep ? CurrentStep() : 0;
    try {
        auto result = Show();
        // The notes are padded to the length of the shown list, so there is one note per shown
        // dialog; a call that recorded no shown dialog adds no note.
        FNotes.resize(Shown().size(), Note);
        return result;
    } catch (const plat::EUnexpectedDialog& error) {
        // A dialog that raised still gets its note, and OnUnexpected ends the run before the error
        // goes on to the caller.
        FNotes.resize(Shown().size(), Note);
        if (OnUnexpected) {
            OnUnexpected(error.what());
        }
        throw;
    }
}

plat::TModalResult TRunDialogs::MessageBox(const std::string& text, const std::string& caption, plat::TMsgDlgType type,
                                           plat::TMsgDlgButtons buttons, plat::TMsgDlgBtn defaultButton)
{
    TRunRecord::TDialogNote note;
    // An empty caption is replaced by the type's own caption, so the note holds what the box
    // shows.
    note.Caption = caption.empty() ? plat::MessageBoxCaption(type) : caption;
    for (const plat::TMsgDlgBtn button : plat::MessageBoxButtons(buttons)) {
        note.ButtonCaptions.push_back(plat::MessageButtonCaption(button));
    }
    return Reported(note, [&] { return TScriptedDialogs::MessageBox(text, caption, type, buttons, defaultButton); });
}

plat::TFileDialogResult TRunDialogs::SaveFileDialog(const plat::TFileDialogOptions& options)
{
    // The note's Step is 0 here and is filled in by Reported; the true argument asks for the save
    // dialog's title.
    return Reported({0, plat::FileDialogTitle(options.Title, true), {}},
                    [&] { return TScriptedDialogs::SaveFileDialog(options); });
}

plat::TFileDialogResult TRunDialogs::OpenFileDialog(const plat::TFileDialogOptions& options)
{
    return Reported({0, plat::FileDialogTitle(options.Title, false), {}},
                    [&] { return TScriptedDialogs::OpenFileDialog(options); });
}

plat::TFolderDialogResult TRunDialogs::SelectFolderDialog(const plat::TFolderDialogOptions& options)
{
    return Reported({0, options.Caption, {}}, [&] { return TScriptedDialogs::SelectFolderDialog(options); });
}

plat::TColorDialogResult TRunDialogs::ColorDialog(const plat::TColorDialogOptions& options)
{
    // A colour dialog's note has no caption and no buttons.
    return Reported({}, [&] { return TScriptedDialogs::ColorDialog(options); });
}

// When the cursor position cannot be read, x and y are left unchanged and false is returned.
bool TRunDialogs::GetPointerPos(int& x, int& y)
{
    plat::TPoint point;
    if (!plat::GetCursorPos(point)) {
        return false;
    }
    x = point.X;
    y = point.Y;
    return true;
}

void TRunDialogs::SetPointerPos(int x, int y)
{
    plat::SetCursorPos(x, y);
}

// ---- the session ----

TScriptedSession::TScriptedSession(std::vector<TScriptStep> Steps, std::string RecordFile)
    : FSteps(std::move(Steps)), FRecordFile(std::move(RecordFile))
{
    // A dialog that no queued answer covers fails the run and stops the application through
    // EndRun.
    FDialogs.OnUnexpected = [this](const std::string& Why) { EndRun("a dialog no answer expects: " + Why); };
    FDialogs.CurrentStep = [this] { return FRecord.Step(); };
}

TScriptedSession::~TScriptedSession() = default;

plat::IHost& TScriptedSession::OpenHost()
{
    // The host is made only once, and the leading answers are queued as soon as it exists, so they
    // can answer a box shown during start-up.
    if (!FHost) {
        FHost = std::make_unique<plat::THeadlessHost>();
        TakeLeadingAnswers();
    }
    return *FHost;
}

void TScriptedSession::TakeLeadingAnswers()
{
    // Stops at the first step that is not an answer; FNext moves past the answers, so RunSteps
    // does not queue them a second time.
    while (FNext < FSteps.size() && IsAnswer(FSteps[FNext].Verb)) {
        Answer(FSteps[FNext]);
        ++FNext;
    }
}

void TScriptedSession::Started(plat::TApplication& App, TfrmMain& Main, TInstanceActivation& Activation)
{
    FApp = &App;
    FMain = &Main;
    // The window and its first page are recorded before the page handler is hooked, so the record
    // begins with the page shown at start.
    FRecord.WindowShown();
    FRecord.PageShown(Main.PageIndex());
    Main.OnPageShown = [this](int Page) {
        FRecord.PageShown(Page);
        SeeCaptions();
    };
    Main.OnFileListed = [this](const std::string& FileName) { FRecord.FileListed(FileName); };
    Main.OnCloseRequested = [this](bool Granted) { FRecord.CloseRequested(plat::Clock().NowMs(), Granted); };
    Activation.OnActivated = [this] { FRecord.Activated(); };
    FHost->OnTitleChanged = [this](const std::string& Title) { FRecord.TitleSeen(Title); };
    FHost->OnCaptionChanged = [this](plat::HWND Window, const std::string& Caption) {
        // Caption changes of other windows are ignored; only the main window's caption goes into
        // the record.
        if (FMain != nullptr && Window == FMain->Handle()) {
            FRecord.CaptionSeen(Caption);
        }
    };
    SeeCaptions();
    // The first RunSteps runs when the host next runs a script step; from then on, RunSteps
    // schedules itself again.
    FHost->Script([this] { RunSteps(); });
}

void TScriptedSession::StartFailed(const std::string& Why)
{
    FRecord.Failed("the main window could not be created: " + Why);
}

void TScriptedSession::LoopEnded()
{
    SeeCaptions();
    // A pending wait-exit step is met by the loop's end, so the checks below do not count it as a
    // step that never ran.
    if (FNext < FSteps.size() && FSteps[FNext].Verb == TScriptVerb::WaitExit) {
        FNext = FSteps.size();   // the end it waited for
    }
    // A run that a failure has already ended is not failed a second time.
    if (!FEnded && FNext < FSteps.size()) {
        FRecord.Failed("the program ended before line " + std::to_string(FSteps[FNext].Line) + " ran");
    }
    // Unused answers fail only a run that has not already failed for another reason.
    if (FDialogs.PendingCount() > 0 && !FEnded) {
        FRecord.Failed(std::to_string(FDialogs.PendingCount()) + " dialog answers were not used");
    }
    // The handlers are cleared and the pointers set to null, so later title, caption or close
    // events record nothing, and SeeCaptions and EndRun leave the window alone.
    FHost->OnTitleChanged = nullptr;
    FHost->OnCaptionChanged = nullptr;
    if (FMain != nullptr) {
        FMain->OnCloseRequested = nullptr;
    }
    FMain = nullptr;
    FApp = nullptr;
}

int TScriptedSession::Ended(int Status)
{
    // Ended and EndNow can run on different threads; the lock lets only one of them write the
    // record at a time.
    const std::lock_guard<std::mutex> writing(FRecordWrite);
    FRecord.SetDialogs(FDialogs.Shown(), FDialogs.Notes());
    FRecord.SetStatus(Status);
    if (!FRecordFile.empty()) {
        FRecord.Save(FRecordFile);
    }
    // A nonzero exit status is passed through; with status 0, the record decides between 0
    // (passed) and 2.
    if (Status != 0) {
        return Status;
    }
    return FRecord.Passed() ? 0 : 2;
}

void TScriptedSession::EndNow(int Status)
{
    // A status of 0 becomes 2, so a run that had to be cut short never reads as passed.
    const int status = Status != 0 ? Status : 2;
    {
        const std::lock_guard<std::mutex> writing(FRecordWrite);
        FRecord.Failed("the program's end took longer than " + std::to_string(ExitLimit().count()) +
                       " ms: a worker did not stop");
        FRecord.SetDialogs(FDialogs.Shown(), FDialogs.Notes());
        FRecord.SetStatus(status);
        if (!FRecordFile.empty()) {
            // An error while saving is swallowed so that the base EndNow still ends the process.
            try {
                FRecord.Save(FRecordFile);
            } catch (const std::exception&) {
                // the process ends all the same; stderr names the cause
            }
        }
    }
    IProgramSession::EndNow(status);
}

void TScriptedSession::SeeCaptions()
{
    // Outside the span from Started to LoopEnded the pointers are null, so nothing is recorded.
    if (FMain != nullptr && FApp != nullptr) {
        FRecord.CaptionSeen(FMain->Caption());
        FRecord.TitleSeen(FApp->Title());
    }
}

void TScriptedSession::EndRun(const std::string& Why)
{
    FRecord.Failed(Why);
    // FEnded stops the step loop in RunSteps and makes LoopEnded skip its own failures; without an
    // application yet, only the failure is recorded.
    FEnded = true;
    if (FApp != nullptr) {
        FApp->Terminate();
    }
}

void TScriptedSession::RunSteps()
{
    SeeCaptions();
    // Steps that finish at once run back to back. Waiting or Failed leaves FNext where it is, so a
    // waiting step runs again on the next idle pass. Posted moves on but yields, so the program
    // handles what was posted first.
    while (!FEnded && FNext < FSteps.size()) {
        FRecord.SetStep(FSteps[FNext].Line);
        const TOutcome outcome = Perform(FSteps[FNext]);
        if (outcome == TOutcome::Waiting || outcome == TOutcome::Failed) {
            break;
        }
        ++FNext;
        // Clears the per-step state, so the next wait measures its limit from its own start and
        // the next check counts its own key presses.
        FWaitSince.reset();
        FPresses = 0;
        if (outcome == TOutcome::Posted) {
            break;
        }
    }
    if (FEnded || FApp->Terminated()) {
        return;
    }
    // Once every step has run and no message is pending, a program still running means the script
    // never ended it. If messages are pending, one more pass lets them run, such as a close posted
    // by the last step.
    if (FNext == FSteps.size() && !FApp->Queue().HasMessage()) {
        EndRun("the script ended while the program still runs");
        return;
    }
    FHost->Script([this] { RunSteps(); });
}

TScriptedSession::TOutcome TScriptedSession::Perform(const TScriptStep& Step)
{
    if (IsAnswer(Step.Verb)) {
        return Answer(Step);
    }
    switch (Step.Verb) {
    case TScriptVerb::WaitPage:
    case TScriptVerb::WaitActivations:
    case TScriptVerb::WaitFile:
    case TScriptVerb::WaitExit:
        return Wait(Step);
    case TScriptVerb::ExpectPage:
    case TScriptVerb::ExpectCaption:
    case TScriptVerb::ExpectTitle:
    case TScriptVerb::ExpectActivations:
    case TScriptVerb::ExpectDialog:
        return Expect(Step);
    default:
        return Act(Step);
    }
}

TScriptedSession::TOutcome TScriptedSession::Answer(const TScriptStep& Step)
{
    switch (Step.Verb) {
    case TScriptVerb::AnswerBox: {
        // The optional second argument is passed along as the text part, or an empty string when
        // absent; "default" is tested before any button name.
        const std::string part = Step.Args.size() > 1 ? Step.Args[1] : std::string();
        if (plat::SameText(Step.Args[0], "default")) {
            FDialogs.ExpectMessageBoxDefault(part);
        } else if (const auto button = ButtonNamed(Step.Args[0])) {
            FDialogs.ExpectMessageBox(*button, part);
        } else {
            return Fail(Step, "no button is named " + JsonString(Step.Args[0]));
        }
        break;
    }
    case TScriptVerb::AnswerOpen:
        FDialogs.ExpectOpenFile(Step.Args[0]);
        break;
    case TScriptVerb::AnswerOpenCancel:
        FDialogs.ExpectOpenFileCancel();
        break;
    case TScriptVerb::AnswerSave:
        FDialogs.ExpectSaveFile(Step.Args[0]);
        break;
    case TScriptVerb::AnswerFolder:
        FDialogs.ExpectSelectFolder(Step.Args[0]);
        break;
    case TScriptVerb::AnswerFolderCancel:
        FDialogs.ExpectSelectFolderCancel();
        break;
    case TScriptVerb::AnswerColour:
        // The step's number is taken as the colour value to answer with.
        FDialogs.ExpectColor(static_cast<plat::TDialogColor>(Step.Number));
        break;
    case TScriptVerb::AnswerColourCancel:
        FDialogs.ExpectColorCancel();
        break;
    // Only AnswerSaveCancel reaches here, since Answer is called only for the verbs that IsAnswer
    // accepts.
    default:
        FDialogs.ExpectSaveFileCancel();
        break;
    }
    return TOutcome::Next;
}

TScriptedSession::TOutcome TScriptedSession::Wait(const TScriptStep& Step)
{
    switch (Step.Verb) {
    case TScriptVerb::WaitPage:
        // Page, activation and exit waits use no poll interval: their conditions change only
        // through messages, which wake the queue.
        return WaitUntil(Step, [this, &Step] { return FMain->PageIndex() == Step.Number; },
                         "page " + std::to_string(Step.Number), NO_POLL_LIMIT);
    case TScriptVerb::WaitActivations:
        return WaitUntil(Step, [this, &Step] { return FRecord.Activations() >= Step.Number; },
                         std::to_string(Step.Number) + " activations", NO_POLL_LIMIT);
    case TScriptVerb::WaitExit:
        return WaitUntil(Step, [this] { return FApp->Terminated(); }, "the program's end", NO_POLL_LIMIT);
    default:
        // A file's arrival sends no message, so this wait looks again every 20 ms.
        return WaitUntil(Step, [&Step] { return std::filesystem::exists(Step.Args[0]); },
                         "the file " + Step.Args[0], FILE_POLL);
    }
}

TScriptedSession::TOutcome TScriptedSession::WaitUntil(const TScriptStep& Step, const std::function<bool()>& Done,
                                                       const std::string& What, std::chrono::milliseconds Poll)
{
    // A condition already met passes at once, without starting the timer.
    if (Done()) {
        return TOutcome::Next;
    }
    const auto now = std::chrono::steady_clock::now();
    // The start time is set on the first unmet try and kept across reruns until RunSteps clears
    // it. For example, with a limit of 500 ms, a rerun at 300 ms has 200 ms left, and a file wait
    // sleeps min(200, 20) = 20 ms.
    if (!FWaitSince) {
        FWaitSince = now;
    }
    const auto limit = std::chrono::milliseconds(Step.LimitMs);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - *FWaitSince);
    // A limit of 0 fails on the first unmet try.
    if (waited >= limit) {
        return Fail(Step, What + " did not come within " + std::to_string(Step.LimitMs) + " ms (page " +
                              std::to_string(FMain->PageIndex()) + " shows)");
    }
    // Workers post in real time: sleep until the program has a message, a
    // poll interval or the limit.
    auto left = limit - waited;
    if (Poll.count() >= 0) {
        left = std::min(left, Poll);
    }
    pollfd wake{FApp->Queue().WakeFd(), POLLIN, 0};
    // Whether poll woke for a message or timed out, the step returns Waiting; RunSteps schedules
    // another pass, which checks Done again.
    poll(&wake, 1, static_cast<int>(left.count()));
    return TOutcome::Waiting;
}

TScriptedSession::TOutcome TScriptedSession::Expect(const TScriptStep& Step)
{
    // A condition that holds gives Next; otherwise the run fails, naming what was found, such as
    // "found page 2".
    const auto check = [&](bool held, const std::string& found) {
        return held ? TOutcome::Next : Fail(Step, "found " + found);
    };
    switch (Step.Verb) {
    case TScriptVerb::ExpectPage:
        return check(FMain->PageIndex() == Step.Number, "page " + std::to_string(FMain->PageIndex()));
    case TScriptVerb::ExpectCaption:
        return check(FMain->Caption() == Step.Args[0], "the caption " + JsonString(FMain->Caption()));
    case TScriptVerb::ExpectTitle:
        return check(FApp->Title() == Step.Args[0], "the title " + JsonString(FApp->Title()));
    case TScriptVerb::ExpectActivations:
        return check(FRecord.Activations() == Step.Number, std::to_string(FRecord.Activations()) + " activations");
    default:
        return ExpectDialog(Step);
    }
}

TScriptedSession::TOutcome TScriptedSession::ExpectDialog(const TScriptStep& Step)
{
    const std::vector<plat::TShownDialog>& shown = FDialogs.Shown();
    // Each expect dialog step consumes the next shown dialog in order, so two such steps need two
    // dialogs shown; the counter moves on even when the kind does not match.
    if (FDialogsChecked >= shown.size()) {
        return Fail(Step, "no further dialog showed");
    }
    const plat::TShownDialog& dialog = shown[FDialogsChecked++];
    if (dialog.Kind != DialogKindOf(Step.Args[0])) {
        return Fail(Step, "a dialog of another kind showed: " + std::string(plat::DialogKindName(dialog.Kind)));
    }
    // The optional second argument must appear somewhere in the dialog's text, with case counting.
    if (Step.Args.size() > 1 && dialog.Text.find(Step.Args[1]) == std::string::npos) {
        return Fail(Step, "the dialog's text " + JsonString(dialog.Text));
    }
    return TOutcome::Next;
}

TScriptedSession::TOutcome TScriptedSession::Fail(const TScriptStep& Step, const std::string& Why)
{
    EndRun("line " + std::to_string(Step.Line) + ": " + Why);
    return TOutcome::Failed;
}

} // namespace qel
