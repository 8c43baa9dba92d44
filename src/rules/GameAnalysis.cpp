#include "rules/GameAnalysis.h"

#include <algorithm>
#include <cmath>

namespace chess {

std::int32_t PositionEvaluation::MateInMoves() const {
    if (!IsMate()) return 0;
    const std::int32_t plies = MATE_SCORE - std::abs(score);
    const std::int32_t moves = (plies + 1) / 2;
    return score > 0 ? moves : -moves;
}

double WinningChance(std::int32_t centipawns) {
    if (centipawns >= PositionEvaluation::MATE_SCORE - PositionEvaluation::MATE_RANGE) return 100.0;
    if (centipawns <= -PositionEvaluation::MATE_SCORE + PositionEvaluation::MATE_RANGE) return 0.0;
    return 50.0 + 50.0 * (2.0 / (1.0 + std::exp(-0.00368208 * centipawns)) - 1.0);
}

std::vector<MoveAssessment> AssessMoves(std::span<const std::uint16_t> moves,
                                        std::span<const PositionEvaluation> evaluations) {
    std::vector<MoveAssessment> out;
    for (std::size_t i = 0; i < moves.size() && i + 1 < evaluations.size(); ++i) {
        const bool whiteMoved = i % 2 == 0;
        const auto mover = [whiteMoved](const PositionEvaluation& e) {
            return WinningChance(whiteMoved ? e.score : -e.score);
        };
        MoveAssessment a;
        const std::uint16_t engineMove = evaluations[i].bestMove;
        if (engineMove != 0 && engineMove == moves[i]) {
            a.moveClass = MoveClass::Best;
        } else {
            a.loss = std::max(0.0, mover(evaluations[i]) - mover(evaluations[i + 1]));
            a.betterMove = engineMove;
            a.moveClass = a.loss >= 30.0   ? MoveClass::Blunder
                          : a.loss >= 20.0 ? MoveClass::Mistake
                          : a.loss >= 10.0 ? MoveClass::Inaccuracy
                                           : MoveClass::Good;
        }
        out.push_back(a);
    }
    return out;
}

double MoveAccuracy(double loss) {
    return std::clamp(103.1668 * std::exp(-0.04354 * loss) - 3.1669, 0.0, 100.0);
}

SideAccuracy GameAccuracy(std::span<const MoveAssessment> assessments) {
    double sum[2] = {0.0, 0.0};
    int count[2] = {0, 0};
    for (std::size_t i = 0; i < assessments.size(); ++i) {
        sum[i % 2] += MoveAccuracy(assessments[i].loss);
        ++count[i % 2];
    }
    return {count[0] ? sum[0] / count[0] : 0.0, count[1] ? sum[1] / count[1] : 0.0};
}

}  // namespace chess
