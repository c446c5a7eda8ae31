/*
 * Menus are trees of MenuItem values held in vectors, with submenus shared through shared_ptr.
 * Load builds one from a flat registered template. Showing, preparing and dismissing are handed to
 * the current application back-end's menu service, and each of these does nothing, or returns 0,
 * when there is no back-end. Lookups by command id search one level (FindPosition, and so
 * DeleteItem) or the whole tree depth-first (FindItem).
 */
#include "wkit/Menu.h"

#include "wkit/ApplicationBackend.h"
#include "wkit/Desktop.h"

namespace wkit {

// Returns nullptr when no template is registered under the id.
std::shared_ptr<Menu> Menu::Load(std::uint16_t id) {
    const MenuTemplate* source = TemplateRegistry::Menu(id);
    if (source == nullptr) {
        return nullptr;
    }
    auto root = std::make_shared<Menu>();
    // levels is a stack of the menus being filled: a Popup pushes its new submenu and End pops it.
    // For example, Item A, Popup P, Item B, End, Item C gives the root A, P and C, and gives P
    // only B.
    std::vector<Menu*> levels{root.get()};
    for (std::size_t i = 0; i < source->count; ++i) {
        const MenuTemplateItem& item = source->items[i];
        Menu& current = *levels.back();
        switch (item.kind) {
        case MenuTemplateItem::Item:
            current.Append(item.text, item.id);
            break;
        case MenuTemplateItem::Separator:
            current.AppendSeparator();
            break;
        case MenuTemplateItem::Popup: {
            auto submenu = std::make_shared<Menu>();
            current.AppendSubmenu(item.text, submenu);
            levels.push_back(submenu.get());
            break;
        }
        case MenuTemplateItem::End:
            // An End at root level is ignored, so the stack never empties and levels.back() stays
            // valid.
            if (levels.size() > 1) {
                levels.pop_back();
            }
            break;
        }
    }
    return root;
}

bool Menu::FindPosition(std::int32_t id, std::size_t& position) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Separators never match, whatever id they carry.
        if (items_[i].kind != MenuItem::Separator && items_[i].id == id) {
            position = i;
            return true;
        }
    }
    return false;
}

MenuItem* Menu::FindItem(std::int32_t id) {
    for (MenuItem& item : items_) {
        if (item.kind != MenuItem::Separator && item.id == id) {
            return &item;
        }
        // The item's own id is checked before its submenu is searched, so the first match in
        // depth-first order wins.
        if (item.submenu) {
            if (MenuItem* found = item.submenu->FindItem(id)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Only the top level is searched, so items inside submenus cannot be deleted this way.
bool Menu::DeleteItem(std::int32_t id) {
    std::size_t position = 0;
    if (!FindPosition(id, position)) {
        return false;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

void Menu::Insert(std::size_t position, const MenuItem& item) {
    // A position past the end is clamped, which turns Insert into an append.
    if (position > items_.size()) {
        position = items_.size();
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), item);
}

void Menu::Append(const plat::String& text, std::int32_t id, bool checked, bool literal) {
    MenuItem item;
    item.text = text;
    item.id = id;
    item.checked = checked;
    item.literal = literal;
    items_.push_back(item);
}

void Menu::AppendSeparator() {
    MenuItem item;
    item.kind = MenuItem::Separator;
    items_.push_back(item);
}

void Menu::AppendSubmenu(const plat::String& text, std::shared_ptr<Menu> submenu) {
    MenuItem item;
    item.kind = MenuItem::Submenu;
    item.text = text;
    item.submenu = std::move(submenu);
    items_.push_back(item);
}

std::int32_t Menu::Track() const {
    return TrackAt(Desktop::CursorPosition());
}

std::int32_t Menu::TrackAt(Point at, MenuCorner corner) const {
    ApplicationImp* backend = ApplicationImp::Current();
    // Without a back-end this returns 0, the same value as no choice.
    return backend != nullptr ? backend->Menus().TrackMenuAt(*this, at, corner) : 0;
}

void Menu::Prepare() const {
    if (ApplicationImp* backend = ApplicationImp::Current()) {
        backend->Menus().PrepareMenu(*this);
    }
}

void Menu::DismissShown() {
    if (ApplicationImp* backend = ApplicationImp::Current()) {
        backend->Menus().DismissMenu();
    }
}

} // namespace wkit
