#pragma once

#include <string>

#include "platform/App.h"
#include "platform/Node.h"

namespace chess {

// One on/off switch of the settings tab: a knob that slides over an "on" background. It shows
// the stored state of its preference and changes it when tapped.
class SwitchHandler : public platform::Node {
public:
    enum class SETTINGS_TYPE {
        SOUND = 0,
        VIBRATION = 1,
        LEGAL_MOVES = 2,
        COORDINATES = 3,
        LAST_MOVE = 4,
        SHORT_NOTATION = 5
    };

    SwitchHandler(platform::App& app, std::string nodeName, SETTINGS_TYPE switchType);

    void OnSwitchButtonClicked();
    // Shows `isOn` over `timer` seconds and hands it to the preference of `switchType`.
    void OnSwitch(bool isOn, float timer, SETTINGS_TYPE switchType);

    // The stored flag of the preference this switch stands for.
    static bool CurrentFlag(SETTINGS_TYPE switchType);

    platform::Quad* switchBtn;
    platform::Quad* onBackground;
    float offset = 30.0f;
    SETTINGS_TYPE type;

    bool Draws() const override { return false; }
    std::string_view TypeName() const override { return "SwitchHandler"; }
    // "on" or "off", as shown.
    std::string ReadText() const override { return shownOn_ ? "on" : "off"; }
    void OnClick() override { OnSwitchButtonClicked(); }

private:
    platform::App& app_;
    bool shownOn_ = false;
};

}  // namespace chess
