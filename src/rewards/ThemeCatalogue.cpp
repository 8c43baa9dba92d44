/*
 * Holds the colours of the board themes and measures how far two colours stand apart.
 * ContrastRatio reduces each colour to one brightness and compares the two. ThemeLooks builds its
 * table on the first call and returns that same array afterwards, so references into it stay valid
 * while the program runs.
 */
#include "rewards/ThemeCatalogue.h"

#include <algorithm>
#include <cmath>

namespace chess {

using platform::Color;

namespace {

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. The
// weights add up to 1, so white gives 1 and black 0; alpha is not used.
double Luminance(const Color& colour) {
    const auto channel = [](float c) {
        return c <= 0.03928f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
}

}  // namespace

double ContrastRatio(const Color& a, const Color& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The brighter colour is always the dividend, so the order of arguments does not matter. White
    // and black give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const std::array<ThemeLook, THEME_COUNT>& ThemeLooks() {
    static const std::array<ThemeLook, THEME_COUNT> looks = [] {
        const ThemePieceColours standard{};
        // The brown men get a light edge: their fill is too close to the dark squares.
        const ThemePieceColours walnut{Color::Hex("#f6ecd8"), Color::Hex("#3b2410"),
                                       Color::Hex("#3b2410"), Color::Hex("#dcc09a")};
        ThemePieceColours slate;
        slate.darkOutline = Color::Hex("#c0c4ca");
        const auto look = [](const char* name, const char* light, const char* dark,
                             const char* highlight, float amount, ThemePieceColours pieces) {
            return ThemeLook{
                name, Color::Hex(light), Color::Hex(dark), Color::Hex(highlight), amount, pieces};
        };
        // The position in this list is the theme's index, and entry 0 is the free one. An entry
        // beyond THEME_COUNT does not compile.
        return std::array<ThemeLook, THEME_COUNT>{
            look("Classic", "#f0d9b5", "#b58863", "#cdd26a", 0.6f, standard),
            look("Tournament", "#eeeed2", "#769656", "#baca44", 0.75f, standard),
            look("Ice", "#dee3e6", "#8ca2ad", "#9bc7e0", 0.75f, standard),
            look("Walnut", "#e8c9a0", "#7a4f2a", "#d9b44a", 0.75f, walnut),
            look("Slate", "#c9ccd1", "#5d636b", "#a6b96a", 0.75f, slate),
            look("Orchid", "#efe3f6", "#9b72b0", "#d9a4e8", 0.75f, standard),
        };
    }();
    return looks;
}

}  // namespace chess
