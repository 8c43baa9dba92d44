/*
 * Judges the moves of a game from position scores it is handed; it runs no search itself.
 * JudgeGame takes the scores from White's view, turns them into winning chances, then flips both
 * to the mover's view for each move to find its class, loss and accuracy. The accuracies are
 * gathered per side with a weight and joined into one figure at the end. A final position drawn by
 * the rules is found by replaying the moves, and its score is replaced before the chances are
 * computed.
 */
#include "rules/GameAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

namespace {

// The blunder / mistake / inaccuracy steps of the mate rules, in centipawns.
constexpr std::int32_t LOST_ANYWAY = 700;
constexpr std::int32_t LOST_OUTRIGHT = 999;

// Needs at least one value, as it divides by the count.
double Mean(std::span<const double> values) {
    double sum = 0.0;
    for (const double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

// Divides by the count itself, not the count less one: 50 and 60 have mean 55 and deviation 5.
double StandardDeviation(std::span<const double> values) {
    const double mean = Mean(values);
    double sum = 0.0;
    for (const double v : values) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / static_cast<double>(values.size()));
}

struct WeightedAccuracy {
    double accuracy;
    double weight;
};

// The mean of the weighted mean and the harmonic mean; one move at 0 makes the harmonic mean 0.
double SideAccuracy(const std::vector<WeightedAccuracy>& moves) {
    // A side without moves would otherwise divide 0 by 0.
    if (moves.empty()) return 0.0;
    double weighted = 0.0;
    double weights = 0.0;
    double inverses = 0.0;
    bool zero = false;
    for (const WeightedAccuracy& m : moves) {
        weighted += m.accuracy * m.weight;
        weights += m.weight;
        if (m.accuracy <= 0.0)
            zero = true;
        else
            inverses += 1.0 / m.accuracy;
    }
    // Accuracies 100 and 50 with weights 1 and 3 give a weighted mean of 62.5 and a harmonic mean
    // of 2 / (0.01 + 0.02) = 66.7, so the result is about 64.6.
    const double harmonic = zero ? 0.0 : static_cast<double>(moves.size()) / inverses;
    return (weighted / weights + harmonic) / 2.0;
}

void Count(SideJudgement& side, MoveClass moveClass) {
    if (moveClass == MoveClass::Inaccuracy) ++side.inaccuracies;
    if (moveClass == MoveClass::Mistake) ++side.mistakes;
    if (moveClass == MoveClass::Blunder) ++side.blunders;
}

}  // namespace

std::int32_t PositionEvaluation::MateInMoves() const {
    if (!IsMate()) return 0;
    // The score holds the distance in plies, and half a move rounds up: 31997 is 3 plies, so mate
    // in 2; -31998 is 2 plies, so -1.
    const std::int32_t plies = MATE_SCORE - std::abs(score);
    const std::int32_t moves = (plies + 1) / 2;
    return score > 0 ? moves : -moves;
}

double WinningChance(std::int32_t centipawns) {
    // The cap also takes in mate scores, so the result stays between about 2.5 and 97.5 and never
    // reaches 0 or 100.
    const std::int32_t capped = std::clamp(centipawns, -SCORE_CAP, SCORE_CAP);
    return 50.0 + 50.0 * (2.0 / (1.0 + std::exp(-0.00368208 * capped)) - 1.0);
}

MoveClass ClassOfMove(std::int32_t moverBefore, std::int32_t moverAfter) {
    const PositionEvaluation before{moverBefore, 0};
    const PositionEvaluation after{moverAfter, 0};
    const bool moverMatedBefore = before.IsMate() && moverBefore < 0;
    const bool moverMatesBefore = before.IsMate() && moverBefore > 0;
    const bool moverMatedAfter = after.IsMate() && moverAfter < 0;
    const bool moverMatesAfter = after.IsMate() && moverAfter > 0;
    // This comes first, so going from a mate for the mover to a mate against it ends here as a
    // blunder. The higher bound must be tested before the lower one: 1200 left is an inaccuracy,
    // 850 a mistake, and exactly 700 still a blunder.
    if (moverMatesBefore && !moverMatesAfter) {
        if (!after.IsMate() && moverAfter > LOST_OUTRIGHT) return MoveClass::Inaccuracy;
        if (!after.IsMate() && moverAfter > LOST_ANYWAY) return MoveClass::Mistake;
        return MoveClass::Blunder;
    }
    if (moverMatedAfter && !moverMatedBefore) {
        if (moverBefore < -LOST_OUTRIGHT) return MoveClass::Inaccuracy;
        if (moverBefore < -LOST_ANYWAY) return MoveClass::Mistake;
        return MoveClass::Blunder;
    }
    // What is left with a mate on either side is no mark, including a mate newly found by the
    // mover.
    if (before.IsMate() || after.IsMate()) return MoveClass::Good;
    // Only ordinary scores get here. Falling from +100 to -100 goes from about 59.1 to 40.9
    // points, a loss of 18.2 and so a blunder.
    const double loss = WinningChance(moverBefore) - WinningChance(moverAfter);
    return loss >= 15.0   ? MoveClass::Blunder
           : loss >= 10.0 ? MoveClass::Mistake
           : loss >= 5.0  ? MoveClass::Inaccuracy
                          : MoveClass::Good;
}

double MoveAccuracy(double before, double after) {
    if (after >= before) return 100.0;
    const double drop = before - after;
    // The clamp is needed at both ends: a tiny drop comes out slightly above 100 and a drop of 95
    // below 0. A drop of 10 gives about 64.6.
    return std::clamp(103.1668 * std::exp(-0.04354 * drop) - 3.1669 + 1.0, 0.0, 100.0);
}

bool FinalPositionDrawnByRules(std::span<const std::uint16_t> moves) {
    Position position;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Only what the last move brought counts: a state left by an earlier move of a game
        // that went on is not the end of this one.
        if (i + 1 == moves.size()) position.gameState = Position::GameState::OnGoing;
        position.MakeMove(moves[i]);
    }
    switch (position.gameState) {
        case Position::GameState::Repetition:
        case Position::GameState::FiftyMoveRule:
        case Position::GameState::InsufficientMaterial:
            return true;
        default:
            break;
    }
    MoveGenerator generator;
    // No legal move without check is stalemate; checkmate gives false here, so its stored score
    // stands.
    return generator.GenerateLegalMoves(position, position.ColorToMove()).empty() &&
           !position.PlayerInCheck();
}

