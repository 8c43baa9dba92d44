/*
 * Draws the pill and keeps its number current by registering a callback with the gems store. The
 * callback captures this object, so the destructor must remove it before the object goes away.
 */
#include "rewards/GemsUI.h"

#include <string>

namespace chess {

using namespace platform;

GemsUI::GemsUI(App& app, std::string nodeName)
    : Quad(std::move(nodeName), {230.0f, 84.0f}, palette::PANEL) {
    cornerRadius = 42.0f;
    borderColor = palette::BORDER;
    borderWidth = 3.0f;
    auto* icon = Add<Sprite>(name + " Icon", app.Shape("gem"), Vec2{58.0f, 58.0f});
    icon->position = {-size.x * 0.5f + 48.0f, 0.0f};
    gems = Add<Text>("gems", "", 40.0f, palette::TEXT);
    gems->style = FontStyle::Bold;
    gems->anchor = TextAnchor::MiddleRight;
    gems->size = {130.0f, size.y};
    // The right edge of the 130-wide text box lands 24 inside the pill: 115 - 24 - 65 = 26.
    gems->position = {size.x * 0.5f - 24.0f - 65.0f, 0.0f};
    counter_ = GemsManager::Instance().AddCounter([this] { UpdateUI(); });
    UpdateUI();
}

GemsUI::~GemsUI() { GemsManager::Instance().RemoveCounter(counter_); }

void GemsUI::UpdateUI() { gems->text = std::to_string(GemsManager::Instance().Gems); }

}  // namespace chess
