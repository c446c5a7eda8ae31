/*
 * Returns two built-in notes as complete notes-file text. Each has a header line, then one note
 * block with its times, position, size, colour, visibility and guid, then its contents between
 * [start:contents] and [end:contents], each contents line starting with '#'. The texts are raw
 * string literals, so the returned pointers stay valid for the whole program and no caller frees
 * them.
 */
#include "notes/DefaultNotes.h"

const char* HowToUseNote() {
    // The raw literal needs no escaping for the quotes in the contents. It ends after the newline
    // that follows [end:note].
    return R"(!Noterix: 1.06
[start:note]
time-created: 2026/12/01 09:00
time-modified: 2026/12/01 09:00
time-accessed: 2026/12/01 09:00
position: 72 59
size: 296 216
colour: #FFFFCC
visible: yes
guid: 6c5b4a3f2e1d5c8ae0463d9b7e2a1c4f
[start:contents]
#Noterix - How to Use
#
#Noterix keeps sticky notes on your desktop. It lives as an icon in the notification area of your panel; on a desktop without one, your notes show all the same and a note's title strip offers the icon's menu.
#
#- Double-click the icon to create a new note (on panels that know no double click, middle-click it).
#- Click the icon to see the list of your notes; pick one to show it, or choose "Find a note..." and type a few letters of it.
#- Right-click the icon for the main menu: show or hide all notes, save now, options and exit.
#- Drag a note by its title strip to move it; drag its edges to resize it.
#- Double-click the title strip to fold the note to its title, and again to unfold it.
#- The minimise button on the title strip hides the note; hidden notes stay in the list. The close box deletes it, after asking.
#- Right-click the title strip to change the note's colour, hide it or delete it; its Noterix menu is the icon's menu.
#- In a note, Shift+F10 or the menu key opens the note's menu (colours, fold, hide, delete, and Options, About and Exit under Noterix); Ctrl+N makes a new note, Ctrl+F finds one, Ctrl+W deletes this one after asking, Escape hides it. Escape closes any dialog.
#- From a terminal or a keyboard shortcut, Noterix --new-note, --show-all, --hide-all, --toggle, --save or --quit asks the running Noterix to do just that.
#
#The first line of a note is its title in the lists.
#
#Noterix now starts by itself when you log in. Untick "Start Noterix when I log in" in its Options to stop that, or tick it again to bring it back.
#
#Your notes are kept in the file Noterix.notes in your Documents folder. They are saved within a minute of a change, and when you exit. The file is plain text: you can copy it to another computer, or keep the folder in sync with one; changes made on the other side are merged note by note.
#
#This note can be deleted like any other; it will not come back.
[end:contents]
[end:note]
)";
}

const char* VersionHistoryNote() {
    // The layout is the same as the first note's, but placed differently. The first note spans x
    // 72 to 368 (72 + 296), and this one starts at x 400, so the two do not overlap. The fixed
    // guid gives every copy made from this text the same identifier.
    return R"(!Noterix: 1.06
[start:note]
time-created: 2026/12/01 09:00
time-modified: 2026/12/01 09:00
time-accessed: 2026/12/01 09:00
position: 400 90
size: 296 216
colour: #CCFFFF
visible: yes
guid: e7b5f3d1a9c7e5b0d648f3a1b4c9e2d7
[start:contents]
#Noterix - Version History
#
#1.06
#- Runs on Linux desktops, with its icon in the notification area.
#- Notes are saved to a new file first and then put in place, so a full disk or a crash can no longer damage the notes you already have.
#- A notes file that cannot be read is kept aside instead of replaced.
#- A notes file that another program changed (a sync tool, another computer) is merged note by note: nothing on either side is lost.
#- Works without a notification area; a second start passes its command (--new-note, --show-all, --hide-all, --toggle, --save, --quit) to the running copy.
#- Empty lines at the start of a note are kept.
#- Only one copy of Noterix works on your notes at a time.
#- Settings live in ~/.config/Tallowbrook/Noterix.conf.
#
#1.05
#- The notes file is now called Noterix.notes; an older notes.pinnet is renamed on first use.
#- Notes remember whether they are folded.
#
#1.04
#- Each note keeps an identifier, so notes can be merged without duplicates.
[end:contents]
[end:note]
)";
}
