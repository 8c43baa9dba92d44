#pragma once

#include <string>

#include "platform/App.h"
#include "platform/Node.h"
#include "platform/Widgets.h"

namespace chess {

// The slide-in menu of the profile-based screens: full screen on or off, back, quit. Opened and
// closed by its settings button; the dimmed background closes it too.
class BasicMenu : public platform::Node {
public:
    static constexpr float SLIDE_SECONDS = 0.25f;

    BasicMenu(platform::App& app, std::string nodeName = "BasicMenu");

    void SettingsBtn();
    virtual void ReturnBtn();
    void FullscreenTog(bool value);
    void QuitBtn();

    bool isMenuOn = false;
    platform::Button* btnSettings;
    platform::ClickArea* btnBackground;
    platform::Quad* menuPanel;
    platform::Toggle* togFullscreen;
    platform::Button* btnReturn;
    platform::Button* btnQuit;

protected:
    // The "Show" and "Hide" animations.
    void Show();
    void Hide();
    platform::Button* AddPanelButton(const std::string& buttonName, const std::string& caption,
                                     float y);

    platform::App& app_;
};

}  // namespace chess
