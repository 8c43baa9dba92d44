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

// The judgement follows the published method of the leading open-source chess server: winning
// chances from scores capped at +-1000 cp, classes by the chance a move gives away, mates
// judged on their own, and game accuracy weighted by how sharp each stretch of the game was.

// Scores beyond this many centipawns count as this many; a mate counts as the cap.
constexpr std::int32_t SCORE_CAP = 1000;

// Winning chance, in points 0..100, of the side whose own score is `centipawns`:
// W(cp) = 50 + 50 * (2 / (1 + e^(-0.00368208 * cp)) - 1), with cp capped at +-SCORE_CAP and a
// mate for (against) that side taken as +SCORE_CAP (-SCORE_CAP).
double WinningChance(std::int32_t centipawns);

// How much a move gave away. "Best" is the engine's own choice, never marked.
enum class MoveClass : std::uint8_t { Best, Good, Inaccuracy, Mistake, Blunder };

struct MoveAssessment {
    MoveClass moveClass = MoveClass::Good;
    double loss = 0.0;             // the mover's winning chance lost, 0..100
    std::uint16_t betterMove = 0;  // the engine's move where it differs from the move played
};

// The class of a move from the scores before and after it, both from the mover's own view
// (PositionEvaluation's scale):
// - neither is a mate: a loss of winning chance of at least 15 / 10 / 5 points is a blunder /
//   mistake / inaccuracy;
// - after it the opponent has a forced mate it did not have before: a blunder, but a mistake
//   when the mover stood below -700 before and an inaccuracy below -999;
// - the mover had a forced mate and has none after: a blunder, but a mistake when the score
//   after is above +700 and an inaccuracy above +999;
// - any other change between mates (a slower mate, a mate already against the mover) is no mark.
MoveClass ClassOfMove(std::int32_t moverBefore, std::int32_t moverAfter);

// Accuracy of one move from the mover's winning chances before and after: 100 when the chance
// does not drop, else 103.1668 * e^(-0.04354 * drop) - 3.1669 + 1 (a point for the
// evaluation's imprecision), clamped to 0..100.
double MoveAccuracy(double before, double after);

struct SideJudgement {
    double accuracy = 0.0;  // 0 for a side without judged moves
    int inaccuracies = 0;
    int mistakes = 0;
    int blunders = 0;
};

struct GameJudgement {
    // White's winning chance in each evaluated position, as judged (capped, a final position
    // drawn by the rules at 50).
    std::vector<double> whiteChances;
    // One per move whose positions before and after are both evaluated (White moves first).
    std::vector<MoveAssessment> assessments;
    SideJudgement white;
    SideJudgement black;
};

// Whether the position after the last move is drawn by the rules: stalemate, or the last move
// brought repetition, the fifty-move rule or too little material. The moves must be legal from
// the initial position.
bool FinalPositionDrawnByRules(std::span<const std::uint16_t> moves);

// Judges a game (moves legal from the initial position) from the evaluations of its positions
// (evaluations.size() == moves.size() + 1; fewer judge the moves covered). A final position
// drawn by the rules counts as 0 whatever its stored score.
//
// A side's accuracy: over all the game's winning chances (White's view, the initial position
// included) take windows of w = clamp(moves / 10, 2, 8) positions; a move's window is the one
// ending on the position after it (the first w positions for the first moves); its weight is the
// standard deviation of that window, clamped to 0.5..12; the side's accuracy is the mean of the
// weighted mean and the harmonic mean of its move accuracies.
GameJudgement JudgeGame(std::span<const std::uint16_t> moves,
                        std::span<const PositionEvaluation> evaluations);

}  // namespace chess
