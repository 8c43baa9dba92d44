/*
 * Keeps the drawn board in step with the engine's central position. SetUp settles the clock, start
 * position and orientation; InitBoard then makes the squares and either places the start position
 * or replays a saved game, and may ask the computer for the first move. Moves shown later only
 * shift sprites in the pieces array, while loading and taking back redraw it from a placement
 * string. The input manager holds its own copy of the position, which is rebuilt from the central
 * one after a load or take-back. The manager pointers are assigned from outside, so they must be
 * in place before SetUp.
 */
#include "table/Board.h"

#include <optional>

#include "persistence/ChessGameDataManager.h"
#include "persistence/CoordinatesManager.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/LegalMovesManager.h"
#include "persistence/NotationManager.h"
#include "rules/DevLog.h"
#include "rules/FenPlacement.h"
#include "rules/Move.h"
#include "table/ArrowMesh.h"
#include "table/BoardInputManager.h"
#include "table/ChessEngineManager.h"
#include "table/GameUI.h"

namespace chess {

namespace {

// Shared by the slide, the removal and the promotion, so the parts of one move take the same time.
constexpr float MOVE_SECONDS = 0.2f;

}  // namespace

Board::Board(platform::App& application, platform::Node& node, Settings settings)
    : app(application),
      useClock(settings.useClock),
      playsTurns(settings.playsTurns),
      computerAnswers(settings.computerAnswers),
      playerMovesSecond(settings.playerMovesSecond),
      startFen(std::move(settings.startFen)),
      autoPremutateBoard(settings.autoPremutateBoard),
      boardNode(&node),
      pieceScale(settings.pieceScale) {
    squareParentContainer = boardNode->Add<platform::Node>("Squares");
    boardAnnotationCanvasTransform = boardNode->Add<platform::Node>("Annotations");
    pieceContainer = boardNode->Add<platform::Node>("Pieces");
    arrowObject = boardNode->Add<platform::Mesh>("Arrow");
    arrowObject->active = false;
    arrowObject->drawOrder = 30;
}

// The animations run among the app's routines, which outlive the board, so they are stopped before
// the pieces they belong to go.
Board::~Board() { StopAnimations(); }

void Board::StopAnimations() { app.routines.StopAll(AnimationOwner()); }

void Board::SetUp(ChessGameDataManager* data, const std::string& sceneName) {
    chessGameDataManager = data;
    if (data != nullptr) hvh = data->chessGameData.isHumanVsHuman;
    if (useClock && data != nullptr && engineManager != nullptr) {
        Position& central = engineManager->chessEngine->centralPosition;
        // A headless run has a virtual clock: the chess clock counts its game time, so a
        // script's time-scale runs the clock faster (or stops it at 0) with everything else.
        Stopwatch::TimeSource gameTime;
        // Game time is in seconds and the clock wants milliseconds, so 1.5 becomes 1500. Outside a
        // headless run the source is passed on empty.
        if (app.IsHeadless())
            gameTime = [appPtr = &app] {
                return static_cast<std::int64_t>(appPtr->GameTime() * 1000.0);
            };
        central.InitClock(data->chessGameData.initialTime, data->chessGameData.timeIncrement,
                          std::move(gameTime));
        if (!data->chessGameData.newGame)
            central.clock->whitesTurn = data->chessGameData.isHumanWhite;
    }
    fenString = startFen.empty() ? fenDefault : startFen;
    if (sceneName == "GameScene" && gameUI != nullptr)
        gameUI->SetGameTitle(hvh ? "Play a friend" : "Play computer");
    fen = FEN(fenString);
    whiteToMove = fen.sideToMove == 1;
    if (data != nullptr && autoPremutateBoard) {
        // The player gets the side not to move: if the start position has Black to move, the
        // player is White and White is at the bottom. The choice is written back to the game data
        // so that other readers of it agree.
        if (playerMovesSecond) {
            whiteBottom = !whiteToMove;
            whiteHumman = !whiteToMove;
            data->chessGameData.isHumanWhite = !whiteToMove;
        } else {
            whiteBottom = data->chessGameData.isHumanWhite;
            whiteHumman = data->chessGameData.isHumanWhite;
        }
    }
}

// The theme, the two switches and the atlas are read before the squares and pieces are made,
// because those are built from them.
void Board::InitBoard() {
    themeType = BoardTheme::InUse();
    coordinatesOn = CoordinatesManager::Instance().IsCoordinatesOn();
    legalMovesOn = LegalMovesManager::Instance().IsLegalMovesOn();
    pieceAtlas = BoardTheme::PieceAtlas(app.fonts(), themeType);
    if (boardFront != nullptr) boardFront->color = BoardTheme::Get(themeType).frame.front;
    GenerateBoard();
    const ChessGameData* data =
        chessGameDataManager != nullptr ? &chessGameDataManager->chessGameData : nullptr;
    if (data != nullptr && !data->newGame && data->loadGame) {
        LoadPosition(*chessGameDataManager);
    } else {
        LoadFEN(fen.piecePlacment, false);
        if (inputManager != nullptr) inputManager->localPosition.LoadFEN(fen);
        if (engineManager != nullptr) engineManager->chessEngine->LoadFEN(fen);
    }
    if (engineManager == nullptr || !playsTurns || !computerAnswers) return;
    // The computer is asked when the side to move is not the human's. After a load, whiteToMove is
    // already that of the resumed position, so a game saved on the computer's turn goes on by
    // itself.
    if (!hvh && whiteHumman != whiteToMove) engineManager->MakeAIMove();
}

void Board::GenerateBoard() {
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            // Index is rank times 8 plus file, as in the rules core: file 4, rank 3 (e4) is 28.
            squares[static_cast<size_t>(rank * 8 + file)] =
                std::make_unique<Square>(*this, file, rank, rank * 8 + file);
        }
    }
}

