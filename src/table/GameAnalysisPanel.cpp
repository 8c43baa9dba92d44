/*
 * Runs the analysis part of the review and keeps graph, move log, arrow and accuracy lines in
 * step. Start looks for a stored analysis; OnAnalyse starts the runner and a timer that calls Poll
 * until the run has ended. Stored and fresh evaluations both pass through Show, which judges the
 * game again and redraws everything from evaluations_, judgement_ and shown_. A complete run is
 * stored, and any other end goes through Clear.
 */
#include "table/GameAnalysisPanel.h"

#include <cstdio>

#include "persistence/GameAnalysisStore.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/ReplayMoves.h"
#include "persistence/SqlError.h"
#include "persistence/SqlHelper.h"
#include "rules/DevLog.h"
#include "rules/Move.h"
#include "table/AppChessAiPlugin.h"
#include "table/Board.h"
#include "table/Square.h"

namespace chess {

using namespace platform;

namespace {

// Gives an empty string, not null, for the other classes; MarkMoves relies on this when it appends
// the sign and tests its first character.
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

}  // namespace

GameAnalysisPanel::GameAnalysisPanel(App& app, Node& parent, const Layout& layout,
                                     const ChessGameData& game, Hooks hooks,
                                     std::uint64_t nodesPerPosition)
    : app_(app),
      hooks_(std::move(hooks)),
      recordMoves_(game.moves),
      startDate_(game.startDate),
      gameTitle_(game.gameTitle),
      archivedGameID_(game.archivedGameID),
      moves_(ReadLegalMoves(game.moves)),
      runner_(AppChessAiPlugin(app), nodesPerPosition) {
    // Written back from the parsed moves, so it covers exactly what the runner gets. The store is
    // read and written with this text, whereas the archived row is looked up with the untouched
    // recordMoves_.
    movesText_ = WriteMoves(moves_);
    const Vec2 stripSize = layout.graphSize;
    root = parent.Add<Node>("AnalysisPanel");
    root->pivot = {0.0f, 0.0f};
    root->size = stripSize;
    root->position = layout.graphTopLeft;
    // Drawing orders below count inside the panel only; each overlay is drawn as one piece.
    root->sortGroup = true;

    graph = root->Add<EvalGraph>("EvalGraph", stripSize);
    // The graph has already moved its own marker. The arrow is refreshed here too, so it follows
    // the tap even when no showPosition hook is set.
    graph->onPositionTapped = [this](int index) {
        shown_ = index;
        if (hooks_.showPosition) hooks_.showPosition(index);
        ShowArrow();
    };

    // On the empty graph until there is something to draw.
    btnAnalyse = root->Add<Button>("btnAnalyse", Vec2{280.0f, std::min(64.0f, stripSize.y - 16.0f)},
                                   "Analyse");
    btnAnalyse->position = {stripSize.x * 0.5f, stripSize.y * 0.5f};
    btnAnalyse->drawOrder = 5;
    btnAnalyse->sortGroup = true;
    btnAnalyse->onClick = [this] { OnAnalyse(); };

    // The status line, clear of the graph: the progress while running, the accuracy after.
    const Vec2 line = layout.statusSize;
    status = parent.Add<Node>("AnalysisStatus");
    status->pivot = {0.0f, 0.0f};
    status->size = line;
    status->position = layout.statusTopLeft;
    status->sortGroup = true;

    progress = status->Add<Node>("AnalysisProgress");
    progress->pivot = {0.0f, 0.0f};
    progress->size = line;
    progress->active = false;
    constexpr float CANCEL_WIDTH = 150.0f;
    // The text and the bar share this width: a line of 600 leaves 600 - 150 - 16 = 434 beside the
    // cancel button.
    const float barWidth = line.x - CANCEL_WIDTH - 16.0f;
    progressText = progress->Add<Text>("AnalysisProgress Text", "", 26.0f, palette::TEXT);
    progressText->anchor = TextAnchor::MiddleLeft;
    progressText->pivot = {0.0f, 0.0f};
    progressText->size = {barWidth, line.y - 10.0f};
    auto* bar = progress->Add<Quad>("AnalysisProgress Bar", Vec2{barWidth, 8.0f}, palette::BORDER);
    bar->pivot = {0.0f, 1.0f};
    bar->position = {0.0f, line.y - 2.0f};
    bar->cornerRadius = 4.0f;
    // Starts empty and grows from the left edge; Poll sets its width as a share of the parent
    // bar's.
    progressFill = bar->Add<Quad>("AnalysisProgress Fill", Vec2{0.0f, 8.0f}, palette::ACCENT);
    progressFill->pivot = {0.0f, 1.0f};
    progressFill->cornerRadius = 4.0f;
    btnCancel = progress->Add<Button>("btnCancelAnalysis", Vec2{CANCEL_WIDTH, line.y - 8.0f},
                                      "Cancel", palette::PANEL);
    btnCancel->SetStyle(Button::Style::Outline);
    btnCancel->label->fontSize = 26.0f;
    btnCancel->position = {line.x - CANCEL_WIDTH * 0.5f, line.y * 0.5f};
    btnCancel->onClick = [this] { OnCancel(); };

    // White's line at the left end, Black's at the right.
    accuracy = status->Add<Node>("AnalysisAccuracy");
    accuracy->pivot = {0.0f, 0.0f};
    accuracy->size = line;
    accuracy->active = false;
    // Each side gets half the line less 8 units. On a line of 600 White's text spans 0 to 292 and
    // Black's 308 to 600.
    const auto sideLine = [&](const char* name, TextAnchor anchor) {
        Text* text = accuracy->Add<Text>(name, "", 28.0f, palette::TEXT);
        text->anchor = anchor;
        text->pivot = {0.0f, 0.0f};
        text->size = {line.x * 0.5f - 8.0f, line.y};
        return text;
    };
    whiteAccuracyText = sideLine("AnalysisAccuracy White", TextAnchor::MiddleLeft);
    blackAccuracyText = sideLine("AnalysisAccuracy Black", TextAnchor::MiddleRight);
    blackAccuracyText->position = {line.x * 0.5f + 8.0f, 0.0f};
}

std::string GameAnalysisPanel::SideSummary(const std::string& side,
                                           const SideJudgement& judgement) {
    char percent[16];
    // Rounded to a whole number, so 84.4 reads "84".
    std::snprintf(percent, sizeof percent, "%.0f", judgement.accuracy);
    return side + " " + percent + " % \u00b7 " + std::to_string(judgement.blunders) +
           " ?? \u00b7 " + std::to_string(judgement.mistakes) + " ? \u00b7 " +
           std::to_string(judgement.inaccuracies) + " ?!";
}

// The polling callback captures this, so it must be stopped before the members go.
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
                // An older analysis may hold the engine's score for an end the rules drew; what
                // is shown and exported is the rules' 0 (the stored row stays as it is).
                if (!moves_.empty() && FinalPositionDrawnByRules(moves_))
                    stored.evaluations->back() = PositionEvaluation{};
                btnAnalyse->active = false;
                Show(std::move(*stored.evaluations));
                return;
            }
            // With neither evaluations nor damage reported, nothing more happens and the Analyse
            // button stays for the user.
            damaged = stored.damaged;
        }
    } catch (const SqlError& e) {
        // A failed read is only logged; the game can still be analysed by hand.
        DevLog(std::string("analysis: database not read: ") + e.what());
    }
    // Never shown wrong: a stored analysis that cannot be trusted is made again.
    if (damaged) OnAnalyse();
}

