#pragma once

#include <string>
#include <vector>

#include "menus/SwitchHandler.h"
#include "platform/App.h"
#include "platform/Node.h"
#include "platform/Widgets.h"

namespace chess {

// The settings tab's content: the five switches, and the rate, privacy and language rows.
class SettingsPanel : public platform::Node {
public:
    SettingsPanel(platform::App& app, platform::Vec2 panelSize);

    // Opens this app's store page.
    void OnClickRate();
    // Opens the privacy policy.
    void OnClickPrivacy();
    // The profile screens, for the profile the menu plays for.
    void OnClickProfile();
    void ShowProfileName(const std::string& name);
    // Only English for now.
    void OnClickLanguage() {}

    std::vector<SwitchHandler*> switches;
    platform::Button* btnRate;
    platform::Button* btnPrivacy;
    platform::Button* btnLanguage;
    platform::Button* btnProfile;
    platform::Text* txtProfileName;

private:
    platform::Button* AddLinkRow(const std::string& buttonName, const std::string& caption,
                                 float y);
    platform::App& app_;
};

}  // namespace chess
