/*
 * Describes the tray program's icon, menus and dialogs as constant templates keyed by the ids of
 * TrayResources.h, and hands them to the GUI library's registry in InstallTrayResources. Menu
 * items carry the command ids that the program's handlers answer to, and dialog controls carry the
 * ids that dialog code looks them up by. Only the registration happens at run time, so moving a
 * control means changing its numbers here and nothing else.
 */
#include "tray/TrayResources.h"

#include "wkit/StandardDialogs.h"
#include "wkit/Templates.h"

#include <iterator>

namespace {

using wkit::ControlKind;
using Item = wkit::MenuTemplateItem;

// A yellow note with a folded corner.
const char* const noteIcon[] = {
    "16 16 4 1",        ". c None",         "y c #FFF06A",      "b c #806000",
    "f c #D8C040",      "................", ".bbbbbbbbbbbb...", ".byyyyyyyyyyfb..",
    ".byyyyyyyyyyffb.", ".byyyyyyyyyyyyb.", ".byyyyyyyyyyyyb.", ".byyyyyyyyyyyyb.",
    ".byyyyyyyyyyyyb.", ".byyyyyyyyyyyyb.", ".byyyyyyyyyyyyb.", ".byyyyyyyyyyyyb.",
    ".byyyyyyyyyyyyb.", ".byyyyyyyyyyyyb.", ".byyyyyyyyyyyyb.", ".bbbbbbbbbbbbbb.",
    "................",
};
constexpr wkit::IconTemplate icon{IconNoterix, noteIcon, "org.noterix.Noterix"};

// A Popup heading is followed by its entries and closed by End, and std::size below counts the End
// row as well. Application::LoadIconMenu uses the first item of a loaded menu that has a submenu.
constexpr Item trayItems[] = {
    {Item::Popup, "Tray", 0},
    {Item::Item, "Create &new note...", CommandNewNote},
    {Item::Item, "&Find a note...", CommandFindNote},
    {Item::Separator, nullptr, 0},
    {Item::Item, "&Show all", CommandShowAll},
    {Item::Item, "&Hide all", CommandHideAll},
    {Item::Item, "Show", CommandShowPlaceholder},
    {Item::Separator, nullptr, 0},
    {Item::Item, "Sa&ve now", CommandSaveNow},
    {Item::Item, "Save open notes", CommandSaveOpenNotes},
    {Item::Item, "&Options...", CommandOptions},
    {Item::Item, "&About", CommandAbout},
    {Item::Separator, nullptr, 0},
    {Item::Item, "E&xit", CommandExit},
    {Item::End, nullptr, 0},
};
constexpr wkit::MenuTemplate trayMenu{MenuTray, trayItems, std::size(trayItems)};

// Its first two entries match the colour menu's, so hide and delete keep their places whichever of
// the two is shown.
constexpr Item plainCaptionItems[] = {
    {Item::Popup, "Note", 0},
    {Item::Item, "&Hide note", CommandHideNote},
    {Item::Item, "&Delete note", CommandDeleteNote},
    {Item::End, nullptr, 0},
};
constexpr wkit::MenuTemplate plainCaptionMenu{MenuCaptionPlain, plainCaptionItems,
                                              std::size(plainCaptionItems)};

// The fixed colours follow the menu's order, not their command ids: Orange (32794) and Cyan
// (32795) come before White (32793).
constexpr Item colourCaptionItems[] = {
    {Item::Popup, "Note", 0},
    {Item::Item, "&Hide note", CommandHideNote},
    {Item::Item, "&Delete note", CommandDeleteNote},
    {Item::Separator, nullptr, 0},
    {Item::Item, "Yellow", CommandYellow},
    {Item::Item, "Green", CommandGreen},
    {Item::Item, "Blue", CommandBlue},
    {Item::Item, "Pink", CommandPink},
    {Item::Item, "Orange", CommandOrange},
    {Item::Item, "Cyan", CommandCyan},
    {Item::Item, "White", CommandWhite},
    {Item::Item, "&Custom colour...", CommandPickColour},
    {Item::End, nullptr, 0},
};
constexpr wkit::MenuTemplate colourCaptionMenu{MenuCaptionColours, colourCaptionItems,
                                               std::size(colourCaptionItems)};

// A single edit control that covers the whole 50 by 30 template.
constexpr wkit::ControlTemplate noteControls[] = {
    {ControlKind::Edit, ControlNoteEdit, "", 0, 0, 50, 30,
     wkit::MultiLine | wkit::WantReturn | wkit::VerticalScroll},
};
constexpr wkit::DialogTemplate noteDialog =
    // The text at the size the person chose for the desktop, as the other
    // programs show theirs.
    wkit::MakeDialogTemplate(DialogNote, "Noterix", nullptr, 0, 50, 30,
                             wkit::SizingBorder | wkit::GripOverCorner | wkit::ToolWindow |
                                 wkit::OwnCaption | wkit::MinimiseBox,
                             noteControls);

// The check boxes stand 15 units apart (7, 22, 37, 52, 67), with OK below them at 91; adding a box
// means moving OK and raising the dialog's height of 112.
constexpr wkit::ControlTemplate optionControls[] = {
    {ControlKind::CheckBox, ControlAskDelete, "&Prompt for confirmation when deleting notes", 7, 7,
     161, 10},
    {ControlKind::CheckBox, ControlScrollBars, "Show &scroll bars on notes", 7, 22, 161, 10},
    {ControlKind::CheckBox, ControlColours, "Show &coloured notes", 7, 37, 161, 10},
    {ControlKind::CheckBox, ControlOnTop, "Always show notes on &top of other windows", 7, 52, 161,
     10},
    {ControlKind::CheckBox, ControlLoginStart, "Start Noterix when I &log in", 7, 67, 161, 10},
    {ControlKind::DefaultButton, 1, "OK", 62, 91, 50, 14},
};
constexpr wkit::DialogTemplate optionsDialog =
    wkit::MakeDialogTemplate(DialogOptions, "Noterix Options", "MS Sans Serif", 8, 175, 112,
                             wkit::NoCloseBox, optionControls);

// The two unnamed statics use the literal ids 1040 and 1041, which lie in the gap the TrayId
// control ids leave between 1039 and 1042.
constexpr wkit::ControlTemplate aboutControls[] = {
    {ControlKind::CentredStatic, ControlVersion, "Noterix vX.XX", 7, 7, 143, 10},
    {ControlKind::CentredStatic, 1040, "Sticky notes that live in the notification area.", 7, 22,
     143, 18},
    {ControlKind::CentredStatic, 1041, "Made by Tallowbrook.", 7, 44, 143, 10},
    {ControlKind::CentredStatic, ControlWebAddress, "https://tallowbrook.example/noterix/", 7, 58,
     143, 10},
    {ControlKind::DefaultButton, 1, "OK", 53, 77, 50, 14},
};
constexpr wkit::DialogTemplate aboutDialog = wkit::MakeDialogTemplate(
    DialogAbout, "About Noterix", "MS Sans Serif", 8, 157, 98, 0, aboutControls);

// Show takes id 1 and Close takes id 2, the same ids the other dialogs give OK and Cancel. The
// list reaches 193 (7 plus 186), as the field's 50 plus 143 does.
constexpr wkit::ControlTemplate findControls[] = {
    {ControlKind::Static, ControlFindLabel, "&Look for:", 7, 9, 40, 10},
    {ControlKind::Edit, ControlFindText, "", 50, 7, 143, 12},
    {ControlKind::List, ControlFindList, "", 7, 24, 186, 140},
    {ControlKind::DefaultButton, 1, "&Show", 89, 169, 50, 14},
    {ControlKind::Button, 2, "Close", 143, 169, 50, 14},
};
constexpr wkit::DialogTemplate findDialog = wkit::MakeDialogTemplate(
    DialogFind, "Find a note", "MS Sans Serif", 8, 200, 190, wkit::SizingBorder, findControls);

// The label gives the typed format, and the problem static starts empty. The three buttons are 58
// wide, at 7, 71 and 135 with 6 units between them, so the last ends at 193 like the fields above.
// Ids 1, ControlNoReminder and 2 match ReminderDialog's OnOK, OnNoReminder and OnCancel.
constexpr wkit::ControlTemplate reminderControls[] = {
    {ControlKind::Static, ControlReminderLabel, "When (year/month/day hours:minutes):", 7, 7, 186,
     10},
    {ControlKind::Edit, ControlReminderWhen, "", 7, 19, 186, 12},
    {ControlKind::Static, ControlReminderRepeatLabel, "Repeat:", 7, 37, 186, 10},
    {ControlKind::List, ControlReminderRepeat, "", 7, 49, 186, 34},
    {ControlKind::Static, ControlReminderProblem, "", 7, 87, 186, 18},
    {ControlKind::DefaultButton, 1, "Remind me", 7, 109, 58, 14},
    {ControlKind::Button, ControlNoReminder, "&No reminder", 71, 109, 58, 14},
    {ControlKind::Button, 2, "Cancel", 135, 109, 58, 14},
};
constexpr wkit::DialogTemplate reminderDialog = wkit::MakeDialogTemplate(
    DialogReminder, "Remind me", "MS Sans Serif", 8, 200, 130, 0, reminderControls);

} // namespace

// The standard dialogs are registered first, then each template by its address; all of them are
// namespace-scope constants, so those addresses stay valid for the whole run.
void InstallTrayResources() {
    wkit::RegisterStandardDialogs();
    wkit::TemplateRegistry::Add(&icon);
    wkit::TemplateRegistry::Add(&trayMenu);
    wkit::TemplateRegistry::Add(&plainCaptionMenu);
    wkit::TemplateRegistry::Add(&colourCaptionMenu);
    wkit::TemplateRegistry::Add(&noteDialog);
    wkit::TemplateRegistry::Add(&optionsDialog);
    wkit::TemplateRegistry::Add(&aboutDialog);
    wkit::TemplateRegistry::Add(&findDialog);
    wkit::TemplateRegistry::Add(&reminderDialog);
}
