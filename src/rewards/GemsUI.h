#pragma once

#include <cstdint>

#include "platform/App.h"
#include "platform/Widgets.h"
#include "rewards/GemsManager.h"
#include "rewards/RewardArt.h"

namespace chess {

// A gem counter: the gem icon and the balance on a small pill. It follows the gems store for as
// long as it lives, counting up or down to each new balance in 1 / animTime seconds. A tap
// scrolls its scroll view (when it has one) to the end.
class GemsUI : public platform::Quad {
public:
    GemsUI(platform::App& app, std::string nodeName = "GemsUI");
    ~GemsUI() override;

    // Counts towards the balance of the store.
    void UpdateUI();
    // Counts towards val, or towards the current target plus val.
    void SetGems(std::int64_t val);
    void AddToGems(std::int64_t val);
    // Shows the balance at once, without counting (when the counter comes into view).
    void ShowNow();

    void Update(float gameDelta, float realDelta) override;
    void OnClick() override;

    platform::Text* gems;    // the balance text
    platform::Sprite* icon;  // the gem icon
    platform::ScrollView* scroll = nullptr;
    // Whole numbers, so any balance shows exactly.
    std::int64_t currentNumber = 0;
    std::int64_t desiredNumber = 0;
    std::int64_t initialNumber = 0;
    float animTime = 1.5f;

private:
    void ShowNumber();
    void CountFromHere();
    double progress_ = 1.0;  // share of the way from initialNumber to desiredNumber
    GemsManager::CounterId counter_;
};

}  // namespace chess
