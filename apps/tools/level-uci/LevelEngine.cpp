#include "LevelEngine.h"

#include <chrono>
#include <sstream>
#include <vector>

#include "opponent/ChessAiConfig.h"
#include "opponent/OwnEngineTurn.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/UciPosition.h"

namespace chess {

namespace {

// The longest wait for the native engine's answer; the game's deepest level answers in seconds.
constexpr auto NATIVE_ANSWER_LIMIT = std::chrono::minutes(2);

std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string SecondWord(const std::string& text) {
    const std::vector<std::string> words = Words(text);
    return words.size() > 1 ? words[1] : std::string();
}

}  // namespace

LevelEngine::LevelEngine(const StrengthLevel& level, std::function<void(const std::string&)> output)
    : level_(level), output_(std::move(output)) {
    if (level_.engine == StrengthLevel::Engine::Own) {
        engine_ = std::make_unique<ChessEngine>();
        return;
    }
    resultToken_ = ChessAiPlugin::ResultEvent.Subscribe([this](const std::string& result) {
        std::lock_guard lock(resultMutex_);
        result_ = result;
        resultArrived_.notify_all();
    });
}

LevelEngine::~LevelEngine() {
    if (resultToken_ != 0) ChessAiPlugin::ResultEvent.Unsubscribe(resultToken_);
}

bool LevelEngine::Handle(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return true;
    const std::string& command = words[0];
    if (command == "uci") {
        output_("id name Chess " + std::string(level_.name));
        output_("id author the chess game's developers");
        output_("option name Seed type spin default 0 min 0 max 2147483647");
        output_("uciok");
    } else if (command == "isready") {
        output_("readyok");
    } else if (command == "setoption") {
        // setoption name Seed value N
        if (words.size() >= 5 && words[1] == "name" && words[2] == "Seed" && words[3] == "value") {
            try {
                random_.Seed(std::stoull(words[4]));
            } catch (const std::exception&) {
                output_("info string Seed needs a whole number");
            }
        } else {
            output_("info string unknown option");
        }
    } else if (command == "ucinewgame") {
        nativeReady_ = false;
    } else if (command == "position") {
        std::string error;
        ReadUciPosition(line.substr(line.find("position") + 8), position, error);
        if (!error.empty()) output_("info string " + PrintableUciText(error, 200));
    } else if (command == "go") {
        const std::uint16_t move = ChooseMove();
        output_("bestmove " + (move == 0 ? std::string("0000") : Move::ToCoordinateText(move)));
    } else if (command == "quit") {
        return false;
    } else if (command != "stop") {
        output_("info string unknown command " + PrintableUciText(command));
    }
    return true;
}

std::uint16_t LevelEngine::ChooseMove() {
    return level_.engine == StrengthLevel::Engine::Own ? OwnEngineMove() : NativeEngineMove();
}

std::uint16_t LevelEngine::OwnEngineMove() {
    engine_->centralPosition = position;
    const float seconds = OwnSearchSeconds(
        level_, [this](float low, float high) { return random_.Range(low, high); });
    const std::uint16_t searched = engine_->CalculateBestMove(seconds);
    MoveGenerator generator;
    const MoveList legal = generator.GenerateLegalMoves(position, position.sideToMove ^ 1);
    return chess::OwnEngineMove(level_, searched, engine_->generatedMoves, legal,
                                [this](int low, int high) { return random_.Range(low, high); })
        .move;
}

void LevelEngine::NewNativeGame() {
    // As the game screen does when it opens: the level's skill first, then the new game.
    ChessAiConfig::SF_SKILL_LEVEL = std::to_string(level_.nativeSkill);
    service_.Start();
    nativeReady_ = true;
}

std::uint16_t LevelEngine::NativeEngineMove() {
    if (!nativeReady_) NewNativeGame();
    {
        std::lock_guard lock(resultMutex_);
        result_.reset();
    }
    service_.NotifyTurnToMove(position.GetFEN(), level_.nativeSkill, level_.nativeDepth, 200);
    std::unique_lock lock(resultMutex_);
    if (!resultArrived_.wait_for(lock, NATIVE_ANSWER_LIMIT,
                                 [this] { return result_.has_value(); })) {
        output_("info string the native engine did not answer");
        return 0;
    }
    return FindCoordinateMove(position, SecondWord(*result_));
}

}  // namespace chess
