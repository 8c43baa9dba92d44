#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>

#include "rules/Pieces.h"

namespace chess {

class Position;

// xorshift64* generator of the Zobrist numbers.
class PRNG {
public:
    explicit PRNG(std::uint64_t seed) : state(seed) {}
    std::uint64_t NextUlong() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }
    std::uint64_t state;
};

// The Zobrist numbers and key updates. The numbers are cached in RandomNumbers.txt in the private
// data folder; the generator always restarts from the same seed, so the file always holds the
// same 794 numbers. The tables are filled once per process on first use (Initialize, called by
// GetZobristKey and so by every Position set-up) and are read-only afterwards.
//
// Quirks that stored keys (the opening book) rely on: MakeMove never applies UpdateSideToMove,
// and castling leaves the en-passant term stale and sets the rights term to that of rights 0.
struct ZobristHashing {
    static constexpr std::uint64_t seed = 1070372;
    static constexpr const char* randomNumberFileName = "RandomNumbers.txt";
    static constexpr int NUMBER_COUNT = 794;

    static void Initialize();
    static std::filesystem::path RandomNumberFilePath();

    static std::uint64_t GetZobristKey(const Position& position);

    // whiteMoved is the mover's side-to-move flag (1 White).
    static void Update(std::uint64_t& key, std::uint8_t whiteMoved, std::uint8_t from,
                       std::uint8_t to, PieceType pieceToMove) {
        const int c = whiteMoved ^ 1;
        const auto& kind = pieces[static_cast<std::size_t>(pieceToMove)];
        key ^= kind[c][from] ^ kind[c][to];
    }
    static void Update(std::uint64_t& key, std::uint8_t whiteMoved, std::uint8_t from,
                       std::uint8_t to, PieceType pieceToMove, PieceType capturePiece,
                       bool enPassant) {
        const int capturedSquare = enPassant ? (whiteMoved ? to - 8 : to + 8) : to;
        key ^= pieces[static_cast<std::size_t>(capturePiece)][whiteMoved][capturedSquare];
        Update(key, whiteMoved, from, to, pieceToMove);
    }
    static void Update(std::uint64_t& key, std::uint8_t whiteMoved, std::uint8_t from,
                       std::uint8_t to, PieceType pieceToMove, PieceType promoteTo, bool capture,
                       PieceType capturePiece) {
        const int c = whiteMoved ^ 1;
        if (capture) key ^= pieces[static_cast<std::size_t>(capturePiece)][whiteMoved][to];
        key ^= pieces[static_cast<std::size_t>(pieceToMove)][c][from] ^
               pieces[static_cast<std::size_t>(promoteTo)][c][to];
    }
    // castlingDirection: 0 queen side, 1 king side.
    static void Update(std::uint64_t& key, std::uint8_t whiteMoved,
                       std::uint8_t castlingDirection) {
        const int c = whiteMoved ^ 1;
        const int base = c == 0 ? 0 : 56;
        if (castlingDirection == 1) {
            key ^= pieces[5][c][base + 4] ^ pieces[5][c][base + 6];
            key ^= pieces[3][c][base + 7] ^ pieces[3][c][base + 5];
        } else {
            key ^= pieces[5][c][base + 4] ^ pieces[5][c][base + 2];
            key ^= pieces[3][c][base + 0] ^ pieces[3][c][base + 3];
        }
    }
    static void UpdateCastlingRights(std::uint64_t& key, std::uint8_t oldCastlingRights,
                                     std::uint8_t newCastlingRights) {
        key ^= castlingRights[oldCastlingRights & 15] ^ castlingRights[newCastlingRights & 15];
    }
    static void UpdateEnPassantTargetFile(std::uint64_t& key, std::uint8_t oldFile,
                                          std::uint8_t newFile) {
        key ^= enPassantTargetFile[oldFile > 8 ? 8 : oldFile] ^
               enPassantTargetFile[newFile > 8 ? 8 : newFile];
    }
    static void UpdateSideToMove(std::uint64_t& key) { key ^= sideToMove; }

    // Writes the 794 numbers drawn from the seed to the file.
    static bool WriteRandomNumbers();
    // Reads the numbers from the file (writing it first when it is missing). Nothing, with a log
    // line saying why, when the file cannot be read, a piece is not a number or the file holds
    // other than NUMBER_COUNT of them.
    static std::optional<std::deque<std::uint64_t>> ReadRandomNumbers();
    static std::uint64_t RandomUnsigned64BitNumber();

    // [kind 0..5][colour index][square]
    static inline std::array<std::array<std::array<std::uint64_t, 64>, 2>, 6> pieces{};
    static inline std::array<std::uint64_t, 16> castlingRights{};
    static inline std::array<std::uint64_t, 9> enPassantTargetFile{};  // [8] = no file
    static inline std::uint64_t sideToMove = 0;                        // Black to move

private:
    static inline PRNG prng{seed};
};

}  // namespace chess
