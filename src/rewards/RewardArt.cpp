/*
 * Paints the reward pictures from formulas into one atlas. A painter gets a point in a cell of
 * CELL units, with y growing downwards, and returns a colour; the alpha of its edges comes from a
 * signed distance passed through Coverage. Shapes are joined by taking the smaller distance.
 * RewardSprite gets the kept atlas and picks a picture from it by name.
 */
#include "rewards/RewardArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/settings/KeptObjects.h"

namespace chess {

using platform::Color;
using platform::Coverage;
using platform::SegmentDistance;

namespace {

constexpr int CELL = 128;

// Inside test of an axis-aligned box as a signed distance (negative inside).
float BoxDistance(float x, float y, float left, float top, float right, float bottom) {
    // The largest of the four side distances decides: in a box from 0 to 10, the point (4, 5)
    // gives max(-4, -6, -5, -5) = -4. Beyond a corner this is the larger of the two axis gaps, not
    // the straight-line distance.
    return std::max(std::max(left - x, x - right), std::max(top - y, y - bottom));
}

Color PaintGem(float x, float y) {
    // A cut gem: a flat top band and a pointed pavilion, with a white highlight.
    const float s = static_cast<float>(CELL);
    const float u = x / s, v = y / s;
    const float top = 0.22f, girdle = 0.42f, bottom = 0.88f;
    // Positive means inside here, the reverse of BoxDistance, hence the minus sign at Coverage.
    // Points above or below the gem keep the -1.
    float inside = -1.0f;
    if (v >= top && v <= girdle) {
        // The half width grows from 0.32 at the top to 0.44 at the girdle; the lower part starts
        // from the same 0.44 and narrows to 0 at the bottom.
        const float half = 0.32f + (v - top) / (girdle - top) * 0.12f;
        inside = (half - std::abs(u - 0.5f)) * s;
        // The added 1 keeps the girdle from being the nearest edge, so no faded seam appears where
        // the two parts meet.
        inside = std::min(inside, std::min(v - top, girdle - v + 1.0f) * s);
    } else if (v > girdle && v <= bottom) {
        const float half = 0.44f * (bottom - v) / (bottom - girdle);
        inside = std::min((half - std::abs(u - 0.5f)) * s, (bottom - v) * s);
    }
    const float alpha = Coverage(-inside);
    Color c = GEMS_COLOR;
    if (v < girdle && u > 0.3f && u < 0.5f)
        c = Lerp(c, Color(1, 1, 1), 0.75f);
    else if (v >= girdle && u < 0.5f)
        c = Lerp(c, Color(0.1f, 0.35f, 0.6f), 0.35f);
    return c.WithAlpha(alpha);
}

// A gift box, red with a gold ribbon; open, its lid floats tilted above the box.
Color PaintGift(float x, float y, bool open) {
    const float s = static_cast<float>(CELL);
    const Color red = Color::Hex("#c33f3f");
    const Color gold = Color::Hex("#f2c14e");
    // Opening raises the lid, the ribbon's top and the bow together by 0.12 of the cell, about 15
    // units.
    const float lift = open ? 0.12f * s : 0.0f;
    const float box = BoxDistance(x, y, 0.18f * s, 0.46f * s, 0.82f * s, 0.9f * s);
    // Adding the lift to y tests a point further down, which draws the lid higher up.
    const float lid =
        BoxDistance(x, y + lift, 0.12f * s, 0.32f * s, 0.88f * s, 0.46f * s - (open ? 2.0f : 0.0f));
    const float ribbon = BoxDistance(x, y, 0.44f * s, 0.3f * s - lift, 0.56f * s, 0.9f * s);
    // The bow: two loops above the lid.
    const float bowY = 0.26f * s - lift;
    const float bow = std::min(
        SegmentDistance(x, y, 0.5f * s, bowY + 0.04f * s, 0.34f * s, bowY - 0.08f * s) - 0.05f * s,
        SegmentDistance(x, y, 0.5f * s, bowY + 0.04f * s, 0.66f * s, bowY - 0.08f * s) - 0.05f * s);
    const float body = std::min(box, lid);
    // The ribbon counts only over the box or the lid, so the gap under an open lid stays clear;
    // the bow shows without anything behind it.
    if (Coverage(std::min(ribbon, bow)) > 0.0f && (Coverage(body) > 0.0f || bow < 0.5f))
        return gold.WithAlpha(std::max(Coverage(std::min(ribbon, body)), Coverage(bow)));
    Color c = lid < box ? Lerp(red, Color(1, 1, 1), 0.12f) : red;
    if (open && box < 0.0f && y < 0.52f * s) c = Color::Hex("#ffe9a8");  // light inside
    return c.WithAlpha(Coverage(body));
}

Color PaintLock(float x, float y) {
    const float s = static_cast<float>(CELL);
    const float body = BoxDistance(x, y, 0.24f * s, 0.46f * s, 0.76f * s, 0.86f * s);
    // The shackle: a half ring over the body.
    const float cx = 0.5f * s, cy = 0.46f * s, r = 0.17f * s;
    // From the centre up this is a ring of radius 0.17 and half thickness 0.05, below it two
    // straight legs at the same distance from the middle. The legs are cut at 0.6, inside the
    // body, so their ends do not show.
    const float ring = y <= cy ? std::abs(std::hypot(x - cx, y - cy) - r) - 0.05f * s
                               : std::abs(std::abs(x - cx) - r) - 0.05f * s;
    return Color(1, 1, 1, Coverage(std::min(body, y <= 0.6f * s ? ring : 1e9f)));
}

Color PaintVideo(float x, float y) {
    const float s = static_cast<float>(CELL);
    const float frame = BoxDistance(x, y, 0.14f * s, 0.28f * s, 0.86f * s, 0.72f * s);
    // A play triangle cut out of the frame.
    const float u = x / s, v = y / s;
    // The half height shrinks from 0.132 at the left edge, u = 0.42, to 0 at the tip, u = 0.64.
    // Points inside get alpha 0 directly, without the soft edge of the frame.
    const bool play = u > 0.42f && u < 0.64f && std::abs(v - 0.5f) < (0.64f - u) * 0.6f;
    return Color(1, 1, 1, play ? 0.0f : Coverage(frame));
}

}  // namespace

// These names are the keys RewardSprite looks up, so renaming "gem" or "lock" means changing their
// users too.
RewardArt::RewardArt()
    : atlas(platform::BuildPaintedAtlas(
          CELL, std::vector<platform::PaintedCell>{
                    {"gem", PaintGem},
                    {"gift", [](float x, float y) { return PaintGift(x, y, false); }},
                    {"gift-open", [](float x, float y) { return PaintGift(x, y, true); }},
                    {"lock", PaintLock},
                    {"video", PaintVideo},
                })) {}

platform::SpriteRef RewardSprite(const std::string& name) {
    return platform::SpriteRef::Named(platform::Kept<RewardArt>().atlas, name);
}

}  // namespace chess
