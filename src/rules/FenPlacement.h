#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/Bitboard.h"

namespace chess {

// Walks the placement field of a FEN text and calls onPiece(square, color, kind) for
// each piece letter. Ranks are read from the last part (the first rank) to the first; the square
// index runs on across ranks. Text that does not describe a placement is skipped rather than
// trusted: an unknown letter takes one square, squares off the board are ignored.
template <class OnPiece>
void ForEachPlacedPiece(std::string_view placement, OnPiece&& onPiece) {
    std::vector<std::string_view> ranks;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = placement.find('/', start);
        ranks.push_back(
            placement.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    int index = 0;
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank) {
        for (char c : *rank) {
            if (c >= '0' && c <= '9') {
                index += c - '0';
                continue;
            }
            const bool white = c >= 'A' && c <= 'Z';
            const char lower = white ? static_cast<char>(c - 'A' + 'a') : c;
            int kind = -1;
            for (int k = 0; k < 6; ++k) {
                if (BitboardUtility::FENPieceType[k] == lower) kind = k;
            }
            if (kind >= 0 && index >= 0 && index < 64) {
                onPiece(static_cast<std::uint8_t>(index),
                        white ? PlayerColor::White : PlayerColor::Black,
                        static_cast<PieceType>(kind));
            }
            ++index;
        }
    }
}

}  // namespace chess