void Board::DestroyBoard() {
    for (auto& square : squares) square.reset();
}

// Replaces the sprites without animation. It sets neither whiteToMove nor the fen member; callers
// keep those in step themselves.
void Board::LoadFEN(const std::string& placement, bool reGenBoard) {
    // Comes first, so that no running animation still works on a piece destroyed below.
    StopAnimations();
    if (reGenBoard) {
        DestroyBoard();
        GenerateBoard();
    }
    for (auto& piece : pieces) {
        if (piece) piece->Destroy(false, 0.0f);
        piece.reset();
    }
    // Pieces faded out by an animation that was just stopped go too.
    for (const auto& child : pieceContainer->Children()) child->Destroy();

    ForEachPlacedPiece(placement, [this](std::uint8_t square, PlayerColor color, PieceType kind) {
        // The cast needs Piece::Type to number the kinds in the same order as PieceType.
        const Piece::PieceType pieceType{
            color == PlayerColor::White ? Piece::Color::White : Piece::Color::Black,
            static_cast<Piece::Type>(kind)};
        pieces[square] = std::make_unique<Piece>(*this, pieceType, square % 8, square / 8);
    });
}

// Replays the saved moves on the central position, checking and logging each, then applies the
// stored times, and only then draws the result and copies it to the input. Needs engineManager to
// be set.
void Board::LoadPosition(ChessGameDataManager& manager) {
    const ChessGameData& data = manager.chessGameData;
    // Moves are stored newest first (ReadMoves gives them oldest first); times oldest first,
    // matched with the moves from the end.
    const std::vector<std::uint16_t> played = ReadMoves(data.moves);
    const std::vector<std::int32_t> timeValues = ReadTimeUsage(data.timeUsage);
    const std::vector<std::int32_t> paired = PairTimeUsageWithMoves(timeValues, played.size());
    Position& central = engineManager->chessEngine->centralPosition;
    central.LoadFEN(fen);
    MoveGenerator generator;
    // Lives until the function returns, so it spans all the LogMove calls of the replay.
    std::optional<GameUI::LogBatch> batch;
    if (gameUI != nullptr) batch.emplace(*gameUI);
    for (size_t n = 0; n < played.size(); ++n) {
        const std::uint16_t move = played[n];
        // A damaged row must not put an impossible move on the board: stop at the first one.
        if (!generator.GenerateLegalMoves(central, central.ColorToMove()).Contains(move)) {
            DevLog(std::string("Saved game: move ") + std::to_string(move) +
                   " is not legal here; the rest is dropped");
            break;
        }
        // The text is made before the move is played, since it describes the move from the
        // position it starts in.
        const std::string text = NotationManager::Instance().MoveText(move, central);
        // Two plies share a number: n of 0 and 1 give 1, n of 2 and 3 give 2.
        const int turnNumber = static_cast<int>((n + 2) / 2);
        if (gameUI != nullptr) gameUI->LogMove(turnNumber, text, static_cast<float>(paired[n]));
        engineManager->MakeMove(move);
    }
    for (size_t k = 0; k < timeValues.size(); ++k) {
        central.timeTakenPerMove.push_back(static_cast<float>(timeValues[k]));
        if (central.clock) {
            // The net change of a finished turn: with an increment of 2 and 5 used, the clock gets
            // -3.
            central.clock->AddTime(k % 2 == 0, static_cast<float>(central.clock->timeIncrement) -
                                                   static_cast<float>(timeValues[k]));
        }
    }
    if (central.clock) {
        // The running turn is the side to move's, whoever saved the game; it goes on with what
        // that side had already used of it (once only).
        central.clock->whitesTurn = central.WhiteToMove();
        // The saved running time belongs to the position after the last saved move, so it is
        // dropped when the replay stopped early.
        if (central.moves.size() == played.size())
            central.clock->currentTimeTotal = data.runningTurnUsed;
    }
    manager.chessGameData.runningTurnUsed = 0.0f;
    // From here on the board's own state describes the resumed position instead of the start.
    // InitBoard reads whiteToMove afterwards to decide whose turn it is.
    fen = FEN(central.GetFEN());
    whiteToMove = fen.sideToMove == 1;
    LoadFEN(fen.piecePlacment, true);
    ReplayCentralOnInput();
    // A resumed game shows its last move as a played one would.
    ShowLastMoveOfCentral();
}

