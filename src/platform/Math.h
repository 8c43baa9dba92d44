#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace chess::platform {

// A point or size in canvas units (the portrait canvas is 1080 x 1920, y grows downwards).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// An axis-aligned rectangle; x, y is the top-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    Rect Intersect(const Rect& o) const {
        const float left = std::max(x, o.x);
        const float top = std::max(y, o.y);
        const float right = std::min(x + w, o.x + o.w);
        const float bottom = std::min(y + h, o.y + o.h);
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A colour with channels 0..1, straight (not premultiplied) alpha.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // "#rrggbb" or "#rrggbbaa" (the '#' is optional); nothing for anything else.
    static std::optional<Color> Parse(std::string_view text);
    // Like Parse, for literals that are known to be right; magenta marks a typo.
    static Color Hex(std::string_view text) { return Parse(text).value_or(Color(1, 0, 1, 1)); }
    static constexpr Color Rgba8(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    uint8_t R8() const { return ToByte(r); }
    uint8_t G8() const { return ToByte(g); }
    uint8_t B8() const { return ToByte(b); }
    uint8_t A8() const { return ToByte(a); }
    // Halfway to grey: the fill of a refused control.
    Color Desaturated() const {
        const float grey = 0.3f * r + 0.59f * g + 0.11f * b;
        return {(r + grey) * 0.5f, (g + grey) * 0.5f, (b + grey) * 0.5f, a};
    }

    static uint8_t ToByte(float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The colours of the app's look, shared by the widgets' defaults.
namespace palette {
inline const Color BACKGROUND = Color::Rgba8(0x16, 0x15, 0x12);
inline const Color PANEL = Color::Rgba8(0x26, 0x24, 0x21);
inline const Color BORDER = Color::Rgba8(0x3a, 0x37, 0x33);
inline const Color TEXT = Color::Rgba8(0xe8, 0xe6, 0xe3);
inline const Color TEXT_SECONDARY = Color::Rgba8(0x9a, 0x96, 0x8f);
inline const Color ACCENT = Color::Rgba8(0x62, 0x99, 0x24);
inline const Color ACCENT_PRESSED = Color::Rgba8(0x4f, 0x7a, 0x1d);
inline const Color WARNING = Color::Rgba8(0xc3, 0x3f, 0x3f);
inline constexpr float CORNER_RADIUS = 18.0f;
}  // namespace palette

// The canvas every screen is laid out on.
inline constexpr float CANVAS_WIDTH = 1080.0f;
inline constexpr float CANVAS_HEIGHT = 1920.0f;

}  // namespace chess::platform
