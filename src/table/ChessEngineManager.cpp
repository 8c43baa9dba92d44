// The turn controller of a game screen: the computer's answers from both engines, hints, and the
// review's evaluation. Its engine-details panel and its game endings have files of their own.
#include "table/ChessEngineManager.h"

#include "opponent/ChessAiService.h"
#include "opponent/OwnEngineTurn.h"
#include "opponent/StrengthTable.h"
#include "persistence/ChessGameDataManager.h"
#include "rules/DevLog.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "table/AppChessAiPlugin.h"
#include "table/AppOpeningBook.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/GameDataDisplay.h"
#include "table/GameUI.h"
#include "table/SceneNames.h"

namespace chess {

ChessEngineManager::ChessEngineManager(platform::App& application)
    : app(application),
      nativeEngine(AppChessAiPlugin(application)),
      openingBook(AppOpeningBook(application)),
      chessEngine(std::make_unique<ChessEngine>()) {}

// New results are cut off first, then the native search and the routines, and last the two worker
// threads. The threads use this object and its engine, and destroying a std::thread that has not
// been joined would end the program.
ChessEngineManager::~ChessEngineManager() {
    // The token stays 0 when Start never subscribed.
    if (resultToken_ != 0) nativeEngine.ResultEvent.Unsubscribe(resultToken_);
    // A native search still running belongs to this screen: stopped, its answer is dropped and
    // cannot be taken for the next screen's request.
    if ((awaitingMove_ || hintSubscribed_) && stockfishAIServices != nullptr) {
        // An exception must not leave a destructor, so a failed stop is only logged.
        try {
            stockfishAIServices->plugin.Stop();
        } catch (const ChessAiPluginError& e) {
            DevLog(std::string("native engine stop not sent: ") + e.what());
        }
    }
    app.routines.StopAll(this);
    CancelOwnSearch();
    StopWorker(evaluationThread_, evaluationDone_);
}

std::string ChessEngineManager::Strength() const {
    return chessGameDataManager != nullptr ? chessGameDataManager->chessGameData.AiStrength
                                           : std::string();
}

void ChessEngineManager::Start(bool useClock) {
    useClock_ = useClock;
    // Workers only leave their results behind; this routine picks them up on the screen thread.
    // Polling comes first, so a random choice made there is scheduled in the same frame.
    app.routines.EveryFrame(this, [this](float, float) {
        PollCalculatedMove();
        StartDelayedPlay();
        return true;
    });
    StartEngineDetails();
    if (useClock)
        app.routines.Every(this, 0.1f, platform::TimeKind::Real, [this] { return WatchClock(); });
    // Engine output arrives on the engine's thread; the handlers touch the board, so they run on
    // the screen thread, and not at all once this screen is gone.
    std::weak_ptr<int> alive = alive_;
    platform::MainThreadQueue* queue = &app.mainQueue;
    // A native level whose engine could not be started says so at once.
    const StrengthLevel* level = FindStrength(Strength());
    if (level != nullptr && level->engine == StrengthLevel::Engine::Native &&
        NativeEngineMissing()) {
        OfferOwnEngine();
    }
    // The token is kept so the destructor can unsubscribe.
    resultToken_ =
        nativeEngine.ResultEvent.Subscribe([this, alive, queue](const std::string& result) {
            queue->Post([this, alive, result] {
                if (alive.expired()) return;
                // Both readers see the line, and isStockfishSearchMove decides which of them may
                // use it.
                MakeResultAIMove(result);
                if (hintSubscribed_) ReadResultAIHint(result);
            });
        });
}

ChessEngineManager::MoveGenerationProfile ChessEngineManager::OwnEngineProfile(
    const StrengthLevel& level) {
    return {OWN_ENGINE_BOOK_PLIES,
            OwnSearchSeconds(level,
                             [this](float low, float high) { return app.random.Range(low, high); }),
            true};
}

// Starts the computer's answer and returns at once. The built-in engine delivers through
// PollCalculatedMove, the native one through ResultEvent and MakeResultAIMove. An unknown strength
// or a finished game starts nothing.
void ChessEngineManager::MakeAIMove() {
    const StrengthLevel* level = FindStrength(Strength());
    if (level == nullptr) return;
    if (chessEngine->centralPosition.gameState != Position::GameState::OnGoing) return;
    if (level->engine == StrengthLevel::Engine::Own) {
        // Random play is off here because OwnEngineMove makes that choice once the search is done.
        MakeAIMove(OwnEngineProfile(*level), false);
        return;
    }
    // Never wait for an answer that cannot come.
    if (NativeEngineMissing()) {
        OfferOwnEngine();
        return;
    }
    // Both flags are set before the request goes out, since MakeResultAIMove ignores any answer
    // without them.
    isStockfishSearchMove = true;
    awaitingMove_ = true;
    // A move is never searched at the hint's strength.
    RestoreSkillAfterHint();
    if (stockfishAIServices != nullptr &&
        !stockfishAIServices->NotifyTurnToMove(chessEngine->centralPosition.GetFEN(),
                                               level->nativeSkill, level->nativeDepth, 200)) {
        // The request was refused, so no answer is due and the built-in engine is offered instead.
        awaitingMove_ = false;
        OfferOwnEngine();
    }
}

// Having no service at all does not count as missing; only a service that is unavailable does.
bool ChessEngineManager::NativeEngineMissing() const {
    return stockfishAIServices != nullptr && !stockfishAIServices->Available();
}

namespace {

// The built-in engine's strongest level: the last of the table's own-engine rows.
const StrengthLevel& StrongestOwnLevel() {
    // Later rows replace earlier ones, so the table must list the built-in levels from weakest to
    // strongest and hold at least one.
    const StrengthLevel* strongest = nullptr;
    for (const StrengthLevel& level : Strengths())
        if (level.engine == StrengthLevel::Engine::Own) strongest = &level;
    return *strongest;
}

}  // namespace

void ChessEngineManager::OfferOwnEngine() {
    // Start and MakeAIMove can both find the engine missing, and one popup is enough.
    if (offeringOwnEngine_) return;
    const StrengthLevel* chosen = FindStrength(Strength());
    if (chosen == nullptr) return;
    offeringOwnEngine_ = true;
    // The clock stands still until PlayOwnEngineInstead resumes it, so the choice costs no playing
    // time.
    if (chessEngine->centralPosition.clock) chessEngine->centralPosition.clock->Pause();
    DevLog(std::string("The native engine for ") + std::string(chosen->name) +
           " is not available; offering " + std::string(StrongestOwnLevel().name));
    app.popups().Show(PopupIds::ENGINE_MISSING,
                      {std::string(chosen->name), std::string(StrongestOwnLevel().name)});
}

void ChessEngineManager::PlayOwnEngineInstead() {
    offeringOwnEngine_ = false;
    if (chessEngine->centralPosition.clock) chessEngine->centralPosition.clock->Resume();
    const StrengthLevel& own = StrongestOwnLevel();
    // Strength reads this field, so later turns go to the built-in engine too.
    if (chessGameDataManager != nullptr)
        chessGameDataManager->chessGameData.AiStrength = std::string(own.code);
    if (gameDataDisplay != nullptr) gameDataDisplay->SetAiName(std::string(own.code));
    // It is the computer's turn when the side to move is not the human's, such as Black to move
    // with a human playing White. The move the native engine could not give is then started now.
    const bool computerToMove = board != nullptr && !board->hvh && board->computerAnswers &&
                                board->whiteToMove != board->whiteHumman;
    if (computerToMove && ComputerMayMove()) MakeAIMove();
}

// Text that is unreadable or not legal now gives 0 and is dropped. A legal move waits for
// StartDelayedPlay.
void ChessEngineManager::MakeAIMove(const std::string& movestring) {
    const std::uint16_t move = ParseMoveFromString(movestring);
    if (move != 0) {
        stockfishMove = move;
        moveFound = true;
    }
}

void ChessEngineManager::MakeAIMove(MoveGenerationProfile profile, bool random) {
    Position& central = chessEngine->centralPosition;
    if (central.gameState != Position::GameState::OnGoing) return;
    if (board != nullptr) board->DisableArrow();
    if (random) {
        MakeRandomAIMove();
        return;
    }
    // The limit counts half-moves already played by both sides.
    if (central.moves.size() < profile.bookLimit) {
        const std::uint16_t m = openingBook.GetMove(central);
        moveToPlay = m;
        // 0 means the book has no move here, and the search below takes over. A book move is
        // announced through the same flag as a search result, so PollCalculatedMove handles both.
        if (m != 0) {
            DevLog("Book move " + Move::ToCoordinateText(m));
            calculated.store(true, std::memory_order_release);
            return;
        }
    }
    // Assigning to a std::thread that is still joinable ends the program, so the previous one is
    // joined first.
    JoinSearch();
    // Must be cleared before the thread starts, or StopWorker could take the previous search's
    // flag for this one.
    searchDone_.store(false);
    // The search gets its own copy, taken here on the screen thread: the game's position stays
    // the screen's to read (clock watch, copy texts, records) while the engine thinks.
    searchThread_ = std::thread([this, profile, root = central]() mutable {
        MakeCalculatedAIMove(profile, std::move(root));
        // Set last, so StopWorker stops waiting even if the search ended before it was seen
        // running.
        searchDone_.store(true);
    });
}

// Runs on the search thread. moveToPlay is an ordinary field, written before the release store, so
// the acquire load in PollCalculatedMove is sure to see it.
void ChessEngineManager::MakeCalculatedAIMove(MoveGenerationProfile profile, Position root) {
    moveToPlay = chessEngine->CalculateBestMove(std::move(root), profile.timeLimit);
    calculated.store(true, std::memory_order_release);
}

// Reads the iteration moves the search writes, so it belongs after the search has returned.
std::uint16_t ChessEngineManager::GetLowerDepth(int depth) const {
    return ShallowerIterationMove(chessEngine->generatedMoves, depth);
}

// Waits for the search to finish by itself; CancelOwnSearch is the one that cuts it short.
void ChessEngineManager::JoinSearch() {
    if (searchThread_.joinable()) searchThread_.join();
}

// Waits until the worker is running its search or is done, then cancels and joins. The done flag
// must have been cleared before the worker was started.
void ChessEngineManager::StopWorker(std::thread& worker, const std::atomic<bool>& done) {
    if (!worker.joinable()) return;
    // A search clears the cancel when it begins, so one sent earlier would be lost: wait until
    // the search runs or the worker is through.
    while (!chessEngine->searching.load() && !done.load()) std::this_thread::yield();
    chessEngine->CancelSearch();
    worker.join();
}

void ChessEngineManager::CancelOwnSearch() { StopWorker(searchThread_, searchDone_); }

void ChessEngineManager::PollCalculatedMove() {
    if (!calculated.load(std::memory_order_acquire)) return;
    // Cleared before anything else, so each result is handled once, even when it is then thrown
    // away.
    calculated.store(false);
    // The result is published near the end of the thread, so this wait is short.
    JoinSearch();
    // A search that was cancelled by the end of the game leaves nothing to play.
    if (!ComputerMayMove()) return;
    const StrengthLevel* level = FindStrength(Strength());
    if (level == nullptr) return;
    // The search has returned, so its iteration moves may be read here.
    const OwnEngineChoice choice =
        OwnEngineMove(*level, moveToPlay, chessEngine->generatedMoves, GetLegalMoves(),
                      [this](int low, int high) { return app.random.Range(low, high); });
    if (choice.move == 0) return;
    if (choice.random) {
        // Played after the same pause as the native engine's answers.
        stockfishMove = choice.move;
        moveFound = true;
    } else {
        // The search has already taken its time, so the move is played without a further pause.
        PlayComputerMove(choice.move);
    }
}

void ChessEngineManager::StartDelayedPlay() {
    if (!moveFound) return;
    // Cleared at once, or every frame during the pause would schedule the move again.
    moveFound = false;
    // The routine keeps its own copy, as stockfishMove may change before the pause is over.
    const std::uint16_t move = stockfishMove;
    app.routines.After(this, app.random.Range(0.5f, 1.25f), platform::TimeKind::Game, [this, move] {
        // The game may have ended or changed during the 0.5 to 1.25 seconds, so both the turn and
        // the move's legality are checked again.
        if (!ComputerMayMove()) return;
        if (!GetLegalMoves().Contains(move)) {
            DevLog(std::string("Computer move ") + Move::ToCoordinateText(move) +
                   " is not legal now; not played");
            return;
        }
        PlayComputerMove(move);
    });
}

// Without an input manager only the central game state decides.
bool ChessEngineManager::ComputerMayMove() const {
    return chessEngine->centralPosition.gameState == Position::GameState::OnGoing &&
           (inputManager == nullptr || inputManager->interactable);
}

// The central position moves first and the board second, the same order as for a human move.
void ChessEngineManager::PlayComputerMove(std::uint16_t move) {
    MakeMove(move);
    if (inputManager == nullptr) return;
    const int flag = Move::GetFlag(move);
    // The input manager gets only squares and rebuilds the move from them. Without this flag a
    // promotion to a knight would appear as a queen.
    if (flag >= 8) inputManager->flagPromotion = flag;
    inputManager->MakeMove(Move::GetFrom(move), Move::GetTo(move), true);
    inputManager->flagPromotion = -1;
}

bool ChessEngineManager::PlayRandom() {
    const StrengthLevel* level = FindStrength(Strength());
    return level != nullptr && PlaysRandomMove(*level, [this](int minInclusive, int maxExclusive) {
               return app.random.Range(minInclusive, maxExclusive);
           });
}

// Takes the same delayed path as a native answer. With no legal move nothing is scheduled.
void ChessEngineManager::MakeRandomAIMove() {
    const std::uint16_t move = RandomLegalMove(
        GetLegalMoves(), [this](int low, int high) { return app.random.Range(low, high); });
    if (move == 0) return;
    stockfishMove = move;
    moveFound = true;
}

MoveList ChessEngineManager::GetLegalMoves() {
    // The controller's own generator: the engine's belongs to its search.
    MoveGenerator generator;
    const Position& central = chessEngine->centralPosition;
    return generator.GenerateLegalMoves(central, central.ColorToMove());
}

// Reads text such as e7e8q into from 52, to 60 and promotion 4. The outputs count only when it
// returns true, since a failure may have filled some of them.
bool ChessEngineManager::ReadCoordinateMove(std::string_view text, int& from, int& to,
                                            int& promotion) {
    if (text.size() != 4 && text.size() != 5) return false;
    auto square = [](char fileChar, char rankChar, int& out) {
        // Setting this bit makes an ASCII letter lower case, so E and e are read alike.
        const char f = static_cast<char>(fileChar | 0x20);
        if (f < 'a' || f > 'h' || rankChar < '1' || rankChar > '8') return false;
        out = (f - 'a') + 8 * (rankChar - '1');
        return true;
    };
    if (!square(text[0], text[1], from) || !square(text[2], text[3], to)) return false;
    // 0 means no promotion letter; knight, bishop, rook and queen are 1 to 4, the numbering
    // GetPromoteTo is compared with.
    promotion = 0;
    if (text.size() == 5) {
        switch (text[4] | 0x20) {
            case 'n':
                promotion = 1;
                break;
            case 'b':
                promotion = 2;
                break;
            case 'r':
                promotion = 3;
                break;
            case 'q':
                promotion = 4;
                break;
            default:
                return false;
        }
    }
    return true;
}

std::uint16_t ChessEngineManager::ParseMoveFromString(std::string_view movestring) {
    int from = 0;
    int to = 0;
    int promotion = 0;
    if (!ReadCoordinateMove(movestring, from, to, promotion)) return 0;
    // The text carries no move flag, so the move is taken from the legal list, where castling, en
    // passant and promotions are already marked.
    for (std::uint16_t move : GetLegalMoves()) {
        if (Move::GetFrom(move) != from || Move::GetTo(move) != to) continue;
        // Without a promotion letter the first listed promotion to that square is taken.
        if (promotion != 0 && Position::GetPromoteTo(Move::GetFlag(move)) != promotion) continue;
        return move;
    }
    // 0 stands for both unreadable text and a move that is not legal now.
    return 0;
}

// Advances the central position only; the board follows through the input manager's MakeMove.
void ChessEngineManager::MakeMove(std::uint16_t move) {
    if (board != nullptr) board->DisableArrow();
    Position& central = chessEngine->centralPosition;
    central.MakeMove(move);
    const GameOutcome judged = JudgeOutcome(central);
    // Stored before the board shows the move, because the input manager reads it there to end the
    // game.
    if (judged.IsOver()) central.gameState = judged.State();
    if (updateLables) RefreshPositionLabels();
    // A screen that judges its own line (a puzzle) takes no result from the board.
    if (judged.IsOver() && resultOnGameEnd) FinishGame(judged, true);
}

bool ChessEngineManager::GetHint() {
    // A refused request may already have saved the skill, so it is put back and no thinking sign
    // is shown.
    if (!RequestHintSearch()) {
        RestoreSkillAfterHint();
        return false;
    }
    // From here results are read as hints, and a move answer still on its way is no longer played.
    // Setting this after the request is in time, because results wait in the main queue.
    isStockfishSearchMove = false;
    awaitingMove_ = false;
    hintSubscribed_ = true;
    if (gameDataDisplay != nullptr) gameDataDisplay->SetThingking(true);
    return true;
}

bool ChessEngineManager::RequestHintSearch() {
    if (stockfishAIServices == nullptr) return true;
    if (NativeEngineMissing()) return false;
    // Only the first request saves the skill. A second one before the answer would otherwise save
    // the hint's strength as the player's.
    if (!skillBeforeHint_) {
        skillBeforeHint_ =
            SkillBeforeHint{nativeEngine.SkillLevelSent(), stockfishAIServices->skillLevel};
    }
    return stockfishAIServices->GetHint(chessEngine->centralPosition.GetFEN(), HINT_SKILL, 100);
}

void ChessEngineManager::RestoreSkillAfterHint() {
    if (!skillBeforeHint_) return;
    const SkillBeforeHint before = *skillBeforeHint_;
    // Emptied first, so further calls do nothing until another hint is asked for.
    skillBeforeHint_.reset();
    if (stockfishAIServices == nullptr) return;
    stockfishAIServices->skillLevel = before.stored;
    // An empty text means no level had been sent before the hint, so there is none to send back.
    if (!before.sent.empty()) stockfishAIServices->SendSkillLevel(before.sent);
}

// Shows a hint that is already known, after a short pause. The text needs the form of an engine
// result, with the move as its second word.
void ChessEngineManager::GetHint(const std::string& move) {
    isStockfishSearchMove = false;
    if (gameDataDisplay != nullptr) gameDataDisplay->SetThingking(true);
    app.routines.After(this, 0.75f, platform::TimeKind::Game,
                       [this, move] { ReadResultAIHint(move); });
}

// For "bestmove e2e4 ponder e7e5" the spaces are at 8 and 13, so four characters from 9 give e2e4.
// Without a second space the rest of the text is taken, and without any space the result is empty.
std::string ChessEngineManager::SecondWord(const std::string& result) {
    const size_t first = result.find(' ');
    if (first == std::string::npos) return {};
    const size_t second = result.find(' ', first + 1);
    return result.substr(first + 1,
                         second == std::string::npos ? std::string::npos : second - first - 1);
}

void ChessEngineManager::MakeResultAIMove(const std::string& result) {
    if (!isStockfishSearchMove || !awaitingMove_) return;
    const std::uint16_t move = ParseMoveFromString(SecondWord(result));
    // The wait goes on after a line without a legal move.
    if (move == 0) return;
    stockfishMove = move;
    moveFound = true;
    // Stops a later result from being taken as another answer to the same turn.
    awaitingMove_ = false;
}

void ChessEngineManager::ReadResultAIHint(const std::string& result) {
    if (isStockfishSearchMove) return;
    const std::uint16_t move = ParseMoveFromString(SecondWord(result));
    if (move == 0) return;
    DevLog(result);
    if (board != nullptr) {
        const Square& from = *board->squares[Move::GetFrom(move)];
        const Square& to = *board->squares[Move::GetTo(move)];
        board->EnableArrow(from.GetLocalCenter(from.file, from.rank),
                           to.GetLocalCenter(to.file, to.rank));
    }
    // Reached only with a legal move, so an unusable line leaves the hint pending.
    hintSubscribed_ = false;
    RestoreSkillAfterHint();
}

// Asks for the same search as a hint but leaves hintSubscribed_ alone, so this call does not
// itself arm the arrow.
void ChessEngineManager::CalculatorBestMove() {
    isStockfishSearchMove = false;
    RequestHintSearch();
}

// Keeps the move as text, without checking it against the position.
void ChessEngineManager::ReadResultBestMove(const std::string& result) {
    if (!isStockfishSearchMove) bestMoveAnalytics = SecondWord(result);
}

void ChessEngineManager::OnDisableThinking() {
    if (gameDataDisplay != nullptr) gameDataDisplay->SetThingking(false);
    if (gameUI != nullptr) gameUI->SetUndoInteractable();
}

void ChessEngineManager::EvaluatePosition(const std::string& fen) {
    // Both workers use the engine replaced below, so they have to be finished first.
    CancelOwnSearch();
    StopWorker(evaluationThread_, evaluationDone_);
    const auto parsed = FEN::TryParse(fen);
    chessEngine = std::make_unique<ChessEngine>();
    if (parsed)
        chessEngine->LoadFEN(*parsed);
    else
        DevLog(std::string("EvaluatePosition: unreadable FEN ") + fen);
    // The thread may hold a plain pointer because the engine is replaced or destroyed only after
    // StopWorker has joined it.
    ChessEngine* engine = chessEngine.get();
    if (parsed) {
        // Cleared before the thread starts, as StopWorker requires.
        evaluationDone_.store(false);
        evaluationThread_ = std::thread([this, engine] {
            engine->Evaluate();
            evaluationDone_.store(true);
        });
    }
    // The labels are refreshed for an unreadable FEN too; they then show the new engine's
    // untouched position.
    RefreshPositionLabels();
}

}  // namespace chess
