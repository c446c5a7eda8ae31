#pragma once

#include "notes/NotesKeeper.h"
#include "notes/NotesUser.h"
#include "notes/ReminderClock.h"
#include "plat/CommandChannel.h"
#include "tray/StartRequests.h"
#include "wkit/Application.h"

class OptionsDialog;

// The program: an icon in the notification area, the notes behind it, and
// the options dialog as its hidden main dialog.
class PinnetApp : public wkit::ApplicationDialog, public NotesUser {
public:
    PinnetApp();
    ~PinnetApp() override; // slot 0

    bool OnCommand(std::int32_t id) override;                         // slot 2
    bool OnStart() override;                                          // slot 5
    void OnQuit() override;                                           // slot 6
    bool CreateMainWindow() override;                                 // slot 7
    wkit::IconAction ClassifyIconClick(std::uint32_t flags) override; // slot 9
    bool SingleClickShowsMenu(std::uint32_t modifiers) override;
    std::shared_ptr<wkit::Menu> BuildIconMenu(std::shared_ptr<wkit::Menu> menu,
                                              std::uint32_t flags) override; // slot 10
    wkit::Dialog* CreateMainDialog() override;                               // slot 12

    // NotesUser: what the notes keeper asks of the windows and the user.
    void CopyEditsIntoNotes() override;
    void OpenNoteWindow(Note& note) override;
    void NoteChangedElsewhere(Note& note) override;
    void NoteRemovedElsewhere(Note& note) override;
    void MergeFollowed() override;
    std::vector<Note*> OpenNotes() override;
    void Alert(const plat::String& title, const plat::String& text) override;
    void Notice(const plat::String& title, const plat::String& text, const char* topic) override;
    bool AskYesNo(const plat::String& title, const plat::String& text) override;
    bool HandToRunningCopy(const plat::FileSpec& channel) override;

    // What this start asks for: a plain start shows the notes, an option of
    // the command line names another request. Done here when this copy
    // looks after the notes, or handed to the copy that does.
    void SetStartRequest(const StartRequest& request, bool given, const char* argument = "");
    // Takes the requests of later starts; the answer to one, and the
    // command to run once it is sent.
    void ServeLaterStarts();
    void StopServing();
    plat::String AnswerRequest(const plat::CommandRequest& request, std::int32_t& command);

    NotesKeeper& Keeper() { return keeper_; }

    bool OnExit();
    bool OnNewNote();
    bool OnShowAll();
    bool OnHideAll();
    bool OnShowOrHide();
    bool OnOptions();
    bool OnSaveNow();
    bool OnSaveOpenNotes();
    bool OnAbout();
    // Every note shown and brought forward: what a plain second start asks.
    bool OnShowAndRaise();
    // The notes the last --find named, shown and brought forward.
    bool OnShowFound();
    bool OnFindNote();
    bool OnRemindersChanged();
    // Reminders that rang: each note shown and brought forward, and the
    // desktop told, where it shows notifications.
    void RemindersRang(const std::vector<Note*>& notes);
    ReminderClock& Reminders() { return reminders_; }

    const wkit::CommandMap* GetCommandMap() const override { return &commandMap; }
    static const wkit::CommandMap commandMap;

private:
    // While the user is idle, the icon's menus are built ahead of the next
    // click: a list of thousands of notes then shows at once.
    class MenuWarmer : public wkit::IdleHandler {
    public:
        explicit MenuWarmer(PinnetApp& app) : app_(app) {}
        bool OnIdle(std::uint32_t) override {
            app_.PrepareIconMenus();
            return false;
        }

    private:
        PinnetApp& app_;
    };

    NotesKeeper keeper_;
    ReminderClock reminders_{keeper_.Store(),
                             [this](const std::vector<Note*>& notes) { RemindersRang(notes); }};
    // The main dialog, owned by the application object.
    OptionsDialog* options_ = nullptr;
    // A left press on the icon arms the left button; its release then shows
    // the notes list.
    bool leftArmed_ = false;
    plat::CommandChannel channel_;
    const StartRequest* request_ = &StartRequests()[0];
    bool requestGiven_ = false;
    plat::String requestArgument_;
    std::vector<Note*> found_;
    MenuWarmer menuWarmer_{*this};
    std::int32_t showPosition_ = -1;
    bool showPresent_ = true;
    std::shared_ptr<wkit::Menu> notesMenu_;
};
