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

std::uint8_t Kind(SquareCentric::PieceType kind) { return static_cast<std::uint8_t>(kind); }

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

void SquareCentricUtility::MakeStandardMove(SquareCentric& sc, std::uint8_t color, std::uint8_t from,
                                            std::uint8_t to, std::uint8_t pieceToMove) {
    sc.colors[from] = SquareCentric::EMPTY_COLOR;
    sc.pieces[from] = SquareCentric::EMPTY_PIECE;
    sc.colors[to] = color;
    sc.pieces[to] = pieceToMove;
}

void SquareCentricUtility::MakeCastleMove(SquareCentric& sc, std::uint8_t color,
                                          std::uint8_t castlingDirection) {
    const int base = color == 0 ? 0 : 56;
    const int rookFrom = base + (castlingDirection == 1 ? 7 : 0);
    const int kingTo = base + (castlingDirection == 1 ? 6 : 2);
    const int rookTo = base + (castlingDirection == 1 ? 5 : 3);
    sc.colors[base + 4] = SquareCentric::EMPTY_COLOR;
    sc.pieces[base + 4] = SquareCentric::EMPTY_PIECE;
    sc.colors[rookFrom] = SquareCentric::EMPTY_COLOR;
    sc.pieces[rookFrom] = SquareCentric::EMPTY_PIECE;
    sc.colors[kingTo] = color;
    sc.pieces[kingTo] = Kind(SquareCentric::PieceType::King);
    sc.colors[rookTo] = color;
    sc.pieces[rookTo] = Kind(SquareCentric::PieceType::Rook);
}

void SquareCentricUtility::MakePromotionMove(SquareCentric& sc, std::uint8_t color,
                                             std::uint8_t from, std::uint8_t to,
                                             std::uint8_t promoteTo) {
    MakeStandardMove(sc, color, from, to, promoteTo);
}

void SquareCentricUtility::MakeEnpassantMove(SquareCentric& sc, std::uint8_t color,
                                             std::uint8_t from, std::uint8_t to) {
    const int captured = color == 0 ? to - 8 : to + 8;
    MakeStandardMove(sc, color, from, to, Kind(SquareCentric::PieceType::Pawn));
    sc.colors[captured] = SquareCentric::EMPTY_COLOR;
    sc.pieces[captured] = SquareCentric::EMPTY_PIECE;
}

void SquareCentricUtility::UnmakeStandardMove(SquareCentric& sc, std::uint8_t color,
                                              std::uint8_t from, std::uint8_t to,
                                              std::uint8_t pieceToMove) {
    sc.colors[to] = SquareCentric::EMPTY_COLOR;
    sc.pieces[to] = SquareCentric::EMPTY_PIECE;
    sc.colors[from] = color;
    sc.pieces[from] = pieceToMove;
}

void SquareCentricUtility::UnmakeStandardMove(SquareCentric& sc, std::uint8_t color,
                                              std::uint8_t from, std::uint8_t to,
                                              std::uint8_t pieceToMove, std::uint8_t pieceToTake) {
    sc.colors[to] = color ^ 1;
    sc.pieces[to] = pieceToTake;
    sc.colors[from] = color;
    sc.pieces[from] = pieceToMove;
}

void SquareCentricUtility::UnmakeCastleMove(SquareCentric& sc, std::uint8_t color,
                                            std::uint8_t castlingDirection) {
    const int base = color == 0 ? 0 : 56;
    const int rookFrom = base + (castlingDirection == 1 ? 7 : 0);
    const int kingTo = base + (castlingDirection == 1 ? 6 : 2);
    const int rookTo = base + (castlingDirection == 1 ? 5 : 3);
    sc.colors[kingTo] = SquareCentric::EMPTY_COLOR;
    sc.pieces[kingTo] = SquareCentric::EMPTY_PIECE;
    sc.colors[rookTo] = SquareCentric::EMPTY_COLOR;
    sc.pieces[rookTo] = SquareCentric::EMPTY_PIECE;
    sc.colors[base + 4] = color;
    sc.pieces[base + 4] = Kind(SquareCentric::PieceType::King);
    sc.colors[rookFrom] = color;
    sc.pieces[rookFrom] = Kind(SquareCentric::PieceType::Rook);
}

void SquareCentricUtility::UnmakePromotionMove(SquareCentric& sc, std::uint8_t color,
                                               std::uint8_t from, std::uint8_t to) {
    UnmakeStandardMove(sc, color, from, to, Kind(SquareCentric::PieceType::Pawn));
}

void SquareCentricUtility::UnmakePromotionMove(SquareCentric& sc, std::uint8_t color,
                                               std::uint8_t from, std::uint8_t to,
                                               std::uint8_t pieceToTake) {
    UnmakeStandardMove(sc, color, from, to, Kind(SquareCentric::PieceType::Pawn), pieceToTake);
}

void SquareCentricUtility::UnmakeEnpassantMove(SquareCentric& sc, std::uint8_t color,
                                               std::uint8_t from, std::uint8_t to) {
    const int captured = color == 0 ? to - 8 : to + 8;
    UnmakeStandardMove(sc, color, from, to, Kind(SquareCentric::PieceType::Pawn));
    sc.colors[captured] = color ^ 1;
    sc.pieces[captured] = Kind(SquareCentric::PieceType::Pawn);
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