void GameAnalysisPanel::OnAnalyse() {
    btnAnalyse->active = false;
    progress->active = true;
    // Show turns the accuracy lines on but never off, so a new run has to hide the old ones.
    accuracy->active = false;
    progressFill->size.x = 0.0f;
    // One more than the moves, since the initial position is evaluated too: 40 moves make 41
    // positions.
    progressText->text = "Analysing 0 / " + std::to_string(moves_.size() + 1);
    // Empties evaluations_ and the marks before the run starts, so that Poll compares its count
    // with zero and no move gets a second sign.
    Clear();
    runner_.Start(moves_);
    // Drops an earlier timer first, so that two never poll side by side.
    app_.routines.StopAll(this);
    app_.routines.Every(this, 0.1f, TimeKind::Real, [this] { return Poll(); });
}

void GameAnalysisPanel::OnCancel() {
    runner_.Cancel();
    // Shows the end at once if the runner already reports it; otherwise the timer goes on looking.
    // The timer is not stopped here but ends at its own next finished Poll.
    Poll();
}

void GameAnalysisPanel::Clear() {
    // The marks go back to the plain move texts.
    for (std::size_t i = 0; i < originals_.size(); ++i) {
        // The text is asked for again by index, as the log may have no row for a move. Entry i of
        // originals_ belongs to move i.
        if (Text* text = hooks_.moveText ? hooks_.moveText(static_cast<int>(i)) : nullptr) {
            text->text = originals_[i].first;
            text->color = originals_[i].second;
        }
    }
    // Both are reset together and before Show, which calls MarkMoves and would otherwise resume at
    // the old count.
    originals_.clear();
    marked_ = 0;
    // An empty list never counts as complete, because even a game without moves needs one
    // evaluation.
    Show({});
}

