/*
 * Replays a game's moves on a worker thread and records a score for each position reached, the
 * starting one included. Start stops and joins the previous worker before launching Run, which
 * calls Search where the engine is needed and passes the outcome to Finish. The engine answers
 * through a result event, whose callback hands the text to the waiting Search. One mutex guards
 * the progress, the evaluations, the cancel flag and this handover.
 */
#include "opponent/GameAnalysisRunner.h"

#include <charconv>
#include <chrono>

#include "opponent/ChessAiConfig.h"
#include "opponent/ChessAiPlugin.h"
#include "rules/DevLog.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace chess {
namespace {

// The word after the first blank: the move of "bestmove e2e4 ponder e7e5", the first score of
// "moveScores 35 20".
std::string SecondWord(const std::string& text) {
    const std::size_t first = text.find(' ');
    if (first == std::string::npos) return {};
    const std::size_t second = text.find(' ', first + 1);
    return text.substr(first + 1,
                       second == std::string::npos ? std::string::npos : second - first - 1);
}

// The first score of the "moveScores" line, when it is a whole number and nothing else.
std::optional<std::int32_t> ReadScore(const std::string& scoresLine) {
    const std::string first = SecondWord(scoresLine);
    std::int32_t score = 0;
    // from_chars stops without an error at the first character that does not fit, so the end
    // pointer is checked too: "35x" reads as 35 but leaves one character over and is refused.
    const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), score);
    if (first.empty() || error != std::errc() || end != first.data() + first.size())
        return std::nullopt;
    return score;
}

// Looks the text up among the legal moves instead of parsing it, so an illegal or unreadable
// answer gives 0.
std::uint16_t LegalMoveOf(const MoveList& legal, const std::string& coordinates) {
    for (const std::uint16_t move : legal) {
        if (Move::ToCoordinateText(move) == coordinates) return move;
    }
    return 0;
}

}  // namespace

GameAnalysisRunner::GameAnalysisRunner(ChessAiPlugin& plugin, std::uint64_t nodesPerPosition)
    : plugin_(plugin), nodesPerPosition_(nodesPerPosition) {}

GameAnalysisRunner::~GameAnalysisRunner() {
    Cancel();
    // The worker uses this object until it returns, and destroying a joinable std::thread would
    // terminate the program.
    if (worker_.joinable()) worker_.join();
}

void GameAnalysisRunner::Start(std::vector<std::uint16_t> moves) {
    Cancel();
    // The old worker has to be gone before cancel_ is cleared, or it could carry on and mix its
    // results with the new ones. The join is made without the mutex, which the worker needs in
    // order to finish.
    if (worker_.joinable()) worker_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancel_ = false;
        // There is one more position than moves: 40 moves give a total of 41.
        progress_ = Progress{0, static_cast<int>(moves.size()) + 1, false, false, {}};
        evaluations_.clear();
    }
    worker_ = std::thread([this, moves = std::move(moves)]() mutable { Run(std::move(moves)); });
}

void GameAnalysisRunner::Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so a Search that has just tested its condition cannot miss the
    // notification before it sleeps.
    cancel_ = true;
    answered_.notify_all();
}

GameAnalysisRunner::Progress GameAnalysisRunner::GetProgress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
}

std::vector<PositionEvaluation> GameAnalysisRunner::Evaluations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return evaluations_;
}

std::optional<std::pair<std::string, std::string>> GameAnalysisRunner::Search(
    const std::string& position) {
    {
        // The slots are emptied and waiting_ is raised before the request goes out, because the
        // answer may arrive before the wait begins. The lock is released before the plugin calls,
        // since the callback takes the same mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        bestMoveText_.reset();
        scoresText_.reset();
        waiting_ = true;
    }
    plugin_.SetPosition(position);
    plugin_.GoNodes(std::to_string(nodesPerPosition_));
    std::unique_lock<std::mutex> lock(mutex_);
    const bool answered =
        answered_.wait_for(lock, std::chrono::seconds(ANSWER_TIMEOUT_SECONDS),
                           [this] { return cancel_ || bestMoveText_.has_value(); });
    // From here the callback ignores results, so a late answer is not taken for the next
    // position's.
    waiting_ = false;
    if (cancel_ || !answered) {
        lock.unlock();
        plugin_.Stop();
        return std::nullopt;
    }
    return std::make_pair(scoresText_.value_or(""), *bestMoveText_);
}

