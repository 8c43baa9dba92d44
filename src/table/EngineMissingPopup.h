#pragma once

#include <functional>
#include <string>

#include "platform/App.h"
#include "platform/Popups.h"
#include "table/SceneNames.h"

namespace chess {

// "engine_missing_popup": the engine of the chosen level could not be started, so the computer
// would never move. It says so and offers the built-in engine's strongest level or the way back
// to the menu. Its data: the chosen level's name, the offered level's name.
class EngineMissingPopup : public platform::Popup {
public:
    static constexpr const char* ID = PopupIds::ENGINE_MISSING;

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    std::function<void()> onPlayOffered;
    std::function<void()> onLeave;

    platform::Text* message = nullptr;
    platform::Button* btnPlayOffered = nullptr;
    platform::Button* btnLeave = nullptr;
};

}  // namespace chess
