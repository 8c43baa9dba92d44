#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace chess {

// The engine's verdict on one position of a game: its score in centipawns from White's view
// (mates as +-(MATE_SCORE - plies to mate), a mated side to move as -MATE_SCORE for White) and
// the move it would play there (0 when the game is over).
struct PositionEvaluation {
    static constexpr std::int32_t MATE_SCORE = 32000;
    static constexpr std::int32_t MATE_RANGE = 256;  // scores this close to MATE_SCORE are mates

    std::int32_t score = 0;
    std::uint16_t bestMove = 0;

    bool IsMate() const {
        return score >= MATE_SCORE - MATE_RANGE || score <= -MATE_SCORE + MATE_RANGE;
    }
    // Moves to mate, positive when White mates (0 when the side to move is already mated).
    std::int32_t MateInMoves() const;

    bool operator==(const PositionEvaluation&) const = default;
};

// How much a move gave away, by the loss of winning chance it caused.
enum class MoveClass : std::uint8_t { Best, Good, Inaccuracy, Mistake, Blunder };

struct MoveAssessment {
    MoveClass moveClass = MoveClass::Good;
    double loss = 0.0;             // winning-chance points lost, 0..100
    std::uint16_t betterMove = 0;  // the engine's move where it differs from the move played
};

// Winning chance of the side with `centipawns` (its own view), in points 0..100:
// W(cp) = 50 + 50 * (2 / (1 + e^(-0.00368208 * cp)) - 1); a mate for that side is 100, against
// it 0.
double WinningChance(std::int32_t centipawns);

// One assessment per move from the evaluations of the positions before and after each move
// (evaluations.size() == moves.size() + 1; fewer give assessments for the moves covered).
// loss = W(before) - W(after), both from the mover's view, at least 0; a move that is the
// engine's own choice is "best" and loses nothing. Loss >= 30 is a blunder, >= 20 a mistake,
// >= 10 an inaccuracy.
std::vector<MoveAssessment> AssessMoves(std::span<const std::uint16_t> moves,
                                        std::span<const PositionEvaluation> evaluations);

// Accuracy of one move: 103.1668 * e^(-0.04354 * loss) - 3.1669, clamped to 0..100.
double MoveAccuracy(double loss);
// Each side's accuracy, the average over its moves (White moves first); 0 for a side without
// moves.
struct SideAccuracy {
    double white = 0.0;
    double black = 0.0;
};
SideAccuracy GameAccuracy(std::span<const MoveAssessment> assessments);

}  // namespace chess
