/*
 * Holds the themes with their locks and the selected index, and mirrors both to the settings store
 * as a JSON lock table and integers. A tap on a card reaches ActionWhenSelectTheme, which puts an
 * owned theme in use and saves it, or shows the purchase popup, whose button comes back through
 * UnlockTheme. Loading, selecting and buying all end in RefreshItems, which pushes the state to
 * the cards bound at that moment. Cards are held by plain pointer, so each has to be unbound
 * before it is destroyed.
 */
#include "rewards/ThemeManager.h"

#include <nlohmann/json.hpp>

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "platform/App.h"
#include "platform/settings/KeptObjects.h"
#include "rewards/MoreGemsPopup.h"
#include "rewards/ThemeItem.h"
#include "rewards/UnlockThemePopup.h"
#include "rules/DevLog.h"

namespace chess {

ThemeManager& ThemeManager::Instance() { return platform::Kept<ThemeManager>(); }

ThemeManager::ThemeManager() {
    // Each entry keeps a pointer to its look, so the table behind ThemeLooks() must stay in place
    // as long as the catalogue lives.
    for (const ThemeLook& look : ThemeLooks()) themes.push_back({nullptr, look.name, &look, true});
    if (!LoadSave()) SetFirstStartState();
}

void ThemeManager::SetFirstStartState() {
    for (Theme& theme : themes) theme.isLock = true;
    // Needs at least one look in the catalogue; LoadSave relies on the same.
    themes[0].isLock = false;
    themeSelectedIndex = 0;
    RefreshItems();
}

bool ThemeManager::LoadSave() {
    SettingsStore& store = GetSettingsStore();
    const std::string stored = store.GetString(StoredKeys::THEME_DATA);
    if (stored.empty()) return false;
    // A damaged or foreign text must not take the catalogue down: it counts as nothing stored.
    const nlohmann::json data = nlohmann::json::parse(stored, nullptr, false);
    const std::int64_t selected = store.GetInt(StoredKeys::THEME_SELECTED, 0);
    // A theme without a member (stored before it existed) stays locked; members of themes
    // beyond the catalogue are ignored.
    std::vector<bool> locks(themes.size(), true);
    // Text that did not parse, or is not an object, skips the loop; a member that is not a boolean
    // ends it. In a catalogue of three, {"0":false,"2":false} gives unlocked, locked, unlocked.
    bool valid = data.is_object();
    for (size_t i = 0; valid && i < themes.size(); ++i) {
        const auto member = data.find(std::to_string(i));
        if (member == data.end()) continue;
        valid = member->is_boolean();
        if (valid) locks[i] = member->get<bool>();
    }
    // Up to here only the local locks were filled, so returning false leaves the catalogue as it
    // was before the call.
    if (!valid) {
        DevLog("Stored theme data is damaged, starting with the first theme: " + stored);
        return false;
    }
    for (size_t i = 0; i < themes.size(); ++i) themes[i].isLock = locks[i];
    themes[0].isLock = false;  // the first theme is free
    themeSelectedIndex = static_cast<std::int32_t>(selected);
    // Runs after theme 0 was unlocked, so falling back to index 0 always lands on an owned theme.
    // The fallback changes memory only; the stored selection stays until the next write.
    if (!IsThemeIndex(selected) || themes[static_cast<size_t>(selected)].isLock) {
        DevLog("Stored theme selection " + std::to_string(selected) +
               " is not an owned theme, using the first theme");
        themeSelectedIndex = 0;
    }
    RefreshItems();
    return true;
}

void ThemeManager::ActionWhenSelectTheme(int index) {
    if (!IsThemeIndex(index)) return;
    const Theme& theme = themes[static_cast<size_t>(index)];
    if (!theme.isLock) {
        // Must come before OnSave, which stores whatever themeSelectedIndex holds.
        OnSetTheme(index);
        OnSave();
        return;
    }
    if (platform::App* app = platform::App::Current()) {
        UnlockThemePopup::Register(*app);
        // The popup reads these values by position: index first, name second.
        app->popups().Show(UnlockThemePopup::ID,
                           {platform::PopupValue(std::int64_t{index}), theme.name});
    }
}

void ThemeManager::OnSetTheme(int idx) {
    if (!IsThemeIndex(idx)) return;
    themeSelectedIndex = idx;
    SaveManager::THEME_TYPE(idx);
    RefreshItems();
}

// Works on a copy of the locks: the state as it would be after the purchase goes along with the
// price, and the catalogue itself changes only once the spending has succeeded. A refused purchase
// therefore leaves locks, selection and cards untouched.
bool ThemeManager::UnlockTheme(int themeIndex) {
    if (!IsThemeIndex(themeIndex) || !themes[static_cast<size_t>(themeIndex)].isLock) return false;
    platform::App* app = platform::App::Current();
    if (app == nullptr) return false;
    // The gems and the ownership go in one write: a kill between them would lose the gems.
    std::vector<bool> locks = Locks();
    locks[static_cast<size_t>(themeIndex)] = false;
    if (!SpendGemsOrAsk(*app, THEME_PRICE, StoredState(locks, themeIndex))) return false;
    themes[static_cast<size_t>(themeIndex)].isLock = false;
    themeSelectedIndex = themeIndex;
    RefreshItems();
    return true;
}

void ThemeManager::OnSave() {
    const std::vector<SettingsStore::Change> changes = StoredState(Locks(), themeSelectedIndex);
    // Relies on StoredState putting the lock table first and as a string; reordering its entries
    // would break this access.
    DevLog(std::get<std::string>(changes[0].value));
    GetSettingsStore().Write(changes);
}

std::vector<bool> ThemeManager::Locks() const {
    std::vector<bool> locks;
    for (const Theme& theme : themes) locks.push_back(theme.isLock);
    return locks;
}

// Takes the locks and selection as arguments instead of reading the members, so UnlockTheme can
// describe a state that is not yet in force. With three themes and only the second locked, the
// text is {"0":false,"1":true,"2":false}. The selection goes under two keys, of which LoadSave
// reads THEME_SELECTED.
std::vector<SettingsStore::Change> ThemeManager::StoredState(const std::vector<bool>& locks,
                                                             std::int32_t selected) const {
    nlohmann::json data = nlohmann::json::object();
    for (size_t i = 0; i < locks.size(); ++i) data[std::to_string(i)] = static_cast<bool>(locks[i]);
    return {{std::string(StoredKeys::THEME_DATA), data.dump()},
            {std::string(StoredKeys::THEME_SELECTED), std::int64_t{selected}},
            {std::string(StoredKeys::THEME_TYPE), std::int64_t{selected}}};
}

const ThemeLook& ThemeManager::ThemeInUse() const {
    // themeSelectedIndex is public, so an index out of range falls back to the first look instead
    // of reading past the table.
    return ThemeLooks()[static_cast<size_t>(IsThemeIndex(themeSelectedIndex) ? themeSelectedIndex
                                                                             : 0)];
}

// The card's levelIndex must be set before this call. An entry holds one card, so a second card
// for the same theme replaces the first.
void ThemeManager::Bind(ThemeItem& item) {
    if (!IsThemeIndex(item.levelIndex)) return;
    themes[static_cast<size_t>(item.levelIndex)].item = &item;
    RefreshItems();
}

void ThemeManager::Unbind(const ThemeItem& item) {
    for (Theme& theme : themes) {
        // Compares addresses, not indices, so a card that was already replaced cannot detach its
        // successor.
        if (theme.item == &item) theme.item = nullptr;
    }
}

void ThemeManager::RefreshItems() {
    for (size_t i = 0; i < themes.size(); ++i) {
        if (themes[i].item == nullptr) continue;
        themes[i].item->Show(themes[i].isLock, static_cast<std::int32_t>(i) == themeSelectedIndex);
    }
}

}  // namespace chess
