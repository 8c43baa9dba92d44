#include "rules/SquareCentric.h"

#include <vector>

namespace chess {
namespace {

constexpr const char* KIND_NAMES[7] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King", "Empty"};
constexpr const char* COLOR_NAMES[3] = {"White", "Black", "Empty"};

int KindOfLetter(char c) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (int k = 0; k < 6; ++k) {
        if (SquareCentricUtility::FENPieceType[k] == lower) return k;
    }
    return -1;
}

}  // namespace

void SquareCentric::LoadFEN(std::string_view placement) {
    std::vector<std::string_view> ranks;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = placement.find('/', start);
        ranks.push_back(placement.substr(start, slash == std::string_view::npos ? slash : slash - start));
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
            const int kind = KindOfLetter(c);
            if (kind >= 0 && index >= 0 && index < 64) {
                colors[index] = (c >= 'A' && c <= 'Z') ? 0 : 1;
                pieces[index] = static_cast<std::uint8_t>(kind);
            }
            ++index;
        }
    }
}

std::string SquareCentricUtility::FormateSquareCentric(const SquareCentric& squareCentric) {
    std::string text = "Pieces: \n";
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            text += ' ';
            text += KIND_NAMES[squareCentric.pieces[rank * 8 + file] % 7];
        }
        text += '\n';
    }
    text += "\n\nColor: \n";
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            text += ' ';
            text += COLOR_NAMES[squareCentric.colors[rank * 8 + file] % 3];
        }
        text += '\n';
    }
    return text;
}

void SquareCentricUtility::MakeMove(SquareCentric& squareCentric, std::uint8_t flag,
                                    std::uint8_t from, std::uint8_t to, std::uint8_t sideToMove,
                                    std::uint8_t pieceToMove, std::uint8_t promoteTo) {
    const std::uint8_t color = sideToMove ^ 1;
    switch (flag) {
        case 0:
        case 1:
        case 4: MakeStandardMove(squareCentric, color, from, to, pieceToMove); break;
        case 2: MakeCastleMove(squareCentric, color, 1); break;
        case 3: MakeCastleMove(squareCentric, color, 0); break;
        case 5: MakeEnpassantMove(squareCentric, color, from, to); break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: MakePromotionMove(squareCentric, color, from, to, promoteTo); break;
        default: break;
    }
}

void SquareCentricUtility::UnmakeMove(SquareCentric& squareCentric, std::uint8_t flag,
                                      std::uint8_t from, std::uint8_t to, std::uint8_t sideToMove,
                                      std::uint8_t pieceToMove, std::uint8_t pieceToTake) {
    const std::uint8_t color = sideToMove ^ 1;
    switch (flag) {
        case 0:
        case 1: UnmakeStandardMove(squareCentric, color, from, to, pieceToMove); break;
        case 4: UnmakeStandardMove(squareCentric, color, from, to, pieceToMove, pieceToTake); break;
        case 2: UnmakeCastleMove(squareCentric, color, 1); break;
        case 3: UnmakeCastleMove(squareCentric, color, 0); break;
        case 5: UnmakeEnpassantMove(squareCentric, color, from, to); break;
        case 8:
        case 9:
        case 10:
        case 11: UnmakePromotionMove(squareCentric, color, from, to); break;
        case 12:
        case 13:
        case 14:
        case 15: UnmakePromotionMove(squareCentric, color, from, to, pieceToTake); break;
        default: break;
    }
}

}  // namespace chess
