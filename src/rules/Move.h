#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace chess {

class Position;

// A move is one 16-bit value: destination in bits 0-5, origin in bits 6-11, flag in bits 12-15.
// For castling, origin and destination are the king's squares. The value 0 means no move.
struct Move {
    enum Flag : std::uint8_t {
        quietMove = 0,
        doublePawnPush = 1,
        kingCastle = 2,
        queenCastle = 3,
        capture = 4,
        epCapture = 5,
        knightPromotion = 8,
        bishopPromotion = 9,
        rookPromotion = 10,
        queenPromotion = 11,
        knightPromotionCapture = 12,
        bishopPromotionCapture = 13,
        rookPromotionCapture = 14,
        queenPromotionCapture = 15,
    };

    static constexpr std::uint16_t WHITE_KING_CASTLE = 8454;
    static constexpr std::uint16_t WHITE_QUEEN_CASTLE = 12546;
    static constexpr std::uint16_t BLACK_KING_CASTLE = 12094;
    static constexpr std::uint16_t BLACK_QUEEN_CASTLE = 16186;

    static constexpr std::uint16_t GenMove(int from, int to, int flag) {
        return static_cast<std::uint16_t>((to & 63) | ((from & 63) << 6) | ((flag & 15) << 12));
    }
    static constexpr std::uint8_t GetFrom(std::uint16_t move) { return (move >> 6) & 63; }
    static constexpr std::uint8_t GetTo(std::uint16_t move) { return move & 63; }
    static constexpr std::uint8_t GetFlag(std::uint16_t move) { return move >> 12; }

    // Display notation of a move legal in the position (the position before the move): the origin
    // is always written (e2e4, Ng1f3, e4xd5, e5xd6 en passant, a7xb8N, e7e8Q, Bf1b5+, Qd8h4#,
    // O-O). The position is left exactly as it was, game state included.
    static std::string ConvertUshortToPNG(std::uint16_t move, Position& position);

    // Standard algebraic notation of a move legal in the position (the position before the move):
    // e4, Nbd7, R1e2, Qh4xe1 only where needed, exd6 (en passant too), e8=Q+, O-O#. The origin
    // is named only as far as another legal move of the same kind to the same square needs it.
    // The position is left exactly as it was, game state included.
    static std::string ConvertUshortToSAN(std::uint16_t move, Position& position);

    // Reads one move in standard algebraic notation (e4, Nbd7, exd5, e8=Q+, O-O) for the side to
    // move: the reading of MoveSanReader.h, then the one legal move the text names. Throws
    // NotationError for text that is not such a move (KO-O, e8=K, Nz9) and for a move that could
    // be more than one (Nd2 with both knights able); returns 0 when no legal move fits.
    static std::uint16_t ConvertPGNToUshort(std::string_view PNGMove, const Position& position);
    // The same without exceptions: nothing for unreadable text, 0 for a move that cannot be found.
    static std::optional<std::uint16_t> TryConvertPGNToUshort(std::string_view PNGMove,
                                                              const Position& position);

    // Coordinate text as engines write it: e2e4, e7e8q, e1g1.
    static std::string ToCoordinateText(std::uint16_t move);

    // "From: 12, To: 28, Flag: 1".
    static std::string Format(std::uint16_t move);
};

// The undo record pushed before each move: en-passant file (bits 0-3, 8 = none), castling
// rights (4-7), captured kind (8-11, 10 = none), halfmove clock (12-19).
struct HistoricMove {
    static constexpr std::uint32_t GenHistoricMove(std::uint8_t enPassantTargetFile,
                                                   std::uint8_t castlingRights,
                                                   std::uint8_t capturedPiece,
                                                   std::uint8_t halfmoveClock) {
        return (enPassantTargetFile & 15u) | ((castlingRights & 15u) << 4) |
               ((capturedPiece & 15u) << 8) | (static_cast<std::uint32_t>(halfmoveClock) << 12);
    }
    static constexpr std::uint8_t GetEnPassantTargetFile(std::uint32_t record) {
        return record & 15;
    }
    static constexpr std::uint8_t GetCastlingRights(std::uint32_t record) {
        return (record >> 4) & 15;
    }
    static constexpr std::uint8_t GetCapturedPiece(std::uint32_t record) {
        return (record >> 8) & 15;
    }
    static constexpr std::uint8_t GetHalfmoveClock(std::uint32_t record) {
        return (record >> 12) & 255;
    }
};

class NotationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace chess
