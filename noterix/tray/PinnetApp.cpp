#include "tray/PinnetApp.h"

#include "notes/NoteSearch.h"
#include "notes/Resources.h"
#include "notes/Utf8.h"
#include "plat/ErrorStack.h"
#include "plat/Preferences.h"
#include "plat/Time.h"
#include "tray/AutosavePeriod.h"
#include "tray/FindDialog.h"
#include "tray/GuardedErrorReporter.h"
#include "tray/HandOver.h"
#include "tray/LoginStart.h"
#include "tray/OptionsDialog.h"
#include "tray/PinnetWindow.h"
#include "tray/TrayResources.h"
#include "tray/Windows1252.h"
#include "wkit/Desktop.h"
#include "wkit/ErrorReporter.h"
#include "wkit/MsgDialog.h"

#include <cstdio>
#include <cstdlib>

namespace {

// How long a later start waits for the running copy's answer.
constexpr int handOverMilliseconds = 5000;
// A notification shows a few lines; the note itself shows the rest.
constexpr std::size_t notificationCharacters = 280;

// The note's words for its notification: UTF-8 whatever the note holds.
plat::String NotificationText(const Note& note) {
    const plat::String& text = note.PeekText();
    const plat::String whole = IsValidUtf8(text) ? text : Windows1252ToUtf8(text);
    // A notification's lines end in LF alone; a CR would show as a box.
    plat::String utf8;
    for (std::size_t i = 0; i < whole.Length(); ++i) {
        if (whole[i] != '\r') {
            utf8.Append(whole[i]);
        }
    }
    if (CharacterCount(utf8) > notificationCharacters) {
        utf8 = utf8.Left(CharacterPrefixBytes(utf8, notificationCharacters));
        utf8.Append("...");
    }
    return utf8;
}

const wkit::CommandEntry entries[] = {
    wkit::OnCommandEntry<&PinnetApp::OnExit>(CommandExit),
    wkit::OnCommandEntry<&PinnetApp::OnNewNote>(CommandNewNote),
    wkit::OnCommandEntry<&PinnetApp::OnShowAll>(CommandShowAll),
    wkit::OnCommandEntry<&PinnetApp::OnHideAll>(CommandHideAll),
    wkit::OnCommandEntry<&PinnetApp::OnShowOrHide>(CommandShowOrHide),
    wkit::OnCommandEntry<&PinnetApp::OnOptions>(CommandOptions),
    wkit::OnCommandEntry<&PinnetApp::OnSaveNow>(CommandSaveNow),
    wkit::OnCommandEntry<&PinnetApp::OnSaveOpenNotes>(CommandSaveOpenNotes),
    wkit::OnCommandEntry<&PinnetApp::OnAbout>(CommandAbout),
    wkit::OnCommandEntry<&PinnetApp::OnShowAndRaise>(CommandShowAndRaise),
    wkit::OnCommandEntry<&PinnetApp::OnShowFound>(CommandShowFound),
    wkit::OnCommandEntry<&PinnetApp::OnFindNote>(CommandFindNote),
    wkit::OnCommandEntry<&PinnetApp::OnRemindersChanged>(CommandRemindersChanged),
    wkit::EndOfCommands(),
};

} // namespace

const wkit::CommandMap PinnetApp::commandMap = {&wkit::ApplicationDialog::commandMap, entries};

PinnetApp::PinnetApp() : keeper_(*this) {
    InstallTrayResources();
    plat::Preferences::SetIdentity("Tallowbrook", "Noterix");
    plat::ErrorStateStack::Get().SetReporter(new GuardedErrorReporter(keeper_));
    name.id = StringProgramName;
    largeIcon.id = smallIcon.id = IconNoterix;
    iconMenu.id = MenuTray;
    useNotificationArea = true;
    showMainDialogAtStart = false;
    animateMainWindow = false;
    defaultIconCommand = CommandNewNote;
    alternateIconCommand = CommandShowOrHide;
    AddIdleHandler(&menuWarmer_);
}

PinnetApp::~PinnetApp() {
    // The notes list searches this program's keeper: it must not outlive it,
    // whether or not the program ended through its quit.
    FindDialog::Close();
    RemoveIdleHandler(&menuWarmer_);
    notesMenu_.reset();
    PinnetWindow::FreeClosed();
}

