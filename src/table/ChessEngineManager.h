#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "opponent/ChessAiPlugin.h"
#include "opponent/ChessEngine.h"
#include "platform/App.h"
#include "rules/GameOutcome.h"
#include "rules/MoveList.h"

namespace chess {

struct StrengthLevel;
class Board;
class BoardInputManager;
class ChessAiService;
class ChessGameDataManager;
class GameDataDisplay;
class GameResultInfoDisplayManager;
class GameUI;
class OpeningBook;

// The turn controller of a game screen, between the board and the two engines. It owns the own
// engine and with it the game's central position; it decides how the computer answers from the
// strength code of the carried game data, plays the answer after a short pause, produces hints,
// watches the clock for a flag fall, handles surrender, runs the review's open-ended evaluation
// and feeds the engine-details panel.
//
// Everything runs on the screen thread except the own engine's searches, on worker threads that
// work on copies of the position; the central position is moved on only on the screen thread,
// and not while a search for it runs (until `calculated` is seen). Native engine output is
// posted to the main-thread queue before the handlers see it.
class ChessEngineManager {
public:
    struct MoveGenerationProfile {
        std::uint8_t bookLimit = 0;
        float timeLimit = 1.0f;
        bool autoCalculate = true;
    };

    // Hints are searched at full strength, whatever the game's level.
    static constexpr std::int32_t HINT_SKILL = 19;

    // The native engine is driven through the app's bridge.
    explicit ChessEngineManager(platform::App& app);
    ~ChessEngineManager();
    ChessEngineManager(const ChessEngineManager&) = delete;
    ChessEngineManager& operator=(const ChessEngineManager&) = delete;

    // Screen start: the polling and debug loops, the clock watch when useClock, the bridge
    // subscription.
    void Start(bool useClock);

    // Turn control (ChessEngineManager.cpp).
    void MakeAIMove();
    void MakeAIMove(const std::string& movestring);
    void MakeAIMove(MoveGenerationProfile profile, bool random);
    std::uint16_t ParseMoveFromString(std::string_view movestring);
    void MakeMove(std::uint16_t move);
    MoveList GetLegalMoves();
    // False when the hint cannot be asked for (the native engine could not be started).
    bool GetHint();
    void GetHint(const std::string& move);
    void EvaluatePosition(const std::string& fen);
    // The game goes on against the built-in engine's strongest level (the native engine could
    // not be started).
    void PlayOwnEngineInstead();
    // The player is being asked how to go on without the native engine: nobody thinks.
    bool OffersOwnEngine() const { return offeringOwnEngine_; }
    void OnDisableThinking();
    void MakeResultAIMove(const std::string& result);
    void ReadResultAIHint(const std::string& result);
    void CalculatorBestMove();
    void ReadResultBestMove(const std::string& result);
    bool PlayRandom();
    void MakeRandomAIMove();
    std::uint16_t GetLowerDepth(int depth) const;
    // The profile of the own engine's strengths: no book, a random 0.5 to 1.25 s search.
    MoveGenerationProfile OwnEngineProfile(const StrengthLevel& level);
    // Waits for the own engine's worker to finish (after a cancel it unwinds within a few nodes).
    void JoinSearch();

    // The game's end (GameEnding.cpp).
    // The player gives up: against the computer the player's colour, between two players the
    // side to move.
    void SurrenderHuman();
    // Ends the game with its outcome, once: the central position's state, the carried result,
    // the result texts and reward, and the game into the history. A game decided by a move is
    // archived when the board has shown that move (with its time), else at once.
    void FinishGame(const GameOutcome& ended, bool decidedByMove);

    // The engine-details panel (EngineDetailsPanel.cpp).
    // Only the panel's refresh, every frame: for a board whose turns are not played (a replay),
    // where the evaluation search still reports.
    void StartEngineDetails();
    // Refreshes the texts of the central position (after take-backs too).
    void RefreshPositionLabels();
    static std::string FormatNodeCount(std::int64_t nodeCount);

    platform::App& app;
    ChessAiPlugin& nativeEngine;
    // The app's book, for the own engine's first moves.
    const OpeningBook& openingBook;
    std::unique_ptr<ChessEngine> chessEngine;
    BoardInputManager* inputManager = nullptr;
    Board* board = nullptr;
    ChessGameDataManager* chessGameDataManager = nullptr;
    ChessAiService* stockfishAIServices = nullptr;
    GameDataDisplay* gameDataDisplay = nullptr;
    GameResultInfoDisplayManager* resultDisplay = nullptr;
    // Off: a move that ends the game decides no result (a scripted line is judged by its
    // screen).
    bool resultOnGameEnd = true;
    GameUI* gameUI = nullptr;

    std::atomic<bool> calculated{false};
    std::uint16_t moveToPlay = 0;
    bool isStockfishSearchMove = false;
    std::uint16_t stockfishMove = 0;
    bool moveFound = false;
    std::string bestMoveAnalytics;
    // How the game ended; OnGoing until then.
    GameOutcome outcome;

    bool updateLables = true;
    platform::Text* evlaText = nullptr;
    platform::Text* nodesText = nullptr;
    platform::Text* timeText = nullptr;
    platform::Text* baseDepthText = nullptr;
    platform::Text* maxDepthText = nullptr;
    platform::Text* moveText = nullptr;
    platform::Text* gameStateText = nullptr;
    platform::Text* transpositiontableHitsText = nullptr;
    platform::Text* zobristHashText = nullptr;
    platform::Text* FENText = nullptr;
    platform::Text* PGNText = nullptr;

private:
    // Turn control.
    void MakeCalculatedAIMove(MoveGenerationProfile profile, Position root);
    void PollCalculatedMove();
    void StartDelayedPlay();
    // The game goes on and the board takes moves: a computer answer may still be played.
    bool ComputerMayMove() const;
    void PlayComputerMove(std::uint16_t move);
    // Cancels the engine's search on `worker` and joins it; `done` is set when its work is over.
    void StopWorker(std::thread& worker, const std::atomic<bool>& done);
    void CancelOwnSearch();
    std::string Strength() const;
    static bool ReadCoordinateMove(std::string_view text, int& from, int& to, int& promotion);
    static std::string SecondWord(const std::string& result);
    // A hint-depth search of the central position at the hint's skill; false when not sent.
    bool RequestHintSearch();
    void RestoreSkillAfterHint();
    // The native engine is wanted but could not be started (a screen without the service is
    // not asking it anything).
    bool NativeEngineMissing() const;
    // Tells the player and offers the built-in engine's strongest level instead; the clock
    // waits for the answer.
    void OfferOwnEngine();

    // The game's end.
    bool WatchClock();
    void EndGame();

    // The engine-details panel.
    void RefreshDebugPanel();

    std::thread searchThread_;
    std::atomic<bool> searchDone_{true};
    ResultEventSource::Token resultToken_ = 0;
    bool hintSubscribed_ = false;
    // While a hint is searched at full strength: the engine's skill and the stored skill from
    // before, put back when the hint has come (or a move is asked for first).
    struct SkillBeforeHint {
        std::string sent;
        std::string stored;
    };
    std::optional<SkillBeforeHint> skillBeforeHint_;
    bool offeringOwnEngine_ = false;
    bool awaitingMove_ = false;
    bool useClock_ = false;
    std::thread evaluationThread_;
    std::atomic<bool> evaluationDone_{true};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace chess
