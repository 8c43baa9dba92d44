#include "rewards/GemsUI.h"

#include <cmath>
#include <string>

namespace chess {

using namespace platform;

GemsUI::GemsUI(App&, std::string nodeName)
    : Quad(std::move(nodeName), {230.0f, 84.0f}, palette::PANEL) {
    cornerRadius = 42.0f;
    borderColor = palette::BORDER;
    borderWidth = 3.0f;
    hitTarget = true;
    icon = Add<Sprite>(name + " Icon", GemSprite(), Vec2{58.0f, 58.0f});
    icon->position = {-size.x * 0.5f + 48.0f, 0.0f};
    gems = Add<Text>("gems", "", 40.0f, palette::TEXT);
    gems->style = FontStyle::Bold;
    gems->anchor = TextAnchor::MiddleRight;
    gems->size = {130.0f, size.y};
    gems->position = {size.x * 0.5f - 24.0f - 65.0f, 0.0f};
    counter_ = GemsManager::Instance().AddCounter([this] { UpdateUI(); });
    ShowNow();
}

GemsUI::~GemsUI() {
    if (auto* store = KeptObjects::Current().Find<GemsManager>()) store->RemoveCounter(counter_);
}

void GemsUI::UpdateUI() { SetGems(static_cast<float>(GemsManager::Instance().Gems)); }

void GemsUI::SetGems(float val) {
    initialNumber = currentNumber;
    desiredNumber = val;
}

void GemsUI::AddToGems(float val) {
    initialNumber = currentNumber;
    desiredNumber += val;
}

void GemsUI::ShowNow() {
    currentNumber = desiredNumber = initialNumber =
        static_cast<float>(GemsManager::Instance().Gems);
    ShowNumber();
}

void GemsUI::Update(float gameDelta, float) {
    if (currentNumber == desiredNumber) return;
    const float step = animTime * gameDelta * std::abs(desiredNumber - initialNumber);
    if (currentNumber < desiredNumber)
        currentNumber = std::min(currentNumber + step, desiredNumber);
    else
        currentNumber = std::max(currentNumber - step, desiredNumber);
    ShowNumber();
}

void GemsUI::OnClick() {
    if (scroll != nullptr) scroll->ScrollToEnd();
}

void GemsUI::ShowNumber() { gems->text = std::to_string(std::lround(currentNumber)); }

}  // namespace chess