wkit::Dialog* PinnetApp::CreateMainDialog() {
    options_ = new OptionsDialog;
    return options_;
}

bool PinnetApp::CreateMainWindow() {
    // A second copy says so and ends before its icon ever appears.
    return keeper_.ClaimNotes() && ApplicationDialog::CreateMainWindow();
}

bool PinnetApp::OnStart() {
    const bool firstRun = plat::Preferences::Get().GetBool("System.FirstRun", true);
    if (!keeper_.StartUp()) {
        return false;
    }
    if (firstRun && !keeper_.IsReadOnly()) {
        // There after the next login, as the How-to note says; the options
        // take it back. A failure here is no reason to bother anyone: the
        // options show it off.
        auto& errors = plat::ErrorStateStack::Get();
        const std::size_t before = errors.Count();
        LoginStart::TurnOn();
        errors.DropNewerThan(before);
    }
    std::srand(static_cast<unsigned>(plat::Time::Now().Seconds()));
    keeper_.StartAutosave(AutosavePeriod(std::getenv("NOTERIX_AUTOSAVE_MS")));
    ServeLaterStarts();
    // Reminders missed while the program was not running ring now.
    reminders_.Rearm();
    ScheduleIdleWork();
    if (requestGiven_) {
        std::int32_t command = 0;
        AnswerRequest(plat::CommandRequest{plat::String(request_->word), requestArgument_},
                      command);
        if (command != 0) {
            OnCommand(command);
        }
    }
    return true;
}

void PinnetApp::SetStartRequest(const StartRequest& request, bool given, const char* argument) {
    request_ = &request;
    requestGiven_ = given;
    requestArgument_ = argument;
}

bool PinnetApp::HandToRunningCopy(const plat::FileSpec& channel) {
    return HandToChannel(channel, *request_, requestArgument_.c_str(), handOverMilliseconds, stdout,
                         stderr) >= 0;
}

void PinnetApp::ServeLaterStarts() {
    // Only the holder of the lock answers later starts: a copy without it
    // never takes the channel over (and never removes another's).
    if (!keeper_.File().HoldsLock()) {
        return;
    }
    const plat::FileSpec path = keeper_.ChannelPath();
    auto& errors = plat::ErrorStateStack::Get();
    const std::size_t before = errors.Count();
    if (!channel_.Listen(path)) {
        // Later starts then say that this copy is running, as they always did.
        std::fprintf(stderr, "Noterix: later starts cannot reach this copy at %s: %s\n",
                     path.Path().c_str(), errors.Top().message.c_str());
        errors.DropNewerThan(before);
        return;
    }
    WatchReadable(channel_.Descriptor(), [this] {
        std::int32_t command = 0;
        channel_.Serve(
            [&](const plat::CommandRequest& request) { return AnswerRequest(request, command); });
        // Answered first: a quit must not leave the other start waiting.
        if (command != 0) {
            OnCommand(command);
        }
    });
}

void PinnetApp::StopServing() {
    if (channel_.IsListening()) {
        Unwatch(channel_.Descriptor());
        channel_.Close();
    }
}

plat::String PinnetApp::AnswerRequest(const plat::CommandRequest& request, std::int32_t& command) {
    const StartRequest* start = RequestOfWord(request.word.c_str());
    if (start == nullptr) {
        return plat::String("unknown request");
    }
    CopyEditsIntoNotes();
    plat::String answer("ok");
    if (start->value != nullptr) {
        found_ = NoteSearch(request.argument).FindIn(keeper_.Store());
        if (found_.empty()) {
            return "no note holds \"" + request.argument + "\"";
        }
        answer.Append('\n');
        answer.Append(TitleLines(found_));
        answer.RemoveTrailing('\n');
    } else if (start->withoutRunningCopy == StartRequest::ReadsFile) {
        answer.Append('\n');
        answer.Append(TitleLines(AllNotes(keeper_.Store())));
        answer.RemoveTrailing('\n');
    }
    command = start == &StartRequests()[0] ? CommandShowAndRaise : start->command;
    return answer;
}

bool PinnetApp::OnShowFound() {
    // Brought forward last to first: the first found ends on top, with the
    // keyboard, as a note chosen from the list.
    for (auto note = found_.rbegin(); note != found_.rend(); ++note) {
        if (PinnetWindow* window = PinnetWindow::Open(**note, &keeper_, false)) {
            window->Activate();
        }
    }
    found_.clear();
    return true;
}

