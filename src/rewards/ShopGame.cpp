/*
 * Lays out the whole shop in the constructor: a header of fixed height, then a scroll view whose
 * rows hold up to two theme cards. The popups are registered before the first card exists. Cards
 * are made in index order and each looks after its own state and taps, so the shop does not update
 * them afterwards.
 */
#include "rewards/ShopGame.h"

#include <string>

#include "rewards/MoreGemsPopup.h"
#include "rewards/ThemeCatalogue.h"
#include "rewards/ThemeItem.h"
#include "rewards/UnlockThemePopup.h"

namespace chess {

using namespace platform;

namespace {

constexpr float HEADER_HEIGHT = 140.0f;
constexpr float GAP = 20.0f;

}  // namespace

ShopGame::ShopGame(App& app, Vec2 panelSize) : Node("ShopGame") {
    pivot = {0.0f, 0.0f};
    size = panelSize;
    UnlockThemePopup::Register(app);
    MoreGemsPopup::Register(app);

    btnBack = Add<Button>("btnBack", Vec2{100.0f, 90.0f}, "", palette::PANEL);
    btnBack->SetIcon(app.Shape("chevron-left"), 56.0f);
    btnBack->position = {110.0f, 60.0f};
    // The handler is set from outside and may be empty; calling an empty std::function would
    // throw, so a tap then does nothing.
    btnBack->onClick = [this] {
        if (onBack) onBack();
    };
    auto* title = Add<Text>("ShopTitle", "Shop", 56.0f, palette::TEXT);
    title->style = FontStyle::Bold;
    title->anchor = TextAnchor::MiddleLeft;
    title->size = {600.0f, 80.0f};
    title->position = {500.0f, 60.0f};
    auto* subtitle = Add<Text>("ShopSubtitle", "Board themes", 30.0f, palette::TEXT_SECONDARY);
    subtitle->anchor = TextAnchor::MiddleRight;
    subtitle->size = {400.0f, 80.0f};
    subtitle->position = {panelSize.x - 260.0f, 60.0f};

    scroll = Add<ScrollView>("ShopScroll", Vec2{panelSize.x, panelSize.y - HEADER_HEIGHT});
    scroll->pivot = {0.0f, 0.0f};
    scroll->position = {0.0f, HEADER_HEIGHT};
    scroll->content->layout->spacing = GAP;
    scroll->content->layout->paddingEnd = GAP;
    // `first` is the theme in the left column: 0, 2 and 4 for six themes.
    for (int first = 0; first < THEME_COUNT; first += 2) {
        auto* row = scroll->content->Add<Node>("ShopRow " + std::to_string(first / 2));
        row->pivot = {0.0f, 0.0f};
        row->size = {panelSize.x, ThemeItem::HEIGHT};
        // The second bound leaves the last row with one card when the count is odd.
        for (int i = first; i < first + 2 && i < THEME_COUNT; ++i) {
            auto* item = row->Add<ThemeItem>(i);
            items.push_back(item);
            const float column = static_cast<float>(i - first);
            // The two cards sit evenly about the middle: the column factor is -0.5 on the left and
            // +0.5 on the right, times card width plus GAP, which leaves exactly GAP between them.
            item->position = {panelSize.x * 0.5f + (column - 0.5f) * (ThemeItem::WIDTH + GAP),
                              ThemeItem::HEIGHT * 0.5f};
        }
    }
}

}  // namespace chess
