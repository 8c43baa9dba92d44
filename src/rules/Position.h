#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/Bitboard.h"
#include "rules/Clock.h"
#include "rules/FEN.h"
#include "rules/Pieces.h"
#include "rules/SquareCentric.h"

namespace chess {

// Every field of a position. Position adds none of its own, so its copy and move operations copy
// this whole struct member by member and a new field cannot be left out of them.
struct PositionFields {
    // Read as Position::GameState.
    enum class GameState : std::int32_t {
        OnGoing = 0,
        Checkmate = 1,
        Repetition = 2,
        FiftyMoveRule = 3,
        Stalemate = 4,
        InsufficientMaterial = 5,
        OutOfTime = 6,
        Surrender = 7,
    };

    Bitboard bitboard;
    SquareCentric squareCentric;
    std::uint8_t sideToMove = 1;  // 1 White to move, 0 Black; as a colour: ColorToMove()
    std::uint8_t castlingRights = 15;
    std::uint8_t enPassantTargetFile = 8;
    std::uint8_t halfmoveClock = 0;
    GameState gameState = GameState::OnGoing;
    std::uint64_t zobristKey = 0;
    std::vector<std::uint64_t> boardStateHistory;
    std::vector<std::uint32_t> historicMoveData;
    std::vector<std::uint16_t> moves;
    std::string initialFEN;
    std::string initialPNG;
    std::vector<float> timeTakenPerMove;
    std::optional<Clock> clock;
    bool useClock = false;
    // The full-move number written by GetFEN: carried from the FEN set up, counted on by moves.
    std::uint32_t fullmoveNumber = 1;
};

// A game in progress: the placement twice (bitboards and mailbox, always in agreement), the side
// to move, castling rights, en-passant file, halfmove clock, game state, Zobrist key, the stacks
// that let every move be taken back, the per-move times and the optional clock.
//
// Not safe for concurrent use. Copies are independent (a copy's clock reports to the copy).
class Position : public PositionFields {
public:
    enum CastlingDirection : std::uint8_t { QueenSide = 0, KingSide = 1 };
    using PlayerColor = ::chess::PlayerColor;
    using enum ::chess::PlayerColor;

    static constexpr const char* START_PLACEMENT = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
    static constexpr const char* START_FEN =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    // The initial chess position, White to move.
    Position();
    Position(const Position& other);
    Position& operator=(const Position& other);
    Position(Position&& other) noexcept;
    Position& operator=(Position&& other) noexcept;

    // Sets the placement and fields up from the FEN; the move, time and clock records and the
    // game state are kept, the key history restarts. Castling rights whose king or rook is not on
    // its square and an en-passant file without a pawn to take are dropped.
    void LoadFEN(const FEN& fen);
    std::string GetFEN() const;

    // The side to move as a colour (sideToMove keeps the stored sense, 1 = White).
    PlayerColor ColorToMove() const { return static_cast<PlayerColor>(sideToMove ^ 1); }
    bool WhiteToMove() const { return sideToMove == 1; }

    // The move must be legal here; UnmakeMove must get the last move made.
    void MakeMove(std::uint16_t move);
    void UnmakeMove(std::uint16_t move);
    // Take-backs in a game with a clock: the time of the moves goes back to their players.
    void TakeBack(bool isTwoStep);
    void InitClock(std::int32_t initTime, std::int32_t timeIncrement,
                   Stopwatch::TimeSource timeSource = {});

    bool PlayerInCheck() const;
    bool SquareAttackedBy(int attackedSquare, PlayerColor attackerColor) const;
    // The promoted kind (1..4) of a promotion flag, 10 for other flags.
    static constexpr std::uint8_t GetPromoteTo(std::uint8_t flag) {
        return (flag & 8) ? static_cast<std::uint8_t>((flag & 3) + 1) : 10;
    }
    void CheckForInsufficientMaterial();
    bool IsMaterialSufficient(bool whiteSide) const;

    // The display notation of every move made, each followed by " ", then the result.
    std::string GetPGN() const;

private:
    bool IsRepetition(std::uint64_t key) const;
    bool DiffersOnlyByUnusableEnPassant(std::size_t index, std::uint64_t key) const;
    bool CanCaptureEnPassant(int file, PlayerColor color) const;
    // After a copy or move: the clock records its times in this position, not in the source.
    void RebindClock();
};

static_assert(sizeof(Position) == sizeof(PositionFields),
              "Position's data belongs in PositionFields, where copies and moves cannot miss it");

}  // namespace chess
