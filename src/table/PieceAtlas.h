#pragma once

#include <memory>

#include "platform/Atlas.h"
#include "platform/Graphics.h"

namespace chess {

// The colours of one theme's pieces: light pieces filled with `light` and outlined in `outline`,
// dark pieces filled with `dark`.
struct PieceColors {
    platform::Color light = platform::Color::Hex("#ffffff");
    platform::Color dark = platform::Color::Hex("#202020");
    platform::Color outline = platform::Color::Hex("#202020");
};

// The twelve pieces drawn from the chess glyphs of the symbol font: regions "Pawn W",
// "Knight W", ... "King B", each cellSize pixels square.
std::shared_ptr<platform::SpriteAtlas> BuildPieceAtlas(platform::FontCache& fonts,
                                                       const PieceColors& colors,
                                                       int cellSize = 160);

}  // namespace chess
