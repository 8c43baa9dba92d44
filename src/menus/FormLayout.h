#pragma once

#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

// A column of captioned fields and drop-downs on a profile or saved-game screen.
class FormLayout {
public:
    FormLayout(platform::Node& parent, float top);

    platform::InputField* AddField(
        const std::string& fieldName, const std::string& caption, const std::string& placeholder,
        platform::InputField::ContentType type = platform::InputField::ContentType::Standard);
    platform::Dropdown* AddDropdown(const std::string& dropdownName, const std::string& caption,
                                    std::vector<std::string> choices);
    float NextY() const { return nextY_; }

private:
    void Caption(const std::string& captionName, const std::string& caption);

    platform::Node& parent_;
    float nextY_;
};

// The strength drop-down's entries: a prompt at index 0, then the five strengths.
std::vector<std::string> StrengthDropdownOptions();
// The strength code of a drop-down index ("0".."4"), or "" for the prompt or anything else.
std::string StrengthCodeOfDropdown(int index);

}  // namespace chess