bool PinnetApp::OnShowAndRaise() {
    OnShowAll();
    PinnetWindow::RaiseAll();
    return true;
}

void PinnetApp::OnQuit() {
    StopServing();
    reminders_.Stop();
    FindDialog::Close();
    if (EndingQuietly()) {
        keeper_.EndQuietly();
    } else {
        keeper_.Quit();
    }
}

bool PinnetApp::SingleClickShowsMenu(std::uint32_t modifiers) {
    // A plain click shows the notes list; with Shift it shows or hides every
    // note, which a double click could not take back.
    return (modifiers & wkit::IconShift) == 0;
}

wkit::IconAction PinnetApp::ClassifyIconClick(std::uint32_t flags) {
    // A middle click makes a note: what a StatusNotifierItem panel offers
    // where the protocol has no double click.
    if ((flags & wkit::IconMiddle) != 0) {
        return (flags & wkit::IconUp) != 0 ? wkit::IconDefaultCommand : wkit::IconNothing;
    }
    const bool left = (flags & wkit::IconLeft) != 0;
    if (!left || (flags & wkit::IconShift) != 0) {
        return wkit::BaseIconPolicy(flags);
    }
    if ((flags & wkit::IconDown) != 0) {
        leftArmed_ = true;
        return wkit::IconNothing;
    }
    if ((flags & wkit::IconUp) != 0) {
        return leftArmed_ ? wkit::IconShowMenu : wkit::IconNothing;
    }
    if ((flags & wkit::IconDoubleClick) != 0) {
        leftArmed_ = false;
        return wkit::IconDefaultCommand;
    }
    return wkit::BaseIconPolicy(flags);
}

std::shared_ptr<wkit::Menu> PinnetApp::BuildIconMenu(std::shared_ptr<wkit::Menu> menu,
                                                     std::uint32_t flags) {
    CopyEditsIntoNotes();
    if (showPosition_ < 0) {
        std::size_t position = 0;
        if (menu->FindPosition(CommandShowPlaceholder, position)) {
            showPosition_ = static_cast<std::int32_t>(position);
            showPresent_ = true;
        }
    }
    menu->DeleteItem(CommandSaveOpenNotes);
    if (showPosition_ < 0) {
        return menu;
    }
    const bool notesList = (flags & wkit::IconLeft) != 0;
    NoteStore& store = keeper_.Store();
    if (!notesList && store.Count() == 0) {
        if (showPresent_) {
            menu->DeleteItem(CommandShowPlaceholder);
            showPresent_ = false;
        }
        return menu;
    }
    if (!showPresent_) {
        wkit::MenuItem show;
        plat::ResourceID{plat::ResourceID::StringKind, StringShow}.LoadString(show.text);
        show.id = CommandShowPlaceholder;
        menu->Insert(static_cast<std::size_t>(showPosition_), show);
        showPresent_ = true;
    }
    notesMenu_ = std::make_shared<wkit::Menu>();
    if (notesList) {
        plat::String create;
        plat::ResourceID{plat::ResourceID::StringKind, StringCreateNewNote}.LoadString(create);
        notesMenu_->Append(create, CommandNewNote);
        plat::String find;
        plat::ResourceID{plat::ResourceID::StringKind, StringFindNote}.LoadString(find);
        notesMenu_->Append(find, CommandFindNote);
        if (store.Count() > 0) {
            notesMenu_->AppendSeparator();
        }
    }
    for (std::size_t i = 0; i < store.Count(); ++i) {
        Note* note = nullptr;
        if (store.GetAt(i, note)) {
            // Titles are the user's words: an ampersand is shown, not a mnemonic.
            notesMenu_->Append(note->MenuTitle(), CommandNoteList + static_cast<std::int32_t>(i),
                               note->IsVisible(), true);
        }
    }
    if (notesList) {
        return notesMenu_;
    }
    if (wkit::MenuItem* show = menu->FindItem(CommandShowPlaceholder)) {
        show->submenu = notesMenu_;
    }
    return menu;
}

