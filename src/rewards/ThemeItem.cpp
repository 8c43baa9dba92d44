/*
 * Builds one shop card and shows a theme's state on it. The constructor creates the button, board
 * picture, lock, name, price line and selection outline, then binds the card to ThemeManager; the
 * destructor unbinds it. A tap passes the card's index to the manager and changes nothing here.
 * Show switches the ready-made parts on or off and restyles the price line, so it can be called
 * again for each change of state.
 */
#include "rewards/ThemeItem.h"

#include <string>

#include "rewards/RewardArt.h"
#include "rewards/ThemeCatalogue.h"
#include "rewards/ThemeManager.h"

namespace chess {

using namespace platform;

ThemeItem::ThemeItem(int index) : Node("ThemeItem " + std::to_string(index)) {
    levelIndex = index;
    size = {WIDTH, HEIGHT};
    // An index outside the catalogue gets the look of theme 0 instead of reading past the array;
    // levelIndex keeps the number as given.
    const ThemeLook& look = ThemeLooks()[static_cast<size_t>(IsThemeIndex(index) ? index : 0)];

    btnObj = Add<Button>(name + " Button", size, "", palette::PANEL);
    btnObj->pressedColor = palette::BORDER;
    btnObj->cornerRadius = palette::CORNER_RADIUS;
    btnObj->borderColor = palette::BORDER;
    btnObj->borderWidth = 3.0f;
    btnObj->onClick = [this] { ThemeManager::Instance().ActionWhenSelectTheme(levelIndex); };

    // Counted from the card's middle: up to the top edge, 30 down to the picture, then half the
    // picture to its centre. The name and price lines are placed from the same value and move with
    // it.
    const float pictureY = -HEIGHT * 0.5f + 30.0f + PICTURE * 0.5f;
    background = Add<Node>(name + " Picture");
    background->size = {PICTURE, PICTURE};
    background->position = {0.0f, pictureY};
    for (int row = 0; row < 4; ++row) {
        for (int file = 0; file < 4; ++file) {
            const bool light = (row + file) % 2 == 0;  // the corner of a8, a light square
            auto* square =
                background->Add<Quad>("", Vec2{SQUARE, SQUARE}, light ? look.light : look.dark);
            square->position = SquareCentre(file, row);
        }
    }
    lockObj = Add<Node>(name + " Lock");
    lockObj->position = background->position;
    // Shade and icon are children of lockObj, so its one active flag hides or shows both.
    lockObj->Add<Quad>(name + " Shade", Vec2{PICTURE, PICTURE}, Color(0, 0, 0, 0.45f));
    auto* lockIcon =
        lockObj->Add<Sprite>(name + " Lock Icon", RewardSprite("lock"), Vec2{120, 120});
    lockIcon->color = palette::TEXT;

    themeName = Add<Text>(name + " Name", look.name, 38.0f, palette::TEXT);
    themeName->style = FontStyle::Bold;
    themeName->position = {0.0f, pictureY + PICTURE * 0.5f + 48.0f};

    unlockObj = Add<Text>(name + " Price", "", 34.0f, palette::TEXT_SECONDARY);
    unlockObj->anchor = TextAnchor::MiddleLeft;
    unlockObj->size = {200.0f, 50.0f};
    unlockObj->position = {0.0f, pictureY + PICTURE * 0.5f + 100.0f};
    // Has to stay the first child of the price text, since Show reaches it as Child(0).
    auto* gem = unlockObj->Add<Sprite>(name + " Gem", GemSprite(), Vec2{44.0f, 44.0f});
    gem->position = {-130.0f, 0.0f};

    auto* outline = Add<Quad>(name + " Selected", size, Color(0, 0, 0, 0));
    outline->cornerRadius = palette::CORNER_RADIUS;
    outline->borderColor = palette::ACCENT;
    outline->borderWidth = 8.0f;
    activeObj = outline;

    // Comes last, when all the parts exist, so that a call to Show on the bound card finds its
    // pointers set.
    ThemeManager::Instance().Bind(*this);
}

ThemeItem::~ThemeItem() {
    // Once the manager is gone there is nothing to unbind from, so its presence is checked before
    // Instance() is called.
    if (platform::KeptObjects::Current().Find<ThemeManager>() != nullptr)
        ThemeManager::Instance().Unbind(*this);
}

void ThemeItem::Show(bool locked, bool selected) {
    lockObj->active = locked;
    unlockObj->Child(0)->active = locked;
    unlockObj->text = locked ? std::to_string(THEME_PRICE) : "Owned";
    unlockObj->color = locked ? GEMS_COLOR : palette::TEXT_SECONDARY;
    // The price follows its gem; "Owned" stands alone, centred under the name.
    unlockObj->anchor = locked ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
    // Centred at 75, the 200 wide text starts at -25. The gem, 130 to the left of that centre and
    // 44 wide, ends at -33, which leaves 8 units between gem and price.
    unlockObj->position.x = locked ? 75.0f : 0.0f;
    activeObj->active = selected;
}

}  // namespace chess
