#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace chess {

// On/off switches kept under one key of the settings store as a compact JSON object of booleans
// ({"is_coordinates_on":true}). Absent, empty or unreadable: every switch has its default (on
// unless the holder says otherwise). A switch is written back only when it changes.
class PreferenceHolder {
public:
    // Reads the key again (at start-up, or after the store was reopened).
    void Reload();

protected:
    PreferenceHolder(std::string_view key, std::initializer_list<std::string_view> members,
                     bool defaultOn = true);
    ~PreferenceHolder() = default;

    bool Flag(std::size_t index) const { return flags_[index]; }
    void SetFlag(std::size_t index, bool isOn);

private:
    void Write() const;

    std::string key_;
    std::vector<std::string> members_;
    std::vector<bool> flags_;
    bool defaultOn_;
};

}  // namespace chess