GameJudgement JudgeGame(std::span<const std::uint16_t> moves,
                        std::span<const PositionEvaluation> evaluations) {
    GameJudgement judgement;
    // Evaluations beyond the last move are ignored. With 40 moves and 30 evaluations, 29 moves are
    // judged.
    const std::size_t positions = std::min(evaluations.size(), moves.size() + 1);
    std::vector<std::int32_t> scores;  // White's view
    for (std::size_t i = 0; i < positions; ++i) scores.push_back(evaluations[i].score);
    if (!moves.empty() && positions == moves.size() + 1 && FinalPositionDrawnByRules(moves))
        scores.back() = 0;
    for (const std::int32_t score : scores) judgement.whiteChances.push_back(WinningChance(score));
    // No move lies between fewer than two positions. Leaving here also keeps the unsigned
    // positions - 1 below from wrapping at 0.
    if (positions < 2) return judgement;

    const std::size_t judged = positions - 1;
    const std::size_t window = std::clamp<std::size_t>(judged / 10, 2, 8);
    // The span points into whiteChances, so that vector must not grow from here on.
    const std::span<const double> chances(judgement.whiteChances);
    std::vector<WeightedAccuracy> sides[2];
    for (std::size_t i = 0; i < judged; ++i) {
        const bool white = i % 2 == 0;
        const std::int32_t before = white ? scores[i] : -scores[i];
        const std::int32_t after = white ? scores[i + 1] : -scores[i + 1];
        const double chanceBefore = white ? chances[i] : 100.0 - chances[i];
        const double chanceAfter = white ? chances[i + 1] : 100.0 - chances[i + 1];
        MoveAssessment a;
        a.loss = std::max(0.0, chanceBefore - chanceAfter);
        const std::uint16_t engineMove = evaluations[i].bestMove;
        // The engine's own choice counts as Best even if the score fell afterwards; its loss and
        // accuracy are still taken from the scores.
        if (engineMove != 0 && engineMove == moves[i]) {
            a.moveClass = MoveClass::Best;
        } else {
            a.moveClass = ClassOfMove(before, after);
            a.betterMove = engineMove;
        }
        judgement.assessments.push_back(a);
        Count(white ? judgement.white : judgement.black, a.moveClass);

        // With a window of 4, move i = 3 uses positions 1 to 4, while i = 0 to 2 use positions 0
        // to 3. The test comes first because the unsigned subtraction would wrap for early moves.
        const std::size_t first = i + 1 < window ? 0 : i + 2 - window;
        // The lower bound of 0.5 keeps the sum of weights above zero in SideAccuracy, even when
        // the chances did not change at all.
        const double weight =
            std::clamp(StandardDeviation(chances.subspan(first, window)), 0.5, 12.0);
        sides[white ? 0 : 1].push_back({MoveAccuracy(chanceBefore, chanceAfter), weight});
    }
    judgement.white.accuracy = SideAccuracy(sides[0]);
    judgement.black.accuracy = SideAccuracy(sides[1]);
    return judgement;
}

}  // namespace chess