bool GameAnalysisPanel::Poll() {
    // One look decides both what is shown and whether to look again: a run that ends between two
    // looks would otherwise never be shown as ended.
    const GameAnalysisRunner::Progress p = runner_.GetProgress();
    const float share =
        p.total > 0 ? static_cast<float>(p.done) / static_cast<float>(p.total) : 0.0f;
    // With 10 of 41 positions done, a bar of 434 is filled to about 106. A total of zero gives an
    // empty bar instead of a division by zero.
    progressFill->size.x = progressFill->Parent()->size.x * share;
    progressText->text = "Analysing " + std::to_string(p.done) + " / " + std::to_string(p.total);
    // The graph is redrawn only when a position was added.
    if (static_cast<std::size_t>(p.done) != evaluations_.size()) Show(runner_.Evaluations());
    // Tested after the redraw, so that Complete below judges the run's last evaluations.
    if (!p.finished) return true;
    progress->active = false;
    if (!p.error.empty()) app_.popups().ShowToast(p.error, 3.0f);
    if (Complete()) {
        StoreIfComplete();
        btnAnalyse->active = false;
    } else {
        // Cancelled or failed: no half-drawn graph or marks, and it can be started again.
        Clear();
        btnAnalyse->active = true;
    }
    // Ends the timer that called.
    return false;
}

void GameAnalysisPanel::Show(std::vector<PositionEvaluation> evaluations) {
    evaluations_ = std::move(evaluations);
    // Judged afresh from the whole list each time, so the arrow, the marks and the graph all rest
    // on the same judgement.
    judgement_ = JudgeGame(moves_, evaluations_);
    graph->SetEvaluations(judgement_.whiteChances, judgement_.assessments,
                          static_cast<int>(moves_.size()) + 1);
    // The graph clamps its own copy of the index, so the panel's shown_ is applied again after
    // each rebuild.
    graph->SetShown(shown_);
    MarkMoves();
    if (Complete()) {
        whiteAccuracyText->text = SideSummary("White", judgement_.white);
        blackAccuracyText->text = SideSummary("Black", judgement_.black);
        accuracy->active = true;
    }
    ShowArrow();
}

void GameAnalysisPanel::MarkMoves() {
    if (!hooks_.moveText) return;
    // Goes on from the last marked move: with 3 marked and 5 assessed, only moves 3 and 4 are
    // touched. Starting over would append their signs twice.
    for (; marked_ < static_cast<int>(judgement_.assessments.size()); ++marked_) {
        const MoveAssessment& a = judgement_.assessments[static_cast<std::size_t>(marked_)];
        Text* text = hooks_.moveText(marked_);
        // A move without a row still gets an entry, which keeps the indices of originals_ equal to
        // the move indices.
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
    // Position 0 has no move before it, and during a run the shown position may lie beyond the
    // moves assessed so far; an arrow left from another position must go in both cases.
    if (move < 0 || move >= static_cast<int>(judgement_.assessments.size())) {
        board->DisableArrow();
        return;
    }
    const MoveAssessment& a = judgement_.assessments[static_cast<std::size_t>(move)];
    // Inaccuracies are marked in the log but get no arrow, and a betterMove of 0 counts as having
    // none to draw.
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
    // Partial results are never written, nor is a game whose archived row was not found.
    if (!Complete() || !gameID_) return;
    try {
        GameAnalysisStore::Write(SqlHelper::Instance().Manager(), *gameID_, movesText_,
                                 evaluations_);
    } catch (const SqlError& e) {
        // The finished analysis stays on screen even if it could not be saved.
        DevLog(std::string("analysis: not stored: ") + e.what());
    }
}

}  // namespace chess