bool PinnetApp::OnCommand(std::int32_t id) {
    NoteStore& store = keeper_.Store();
    if (id >= CommandNoteList && static_cast<std::size_t>(id - CommandNoteList) < store.Count()) {
        Note* note = nullptr;
        if (store.GetAt(static_cast<std::size_t>(id - CommandNoteList), note)) {
            if (PinnetWindow* window = PinnetWindow::Open(*note, &keeper_, true)) {
                window->Activate();
                window->SetFocus();
            }
        }
        return true;
    }
    return ApplicationDialog::OnCommand(id);
}

bool PinnetApp::OnExit() {
    // Closing the main dialog ends the program.
    if (MainDialog() != nullptr) {
        MainDialog()->Destroy();
    }
    return true;
}

bool PinnetApp::OnRemindersChanged() {
    reminders_.Rearm();
    return true;
}

void PinnetApp::RemindersRang(const std::vector<Note*>& notes) {
    // The reminders moved on (or went): saved like any other change.
    keeper_.ChangeMade();
    for (Note* note : notes) {
        if (PinnetWindow* window = PinnetWindow::Open(*note, &keeper_, false)) {
            window->Activate();
        }
        const plat::String title = note->MenuTitle();
        wkit::Desktop::Notify(IsValidUtf8(title) ? title : Windows1252ToUtf8(title),
                              NotificationText(*note));
    }
}

bool PinnetApp::OnFindNote() {
    FindDialog::Open(keeper_);
    return true;
}

bool PinnetApp::OnNewNote() {
    if (PinnetWindow* window = PinnetWindow::Open(keeper_.CreateNote(), &keeper_, false)) {
        window->Activate();
        window->Edit().SetFocus();
    }
    return true;
}

bool PinnetApp::OnShowAll() {
    NoteStore& store = keeper_.Store();
    for (std::size_t i = 0; i < store.Count(); ++i) {
        Note* note = nullptr;
        if (store.GetAt(i, note)) {
            PinnetWindow::Open(*note, &keeper_, false);
        }
    }
    return true;
}

bool PinnetApp::OnHideAll() {
    PinnetWindow::HideAll();
    return true;
}

bool PinnetApp::OnShowOrHide() {
    return PinnetWindow::Count() == 0 ? OnShowAll() : OnHideAll();
}

bool PinnetApp::OnOptions() {
    if (options_ != nullptr) {
        options_->ShowCurrentState();
        options_->Activate();
    }
    return true;
}

bool PinnetApp::OnSaveNow() {
    keeper_.SaveNow();
    return true;
}

bool PinnetApp::OnSaveOpenNotes() {
    keeper_.SaveOpenNotes();
    return true;
}

bool PinnetApp::OnAbout() {
    AboutDialog::Open();
    return true;
}

void PinnetApp::CopyEditsIntoNotes() {
    PinnetWindow::CopyAllEdits();
}

void PinnetApp::OpenNoteWindow(Note& note) {
    // Nobody asked for this window (the start's notes, a merge's new ones):
    // the keyboard stays with whatever has it, maybe a note being typed into.
    PinnetWindow::Open(note, &keeper_, false, false);
}

void PinnetApp::NoteChangedElsewhere(Note& note) {
    PinnetWindow* window = PinnetWindow::Find(note);
    if (!note.IsVisible()) {
        if (window != nullptr) {
            window->Close(false);
        }
    } else if (window != nullptr) {
        window->ShowNoteAgain();
    } else {
        OpenNoteWindow(note);
    }
}

void PinnetApp::MergeFollowed() {
    // What the other side brought may set, move or take away reminders.
    reminders_.Rearm();
}

void PinnetApp::NoteRemovedElsewhere(Note& note) {
    if (PinnetWindow* window = PinnetWindow::Find(note)) {
        window->Close(false);
    }
}

std::vector<Note*> PinnetApp::OpenNotes() {
    std::vector<Note*> notes;
    for (std::size_t i = 0; i < PinnetWindow::Count(); ++i) {
        notes.push_back(PinnetWindow::NoteAt(i));
    }
    return notes;
}

void PinnetApp::Alert(const plat::String& title, const plat::String& text) {
    wkit::Alert(title, text);
}

void PinnetApp::Notice(const plat::String& title, const plat::String& text, const char* topic) {
    wkit::Notice(title, text, topic);
}

bool PinnetApp::AskYesNo(const plat::String& title, const plat::String& text) {
    return wkit::Question(title, text).AskYesNo();
}
