/*
 * Builds a board's colours from a catalogue entry, finds a marker tint that stands out on a given
 * square, and shares piece sprites between boards. Get blends the highlighted squares and the
 * frame, and PieceAtlas draws its sprites with the piece colours Get returns.
 */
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
    // The order must follow the fields of SquareTheme: light, light highlighted, dark, dark
    // highlighted.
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

platform::Color BoardTheme::MarkerColorOn(const platform::Color& square) {
    constexpr double READABLE = 3.0;
    const Color base = LegalMoves().legalNonCaptureColor;
    for (const Color tint : {base.WithAlpha(1.0f), Color(1, 1, 1, 1)}) {
        // Contrast is measured after blending over the square, from the base opacity of 0.25 up in
        // steps of 0.05. White is tried only when the dark tint fails throughout.
        for (float alpha = base.a; alpha <= 0.9f; alpha += 0.05f) {
            if (ContrastRatio(Lerp(square, tint, alpha).WithAlpha(1.0f), square) >= READABLE)
                return tint.WithAlpha(alpha);
        }
    }
    return Color(1, 1, 1, 0.9f);
}

std::shared_ptr<platform::SpriteAtlas> BoardTheme::PieceAtlas(platform::FontCache& fonts,
                                                              int themeType) {
    static std::mutex mutex;
    static std::map<std::pair<const platform::FontCache*, int>,
                    std::weak_ptr<platform::SpriteAtlas>>
        atlases;
    const int theme = IsThemeIndex(themeType) ? themeType : 0;
    std::lock_guard lock(mutex);
    // The cache holds weak references, so an atlas lives as long as someone uses it and is redrawn
    // after that.
    auto& slot = atlases[{&fonts, theme}];
    if (auto atlas = slot.lock()) return atlas;
    auto atlas = BuildPieceAtlas(fonts, Get(theme).pieces);
    slot = atlas;
    return atlas;
}

}  // namespace chess
