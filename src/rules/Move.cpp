#include "rules/Move.h"

#include "rules/FEN.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "rules/PrecomputedMoveData.h"

namespace chess {
namespace {

constexpr const char* PIECE_LETTERS[6] = {"", "N", "B", "R", "Q", "K"};

int KindOfLetter(char letter) {
    switch (letter) {
        case 'P':
            return 0;
        case 'N':
            return 1;
        case 'B':
            return 2;
        case 'R':
            return 3;
        case 'Q':
            return 4;
        case 'K':
            return 5;
        default:
            return -1;
    }
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string Move::Format(std::uint16_t move) {
    return "From: " + std::to_string(GetFrom(move)) + ", To: " + std::to_string(GetTo(move)) +
           ", Flag: " + std::to_string(GetFlag(move));
}

std::string Move::ToCoordinateText(std::uint16_t move) {
    std::string text = SquareName(GetFrom(move)) + SquareName(GetTo(move));
    const std::uint8_t flag = GetFlag(move);
    if (flag & 8) text += "nbrq"[flag & 3];
    return text;
}

std::string Move::ConvertUshortToPNG(std::uint16_t move, Position& position) {
    const std::uint8_t flag = GetFlag(move);
    if (flag == kingCastle) return "O-O";
    if (flag == queenCastle) return "O-O-O";
    const int from = GetFrom(move);
    const int to = GetTo(move);
    const bool destinationHeld = position.squareCentric.colors[to] != SquareCentric::EMPTY_COLOR;

    position.MakeMove(move);
    const int defender = position.sideToMove ^ 1;
    const int king = BitOps::BitScanForward(position.bitboard.pieces[defender * 7 + 5]);
    const bool check = position.SquareAttackedBy(king, defender ^ 1);
    position.UnmakeMove(move);

    std::string text = PIECE_LETTERS[position.squareCentric.pieces[from] % 6];
    text += SquareName(from);
    if (destinationHeld) text += 'x';
    text += SquareName(to);
    if (flag & 8) {
        switch (flag & 3) {
            case 0:
                text += 'N';
                break;
            case 1:
                text += 'B';
                break;
            case 2:
                text += 'R';
                break;
            default:
                break;  // a queen promotion carries no letter
        }
    }
    if (check) text += '+';
    return text;
}

std::string Move::ConvertUshortToSAN(std::uint16_t move, Position& position) {
    const std::uint8_t flag = GetFlag(move);
    const int from = GetFrom(move);
    const int to = GetTo(move);
    const int kind = position.squareCentric.pieces[from] % 6;
    const int color = position.sideToMove ^ 1;
    std::string text;
    if (flag == kingCastle || flag == queenCastle) {
        text = flag == kingCastle ? "O-O" : "O-O-O";
    } else {
        const bool isCapture = (flag & 4) != 0;
        if (kind == Bitboard::Pawn) {
            if (isCapture) text += static_cast<char>('a' + (from & 7));
        } else {
            text = PIECE_LETTERS[kind];
            // Disambiguation looks at legal moves only: a pinned twin needs no mention.
            MoveGenerator generator;
            bool twin = false;
            bool twinOnFile = false;
            bool twinOnRank = false;
            for (const std::uint16_t other : generator.GenerateLegalMoves(position, color)) {
                const int otherFrom = GetFrom(other);
                if (GetTo(other) != to || otherFrom == from) continue;
                if (position.squareCentric.pieces[otherFrom] % 6 != kind) continue;
                twin = true;
                twinOnFile = twinOnFile || (otherFrom & 7) == (from & 7);
                twinOnRank = twinOnRank || (otherFrom >> 3) == (from >> 3);
            }
            if (twin) {
                if (!twinOnFile) {
                    text += static_cast<char>('a' + (from & 7));
                } else if (!twinOnRank) {
                    text += static_cast<char>('1' + (from >> 3));
                } else {
                    text += SquareName(from);
                }
            }
        }
        if (isCapture) text += 'x';
        text += SquareName(to);
        if (flag & 8) {
            text += '=';
            text += "NBRQ"[flag & 3];
        }
    }

    const Position::GameState state = position.gameState;
    position.MakeMove(move);
    if (position.PlayerInCheck()) {
        MoveGenerator generator;
        text += generator.GenerateLegalMoves(position, position.sideToMove ^ 1).empty() ? '#' : '+';
    }
    position.UnmakeMove(move);
    position.gameState = state;
    return text;
}

std::uint16_t Move::ConvertPGNToUshort(std::string_view text, const Position& position) {
    if (text.empty()) throw NotationError("empty move text");
    const std::uint8_t side = position.sideToMove;  // 1 White
    const bool white = side == 1;
    if (text.find("O-O-O") != std::string_view::npos)
        return white ? WHITE_QUEEN_CASTLE : BLACK_QUEEN_CASTLE;
    if (text.find("O-O") != std::string_view::npos)
        return white ? WHITE_KING_CASTLE : BLACK_KING_CASTLE;

    const bool hasCapture = text.find('x') != std::string_view::npos;
    const bool hasCheck = text.find('+') != std::string_view::npos;
    const bool hasMate = text.find('#') != std::string_view::npos;
    const bool hasPromotion = text.find('=') != std::string_view::npos;

    int kind = 0;
    char promotion = 0;
    if (hasPromotion) {
        const std::size_t at =
            (text.back() == '+' || text.back() == '#') ? text.size() - 2 : text.size() - 1;
        promotion = at < text.size() ? text[at] : 0;
    } else {
        bool anyUpper = false;
        for (char c : text) anyUpper = anyUpper || IsUpper(c);
        if (anyUpper) kind = KindOfLetter(text.front());
    }

    const int suffix = (hasCheck ? 1 : 0) + (hasMate ? 1 : 0) + (hasPromotion ? 2 : 0);
    const int length = static_cast<int>(text.size());
    const int destinationAt = length - suffix - 2;
    const auto destination =
        destinationAt >= 0 ? SquareFromName(text.substr(destinationAt, 2)) : std::nullopt;
    if (!destination)
        throw NotationError("\"" + std::string(text) + "\" names no destination square");
    const int to = *destination;
    if (kind < 0) return 0;

    const bool firstUpper = !text.empty() && IsUpper(text.front());
    const int hintCount = length - suffix - 2 - (firstUpper ? 1 : 0) - (hasCapture ? 1 : 0);
    const int hintEnd = destinationAt - (hasCapture ? 1 : 0);  // one past the last hint character
    int hintFile = -1;
    int hintRank = -1;
    int origin = -1;
    if (hintCount == 2 && hintEnd - 2 >= 0) {
        const auto square = SquareFromName(text.substr(hintEnd - 2, 2));
        if (!square) throw NotationError("\"" + std::string(text) + "\" names no origin square");
        if (kind != 5) origin = *square;
    } else if (hintCount == 1 && hintEnd - 1 >= 0) {
        const char hint = text[hintEnd - 1];
        if (hint >= 'a' && hint <= 'h')
            hintFile = hint - 'a';
        else if (hint >= '1' && hint <= '8')
            hintRank = hint - '1';
    }

    const auto& pieces = position.bitboard.pieces;
    const int color = side ^ 1;
    if (kind == 5) {
        origin = BitOps::BitScanForward(pieces[color * 7 + 5]);
    } else if (origin < 0) {
        std::uint64_t candidates = pieces[color * 7 + kind];
        if (hintFile >= 0) candidates &= Constants::fileMasks[7 - hintFile];
        if (hintRank >= 0) candidates &= Constants::rankMasks[hintRank];
        if (candidates != 0 && (candidates & (candidates - 1)) == 0) {
            origin = BitOps::BitScanForward(candidates);
        }
        while (origin < 0 && candidates != 0) {
            int pick = -1;
            bool doublePush = false;
            switch (kind) {
                case 1: {
                    const std::uint64_t near = PrecomputedMoveData::knightAttacks[to] & candidates;
                    if (near) pick = BitOps::BitScanForward(near);
                    break;
                }
                case 0:
                    if (hasCapture) {
                        const auto& reverse = white ? PrecomputedMoveData::pawnAttacksBlack
                                                    : PrecomputedMoveData::pawnAttacksWhite;
                        const std::uint64_t near = reverse[to] & candidates;
                        if (near) pick = BitOps::BitScanForward(near);
                    } else {
                        const int one = white ? to - 8 : to + 8;
                        const int two = white ? to - 16 : to + 16;
                        if (one >= 0 && one < 64 && (candidates & (1ULL << one))) {
                            pick = one;
                        } else if (two >= 0 && two < 64 && (candidates & (1ULL << two))) {
                            pick = two;
                            doublePush = true;
                        }
                    }
                    break;
                default: {
                    const int first = kind == 2 ? 4 : 0;
                    const int last = kind == 3 ? 3 : 7;
                    for (int d = first; d <= last && pick < 0; ++d) {
                        int square = to;
                        for (int i = 0; i < Constants::squaresToEdge[d][to]; ++i) {
                            square += Constants::directionOffsets[d];
                            if (position.squareCentric.colors[square] == SquareCentric::EMPTY_COLOR)
                                continue;
                            if (candidates & (1ULL << square)) pick = square;
                            break;
                        }
                    }
                    break;
                }
            }
            if (pick < 0) return 0;  // no candidate can reach the destination
            if (MoveGenerator::CanPieceFromMoveTo(pick, to, side, position)) {
                if (doublePush) return GenMove(pick, to, doublePawnPush);
                origin = pick;
            } else {
                candidates &= ~(1ULL << pick);
            }
        }
        if (origin < 0) return 0;
    }

    const int from = origin;
    int flag = quietMove;
    if (promotion == 0) {
        if (!hasCapture) {
            const int distance = from > to ? from - to : to - from;
            if (kind == 0 && distance == 16) flag = doublePawnPush;
        } else {
            const bool empty = position.squareCentric.colors[to] == SquareCentric::EMPTY_COLOR;
            flag = (kind == 0 && empty) ? epCapture : capture;
        }
    } else {
        switch (promotion) {
            case 'N':
                flag = knightPromotion;
                break;
            case 'B':
                flag = bishopPromotion;
                break;
            case 'R':
                flag = rookPromotion;
                break;
            default:
                flag = queenPromotion;
                break;
        }
        if (hasCapture) flag += 4;
    }
    return GenMove(from, to, flag);
}

std::optional<std::uint16_t> Move::TryConvertPGNToUshort(std::string_view text,
                                                         const Position& position) {
    try {
        return ConvertPGNToUshort(text, position);
    } catch (const NotationError&) {
        return std::nullopt;
    }
}

}  // namespace chess
