/*
 * Draws the pill and animates its number. A change of balance arrives through the callback
 * registered with GemsManager and only moves the target; Update then walks currentNumber from
 * initialNumber to desiredNumber and rewrites the text. A new target restarts the walk from the
 * number on screen, so a change midway causes no jump.
 */
#include "rewards/GemsUI.h"

#include <algorithm>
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
    // The callback holds this, so the destructor has to take it out again.
    counter_ = GemsManager::Instance().AddCounter([this] { UpdateUI(); });
    ShowNow();
}

GemsUI::~GemsUI() {
    // The lookup can come back null, and then there is no list to leave.
    if (auto* store = KeptObjects::Current().Find<GemsManager>()) store->RemoveCounter(counter_);
}

void GemsUI::UpdateUI() { SetGems(GemsManager::Instance().Gems); }

void GemsUI::SetGems(std::int64_t val) {
    CountFromHere();
    desiredNumber = val;
}

void GemsUI::AddToGems(std::int64_t val) {
    CountFromHere();
    desiredNumber += val;
}

void GemsUI::CountFromHere() {
    initialNumber = currentNumber;
    progress_ = 0.0;
}

void GemsUI::ShowNow() {
    // With all three numbers equal, Update returns at once.
    currentNumber = desiredNumber = initialNumber = GemsManager::Instance().Gems;
    progress_ = 1.0;
    ShowNumber();
}

void GemsUI::Update(float gameDelta, float) {
    if (currentNumber == desiredNumber) return;
    // The whole way takes 1 / animTime seconds, whatever the distance.
    progress_ = std::min(1.0, progress_ + static_cast<double>(animTime) * gameDelta);
    // From 100 to 150 at animTime 1.5, a first frame of 0.1 s gives progress 0.15 and shows 108.
    // At full progress the target itself is taken, so the count ends exactly on it.
    const double way = static_cast<double>(desiredNumber - initialNumber) * progress_;
    currentNumber = progress_ >= 1.0 ? desiredNumber : initialNumber + std::llround(way);
    ShowNumber();
}

void GemsUI::OnClick() {
    if (scroll != nullptr) scroll->ScrollToEnd();
}

void GemsUI::ShowNumber() { gems->text = std::to_string(currentNumber); }

}  // namespace chess