// Shows a move without checking it; the flag alone decides which sprites slide, vanish or change.
// The mover's colour is read before the turn flips at the end.
void Board::MakeMove(std::uint16_t move, bool animate) {
    const int from = Move::GetFrom(move);
    const int to = Move::GetTo(move);
    const int flag = Move::GetFlag(move);
    const bool mover = whiteToMove;
    auto movePiece = [&](int a, int b) {
        Piece* piece = pieces[static_cast<size_t>(a)].get();
        if (piece == nullptr) return;
        piece->Move(b % 8, b / 8, animate, MOVE_SECONDS);
        // Whatever still stands on the target is destroyed before its slot is taken over. Moving
        // the pointer leaves the origin slot null, which stands for an empty square.
        if (pieces[static_cast<size_t>(b)])
            pieces[static_cast<size_t>(b)]->Destroy(animate, MOVE_SECONDS);
        pieces[static_cast<size_t>(b)] = std::move(pieces[static_cast<size_t>(a)]);
    };
    auto removePiece = [&](int square) {
        auto& piece = pieces[static_cast<size_t>(square)];
        if (piece) piece->Destroy(animate, MOVE_SECONDS);
        piece.reset();
    };
    if (flag == Move::kingCastle || flag == Move::queenCastle) {
        // Home is the a-file square of the mover's back rank. White's king side moves 4 to 6 and 7
        // to 5; Black's adds 56, so 60 to 62 and 63 to 61.
        const int home = mover ? 0 : 56;
        const bool kingSide = flag == Move::kingCastle;
        movePiece(home + 4, home + (kingSide ? 6 : 2));
        movePiece(home + (kingSide ? 7 : 0), home + (kingSide ? 5 : 3));
    } else if (flag == Move::epCapture) {
        // The captured pawn stands behind the target, not on it: a white capture onto d6 (43)
        // removes the pawn on d5 (35).
        removePiece(mover ? to - 8 : to + 8);
        movePiece(from, to);
    } else if (flag == Move::capture) {
        // Must precede the slide, or it would remove the piece that has just arrived.
        removePiece(to);
        movePiece(from, to);
    } else if (flag >= 8) {
        if (flag >= 12) removePiece(to);
        movePiece(from, to);
        static constexpr Piece::Type promoted[4] = {Piece::Type::Knight, Piece::Type::Bishop,
                                                    Piece::Type::Rook, Piece::Type::Queen};
        // The low two bits choose the piece for both promotion groups: 8 and 12 give a knight, 11
        // and 15 a queen.
        if (pieces[static_cast<size_t>(to)])
            pieces[static_cast<size_t>(to)]->Promote(promoted[flag & 3], animate, MOVE_SECONDS);
    } else if (flag == Move::quietMove || flag == Move::doublePawnPush) {
        movePiece(from, to);
    }
    whiteToMove = !whiteToMove;
}

