#pragma once

#include <functional>

#include "platform/App.h"
#include "platform/Popups.h"
#include "table/SceneNames.h"

namespace chess {

// "resign_popup": one tap on resign would end the game, so it asks first. The game screen sets
// what resigning does.
class ResignPopup : public platform::Popup {
public:
    static constexpr const char* ID = PopupIds::RESIGN;

    void Build(platform::App& app) override;

    std::function<void()> onResign;

    platform::Button* btnResign = nullptr;
    platform::Button* btnCancel = nullptr;
};

}  // namespace chess
