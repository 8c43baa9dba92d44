#include "table/BoardTheme.h"

#include <map>
#include <mutex>

#include "rewards/ThemeCatalogue.h"
#include "rewards/ThemeManager.h"

namespace chess {

using platform::Color;

BoardTheme BoardTheme::Get(int themeType) {
    const ThemeLook& look =
        ThemeLooks()[static_cast<size_t>(IsThemeIndex(themeType) ? themeType : 0)];
    BoardTheme theme;
    theme.name = look.name;
    const Color l = look.light;
    const Color d = look.dark;
    const Color t = look.highlight;
    theme.squares = {l, Lerp(l, t, look.highlightAmount), d, Lerp(d, t, look.highlightAmount)};
    // Labels take the colour of the other kind of square so they read on both.
    theme.annotations.lightNormal = l;
    theme.annotations.lightHighlighted = l;
    theme.annotations.darkNormal = d;
    theme.annotations.darkHighlighted = d;
    theme.frame.front = Lerp(d, Color::Hex("#161512"), 0.55f);
    theme.pieces = look.pieces;
    return theme;
}

int BoardTheme::InUse() { return ThemeManager::Instance().themeSelectedIndex; }

const BoardTheme::LegalMoveTheme& BoardTheme::LegalMoves() {
    static const LegalMoveTheme theme;
    return theme;
}

std::shared_ptr<platform::SpriteAtlas> BoardTheme::PieceAtlas(platform::FontCache& fonts,
                                                              int themeType) {
    static std::mutex mutex;
    static std::map<std::pair<const platform::FontCache*, int>,
                    std::weak_ptr<platform::SpriteAtlas>>
        atlases;
    const int theme = IsThemeIndex(themeType) ? themeType : 0;
    std::lock_guard lock(mutex);
    auto& slot = atlases[{&fonts, theme}];
    if (auto atlas = slot.lock()) return atlas;
    auto atlas = BuildPieceAtlas(fonts, Get(theme).pieces);
    slot = atlas;
    return atlas;
}

}  // namespace chess
