#pragma once

#include "notes/NoteIndex.h"
#include "wkit/Controls.h"

#include <memory>
#include <vector>

class FindDialog;
class NotesKeeper;

// The search field: the keys that move among the notes found go to the
// list below it, and Enter shows the chosen note.
class SearchField : public wkit::EditBox {
public:
    explicit SearchField(FindDialog& dialog) : dialog_(dialog) {}
    bool OnKeyDown(std::int32_t key, std::uint32_t flags) override; // slot 21
    bool WantsKey(std::int32_t key) override;                       // slot 24

private:
    FindDialog& dialog_;
};

// Every note in a list that scrolls, however many there are, filtered by
// what is typed above it (title and text, whatever the case and accents);
// Enter, Show or a double click shows the chosen note. At most one is open.
class FindDialog : public wkit::Dialog {
public:
    static void Open(NotesKeeper& keeper);
    // Closes the open one (the program ends).
    static void Close();
    // The open one; none when closed.
    static FindDialog* Current();

    bool OnInitDialog() override; // slot 32
    bool OnOK() override;         // slot 30: Show
    bool OnCancel() override;     // slot 31: Escape or Close

    // The titles the list shows, in its order.
    std::vector<plat::String> FoundTitles() const;
    SearchField& Field() { return field_; }
    // The list follows the search field.
    bool OnSearchChanged(std::int32_t control, std::int32_t code, std::intptr_t extra);
    bool OnLineChosen(std::int32_t control, std::int32_t code, std::intptr_t extra);
    // Moves the list's choice by lines, staying within the list.
    void MoveChoice(std::int32_t lines);

    const wkit::CommandMap* GetCommandMap() const override { return &commandMap; }
    static const wkit::CommandMap commandMap;
    // A page of the list for Page Up and Page Down.
    static constexpr std::int32_t PageLines = 10;

private:
    explicit FindDialog(NotesKeeper& keeper);
    void ShowFound();
    void Finish();

    NotesKeeper& keeper_;
    SearchField field_;
    wkit::ListBox list_;
    std::unique_ptr<NoteIndex> index_;
    std::vector<std::size_t> found_; // entries of the index
};
