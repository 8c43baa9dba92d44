#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Math.h"

namespace chess {

// The colours of a theme's pieces: light pieces filled with `light` and outlined in `outline`,
// dark pieces filled with `dark` and, when `darkOutline` is not transparent, outlined in it (so
// they read on dark squares close to their fill).
struct ThemePieceColours {
    platform::Color light = platform::Color::Hex("#ffffff");
    platform::Color dark = platform::Color::Hex("#202020");
    platform::Color outline = platform::Color::Hex("#202020");
    platform::Color darkOutline = platform::Color(0, 0, 0, 0);
};

// The contrast ratio of two opaque colours (1 to 21), from their relative luminance.
double ContrastRatio(const platform::Color& a, const platform::Color& b);

// The colours of one board theme: the two square colours, the tint of highlighted squares (and
// how much of it), the pieces.
struct ThemeLook {
    std::string name;
    platform::Color light;
    platform::Color dark;
    platform::Color highlight;
    float highlightAmount = 0.75f;
    ThemePieceColours pieces;
};

// The board themes, by index ("_THEME_TYPE"); theme 0 is free, every other costs THEME_PRICE.
inline constexpr int THEME_COUNT = 6;
inline constexpr std::int32_t THEME_PRICE = 200;
const std::array<ThemeLook, THEME_COUNT>& ThemeLooks();
inline bool IsThemeIndex(std::int64_t index) { return index >= 0 && index < THEME_COUNT; }

}  // namespace chess
