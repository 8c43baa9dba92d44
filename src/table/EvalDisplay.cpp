/*
 * Polls the turn controller's engine for its score and best move and turns them into two bar
 * lengths, a score text and a move text. One timed loop looks for changes and sets target lengths;
 * a second, faster one moves the drawn bars towards those targets. The two loops share only the
 * targets, so a new score can arrive in the middle of a movement. Start has to run before anything
 * is polled, and the loops are tied to this object until it is destroyed.
 */
#include "table/EvalDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rules/Move.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/ChessEngineManager.h"

namespace chess {

namespace {

constexpr float BAR_WIDTH = 28.0f;

}  // namespace

EvalDisplay::EvalDisplay(platform::App& application, platform::Node& parent, float length)
    : app(application), barLength(length) {
    // The header's defaults assume the standard length; both targets are set again here for the
    // length actually passed in.
    upperTarget = lowerTarget = barLength / 2;
    root = parent.Add<platform::Node>("EvalDisplay");
    root->size = {BAR_WIDTH, barLength};
    upperBar = root->Add<platform::Quad>("upperBar", platform::Vec2{BAR_WIDTH, barLength / 2},
                                         blackBarColor);
    lowerBar = root->Add<platform::Quad>("lowerBar", platform::Vec2{BAR_WIDTH, barLength / 2},
                                         whiteBarColor);
    // The upper bar hangs from its top edge and the lower one stands on its bottom edge, so
    // changing size.y moves only the border between them.
    upperBar->pivot = {0.5f, 0.0f};
    lowerBar->pivot = {0.5f, 1.0f};
    upperEvalText = root->Add<platform::Text>("upperEvalText", "", 20.0f, blackEvalTextColor);
    upperEvalText->position = {0.0f, -barLength / 2 + 16.0f};
    lowerEvalText = root->Add<platform::Text>("lowerEvalText", "", 20.0f, whiteEvalTextColor);
    lowerEvalText->position = {0.0f, barLength / 2 - 16.0f};
    // A score such as "12" or "M10" shrinks to the bar's width.
    upperEvalText->size = lowerEvalText->size = {BAR_WIDTH - 2.0f, 28.0f};
    bestMoveText =
        root->Add<platform::Text>("bestMoveText", "", 24.0f, platform::palette::TEXT_SECONDARY);
    bestMoveText->position = {0.0f, barLength / 2 + 30.0f};
    Place();
}

// The loops capture this, so they must be stopped before the object goes away.
EvalDisplay::~EvalDisplay() { app.routines.StopAll(this); }

void EvalDisplay::Place() {
    upperBar->position = {0.0f, -barLength / 2};
    lowerBar->position = {0.0f, barLength / 2};
}

void EvalDisplay::Start(Board& boardView, ChessEngineManager& manager, BoardInputManager* input) {
    board = &boardView;
    engineManager = &manager;
    inputManager = input;
    const bool whiteBottom = board->whiteBottom;
    upperBar->color = whiteBottom ? blackBarColor : whiteBarColor;
    lowerBar->color = whiteBottom ? whiteBarColor : blackBarColor;
    upperEvalText->color = whiteBottom ? blackEvalTextColor : whiteEvalTextColor;
    lowerEvalText->color = whiteBottom ? whiteEvalTextColor : blackEvalTextColor;
    app.routines.After(this, 0.5f, platform::TimeKind::Real, [this] {
        app.routines.Every(this, 0.1f, platform::TimeKind::Real,
                           [this] { return CheckForChanges(); });
        app.routines.Every(this, 1.0f / 60.0f, platform::TimeKind::Real,
                           [this] { return AnimateBar(); });
    });
}

bool EvalDisplay::CheckForChanges() {
    // Returning true keeps the loop alive, so an engine that appears later is still picked up.
    if (engineManager == nullptr || !engineManager->chessEngine) return true;
    const ChessEngine& engine = *engineManager->chessEngine;
    const std::uint16_t best = engine.bestMove.load();
    const std::int32_t eval = engine.eval.load();
    Position* local = inputManager != nullptr ? &inputManager->localPosition : nullptr;
    // The side to move comes from the position shown on the board when there is an input manager,
    // else from the engine's central position.
    const bool whiteToMove =
        local != nullptr ? local->WhiteToMove() : engine.centralPosition.WhiteToMove();
    // Score is positive when white is ahead, while eval is read as seen by the side that is not to
    // move: -120 with white to move becomes 120.
    const std::int32_t score = whiteToMove ? -eval : eval;
    // Without shownOnce_ a first report of move 0 and score 0 would equal the initial fields and
    // the texts would stay empty.
    if (shownOnce_ && best == currentBestMove && score == currentEval) return true;
    std::string text;
    // Both 0 and 0xFFFF count as no move and leave the name empty.
    if (best != 0 && best != 0xFFFF && local != nullptr) {
        // The move must belong to the shown position; a stale one from the previous step is not
        // named.
        MoveGenerator generator;
        if (generator.GenerateLegalMoves(*local, local->ColorToMove()).Contains(best)) {
            text = Move::ConvertUshortToPNG(best, *local);
        }
    }
    shownOnce_ = true;
    UpdateDisplay(eval, text, best, whiteToMove);
    return true;
}

// Takes the engine's raw eval and turns the sign itself, so a caller must not pass a score already
// converted to white's view. What it stores at the end is what CheckForChanges compares with next
// time.
void EvalDisplay::UpdateDisplay(std::int32_t eval, const std::string& bestMove, std::uint16_t move,
                                bool whiteToMove) {
    bestMoveText->text = std::string("Recommender Move: ") + bestMove;
    const std::int32_t score = whiteToMove ? -eval : eval;
    UpdateEvalBar(score);
    upperEvalText->text = FormatEval(score);
    lowerEvalText->text = upperEvalText->text;
    const bool whiteBottom = board == nullptr || board->whiteBottom;
    // An even score of 0 is written on the lower side, so exactly one of the two texts is active.
    const bool upperAhead = whiteBottom ? score < 0 : score > 0;
    upperEvalText->active = upperAhead;
    lowerEvalText->active = !upperAhead;
    currentEval = score;
    currentBestMove = move;
}

void EvalDisplay::UpdateEvalBar(std::int32_t score) {
    const float half = barLength / 2;
    // A score of 1000 fills the bar, and the clamp holds larger ones, mates included, at the full
    // length. With length 364 and score 250, x is 45.5; with white at the bottom the targets are
    // 136.5 above and 227.5 below, together 364 again.
    const float x = std::clamp(static_cast<float>(score) / 100.0f / 10.0f * half, -half, half);
    const bool whiteBottom = board == nullptr || board->whiteBottom;
    upperTarget = whiteBottom ? half - x : half + x;
    lowerTarget = whiteBottom ? half + x : half - x;
}

// The sign is dropped, since the side on which the text stands already tells who is ahead. Mates
// count from 50000000, so 49999990 gives "M10".
std::string EvalDisplay::FormatEval(std::int32_t score) {
    if (score < -49999000)
        return std::string("M") +
               std::to_string(std::abs(static_cast<std::int64_t>(score) + 50000000));
    if (score > 49999000)
        return std::string("M") + std::to_string(50000000 - static_cast<std::int64_t>(score));
    const double v = std::abs(static_cast<double>(score)) / 100.0;
    // The shortest decimal text, then ".0", cut to three characters below 10 and two above.
    char buffer[64];
    // The added ".0" serves whole numbers: 3 becomes "3.0". Behind a fraction it is cut off again,
    // so 1.35 passes through "1.35.0" to "1.3", which is cut and not rounded.
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    std::string text = std::string(buffer) + ".0";
    return text.substr(0, v < 10.0 ? 3 : 2);
}

bool EvalDisplay::AnimateBar() {
    const float current = upperBar->size.y;
    if (current == upperTarget && lowerBar->size.y == lowerTarget) return true;
    const float d = upperTarget - current;
    float step = d * 0.05f;
    // Each tick covers 5% of the remaining way, but at least one unit, which takes over when fewer
    // than 20 units are left; otherwise the bar would creep ever more slowly.
    if (std::abs(step) < 1.0f) step = d > 0 ? 1.0f : -1.0f;
    // The last step is limited to the remaining distance, so the bar does not overshoot and swing
    // around its target.
    if (std::abs(step) > std::abs(d)) step = d;
    upperBar->size.y = current + step;
    // The lower bar takes the opposite step, which keeps the sum of both lengths at the full bar
    // as long as the targets add up to it too.
    lowerBar->size.y = lowerBar->size.y - step;
    return true;
}

}  // namespace chess
