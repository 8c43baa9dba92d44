#include "table/PieceAtlas.h"

#include <string>
#include <vector>

namespace chess {

std::shared_ptr<platform::SpriteAtlas> BuildPieceAtlas(platform::FontCache& fonts,
                                                       const PieceColors& colors, int cellSize) {
    static const char* const TYPE_NAMES[6] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
    // Unicode orders the glyphs king, queen, rook, bishop, knight, pawn; the filled ones follow
    // the outlined ones.
    static const int GLYPH_OFFSET[6] = {5, 4, 3, 2, 1, 0};
    constexpr std::uint32_t OUTLINED_KING = 0x2654;
    constexpr std::uint32_t FILLED_KING = 0x265A;
    std::vector<platform::GlyphCell> cells;
    for (int colour = 0; colour < 2; ++colour) {
        for (int type = 0; type < 6; ++type) {
            const bool white = colour == 0;
            platform::GlyphCell cell{std::string(TYPE_NAMES[type]) + (white ? " W" : " B"), {}};
            const std::uint32_t offset = static_cast<std::uint32_t>(GLYPH_OFFSET[type]);
            cell.layers.push_back({FILLED_KING + offset, white ? colors.light : colors.dark});
            // White pieces get their outline drawn over the fill.
            if (white) cell.layers.push_back({OUTLINED_KING + offset, colors.outline});
            if (!white && colors.darkOutline.a > 0.0f)
                cell.layers.push_back({OUTLINED_KING + offset, colors.darkOutline});
            cells.push_back(std::move(cell));
        }
    }
    // The glyph box of the chess men is a little taller than the em; 0.86 fills the cell.
    return platform::BuildGlyphAtlas(fonts, cells, 6, cellSize, 0.86f);
}

}  // namespace chess
