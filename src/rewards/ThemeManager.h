#pragma once

#include <cstdint>
#include <vector>

#include "platform/settings/SettingsStore.h"
#include "rewards/Theme.h"

namespace chess {

// The theme catalogue: which themes the player owns and which one the board uses. One for the
// app; it reads the stored state when it is first used and writes it at every selection and
// purchase ("_THEME_DATA", "_THEME_SELECTED", "_THEME_TYPE").
class ThemeManager {
public:
    static ThemeManager& Instance();
    ThemeManager();

    // Reads the stored state; false (first-start state: theme 0 owned and selected) when none is
    // stored, or when it is damaged, which is logged.
    bool LoadSave();
    // An owned theme becomes the one in use; a locked one opens "unlock_theme_popup".
    void ActionWhenSelectTheme(int index);
    void OnSetTheme(int idx);
    // Buys a locked theme for THEME_PRICE gems and puts it in use; "more_gems_popup" when the
    // balance is short. Does nothing for an owned theme. True when it was bought.
    bool UnlockTheme(int themeIndex);
    void OnSave();

    // The look the board draws now.
    const ThemeLook& ThemeInUse() const;

    // Entries on screen show the catalogue's state; they bind themselves while they live.
    void Bind(ThemeItem& item);
    void Unbind(const ThemeItem& item);
    void RefreshItems();

    std::vector<Theme> themes;
    std::int32_t themeSelectedIndex = 0;

private:
    void SetFirstStartState();
    // What OnSave stores for these locks and this selection (which is also the theme in use).
    std::vector<SettingsStore::Change> StoredState(const std::vector<bool>& locks,
                                                   std::int32_t selected) const;
    std::vector<bool> Locks() const;
};

}  // namespace chess
