/*
 * Plays engine games on several threads and writes them to one file. Each worker draws the next
 * game number, plays that game with an engine of its own and stores the text in the slot of that
 * number. The random numbers are seeded from the seed and the game number, so neither they nor the
 * game's place in the file depend on which thread plays it. Writing starts once all workers have
 * ended.
 */
#include "SelfPlay.h"

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "San.h"
#include "opponent/ChessEngine.h"
#include "rules/Constants.h"
#include "rules/Position.h"

namespace chess {

namespace {

// SplitMix64: tiny, and the same numbers on every platform and standard library.
struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t Next() {
        // The state just steps by a constant, wrapping at 64 bits; the shifts and multiplications
        // below do the mixing.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// A random move among those scoring within the margin of the best after a shallow search.
std::uint16_t VariedMove(ChessEngine& engine, const MoveList& moves, SplitMix64& random,
                         int margin) {
    Position& position = engine.centralPosition;
    std::int32_t scores[MoveList::CAPACITY];
    std::int32_t best = Constants::positiveInfinity;
    for (int i = 0; i < moves.size(); ++i) {
        position.MakeMove(moves[i]);
        // The opponent's score after the move: lower is better for the mover.
        scores[i] = engine.dynamicEvolution.Evaluate(
            position, 2, engine, Constants::negativeInfinity, Constants::positiveInfinity);
        position.UnmakeMove(moves[i]);
        if (scores[i] < best) best = scores[i];
    }
    std::uint16_t candidates[MoveList::CAPACITY];
    int count = 0;
    for (int i = 0; i < moves.size(); ++i) {
        // With scores -50, -30 and 10 and a margin of 30 the limit is -20, so the first two moves
        // stay. The list must not be empty and the margin not negative, or count stays 0 and the
        // remainder below divides by zero.
        if (scores[i] <= best + margin) candidates[count++] = moves[i];
    }
    return candidates[random.Next() % static_cast<std::uint64_t>(count)];
}

void AppendMoveText(std::string& text, std::size_t& lineLength, const std::string& token) {
    // Lines of at most 80 characters, as collections usually are.
    if (lineLength > 0 && lineLength + 1 + token.size() > 80) {
        text += '\n';
        lineLength = 0;
    } else if (lineLength > 0) {
        text += ' ';
        ++lineLength;
    }
    text += token;
    lineLength += token.size();
}

}  // namespace

std::string PlaySelfPlayGame(int index, const SelfPlayOptions& options) {
    // With a plain sum, seed 1 with game 5 and seed 2 with game 4 would get the same state; the
    // multiplier keeps them apart.
    SplitMix64 random{options.seed * 0x100000001B3ull + static_cast<std::uint64_t>(index)};
    ChessEngine engine;
    Position& position = engine.centralPosition;
    std::string moveText;
    std::size_t lineLength = 0;
    std::string result = "*";
    for (int ply = 0; ply < options.maxPlies; ++ply) {
        const MoveList moves = engine.GenerateLegalMoves(position.ColorToMove(), true, true);
        // Tested before gameState, so a mate counts as a win even if a draw rule is met by the
        // same move.
        if (moves.empty()) {
            if (position.PlayerInCheck()) {
                // The side to move is the one mated, so White to move means Black has won.
                result = position.WhiteToMove() ? "0-1" : "1-0";
            } else {
                result = "1/2-1/2";
            }
            break;
        }
        if (position.gameState != Position::GameState::OnGoing) {
            result = "1/2-1/2";  // repetition, fifty moves or insufficient material
            break;
        }
        std::uint16_t move = ply < options.variedPlies
                                 ? VariedMove(engine, moves, random, options.varietyMargin)
                                 : engine.SearchToDepth(static_cast<std::uint8_t>(options.depth));
        // ToSan and MakeMove need a legal move, so any other answer of the engine is replaced by
        // the first legal one.
        if (!moves.Contains(move)) move = moves[0];
        if (position.WhiteToMove()) {
            // Plies 0 and 1 are both move 1, and the number stands only before White's: "1. e4 e5
            // 2. Nf3".
            AppendMoveText(moveText, lineLength, std::to_string(ply / 2 + 1) + ".");
        }
        // The notation needs the board before the move, so this must precede MakeMove.
        AppendMoveText(moveText, lineLength, ToSan(move, position));
        position.MakeMove(move);
    }
    AppendMoveText(moveText, lineLength, result);
    return "[Event \"Own engine self-play\"]\n[Site \"-\"]\n[Round \"" + std::to_string(index + 1) +
           "\"]\n[White \"Own engine\"]\n[Black \"Own engine\"]\n" + "[Result \"" + result +
           "\"]\n\n" + moveText + "\n\n";
}

bool WriteSelfPlayCollection(const std::filesystem::path& path, const SelfPlayOptions& options) {
    Position warmUp;  // fills the shared hashing tables before the threads start
    (void)warmUp;
    // Sized up front: each thread writes only its own elements, and the vector never moves while
    // they run, so no lock is needed.
    std::vector<std::string> games(static_cast<std::size_t>(options.games));
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    const int threads = options.threads > 0 ? options.threads : 1;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The atomic increment hands out each number once; a worker ends when it draws one
            // past the last game.
            for (int index = next++; index < options.games; index = next++) {
                games[static_cast<std::size_t>(index)] = PlaySelfPlayGame(index, options);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& game : games) out << game;
    // Closing flushes what is still buffered, so a write that fails only then also shows in the
    // result.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace chess
