// Each strength as a UCI engine plays the move the game's computer plays, on the same seed.
#include <future>

#include "LevelEngine.h"
#include "TableTestSupport.h"
#include "opponent/StrengthTable.h"

namespace chess::testing {
namespace {

class LevelEngineTest : public TableTest {
protected:
    // The computer's answer on the game screen after the moves, with the app's random numbers
    // seeded just before the screen opens.
    std::string GameMove(const std::string& code, std::uint64_t seed,
                         const std::vector<std::string>& moves) {
        app->random.Seed(seed);
        ResumeGame(code, true, moves);
        const std::string before = CentralFen();
        if (!RunUntil([&] { return CentralMoves().size() == moves.size() + 1; }, 60.0)) return "";
        const std::string after = CentralFen();
        Position position;
        position.LoadFEN(FEN(before));
        MoveGenerator generator;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
            Position next = position;
            next.MakeMove(move);
            if (next.GetFEN() == after) return Move::ToCoordinateText(move);
        }
        return "<no move to " + after + ">";
    }

    static std::string ToolMove(const std::string& code, std::uint64_t seed,
                                const std::string& moves) {
        LevelEngine engine(*FindStrength(code), [](const std::string&) {});
        engine.Handle("setoption name Seed value " + std::to_string(seed));
        engine.Handle("position startpos moves " + moves);
        const std::uint16_t move = engine.ChooseMove();
        return move == 0 ? "0000" : Move::ToCoordinateText(move);
    }
};

TEST_F(LevelEngineTest, EachStrengthPlaysTheGamesMoveOnTheSameSeed) {
    // Black wins the queen with Bxg4, the best move at every depth, so Easy's shallower iteration
    // finds it whatever number of iterations its time allows; the weak levels often play a random
    // move instead, which the seed decides.
    const std::vector<std::string> moves = {"e2e3", "d7d5", "d1g4"};
    for (const StrengthLevel& level : Strengths()) {
        const bool own = level.engine == StrengthLevel::Engine::Own;
        for (std::uint64_t seed :
             own ? std::vector<std::uint64_t>{1, 2, 3, 4, 5} : std::vector<std::uint64_t>{1}) {
            SCOPED_TRACE(std::string(level.name) + " seed " + std::to_string(seed));
            const std::string code(level.code);
            // The own engine's searches end on their time limit, so the tool's runs while the
            // game's does; the native engine is one per process, so its tool move comes after.
            std::future<std::string> tool =
                std::async(own ? std::launch::async : std::launch::deferred,
                           [&] { return ToolMove(code, seed, "e2e3 d7d5 d1g4"); });
            const std::string game = GameMove(code, seed, moves);
            ASSERT_TRUE(app->LoadScene("Menu"));
            app->Step();
            EXPECT_EQ(game, tool.get()) << Log();
        }
    }
}

}  // namespace
}  // namespace chess::testing
