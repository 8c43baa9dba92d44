/*
 * Gives the rules tests a data folder of their own and shortcuts to load a position, find a move
 * by its text and count the leaves of a move tree. A global environment points the app folders at
 * that folder before the first test and deletes it after the last one. Move lookup and leaf
 * counting both walk the legal moves of the side to move.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "rules/AppFolders.h"
#include "rules/Move.h"

namespace chess::test {
namespace {

// Keeps the suite away from the user's own data folder: the Zobrist number file is written
// into a temporary folder removed at the end.
class FoldersEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SetAppFolders(AppFolders{PrivateFolder(), CHESS_DATA_DIR, PrivateFolder() / "cache"});
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(PrivateFolder(), error);
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new FoldersEnvironment);

}  // namespace

std::filesystem::path PrivateFolder() {
    // Worked out once per process; the process id keeps overlapping runs apart.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("chess-rules-tests-" + std::to_string(getpid()));
    return folder;
}

Position FromFen(const std::string& fen) {
    Position position;
    position.LoadFEN(FEN(fen));
    return position;
}

std::uint16_t FindMove(const Position& position, const std::string& coordinates) {
    MoveGenerator generator;
    for (const std::uint16_t move :
         generator.GenerateLegalMoves(position, position.ColorToMove())) {
        if (Move::ToCoordinateText(move) == coordinates) return move;
    }
    // The failure is not fatal: the caller goes on with 0 as its move.
    ADD_FAILURE() << "no legal move " << coordinates << " in " << position.GetFEN();
    return 0;
}

std::int64_t CountLeaves(Position& position, int depth) {
    MoveGenerator generator;
    const MoveList moves = generator.GenerateLegalMoves(position, position.ColorToMove());
    // Depth 1 takes the list's size without playing the moves; depth 0 counts the position itself
    // as one leaf.
    if (depth <= 1) return depth == 1 ? moves.size() : 1;
    std::int64_t total = 0;
    for (const std::uint16_t move : moves) {
        position.MakeMove(move);
        total += CountLeaves(position, depth - 1);
        position.UnmakeMove(move);
    }
    return total;
}

}  // namespace chess::test
