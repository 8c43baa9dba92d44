#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/Constants.h"

namespace chess {

class FenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parsed fields of one FEN text. FEN texts arrive from outside (puzzles over the network, the
// clipboard), so the constructor checks the placement (eight ranks of eight squares, known
// letters, one king per side, no pawn on rank 1 or 8, the side not to move not in check) and the
// fields it reads (at most six; side "w" or "b"; castling letters K, Q, k, q each at most once, or
// "-"; an en-passant square on the rank the side to move would take onto), and throws FenError
// with a readable message otherwise. Missing trailing fields take defaults:
// White to move, all castling rights, no en-passant file, halfmove clock 0.
class FEN {
public:
    using Squares = ::chess::Squares;

    explicit FEN(std::string_view text);
    // The same without exceptions; error (when given) receives the message.
    static std::optional<FEN> TryParse(std::string_view text, std::string* error = nullptr);

    const std::string& GetInitialStringFEN() const { return initialStringFEN; }
    const std::string& GetPiecePlacment() const { return piecePlacment; }
    std::uint8_t GetSideToMove() const { return sideToMove; }
    std::uint8_t GetCastlingRights() const { return castlingRights; }
    std::uint8_t GetEnPassantTargetFile() const { return enPassantTargetFile; }
    std::uint8_t GetHalfmoveClock() const { return halfmoveClock; }
    std::uint8_t GetFullmoveCounter() const { return fullmoveCounter; }

    std::string initialStringFEN;
    std::string piecePlacment;
    std::uint8_t sideToMove = 1;           // 1 White, 0 Black
    std::uint8_t castlingRights = 15;      // 1 k, 2 q, 4 K, 8 Q
    std::uint8_t enPassantTargetFile = 8;  // 8 = none
    std::uint8_t halfmoveClock = 0;
    std::uint8_t fullmoveCounter = 0;  // the sixth field, 1..255 (capped); 0 when absent
    // The sixth field as the full-move number of the game (1 when absent, not a number or 0 and
    // below), kept
    // unbounded so long games are written back correctly.
    std::uint32_t fullmoveNumber = 1;
};

// The square named by text such as "e4", or nothing.
std::optional<int> SquareFromName(std::string_view name);
// "e4" for 28.
std::string SquareName(int square);

}  // namespace chess
