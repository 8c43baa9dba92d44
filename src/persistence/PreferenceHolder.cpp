/*
 * Keeps named switches in memory, loads them from one JSON text in the settings store and writes
 * the whole set back on a change. A switch's index is its position in the member list given to the
 * constructor, and it is not range-checked.
 */
#include "persistence/PreferenceHolder.h"

#include <nlohmann/json.hpp>

#include "persistence/StoredSettings.h"
#include "rules/DevLog.h"

namespace chess {

PreferenceHolder::PreferenceHolder(std::string_view key,
                                   std::initializer_list<std::string_view> members, bool defaultOn)
    : key_(key),
      members_(members.begin(), members.end()),
      flags_(members_.size(), defaultOn),
      defaultOn_(defaultOn) {
    Reload();
}

void PreferenceHolder::Reload() {
    // Defaults go in first, so every early return below leaves a complete set and no value from an
    // earlier load survives.
    flags_.assign(members_.size(), defaultOn_);
    const std::string fallback = defaultOn_ ? "on" : "off";
    const std::string stored = GetSettingsStore().GetString(key_);
    if (stored.empty()) return;
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test below.
    const nlohmann::json value = nlohmann::json::parse(stored, nullptr, false);
    if (!value.is_object()) {
        DevLog("preference " + key_ + " is not a JSON object; using " + fallback);
        return;
    }
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const auto member = value.find(members_[i]);
        // For the sound switches, {"is_music_on":false} gives music off and effects at their
        // default, on.
        if (member != value.end() && member->is_boolean()) {
            flags_[i] = member->get<bool>();
        } else {
            DevLog("preference " + key_ + " has no boolean " + members_[i] + "; using " + fallback);
        }
    }
}

void PreferenceHolder::SetFlag(std::size_t index, bool isOn) {
    if (flags_[index] == isOn) return;
    flags_[index] = isOn;
    Write();
}

void PreferenceHolder::Write() const {
    // The ordered type keeps the members in list order.
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < members_.size(); ++i) value[members_[i]] = bool(flags_[i]);
    GetSettingsStore().SetString(key_, value.dump());
}

}  // namespace chess