// Undoes one or two plies on the central position, then redraws from it instead of sliding sprites
// back, so captured and promoted pieces come back as the placement says.
void Board::TakeBack(bool isTwoStep) {
    DisableArrow();
    if (inputManager != nullptr) inputManager->Deselect();
    Position& central = engineManager->chessEngine->centralPosition;
    const size_t before = central.moves.size();
    // The number of moves before and after shows whether the position undid anything itself, which
    // decides if the loop below runs.
    central.TakeBack(isTwoStep);
    // Without a clock the position gives no time back and keeps its moves; take them back here.
    if (central.moves.size() == before) {
        const size_t steps = isTwoStep ? 2 : 1;
        // Stops early when the game has fewer moves than asked for, so a two-step take-back after
        // one move undoes just that one.
        for (size_t i = 0; i < steps && !central.moves.empty(); ++i) {
            central.UnmakeMove(central.moves.back());
            if (!central.timeTakenPerMove.empty()) central.timeTakenPerMove.pop_back();
        }
    }
    const FEN restored(central.GetFEN());
    LoadFEN(restored.piecePlacment, false);
    // Runs before the highlights are refreshed, so the input already holds the new position when
    // it is asked to show check.
    ReplayCentralOnInput();
    whiteToMove = central.WhiteToMove();
    ShowLastMoveOfCentral();
    if (engineManager->updateLables) engineManager->RefreshPositionLabels();
}

void Board::ShowLastMoveOfCentral() {
    if (inputManager == nullptr) return;
    const Position& central = engineManager->chessEngine->centralPosition;
    inputManager->ShowCheck();
    if (central.moves.empty()) {
        // The pair -1, -1 stands for no move and clears the highlight.
        inputManager->HighlightLastMove(-1, -1);
        return;
    }
    const std::uint16_t last = central.moves.back();
    inputManager->HighlightLastMove(Move::GetFrom(last), Move::GetTo(last));
}

// The copy is built in a local and moved in at the end, so the input never holds a half-replayed
// game. If the initial FEN does not parse, the replay starts from a default Position.
void Board::ReplayCentralOnInput() {
    if (inputManager == nullptr) return;
    const Position& central = engineManager->chessEngine->centralPosition;
    Position local;
    // A game set up from a FEN (a puzzle) starts there, not from the start of a game.
    if (const auto start = FEN::TryParse(central.initialFEN)) local.LoadFEN(*start);
    for (std::uint16_t m : central.moves) local.MakeMove(m);
    inputManager->localPosition = std::move(local);
}

// Only records the request; the next Update draws it. A second call before that frame replaces the
// first.
void Board::EnableArrow(platform::Vec2 from, platform::Vec2 to) {
    start = from;
    end = to;
    canDrawArrow = true;
}

void Board::DisableArrow() { arrowObject->active = false; }

bool Board::ArrowShown() const { return arrowObject->active; }

void Board::DrawArrow2D(platform::Vec2 from, platform::Vec2 to, float lineWidth, float headSize,
                        platform::Color color, bool flatHead, float zPos) {
    // In front of the pieces: the depth becomes the drawing order.
    arrowObject->drawOrder = 30 - static_cast<int>(zPos);
    arrowObject->active = true;
    arrowObject->color = color;
    ArrowMesh::CreateArrowMesh(*arrowObject, from, to, lineWidth, headSize, flatHead);
}

// Hides the container only; the pieces array stays as it is, so moves can still be applied while
// hidden.
void Board::SetShowPiece(bool isShow) { pieceContainer->active = isShow; }

void Board::Update() {
    if (!canDrawArrow) return;
    // Cleared before drawing, so each request builds the mesh once instead of in every frame.
    canDrawArrow = false;
    DrawArrow2D(start, end, 0.1f, 0.1f, rarestCol, true, -2.0f);
    if (engineManager != nullptr) engineManager->OnDisableThinking();
}

// Goes through the node's current draw state, so the result follows the board's position and
// scale, including the upside-down y axis.
platform::Vec2 Board::LocalToCanvas(platform::Vec2 local) const {
    return boardNode->ComputeDrawState().ToCanvas(local);
}

// Valid for squares 0 to 63, once GenerateBoard has made them.
platform::Vec2 Board::SquareCanvasCenter(int square) const {
    return LocalToCanvas(squares[static_cast<size_t>(square)]->localCenter);
}

}  // namespace chess
