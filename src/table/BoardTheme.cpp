#include "table/BoardTheme.h"

#include <map>
#include <mutex>

namespace chess {

namespace {

using platform::Color;

BoardTheme Make(const char* name, const char* light, const char* dark, const char* tint,
                float tintAmount, PieceColors pieces) {
    BoardTheme theme;
    theme.name = name;
    const Color l = Color::Hex(light);
    const Color d = Color::Hex(dark);
    const Color t = Color::Hex(tint);
    theme.squares = {l, Lerp(l, t, tintAmount), d, Lerp(d, t, tintAmount)};
    // Labels take the colour of the other kind of square so they read on both.
    theme.annotations.lightNormal = l;
    theme.annotations.lightHighlighted = l;
    theme.annotations.darkNormal = d;
    theme.annotations.darkHighlighted = d;
    theme.frame.front = Lerp(d, Color::Hex("#161512"), 0.55f);
    theme.pieces = pieces;
    return theme;
}

const std::array<BoardTheme, BoardTheme::COUNT>& Catalogue() {
    static const std::array<BoardTheme, BoardTheme::COUNT> themes = [] {
        const PieceColors standard{};
        const PieceColors walnut{Color::Hex("#f6ecd8"), Color::Hex("#3b2410"),
                                 Color::Hex("#3b2410")};
        return std::array<BoardTheme, BoardTheme::COUNT>{
            Make("Classic", "#f0d9b5", "#b58863", "#cdd26a", 0.6f, standard),
            Make("Tournament", "#eeeed2", "#769656", "#baca44", 0.75f, standard),
            Make("Ice", "#dee3e6", "#8ca2ad", "#9bc7e0", 0.75f, standard),
            Make("Walnut", "#e8c9a0", "#7a4f2a", "#d9b44a", 0.75f, walnut),
            Make("Slate", "#c9ccd1", "#5d636b", "#a6b96a", 0.75f, standard),
            Make("Orchid", "#efe3f6", "#9b72b0", "#d9a4e8", 0.75f, standard),
        };
    }();
    return themes;
}

}  // namespace

const BoardTheme& BoardTheme::Get(int themeType) {
    return Catalogue()[static_cast<size_t>(Clamp(themeType))];
}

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
    const int theme = Clamp(themeType);
    std::lock_guard lock(mutex);
    auto& slot = atlases[{&fonts, theme}];
    if (auto atlas = slot.lock()) return atlas;
    auto atlas = BuildPieceAtlas(fonts, Get(theme).pieces);
    slot = atlas;
    return atlas;
}

}  // namespace chess
