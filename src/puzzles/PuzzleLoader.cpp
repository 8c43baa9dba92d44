#include "puzzles/PuzzleLoader.h"

#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "puzzles/PuzzleProgress.h"
#include "rules/DevLog.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {

bool LinePlaysLegally(const Puzzle& puzzle, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    if (puzzle.moves.size() < 2) return fail("fewer than two moves");
    std::string error;
    const auto fen = FEN::TryParse(puzzle.fen, &error);
    if (!fen) return fail("the FEN does not read: " + error);
    Position position;
    position.LoadFEN(*fen);
    MoveGenerator generator;
    for (const std::string& text : puzzle.moves) {
        std::uint16_t found = 0;
        for (std::uint16_t move : generator.GenerateLegalMoves(
                 position, static_cast<std::uint8_t>(position.sideToMove ^ 1))) {
            // The service writes promotions with their piece letter, plain moves without.
            if (Move::ToCoordinateText(move) == text) found = move;
        }
        if (found == 0) return fail("the move " + text + " is not legal there");
        position.MakeMove(found);
    }
    return true;
}

std::optional<Puzzle> ParsePuzzle() {
    // Every stored puzzle at most once: then the batches have nothing playable.
    const int limit =
        PuzzleProgress::BatchSize(PuzzleProgress::KeyInPlay()) +
        PuzzleProgress::BatchSize(PuzzleProgress::CheckArrIndex() ? StoredKeys::PUZZLE_ARR2
                                                                  : StoredKeys::PUZZLE_ARR1) +
        1;
    for (int attempt = 0; attempt < limit; ++attempt) {
        const auto batch = PuzzleProgress::ReadBatch(PuzzleProgress::KeyInPlay());
        if (!batch) return std::nullopt;
        const int index = SaveManager::COUNTER_PUZZLE();
        std::string why;
        if (index >= 0 && index < static_cast<int>(batch->size())) {
            const Puzzle& puzzle = (*batch)[static_cast<size_t>(index)];
            if (LinePlaysLegally(puzzle, &why)) return puzzle;
        } else {
            why = "there is no puzzle at this position";
        }
        DevLog("Puzzle " + std::to_string(index) + " of " +
               std::string(PuzzleProgress::KeyInPlay()) + " skipped: " + why);
        PuzzleProgress::Advance();
    }
    return std::nullopt;
}

}  // namespace chess
