/*
 * Decides whether and how a game has ended, and translates that outcome to and from text.
 * JudgeOutcome asks the board first, then a resignation, then the clock, and the first that ends
 * the game wins. The text functions give the result mark, a code that can be read back, and
 * wording for display. Reasons and game states are converted by plain casts, which holds only
 * while both enums keep the same values.
 */
#include "rules/GameOutcome.h"

#include <array>

#include "rules/MoveGenerator.h"

namespace chess {
namespace {

using Reason = GameOutcome::Reason;
using Winner = GameOutcome::Winner;

// The reasons are the game states by value, so that one converts to the other.
constexpr bool SameValue(Reason reason, Position::GameState state) {
    return static_cast<std::int32_t>(reason) == static_cast<std::int32_t>(state);
}
// JudgeBoard, State and OutcomeFromResult cast between the two enums, so a changed value in one of
// them must stop the build here. Unstated is left out because it has no matching game state and is
// handled by hand.
static_assert(SameValue(Reason::OnGoing, Position::GameState::OnGoing) &&
              SameValue(Reason::Checkmate, Position::GameState::Checkmate) &&
              SameValue(Reason::Repetition, Position::GameState::Repetition) &&
              SameValue(Reason::FiftyMoveRule, Position::GameState::FiftyMoveRule) &&
              SameValue(Reason::Stalemate, Position::GameState::Stalemate) &&
              SameValue(Reason::InsufficientMaterial, Position::GameState::InsufficientMaterial) &&
              SameValue(Reason::OutOfTime, Position::GameState::OutOfTime) &&
              SameValue(Reason::Surrender, Position::GameState::Surrender));

// Indexed by the value of the game state, so the order must follow the enum. The first entry also
// serves as the fallback in GameStateName.
constexpr std::array<std::string_view, 8> STATE_NAMES = {
    "OnGoing",   "Checkmate", "Repetition", "FiftyMoveRule", "Stalemate", "InsufficientMaterial",
    "OutOfTime", "Surrender"};

Winner WinnerAgainst(Position::PlayerColor loser) {
    return loser == Position::White ? Winner::Black : Winner::White;
}

// The outcome the board alone gives: a draw recorded by make-move, mate or stalemate.
GameOutcome JudgeBoard(const Position& position) {
    const Position::PlayerColor toMove = position.ColorToMove();
    // Recorded draws are taken before any move is generated, since a position drawn by repetition
    // or the fifty-move rule may still have legal moves.
    switch (position.gameState) {
        case Position::GameState::Repetition:
        case Position::GameState::FiftyMoveRule:
        case Position::GameState::InsufficientMaterial:
        case Position::GameState::Stalemate:
            return {static_cast<Reason>(position.gameState), Winner::None};
        case Position::GameState::Checkmate:
            // The side to move is the one that is mated, so the other side wins.
            return {Reason::Checkmate, WinnerAgainst(toMove)};
        default:
            break;
    }
    MoveGenerator generator;
    // One legal move is enough for the game to go on, which the default outcome stands for. Past
    // this line there is none, and only check tells mate from stalemate.
    if (!generator.GenerateLegalMoves(position, position.ColorToMove()).empty()) return {};
    if (position.PlayerInCheck()) return {Reason::Checkmate, WinnerAgainst(toMove)};
    return {Reason::Stalemate, Winner::None};
}

GameOutcome JudgeClock(const Position& position) {
    // A game without a clock cannot be lost on time.
    if (!position.clock) return {};
    const auto [white, black] = position.clock->GetCurrentTimes();
    Position::PlayerColor loser;
    // White is looked at first, so if both times have run out, White is the one that lost on time.
    if (white <= 0.0f)
        loser = Position::White;
    else if (black <= 0.0f)
        loser = Position::Black;
    else
        return {};
    // A flag falls against a side that cannot mate: nobody wins.
    const bool winnerIsWhite = loser == Position::Black;
    // The material asked about is that of the side with time left, not of the side whose flag
    // fell.
    if (!position.IsMaterialSufficient(winnerIsWhite)) return {Reason::OutOfTime, Winner::None};
    return {Reason::OutOfTime, WinnerAgainst(loser)};
}

}  // namespace

std::string_view GameOutcome::Result() const {
    // An unfinished game is marked "*" whatever winner holds; the draw mark at the end is reached
    // only by a finished game with no winner.
    if (!IsOver()) return "*";
    switch (winner) {
        case Winner::White:
            return "1-0";
        case Winner::Black:
            return "0-1";
        case Winner::None:
            break;
    }
    return "1/2-1/2";
}

std::string_view GameOutcome::ReasonCode() const {
    // State maps Unstated to OnGoing, so without this line a finished game with an unknown reason
    // would carry the code "OnGoing".
    if (reason == Reason::Unstated) return "";
    return GameStateName(State());
}

Position::GameState GameOutcome::State() const {
    if (reason == Reason::Unstated) return Position::GameState::OnGoing;
    return static_cast<Position::GameState>(reason);
}

// Wording for display only. It differs from ReasonCode, for example "Fifty Move Rule" against
// "FiftyMoveRule", and GameStateFromName reads back only the latter form.
std::string_view GameOutcome::ReasonText() const {
    switch (reason) {
        case Reason::OnGoing:
        case Reason::Unstated:
            return "";
        case Reason::Checkmate:
            return "Checkmate";
        case Reason::Repetition:
            return "Repetition";
        case Reason::FiftyMoveRule:
            return "Fifty Move Rule";
        case Reason::Stalemate:
            return "Stalemate";
        case Reason::InsufficientMaterial:
            return "Insufficient Material";
        case Reason::OutOfTime:
            return "On Time";
        case Reason::Surrender:
            return "Surrender";
    }
    // Reached only by a value that is none of the listed reasons.
    return "";
}

std::string_view GameOutcome::WinnerText() const {
    if (!IsOver()) return "";
    switch (winner) {
        case Winner::White:
            return "White Won";
        case Winner::Black:
            return "Black Won";
        case Winner::None:
            break;
    }
    return "Draw";
}

std::string_view GameStateName(Position::GameState state) {
    // The cast to an unsigned type turns a negative value into a huge one, so the single
    // comparison below catches values off either end.
    const auto index = static_cast<std::size_t>(state);
    return index < STATE_NAMES.size() ? STATE_NAMES[index] : STATE_NAMES[0];
}

// The match is exact, including capitals; an unknown or empty name gives nothing.
std::optional<Position::GameState> GameStateFromName(std::string_view name) {
    for (std::size_t i = 0; i < STATE_NAMES.size(); ++i) {
        if (STATE_NAMES[i] == name) return static_cast<Position::GameState>(i);
    }
    return std::nullopt;
}

// The order settles cases where several endings apply: a resignation after checkmate does not
// change the result, and a resignation counts before a fallen flag.
GameOutcome JudgeOutcome(const Position& position, std::optional<Position::PlayerColor> resigned) {
    const GameOutcome board = JudgeBoard(position);
    if (board.IsOver()) return board;
    if (resigned) return {Reason::Surrender, WinnerAgainst(*resigned)};
    return JudgeClock(position);
}

// A result other than the three finished marks, "*" included, gives the default outcome and the
// code is not looked at.
GameOutcome OutcomeFromResult(std::string_view result, std::string_view code) {
    GameOutcome outcome;
    if (result == "1-0")
        outcome.winner = Winner::White;
    else if (result == "0-1")
        outcome.winner = Winner::Black;
    else if (result != "1/2-1/2")
        return {};
    const auto state = GameStateFromName(code);
    // A finished game must not carry OnGoing as its reason, so that code, like an unknown or empty
    // one, becomes Unstated. "0-1" with "Checkmate" gives Black and Checkmate; "1-0" with "" gives
    // White and Unstated.
    outcome.reason = state && *state != Position::GameState::OnGoing ? static_cast<Reason>(*state)
                                                                     : Reason::Unstated;
    return outcome;
}

}  // namespace chess
