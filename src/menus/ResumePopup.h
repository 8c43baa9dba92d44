#pragma once

#include <functional>

#include "platform/App.h"
#include "platform/Popups.h"

namespace chess {

// "resume_popup": the player has an unfinished game of the chosen kind; go on with it or start
// a new one. The menu sets the two actions.
class ResumePopup : public platform::Popup {
public:
    void Build(platform::App& app) override;

    std::function<void()> onResume;
    std::function<void()> onNewGame;

    platform::Button* btnResume = nullptr;
    platform::Button* btnNewGame = nullptr;
    platform::Button* btnClose = nullptr;
};

}  // namespace chess