void GameAnalysisRunner::Run(std::vector<std::uint16_t> moves) {
    // The result event may be raised more than once per search; the first raise is the answer.
    const ResultEventSource::Token token =
        plugin_.ResultEvent.Subscribe([this](const std::string& result) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!waiting_ || bestMoveText_) return;
            scoresText_ = plugin_.GetResults().aiSearchResultScoresStr;
            bestMoveText_ = result;
            answered_.notify_all();
        });
    std::string error;
    try {
        // Full strength, one line, no contempt: the analysis judges, it does not play.
        plugin_.NewGame("1", "20");
        plugin_.SetContempt("0");
        Position position;
        MoveGenerator generator;
        std::string positionText = Position::START_FEN;
        // Pass i judges the position before moves[i], and the extra last pass judges the final
        // one.
        for (std::size_t i = 0; i <= moves.size(); ++i) {
            const MoveList legal = generator.GenerateLegalMoves(position, position.ColorToMove());
            PositionEvaluation evaluation;
            const bool whiteToMove = position.WhiteToMove();
            if (legal.empty()) {
                // Mate and stalemate are settled without the engine. Recorded scores are from
                // White's side: White mated gives -MATE_SCORE, Black mated gives MATE_SCORE, and
                // stalemate gives 0.
                const std::int32_t mated =
                    position.PlayerInCheck() ? PositionEvaluation::MATE_SCORE : 0;
                evaluation.score = whiteToMove ? -mated : mated;
            } else if (i == moves.size() && FinalPositionDrawnByRules(moves)) {
                evaluation.score = 0;  // the game is over; there is nothing left to play for
            } else {
                const auto answer = Search(positionText);
                if (!answer) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // An empty answer means a cancel or a timeout, and only the timeout is
                    // reported as an error.
                    if (!cancel_) error = "The engine did not answer.";
                    break;
                }
                const std::optional<std::int32_t> score = ReadScore(answer->first);
                if (!score) {
                    // A missing score is not an even one: nothing is recorded for the position.
                    DevLog("analysis: no score in \"" + answer->first + "\"");
                    error = "The engine's answer could not be read.";
                    break;
                }
                // The sign is flipped when Black is to move, so an answer of 35 is recorded as
                // -35.
                evaluation.score = whiteToMove ? *score : -*score;
                evaluation.bestMove = LegalMoveOf(legal, SecondWord(answer->second));
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                evaluations_.push_back(evaluation);
                ++progress_.done;
                if (cancel_) break;
            }
            if (i == moves.size()) break;
            // Checked before MakeMove so that only a legal move is played. The index counts single
            // moves: i = 5 is Black's third, reported as 5 / 2 + 1 = 3.
            if (!legal.Contains(moves[i])) {
                error = "The game cannot be analysed past move " + std::to_string(i / 2 + 1) +
                        ": its stored moves are damaged.";
                break;
            }
            position.MakeMove(moves[i]);
            // The text grows with the position, as the start position followed by " moves e2e4
            // e7e5".
            positionText += (i == 0 ? " moves " : " ") + Move::ToCoordinateText(moves[i]);
        }
        // Back to the options a game screen sends, should anything ask before the next one.
        plugin_.NewGame(ChessAiConfig::SF_MULTIPV, ChessAiConfig::SF_SKILL_LEVEL);
    } catch (const ChessAiPluginError& e) {
        error = "Analysis is not available: the engine could not be started.";
        DevLog(std::string("analysis: ") + e.what());
    }
    // Placed after the catch so that a plugin error also ends the subscription, whose callback
    // uses this object.
    plugin_.ResultEvent.Unsubscribe(token);
    Finish(std::move(error));
}

void GameAnalysisRunner::Finish(std::string error) {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_.finished = true;
    // A cancel that arrives after the last position but before this lock still marks the run as
    // cancelled.
    progress_.cancelled = cancel_;
    progress_.error = std::move(error);
}

}  // namespace chess
