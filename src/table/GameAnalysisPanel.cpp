#include "table/GameAnalysisPanel.h"

#include <cstdio>

#include "persistence/GameAnalysisStore.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/SqlError.h"
#include "persistence/SqlHelper.h"
#include "rules/DevLog.h"
#include "rules/Move.h"
#include "table/Board.h"
#include "table/ReplayMoves.h"
#include "table/Square.h"

namespace chess {

using namespace platform;

namespace {

const char* ClassSign(MoveClass moveClass) {
    switch (moveClass) {
        case MoveClass::Inaccuracy:
            return "?!";
        case MoveClass::Mistake:
            return "?";
        case MoveClass::Blunder:
            return "??";
        default:
            return "";
    }
}

std::string OneDecimal(double value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

GameAnalysisPanel::GameAnalysisPanel(App& app, Node& parent, Vec2 topLeft, Vec2 stripSize,
                                     const ChessGameData& game, Hooks hooks,
                                     std::uint64_t nodesPerPosition)
    : app_(app),
      hooks_(std::move(hooks)),
      recordMoves_(game.moves),
      startDate_(game.startDate),
      gameTitle_(game.gameTitle),
      archivedGameID_(game.archivedGameID),
      moves_(ReadLegalMoves(game.moves)),
      runner_(nodesPerPosition) {
    movesText_ = WriteMoves(moves_);
    const float width = stripSize.x;
    const float height = stripSize.y;
    root = parent.Add<Node>("AnalysisPanel");
    root->pivot = {0.0f, 0.0f};
    root->size = stripSize;
    root->position = topLeft;
    // Drawing orders below count inside the panel only; each overlay is drawn as one piece.
    root->sortGroup = true;

    graph = root->Add<EvalGraph>("EvalGraph", stripSize);
    graph->onPositionTapped = [this](int index) {
        shown_ = index;
        if (hooks_.showPosition) hooks_.showPosition(index);
        ShowArrow();
    };

    btnAnalyse = root->Add<Button>("btnAnalyse", Vec2{280.0f, height - 30.0f}, "Analyse");
    btnAnalyse->position = {width * 0.5f, height * 0.5f};
    btnAnalyse->drawOrder = 5;
    btnAnalyse->sortGroup = true;
    btnAnalyse->onClick = [this] { OnAnalyse(); };

    // Over the graph while it fills in: the count at the top left, cancel at the top right, a
    // slim bar along the bottom.
    progress = root->Add<Node>("AnalysisProgress");
    progress->pivot = {0.0f, 0.0f};
    progress->size = stripSize;
    progress->drawOrder = 5;
    progress->sortGroup = true;
    progress->active = false;
    auto* bar = progress->Add<Quad>("AnalysisProgress Bar", Vec2{width, 8.0f}, palette::PANEL);
    bar->pivot = {0.0f, 1.0f};
    bar->position = {0.0f, height};
    progressFill = bar->Add<Quad>("AnalysisProgress Fill", Vec2{0.0f, 8.0f}, palette::ACCENT);
    progressFill->pivot = {0.0f, 1.0f};
    progressText = progress->Add<Text>("AnalysisProgress Text", "", 26.0f, palette::TEXT);
    progressText->anchor = TextAnchor::UpperLeft;
    progressText->pivot = {0.0f, 0.0f};
    progressText->size = {420.0f, 36.0f};
    progressText->position = {12.0f, 8.0f};
    btnCancel =
        progress->Add<Button>("btnCancelAnalysis", Vec2{150.0f, 48.0f}, "Cancel", palette::PANEL);
    btnCancel->SetStyle(Button::Style::Outline);
    btnCancel->label->fontSize = 26.0f;
    btnCancel->position = {width - 85.0f, 32.0f};
    btnCancel->onClick = [this] { OnCancel(); };

    auto* accuracyBacking =
        root->Add<Quad>("AnalysisAccuracy Backing", Vec2{450.0f, 38.0f}, palette::PANEL);
    accuracyBacking->pivot = {0.0f, 0.0f};
    accuracyBacking->position = {6.0f, 6.0f};
    accuracyBacking->cornerRadius = 8.0f;
    accuracyBacking->opacity = 0.85f;
    accuracyBacking->drawOrder = 5;
    accuracyBacking->sortGroup = true;
    accuracyText = accuracyBacking->Add<Text>("AnalysisAccuracy", "", 24.0f, palette::TEXT);
    accuracyText->anchor = TextAnchor::MiddleCenter;
    accuracyText->pivot = {0.0f, 0.0f};
    accuracyText->size = accuracyBacking->size;
    accuracyBacking->active = false;
}

GameAnalysisPanel::~GameAnalysisPanel() { app_.routines.StopAll(this); }

void GameAnalysisPanel::Start() {
    bool damaged = false;
    try {
        SqlConnection& db = SqlHelper::Instance().Manager();
        // The game just played knows its archived row; one opened from the list is looked up.
        gameID_ = archivedGameID_ != 0
                      ? std::optional<std::int32_t>(archivedGameID_)
                      : GameAnalysisStore::FindGameID(db, recordMoves_, startDate_, gameTitle_);
        if (gameID_) {
            GameAnalysisStore::Stored stored = GameAnalysisStore::Read(db, *gameID_, movesText_);
            if (stored.evaluations) {
                btnAnalyse->active = false;
                Show(std::move(*stored.evaluations));
                return;
            }
            damaged = stored.damaged;
        }
    } catch (const SqlError& e) {
        DevLog(std::string("analysis: database not read: ") + e.what());
    }
    // Never shown wrong: a stored analysis that cannot be trusted is made again.
    if (damaged) OnAnalyse();
}

void GameAnalysisPanel::OnAnalyse() {
    btnAnalyse->active = false;
    progress->active = true;
    accuracyText->Parent()->active = false;
    progressFill->size.x = 0.0f;
    progressText->text = "Analysing 0 / " + std::to_string(moves_.size() + 1);
    // A run cancelled before: its marks go, the new run sets them again.
    for (std::size_t i = 0; i < originals_.size(); ++i) {
        if (Text* text = hooks_.moveText ? hooks_.moveText(static_cast<int>(i)) : nullptr) {
            text->text = originals_[i].first;
            text->color = originals_[i].second;
        }
    }
    originals_.clear();
    marked_ = 0;
    Show({});
    runner_.Start(moves_);
    app_.routines.StopAll(this);
    app_.routines.Every(this, 0.1f, TimeKind::Real, [this] {
        Poll();
        return !runner_.GetProgress().finished;
    });
}

void GameAnalysisPanel::OnCancel() {
    runner_.Cancel();
    Poll();
}

void GameAnalysisPanel::Poll() {
    const GameAnalysisRunner::Progress p = runner_.GetProgress();
    const float share =
        p.total > 0 ? static_cast<float>(p.done) / static_cast<float>(p.total) : 0.0f;
    progressFill->size.x = progressFill->Parent()->size.x * share;
    progressText->text = "Analysing " + std::to_string(p.done) + " / " + std::to_string(p.total);
    // The graph is redrawn only when a position was added.
    if (static_cast<std::size_t>(p.done) != evaluations_.size()) Show(runner_.Evaluations());
    if (!p.finished) return;
    progress->active = false;
    if (!p.error.empty()) app_.popups().ShowToast(p.error, 3.0f);
    if (Complete()) {
        StoreIfComplete();
        btnAnalyse->active = false;
    } else {
        btnAnalyse->active = true;  // cancelled or failed: it can be started again
    }
}

void GameAnalysisPanel::Show(std::vector<PositionEvaluation> evaluations) {
    evaluations_ = std::move(evaluations);
    assessments_ = AssessMoves(moves_, evaluations_);
    graph->SetEvaluations(evaluations_, assessments_, static_cast<int>(moves_.size()) + 1);
    graph->SetShown(shown_);
    MarkMoves();
    if (Complete()) {
        const SideAccuracy accuracy = GameAccuracy(assessments_);
        accuracyText->text = "Accuracy: White " + OneDecimal(accuracy.white) + ", Black " +
                             OneDecimal(accuracy.black);
        accuracyText->Parent()->active = true;
    }
    ShowArrow();
}

void GameAnalysisPanel::MarkMoves() {
    if (!hooks_.moveText) return;
    for (; marked_ < static_cast<int>(assessments_.size()); ++marked_) {
        const MoveAssessment& a = assessments_[static_cast<std::size_t>(marked_)];
        Text* text = hooks_.moveText(marked_);
        originals_.emplace_back(text ? text->text : std::string(), text ? text->color : Color());
        if (text == nullptr) continue;
        text->text += ClassSign(a.moveClass);
        if (*ClassSign(a.moveClass) != '\0') text->color = EvalGraph::ClassColor(a.moveClass);
    }
}

void GameAnalysisPanel::OnShownPositionChanged(int positionIndex) {
    shown_ = positionIndex;
    graph->SetShown(positionIndex);
    ShowArrow();
}

void GameAnalysisPanel::ShowArrow() {
    Board* board = hooks_.board;
    if (board == nullptr) return;
    const int move = shown_ - 1;  // the move that led to the position shown
    if (move < 0 || move >= static_cast<int>(assessments_.size())) {
        board->DisableArrow();
        return;
    }
    const MoveAssessment& a = assessments_[static_cast<std::size_t>(move)];
    if ((a.moveClass != MoveClass::Mistake && a.moveClass != MoveClass::Blunder) ||
        a.betterMove == 0) {
        board->DisableArrow();
        return;
    }
    const Square& from = *board->squares[Move::GetFrom(a.betterMove)];
    const Square& to = *board->squares[Move::GetTo(a.betterMove)];
    board->EnableArrow(from.GetLocalCenter(from.file, from.rank),
                       to.GetLocalCenter(to.file, to.rank));
}

void GameAnalysisPanel::StoreIfComplete() {
    if (!Complete() || !gameID_) return;
    try {
        GameAnalysisStore::Write(SqlHelper::Instance().Manager(), *gameID_, movesText_,
                                 evaluations_);
    } catch (const SqlError& e) {
        DevLog(std::string("analysis: not stored: ") + e.what());
    }
}

}  // namespace chess
