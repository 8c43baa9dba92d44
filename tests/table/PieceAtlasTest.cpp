/*
 * Checks the look of the pieces in two ways. The atlas test draws the twelve pieces and counts
 * light and dark pixels inside a piece's region of the surface. The contrast test draws nothing:
 * it goes through the themes by index and computes contrast ratios from their colours, so a theme
 * counted in THEME_COUNT is covered without a change here.
 */
#include <SDL.h>

#include "TableTestSupport.h"
#include "table/BoardTheme.h"
#include "table/PieceAtlas.h"

namespace chess::testing {
namespace {

class PieceAtlasTest : public TableTest {};

TEST_F(PieceAtlasTest, HasTwelveNamedPiecesWhiteOutlinedBlackDark) {
    const PieceColors classic{platform::Color::Hex("#ffffff"), platform::Color::Hex("#202020"),
                              platform::Color::Hex("#202020")};
    const auto atlas = BuildPieceAtlas(app->fonts(), classic, 96);
    ASSERT_EQ(atlas->Regions().size(), 12u);
    for (const char* type : {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"}) {
        EXPECT_GE(atlas->IndexOf(std::string(type) + " W"), 0) << type;
        EXPECT_GE(atlas->IndexOf(std::string(type) + " B"), 0) << type;
    }
    SDL_Surface* surface = atlas->Surface();
    ASSERT_NE(surface, nullptr);
    // Both counts are reset on entry, so the same two variables can serve one call after another.
    auto tally = [&](const platform::SpriteAtlas::Region& r, int& lightPixels, int& darkPixels) {
        lightPixels = darkPixels = 0;
        SDL_LockSurface(surface);
        for (int y = r.y; y < r.y + r.h; ++y) {
            // The pitch is in bytes and may include padding, so it is divided by 4 to step whole
            // rows of 32-bit pixels; the region's width would not do as a row length.
            const auto* row =
                static_cast<const uint32_t*>(surface->pixels) + y * surface->pitch / 4;
            for (int x = r.x; x < r.x + r.w; ++x) {
                Uint8 red, green, blue, alpha;
                SDL_GetRGBA(row[x], surface->format, &red, &green, &blue, &alpha);
                // Mostly transparent pixels, such as the background and soft edges, belong to
                // neither count.
                if (alpha < 200) continue;
                // Red alone is enough for the classic colours, which are greys: #ffffff has red
                // 255 and #202020 has red 32. Values from 60 to 220 are blends and count as
                // neither.
                if (red > 220) ++lightPixels;
                if (red < 60) ++darkPixels;
            }
        }
        SDL_UnlockSurface(surface);
    };
    int light = 0, dark = 0;
    tally(*atlas->Find("Queen W"), light, dark);
    EXPECT_GT(light, 200);
    EXPECT_GT(dark, 150);  // the outline
    tally(*atlas->Find("Queen B"), light, dark);
    // Fill and outline are both #202020 for black, so a single light pixel would mean that a white
    // piece's colour got in.
    EXPECT_EQ(light, 0);
    EXPECT_GT(dark, 1000);
    // A theme's own colours reach the pixels.
    const auto walnut =
        BuildPieceAtlas(app->fonts(),
                        {platform::Color::Hex("#f6ecd8"), platform::Color::Hex("#3b2410"),
                         platform::Color::Hex("#3b2410")},
                        96);
    tally(*walnut->Find("Rook B"), light, dark);
    EXPECT_GT(dark, 500);
}

}  // namespace
}  // namespace chess::testing

namespace chess {
namespace {

// Every theme keeps its men and the legal-move markers readable on both kinds of square: a
// piece by its fill or its outline, a marker blended over the square it stands on.
TEST(ThemeContrast, PiecesAndMarkersStandOutAtThreeToOneOnEverySquare) {
    constexpr double READABLE = 3.0;
    for (int index = 0; index < THEME_COUNT; ++index) {
        const BoardTheme theme = BoardTheme::Get(index);
        SCOPED_TRACE(theme.name);
        const BoardTheme::SquareTheme& s = theme.squares;
        for (const platform::Color square :
             {s.lightNormal, s.lightHighlighted, s.darkNormal, s.darkHighlighted}) {
            const double white = std::max(ContrastRatio(theme.pieces.light, square),
                                          ContrastRatio(theme.pieces.outline, square));
            double black = ContrastRatio(theme.pieces.dark, square);
            // An outline with zero alpha is invisible, so its colour must not lend the piece
            // contrast; the fill then has to reach the ratio alone.
            if (theme.pieces.darkOutline.a > 0.0f)
                black = std::max(black, ContrastRatio(theme.pieces.darkOutline, square));
            EXPECT_GE(white, READABLE) << "white men";
            EXPECT_GE(black, READABLE) << "black men";
        }
        for (const platform::Color square : {s.lightNormal, s.darkNormal}) {
            const platform::Color marker = BoardTheme::MarkerColorOn(square);
            // The marker's alpha is the blend factor: at 0.25 the drawn colour lies a quarter of
            // the way from the square to the marker. The ratio is then taken on that opaque
            // result, not on the marker's own colour.
            const platform::Color drawn = Lerp(square, marker, marker.a).WithAlpha(1.0f);
            EXPECT_GE(ContrastRatio(drawn, square), READABLE) << "marker";
        }
    }
}

}  // namespace
}  // namespace chess
