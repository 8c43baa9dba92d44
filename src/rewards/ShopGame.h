#pragma once

#include <functional>
#include <vector>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

class ThemeItem;

// The theme shop: a back button, the title and a scrolling two-column grid of the catalogue's
// cards. It fills a panel of the given size (top-left at its position).
class ShopGame : public platform::Node {
public:
    ShopGame(platform::App& app, platform::Vec2 panelSize);

    // The back button; the screen that holds the shop decides where it leads.
    std::function<void()> onBack;

    platform::Button* btnBack = nullptr;
    platform::ScrollView* scroll = nullptr;
    std::vector<ThemeItem*> items;  // by theme index
};

}  // namespace chess
