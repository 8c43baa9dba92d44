/*
 * Reads presses and drags on the board, turns them into encoded moves and shows played moves.
 * Update runs ReadPress and then FollowDrag; both hand a target to TryToMakeMove, which opens the
 * promotion popup or goes straight to MakeHumanMove. From there the move goes to onPlayerMove, or
 * to the engine manager and then to MakeMove here. The central position has to take a move before
 * MakeMove shows it, because MakeMove reads the clock, move count and game state from there.
 * ConvertToMove depends on the board and localPosition as they stand before the move, and on
 * flagPromotion for the chosen piece.
 */
#include "table/BoardInputManager.h"

#include <cmath>

#include "persistence/ChessGameDataManager.h"
#include "persistence/HighlightLastMoveManager.h"
#include "persistence/NotationManager.h"
#include "rules/Move.h"
#include "table/Board.h"
#include "table/ChessEngineManager.h"
#include "table/GameDataDisplay.h"
#include "table/GameUI.h"
#include "table/PromotionPopup.h"

namespace chess {

BoardInputManager::BoardInputManager(platform::App& application) : app(application) {}

void BoardInputManager::InitVariables() {
    // The absolute value keeps the length positive when the board node has a negative x scale.
    // Without a board the length is 1.
    globalSquareLength =
        parrentBoard != nullptr ? std::abs(parrentBoard->boardNode->scale.x) : 1.0f;
    movementState = MousePieceMovementState::None;
    // The pointers are only cleared, not followed. Deselect would instead touch the piece and its
    // square.
    selectedPiece = nullptr;
    highlightedSquare = nullptr;
    localPosition = Position();
    moveGenerator = MoveGenerator();
}

// Generates the list afresh on each call, for the side to move in localPosition only. That is what
// keeps a player from moving out of turn, since PlayersPiece looks at colour alone.
MoveList BoardInputManager::LocalLegalMoves() {
    return moveGenerator.GenerateLegalMoves(localPosition, localPosition.ColorToMove());
}

bool BoardInputManager::PlayersPiece(const Piece& piece) const {
    if (parrentBoard->hvh) return true;
    const Piece::Color player =
        parrentBoard->whiteHumman ? Piece::Color::White : Piece::Color::Black;
    return piece.pieceType.color == player;
}

// The press is read before the drag, so a press that picks up a piece can start its drag in the
// same frame.
void BoardInputManager::Update() {
    // The F key (full screen) is the app's own; the board reads presses and drags.
    if (!interactable || !takeHumanInpuit || parrentBoard == nullptr) {
        // Forgets a held press while input is off, so it is not continued when input comes back.
        dragFrom_ = -1;
        return;
    }
    if (app.input.Pressed() && !app.input.PressOverUi()) ReadPress();
    if (dragFrom_ >= 0) FollowDrag();
}

// With nothing selected, a press picks any piece, the opponent's included. With a selection, a
// legal target is played, another occupied square takes over the selection, and an empty illegal
// square or a point off the board (-1) leaves it as it is.
void BoardInputManager::ReadPress() {
    dragFrom_ = -1;
    const int square = GetIndexUnderMouse();
    if (movementState == MousePieceMovementState::None) {
        if (square >= 0 && parrentBoard->pieces[static_cast<size_t>(square)]) Select(square);
    } else if (selectedPiece != nullptr) {
        // Squares are numbered file + 8 * rank from a1 = 0, so e2 (file 4, rank 1) is 12.
        const int from = selectedPiece->file + 8 * selectedPiece->rank;
        if (square >= 0 && square != from) {
            // Legality is tested before occupancy, so captures, and castling by pressing the
            // king's own rook, are not mistaken for a change of selection.
            if (IsLegal(from, square)) {
                TryToMakeMove(from, square, true);
            } else if (parrentBoard->pieces[static_cast<size_t>(square)]) {
                Deselect();
                Select(square);
            }
        }
    }
    // A press on the player's selected piece may become a drag of it.
    if (selectedPiece != nullptr && PlayersPiece(*selectedPiece) &&
        square == selectedPiece->file + 8 * selectedPiece->rank) {
        // This also holds for a piece selected by this same press, so picking up and dragging can
        // be one gesture.
        dragFrom_ = square;
    }
}

void BoardInputManager::FollowDrag() {
    // The selection can change while the button is held, for instance when MakeMove shows the
    // other side's move. The drag then no longer belongs to the selected piece and is dropped.
    if (selectedPiece == nullptr || selectedPiece->file + 8 * selectedPiece->rank != dragFrom_) {
        dragFrom_ = -1;
        return;
    }
    if (app.input.Dragging()) {
        movementState = MousePieceMovementState::Dragging;
        platform::Node* sprite = selectedPiece->piece;
        // The pointer is in canvas units, while a node's position is relative to its parent.
        sprite->position = sprite->Parent()->ToLocal(app.input.Position());
        return;
    }
    if (app.input.DragReleased()) {
        const int from = dragFrom_;
        const int to = GetIndexUnderMouse();
        // Cleared before the move is tried, because a played move deselects the piece and ends
        // this drag. The origin is already kept in from.
        dragFrom_ = -1;
        // After a drop that plays nothing the piece stays selected, so the next press can still
        // name a target.
        movementState = MousePieceMovementState::Selected;
        // The piece is already over its target: no slide. Anywhere else it goes back.
        if (to >= 0 && to != from && IsLegal(from, to))
            TryToMakeMove(from, to, false);
        else
            selectedPiece->ResetPosition();
        return;
    }
    // Released without moving: it was a tap.
    if (!app.input.Down()) dragFrom_ = -1;
}

// The index must be 0 to 63, as it is used unchecked. An earlier selection is not undone here, so
// Deselect has to come first, as in ReadPress. An empty square changes nothing.
void BoardInputManager::Select(int squareIndex) {
    Piece* piece = parrentBoard->pieces[static_cast<size_t>(squareIndex)].get();
    if (piece == nullptr) return;
    movementState = MousePieceMovementState::Selected;
    selectedPiece = piece;
    highlightedSquare = parrentBoard->squares[static_cast<size_t>(squareIndex)].get();
    highlightedSquare->Highlighted(true);
    // One step above the order that Deselect puts back.
    selectedPiece->piece->drawOrder = 21;
    ShowLegalMoves(squareIndex);
}

// Does nothing without a selection, so it can be called at any time, even twice in a row.
void BoardInputManager::Deselect() {
    if (selectedPiece == nullptr) return;
    movementState = MousePieceMovementState::None;
    selectedPiece->ResetPosition();
    selectedPiece->piece->drawOrder = 20;
    if (highlightedSquare != nullptr) highlightedSquare->Highlighted(false);
    selectedPiece = nullptr;
    highlightedSquare = nullptr;
    HideLegalMoves();
    // The square just switched off may be one of the last move's pair, so both are lit again.
    if (lastMoveSquares[1] != nullptr) lastMoveSquares[1]->Highlighted(true);
    if (lastMoveSquares[0] != nullptr) lastMoveSquares[0]->Highlighted(true);
}

void BoardInputManager::ShowLegalMoves(int from) {
    // An opponent's piece can be selected, but its moves are not shown.
    if (selectedPiece == nullptr || !PlayersPiece(*selectedPiece)) return;
    for (std::uint16_t move : LocalLegalMoves()) {
        if (Move::GetFrom(move) != from) continue;
        const int to = Move::GetTo(move);
        Square* square = parrentBoard->squares[static_cast<size_t>(to)].get();
        // The marker follows occupancy, so an en passant target, which is empty, gets the
        // non-capture marker.
        if (parrentBoard->pieces[static_cast<size_t>(to)])
            square->LegalCaptureSpriteVisible(true);
        else
            square->LegalNonCaptureSpriteVisible(true);
        // A promotion target can be listed once for each promotion piece. Hiding the same square
        // repeatedly gives the same result.
        showingLegalMove.push_back(square);
    }
}

// The list does not record which of the two markers was shown, so both are switched off.
void BoardInputManager::HideLegalMoves() {
    for (Square* square : showingLegalMove) {
        square->LegalCaptureSpriteVisible(false);
        square->LegalNonCaptureSpriteVisible(false);
    }
    showingLegalMove.clear();
}

// Encodes the move and looks it up in the legal list, so its flag has to match as well as its
// squares. While flagPromotion is -1 a promotion is tested as a queen promotion, which stands for
// all four choices. Off-board squares (-1) and an empty origin give false.
bool BoardInputManager::IsLegal(int from, int to) {
    if (from < 0 || from > 63 || to < 0 || to > 63) return false;
    if (!parrentBoard->pieces[static_cast<size_t>(from)]) return false;
    return LocalLegalMoves().Contains(ConvertToMove(from, to));
}

// Works out the move's flag from the piece, the geometry and what stands on the target. It does
// not check legality, and it must run before the board or localPosition takes the move. An empty
// origin gives 0.
std::uint16_t BoardInputManager::ConvertToMove(int from, int to) {
    const Piece* piece = parrentBoard->pieces[static_cast<size_t>(from)].get();
    if (piece == nullptr) return 0;
    const int fromFile = from % 8;
    const int fromRank = from / 8;
    const int toFile = to % 8;
    const int toRank = to / 8;
    const bool occupied = parrentBoard->pieces[static_cast<size_t>(to)] != nullptr;
    const int plain = occupied ? Move::capture : Move::quietMove;
    switch (piece->pieceType.type) {
        case Piece::Type::King: {
            // The home rank starts at a1 = 0 for White and a8 = 56 for Black.
            const int home = localPosition.WhiteToMove() ? 0 : 56;
            // Two or more files towards the h-file mean castling, so the king may be dropped on
            // its target or on the rook. From e1 (4), both g1 (6) and h1 (7) give target 0 + 6 =
            // 6.
            if (fromRank == toRank && toFile - fromFile >= 2)
                return Move::GenMove(from, home + 6, Move::kingCastle);
            // The same towards the a-file: from e8 (60), c8 (58), b8 (57) and a8 (56) all give
            // target 56 + 2 = 58.
            if (fromRank == toRank && toFile - fromFile <= -2)
                return Move::GenMove(from, home + 2, Move::queenCastle);
            return Move::GenMove(from, to, plain);
        }
        case Piece::Type::Pawn: {
            if (std::abs(toRank - fromRank) == 2)
                return Move::GenMove(from, to, Move::doublePawnPush);
            if (toRank == 0 || toRank == 7) {
                // The chosen flag is used unchanged, so it must already be the capturing variant
                // when the target is occupied. Without a choice (-1) the pawn becomes a queen.
                if (flagPromotion != -1) return Move::GenMove(from, to, flagPromotion);
                return Move::GenMove(from, to,
                                     occupied ? Move::queenPromotionCapture : Move::queenPromotion);
            }
            // A pawn that changes file onto an empty square can only be taking en passant, such as
            // e5 (36) to d6 (43).
            if (!occupied && toFile != fromFile) return Move::GenMove(from, to, Move::epCapture);
            return Move::GenMove(from, to, plain);
        }
        default:
            return Move::GenMove(from, to, plain);
    }
}

// Looks only at the piece type and the target's rank; legality is the caller's to check first.
bool BoardInputManager::CanPromotion(int from, int to) const {
    const Piece* piece = parrentBoard->pieces[static_cast<size_t>(from)].get();
    return piece != nullptr && piece->pieceType.type == Piece::Type::Pawn &&
           (to / 8 == 0 || to / 8 == 7);
}

// En passant is not counted, which does not matter for the promotion popup, since no promotion
// captures that way.
bool BoardInputManager::IsCapture(int to) const {
    return parrentBoard->pieces[static_cast<size_t>(to)] != nullptr;
}

void BoardInputManager::TryToMakeMove(int from, int to, bool animate) {
    if (from < 0 || from > 63) return;
    if (selectedPiece != nullptr && PlayersPiece(*selectedPiece) && IsLegal(from, to)) {
        if (CanPromotion(from, to)) {
            // Nothing is played yet. The popup carries the squares, the animation choice and
            // whether the move captures, and an OnPromotion method continues from its answer.
            app.popups().Show(PromotionPopup::ID,
                              {static_cast<std::int64_t>(from), static_cast<std::int64_t>(to),
                               animate, IsCapture(to)});
        } else {
            MakeHumanMove(from, to, animate);
        }
        return;
    }
    // A refused move puts the sprite back but keeps the selection.
    if (selectedPiece != nullptr) selectedPiece->ResetPosition();
}

// The choice travels through flagPromotion because MakeHumanMove takes only squares. ConvertToMove
// picks it up, and MakeHumanMove clears it again.
void BoardInputManager::OnPromotionQueen(int from, int to, int promotion, bool animate) {
    flagPromotion = promotion;
    MakeHumanMove(from, to, animate);
}

void BoardInputManager::OnPromotionKnight(int from, int to, int promotion, bool animate) {
    flagPromotion = promotion;
    MakeHumanMove(from, to, animate);
}

void BoardInputManager::OnPromotionRook(int from, int to, int promotion, bool animate) {
    flagPromotion = promotion;
    MakeHumanMove(from, to, animate);
}

void BoardInputManager::OnPromotionBishop(int from, int to, int promotion, bool animate) {
    flagPromotion = promotion;
    MakeHumanMove(from, to, animate);
}

void BoardInputManager::MakeHumanMove(int from, int to, bool animate) {
    const std::uint16_t move = ConvertToMove(from, to);
    // The popup's choice arrives later; it must still be a legal move of this position.
    if (interactable && LocalLegalMoves().Contains(move)) {
        // The callback replaces both the central move and the display. flagPromotion is still set
        // while it runs, so a MakeMove called from inside it promotes to the chosen piece.
        if (onPlayerMove) {
            onPlayerMove(from, to, animate);
        } else {
            // The central position moves first, because MakeMove below reads its clock, move count
            // and game state.
            engineManager->MakeMove(move);
            MakeMove(from, to, animate);
            if (!parrentBoard->hvh && parrentBoard->computerAnswers) engineManager->MakeAIMove();
        }
    }
    // Cleared even when the move was refused, or the next promotion would inherit this choice.
    flagPromotion = -1;
}

void BoardInputManager::MakeMove(int from, int to, bool animate) {
    if (!interactable) return;
    // The move and its text are both made from the position before the move; after
    // localPosition.MakeMove the origin would no longer hold the piece.
    const std::uint16_t move = ConvertToMove(from, to);
    const std::string text = NotationManager::Instance().MoveText(move, localPosition);
    // A piece of the side to move that was picked during the other side's move stays picked,
    // so the tap on its target is not lost.
    const Piece* kept = selectedPiece;
    const int keptSquare = kept != nullptr ? kept->file + 8 * kept->rank : -1;
    localPosition.MakeMove(move);
    // The sound sits between the two moves: localPosition has moved, so check is tested on the
    // opponent's king, while the board's whiteToMove still names the mover.
    PlayMoveSound(move);
    parrentBoard->MakeMove(move, animate);
    // Deselect lights the previous last-move pair again, and HighlightLastMove then clears it and
    // marks the new one.
    Deselect();
    HighlightLastMove(from, to);
    ShowCheck();
    const bool whiteNow = localPosition.WhiteToMove();
    // If the picked piece moved or was captured, its old square no longer holds it and nothing is
    // selected again. Otherwise it must belong to the player and to the side now to move.
    if (keptSquare >= 0 && parrentBoard->pieces[static_cast<size_t>(keptSquare)].get() == kept &&
        (kept->pieceType.color == Piece::Color::White) == whiteNow && PlayersPiece(*kept)) {
        Select(keptSquare);
    }
    Position& central = engineManager->chessEngine->centralPosition;
    if (central.useClock && central.clock) {
        central.clock->NextPlayersTurn();
        // The other clock lights up with the move, not at the next tick.
        if (gameUI != nullptr && gameUI->gameDataDisplay != nullptr)
            gameUI->gameDataDisplay->UpdateTimeDisplay();
    }
    if (logMoveToDisplay && gameUI != nullptr) {
        // The count is in half-moves and already includes this one, so 1 and 2 give move number 1,
        // and 3 gives 2.
        const int n = static_cast<int>(central.moves.size());
        const float time =
            central.timeTakenPerMove.empty() ? 0.0f : central.timeTakenPerMove.back();
        gameUI->LogMove((n + 1) / 2, text, time);
    }
    if (onMoveShown) onMoveShown();
    // A board closed by the move (a line played through) offers no hint.
    if (gameUI != nullptr && interactable) gameUI->SetHintInteractable(true);
    // The result was set by the turn controller when the central position took the move.
    if (central.gameState != Position::GameState::OnGoing) {
        EndGame();
        // Only now does the game hold its last move's time.
        if (gameUI != nullptr) gameUI->ArchiveFinishedGame();
    }
    // The stored game no longer matches the one on the board.
    if (chessGameDataManager != nullptr) chessGameDataManager->chessGameData.saved = false;
}

void BoardInputManager::HighlightLastMove(int from, int to) {
    // The old pair is cleared before the setting is looked at, so switching the setting off also
    // removes marks already shown. Nulling the entries stops Deselect from lighting them again.
    for (Square*& square : lastMoveSquares) {
        if (square != nullptr) square->Highlighted(false);
        square = nullptr;
    }
    if (from < 0 || to < 0 || !HighlightLastMoveManager::Instance().IsHighlightLastMoveOn()) return;
    lastMoveSquares[0] = parrentBoard->squares[static_cast<size_t>(from)].get();
    lastMoveSquares[1] = parrentBoard->squares[static_cast<size_t>(to)].get();
    lastMoveSquares[0]->Highlighted(true);
    lastMoveSquares[1]->Highlighted(true);
}

void BoardInputManager::ShowCheck() {
    // By index: the squares are made anew when the board is rebuilt.
    if (checkedSquare_ >= 0) {
        if (Square* square = parrentBoard->squares[static_cast<size_t>(checkedSquare_)].get())
            square->CheckMarkerVisible(false);
    }
    checkedSquare_ = -1;
    if (!KingInCheck(localPosition.WhiteToMove())) return;
    // KingInCheck is false when there is no king, so the scan here has a bit to find.
    checkedSquare_ = BitOps::BitScanForward(
        localPosition.bitboard.Of(localPosition.ColorToMove(), PieceType::King));
    if (Square* square = parrentBoard->squares[static_cast<size_t>(checkedSquare_)].get())
        square->CheckMarkerVisible(true);
}

void BoardInputManager::EndGame() {
    Position& central = engineManager->chessEngine->centralPosition;
    if (parrentBoard->useClock && central.clock) central.clock->StopClock();
    // This blocks presses and further calls to MakeMove, and the turn controller's ComputerMayMove
    // turns false with it.
    interactable = false;
    Deselect();
}

// A position without that king counts as not in check, which also avoids scanning an empty
// bitboard.
bool BoardInputManager::KingInCheck(bool whiteKing) {
    const PlayerColor colour = whiteKing ? PlayerColor::White : PlayerColor::Black;
    const std::uint64_t king = localPosition.bitboard.Of(colour, PieceType::King);
    if (king == 0) return false;
    return localPosition.SquareAttackedBy(BitOps::BitScanForward(king), Opponent(colour));
}

void BoardInputManager::PlayMoveSound(std::uint16_t move) {
    const int flag = Move::GetFlag(move);
    const bool whiteToMoveNow = localPosition.WhiteToMove();
    const bool moverWhite = parrentBoard->whiteToMove;
    std::string sound;
    std::string vibration;
    // The first match wins, so a capture, castling or promotion that gives check sounds as a
    // check.
    if (KingInCheck(whiteToMoveNow)) {
        sound = "move-check";
        vibration = "short peek";
    } else if (flag == Move::capture || flag == Move::epCapture) {
        sound = "capture";
        vibration = "short pop";
    } else if (flag == Move::kingCastle || flag == Move::queenCastle) {
        sound = "castle";
    } else if (flag == Move::quietMove || flag == Move::doublePawnPush) {
        if (parrentBoard->hvh || (parrentBoard->whiteHumman && moverWhite))
            sound = "move-self";
        else
            sound = "move-opponent";
    } else if (flag >= 8) {
        // Flags from 8 upwards are the promotions, capturing ones included.
        sound = "promote";
    }
    if (!sound.empty() && app.sound.Has(sound)) app.sound.Play(sound);
    if (!vibration.empty()) app.device.Vibrate(vibration);
}

int BoardInputManager::GetIndexUnderMouse() const {
    const platform::Vec2 p = app.input.Position();
    return GetIndexFromCoordinates(p.x, p.y);
}

int BoardInputManager::GetIndexFromCoordinates(float x, float y) const {
    // Canvas point to board-local units: one square per unit, y upwards, the centre at 0.
    const platform::Vec2 local = parrentBoard->boardNode->ToLocal({x, y});
    // The upper edge is excluded, since exactly 4.0 would give a ninth file or rank.
    if (local.x < -4.0f || local.x >= 4.0f || local.y < -4.0f || local.y >= 4.0f) return -1;
    // Rounding down matters left of and below the centre: a plain cast would turn both -0.5 and
    // 0.5 into 0 and merge two files.
    const int fx = static_cast<int>(std::floor(local.x));
    const int fy = static_cast<int>(std::floor(local.y));
    // Local (0.3, -2.6) gives 0 and -3, so 4 + 8 * 1 = 12, e2. With Black at the bottom the same
    // point is 63 - 12 = 51, d7.
    const int index = (fx + 4) + 8 * (fy + 4);
    return parrentBoard->whiteBottom ? index : 63 - index;
}

}  // namespace chess
