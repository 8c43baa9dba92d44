#pragma once

#include <memory>

#include "platform/Atlas.h"
#include "platform/Graphics.h"
#include "rewards/ThemeCatalogue.h"

namespace chess {

// The colours of one theme's pieces, as the theme catalogue gives them.
using PieceColors = ThemePieceColours;

// The twelve pieces drawn from the chess glyphs of the symbol font: regions "Pawn W",
// "Knight W", ... "King B", each cellSize pixels square.
std::shared_ptr<platform::SpriteAtlas> BuildPieceAtlas(platform::FontCache& fonts,
                                                       const PieceColors& colors,
                                                       int cellSize = 160);

}  // namespace chess
