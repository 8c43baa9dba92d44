/*
 * Places nine piece sprites on a shop card's small board, all taken from one atlas chosen by the
 * card's level index. They become children of the card's background, which must therefore exist
 * before the call.
 */
#include "menus/ThemePreview.h"

#include <array>

#include "rewards/ThemeItem.h"
#include "table/BoardTheme.h"

namespace chess {

void AddPreviewPieces(platform::App& app, ThemeItem& item) {
    static constexpr std::array<const char*, 4> BACK_RANK = {"Rook B", "Knight B", "Bishop B",
                                                             "Queen B"};
    const auto pieces = BoardTheme::PieceAtlas(app.fonts(), item.levelIndex);
    const auto place = [&](const char* piece, int file, int row) {
        // At 0.92 of a square, a piece leaves a little of its square visible around it.
        auto* sprite = item.background->Add<platform::Sprite>(
            item.name + " " + piece, platform::SpriteRef::Named(pieces, piece),
            platform::Vec2{ThemeItem::SQUARE * 0.92f, ThemeItem::SQUARE * 0.92f});
        sprite->position = ThemeItem::SquareCentre(file, row);
    };
    for (int file = 0; file < 4; ++file) {
        // The array index doubles as the file, so reordering the names moves the pieces: index 3
        // puts the queen on the fourth file.
        place(BACK_RANK[static_cast<size_t>(file)], file, 0);
        place("Pawn B", file, 1);
    }
    place("Knight W", 2, 3);
}

}  // namespace chess
