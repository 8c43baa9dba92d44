#pragma once

#include <functional>
#include <string>

#include "platform/App.h"
#include "platform/Node.h"
#include "platform/Widgets.h"

namespace chess {

// The common frame of the small profile-based hub screens: background, title, and a column of
// wide buttons.
class ProfileScreenLayout {
public:
    ProfileScreenLayout(platform::Node& root, const std::string& title,
                        const std::string& subtitle);

    platform::Button* AddButton(const std::string& buttonName, const std::string& caption,
                                std::function<void()> onClick, bool primary = false);
    // The back button at the top left, as on every other screen.
    platform::Button* AddBackButton(platform::App& app, std::function<void()> onClick);

private:
    platform::Node& root_;
    float nextY_ = 620.0f;
};

}  // namespace chess
