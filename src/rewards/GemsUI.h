#pragma once

#include "platform/App.h"
#include "platform/Widgets.h"
#include "rewards/GemsManager.h"

namespace chess {

// A gem counter: the gem icon and the balance on a small pill. It follows the gems store for as
// long as it lives.
class GemsUI : public platform::Quad {
public:
    GemsUI(platform::App& app, std::string nodeName = "GemsUI");
    ~GemsUI() override;

    // Shows the current balance.
    void UpdateUI();

    platform::Text* gems;  // the balance text

private:
    GemsManager::CounterId counter_;
};

}  // namespace chess
