/*
 * Draws the five inline icons side by side on one sheet and installs them as the text renderer's
 * icons. Sources come from the app's shapes, a freshly built piece atlas and the gem sprite; each
 * is tinted, scaled into a square cell and registered as a region. The order of the icons array
 * fixes the numbers that texts use, so entries must not be reordered or removed alone.
 */
#include "puzzles/PuzzleIcons.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Atlas.h"
#include "platform/Text.h"
#include "rewards/RewardArt.h"
#include "table/PieceAtlas.h"

namespace chess {

namespace {

constexpr int CELL = 128;

// The tint multiplies the source's colours, so white leaves them as they are.
struct Icon {
    const platform::SpriteRef source;
    platform::Color tint;
};

}  // namespace

void InstallPuzzleIcons(platform::App& app) {
    // The dark king in a mid grey: black would vanish on the dark panel.
    PieceColors colors;
    colors.dark = platform::Color::Hex("#8a867f");
    const auto pieces = BuildPieceAtlas(app.fonts(), colors, CELL);
    const platform::Color white = platform::Color::Hex("#ffffff");
    const Icon icons[] = {
        {app.Shape("cross"), platform::palette::WARNING},
        {app.Shape("check"), platform::palette::ACCENT},
        {platform::SpriteRef::Named(pieces, "King W"), white},
        {platform::SpriteRef::Named(pieces, "King B"), white},
        {GemSprite(), white},
    };
    const int count = static_cast<int>(std::size(icons));
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, CELL * count, CELL, 32, SDL_PIXELFORMAT_RGBA32);
    // Returning here leaves whatever icons were installed before.
    if (sheet == nullptr) return;
    // Starts fully transparent, so a cell without a source stays blank.
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    std::vector<platform::SpriteAtlas::Region> regions;
    for (int i = 0; i < count; ++i) {
        const auto* region =
            icons[i].source.atlas ? icons[i].source.atlas->Get(icons[i].source.index) : nullptr;
        if (region != nullptr) {
            SDL_Surface* from = icons[i].source.atlas->Surface();
            SDL_Rect src{region->x, region->y, region->w, region->h};
            // Icon 2, for example, fills the cell from x = 256 to 383.
            SDL_Rect dst{i * CELL, 0, CELL, CELL};
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(from, icons[i].tint.R8(), icons[i].tint.G8(),
                                   icons[i].tint.B8());
            SDL_BlitScaled(from, &src, sheet, &dst);
            // The source surface belongs to an atlas that others may draw from, so the tint is
            // taken off again.
            SDL_SetSurfaceColorMod(from, 255, 255, 255);
        }
        // Added even when nothing was drawn, so the later icons keep their numbers.
        regions.push_back({"icon " + std::to_string(i), i * CELL, 0, CELL, CELL});
    }
    // The sheet is handed to the atlas and not freed here; the refs share that atlas.
    auto atlas = std::make_shared<platform::SpriteAtlas>(sheet, std::move(regions));
    std::vector<platform::SpriteRef> refs;
    for (int i = 0; i < count; ++i) refs.push_back({atlas, i});
    platform::SetTextIcons(std::move(refs));
}

}  // namespace chess
