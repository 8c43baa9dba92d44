#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "opponent/ChessAiPlugin.h"
#include "rules/GameAnalysis.h"

namespace chess {

// Analyses a finished game with the native engine: every position of the game, from the initial
// one to the last, is searched to one fixed node budget on a worker thread, and the evaluations
// are handed out as they come. The engine is the app's native engine, driven through its bridge; on
// the review screen nothing else asks it for moves (the live evaluation there uses the own engine),
// and the next screen's new-game commands give it back its playing options, which the runner also
// restores itself when it ends.
//
// Positions without legal moves are scored by the rules (mate or stalemate), and so is a final
// position drawn by repetition, the fifty-move rule or too little material: not by the engine.
// An answer without a readable score ends the run with an error rather than an even score.
class GameAnalysisRunner {
public:
    // A 40-move game (81 positions) in well under 20 s on one core of the development machine,
    // even while it is shared (bench/opponent/AnalysisBench.cpp).
    static constexpr std::uint64_t NODES_PER_POSITION = 400000;
    // An engine that does not answer within this time ends the run with an error.
    static constexpr int ANSWER_TIMEOUT_SECONDS = 60;

    struct Progress {
        int done = 0;   // positions evaluated
        int total = 0;  // positions of the game (moves + 1)
        bool finished = false;
        bool cancelled = false;
        std::string error;  // for the player; empty when all went well
    };

    // The bridge outlives the runner.
    explicit GameAnalysisRunner(ChessAiPlugin& plugin,
                                std::uint64_t nodesPerPosition = NODES_PER_POSITION);
    // Cancels a run still going and waits for its worker.
    ~GameAnalysisRunner();
    GameAnalysisRunner(const GameAnalysisRunner&) = delete;
    GameAnalysisRunner& operator=(const GameAnalysisRunner&) = delete;

    // Starts analysing the moves (in playing order, from the initial position); a run still
    // going is cancelled first.
    void Start(std::vector<std::uint16_t> moves);
    // Stops the engine's search and the run; the evaluations done so far stay readable.
    void Cancel();

    Progress GetProgress() const;
    // The evaluations so far, one per position in game order.
    std::vector<PositionEvaluation> Evaluations() const;

private:
    void Run(std::vector<std::uint16_t> moves);
    // Sends one search and waits for its answer: the score text and the "bestmove" text.
    std::optional<std::pair<std::string, std::string>> Search(const std::string& position);
    void Finish(std::string error);

    ChessAiPlugin& plugin_;
    const std::uint64_t nodesPerPosition_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    bool cancel_ = false;
    bool waiting_ = false;
    std::optional<std::string> bestMoveText_;
    std::optional<std::string> scoresText_;
    Progress progress_;
    std::vector<PositionEvaluation> evaluations_;
    std::thread worker_;
};

}  // namespace chess
