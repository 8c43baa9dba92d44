#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "opponent/GameAnalysisRunner.h"
#include "persistence/ChessGameData.h"
#include "platform/App.h"
#include "platform/Widgets.h"
#include "rules/GameAnalysis.h"
#include "table/EvalGraph.h"

namespace chess {

class Board;

// The analysis part of the review screen, in two places: the graph strip (the "Analyse" button
// on an empty graph, then the evaluation graph, where a tap steps the review) and a status line
// (while it runs, the progress with positions done of total and its cancel button; once done,
// each side's accuracy with its counts of ?!, ? and ??). It also marks the moves of the move log
// (?!, ?, ??) in their colours and, on a mistake or blunder, draws the engine's better move as an
// arrow on the board. A stored analysis of the archived game is shown at once; a finished one is
// stored; a run that does not finish leaves nothing drawn. The screen stays responsive: the
// engine searches on its own thread and the panel looks at the runner every 0.1 s.
class GameAnalysisPanel {
public:
    struct Layout {
        // Top-left corners and sizes in the parent's units.
        platform::Vec2 graphTopLeft;
        platform::Vec2 graphSize;
        platform::Vec2 statusTopLeft;
        platform::Vec2 statusSize;
    };

    struct Hooks {
        // Steps the review to this position (0 = the initial one).
        std::function<void(int positionIndex)> showPosition;
        // The move log's text of a move (0 = White's first), or null when the log has no row.
        std::function<platform::Text*(int moveIndex)> moveText;
        Board* board = nullptr;  // where the better move is drawn
    };

    // The panel's nodes go under parent, where the layout puts them.
    GameAnalysisPanel(platform::App& app, platform::Node& parent, const Layout& layout,
                      const ChessGameData& game, Hooks hooks,
                      std::uint64_t nodesPerPosition = GameAnalysisRunner::NODES_PER_POSITION);
    ~GameAnalysisPanel();
    GameAnalysisPanel(const GameAnalysisPanel&) = delete;
    GameAnalysisPanel& operator=(const GameAnalysisPanel&) = delete;

    // "White 84 % · 1 ?? · 2 ? · 3 ?!"
    static std::string SideSummary(const std::string& side, const SideJudgement& judgement);

    // Shows a stored analysis at once; a damaged one is computed again.
    void Start();
    void OnAnalyse();
    void OnCancel();
    // The review now shows this position.
    void OnShownPositionChanged(int positionIndex);

    const std::vector<PositionEvaluation>& Evaluations() const { return evaluations_; }
    // Every position has its evaluation.
    bool Complete() const { return evaluations_.size() == moves_.size() + 1; }

    platform::Node* root;  // the graph strip
    platform::Button* btnAnalyse;
    platform::Node* status;    // the status line
    platform::Node* progress;  // the bar, its text and the cancel button
    platform::Quad* progressFill;
    platform::Text* progressText;
    platform::Button* btnCancel;
    EvalGraph* graph;
    platform::Node* accuracy;  // both sides' lines
    platform::Text* whiteAccuracyText;
    platform::Text* blackAccuracyText;

private:
    // Shows the runner's progress; false once the run has ended and was shown as ended.
    bool Poll();
    void Show(std::vector<PositionEvaluation> evaluations);
    void MarkMoves();
    void ShowArrow();
    void StoreIfComplete();

    platform::App& app_;
    Hooks hooks_;
    std::string recordMoves_;  // as the archived row holds them
    std::string movesText_;    // of the moves analysed, which end before a damaged one
    std::string startDate_;
    std::string gameTitle_;
    std::int32_t archivedGameID_;
    std::vector<std::uint16_t> moves_;
    std::optional<std::int32_t> gameID_;
    GameAnalysisRunner runner_;
    void Clear();

    std::vector<PositionEvaluation> evaluations_;
    GameJudgement judgement_;
    int marked_ = 0;  // moves whose log text carries its mark
    // Their log texts as they were before, to take the marks back.
    std::vector<std::pair<std::string, platform::Color>> originals_;
    int shown_ = 0;
};

}  // namespace chess
