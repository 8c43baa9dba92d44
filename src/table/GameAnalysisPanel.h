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

// The analysis part of the review screen: the "Analyse" button, the progress bar with positions
// done of total and its cancel button, the evaluation graph (a tap steps the review there), the
// accuracy line, the move-log marks (?!, ?, ??) in their colours and, on a mistake or blunder,
// the engine's better move as an arrow on the board. A stored analysis of the archived game is
// shown at once; a finished one is stored. The screen stays responsive: the engine searches on
// its own thread and the panel looks at the runner every 0.1 s.
class GameAnalysisPanel {
public:
    // The strip of the review screen it fills: the graph, with the other parts over it.
    static constexpr float HEIGHT = 120.0f;

    struct Hooks {
        // Steps the review to this position (0 = the initial one).
        std::function<void(int positionIndex)> showPosition;
        // The move log's text of a move (0 = White's first), or null when the log has no row.
        std::function<platform::Text*(int moveIndex)> moveText;
        Board* board = nullptr;  // where the better move is drawn
    };

    // The panel's nodes go under parent, in the strip with this top-left corner and size.
    GameAnalysisPanel(platform::App& app, platform::Node& parent, platform::Vec2 topLeft,
                      platform::Vec2 stripSize, const ChessGameData& game, Hooks hooks,
                      std::uint64_t nodesPerPosition = GameAnalysisRunner::NODES_PER_POSITION);
    ~GameAnalysisPanel();
    GameAnalysisPanel(const GameAnalysisPanel&) = delete;
    GameAnalysisPanel& operator=(const GameAnalysisPanel&) = delete;

    // Shows a stored analysis at once; a damaged one is computed again.
    void Start();
    void OnAnalyse();
    void OnCancel();
    // The review now shows this position.
    void OnShownPositionChanged(int positionIndex);

    const std::vector<PositionEvaluation>& Evaluations() const { return evaluations_; }
    // Every position has its evaluation.
    bool Complete() const { return evaluations_.size() == moves_.size() + 1; }

    platform::Node* root;
    platform::Button* btnAnalyse;
    platform::Node* progress;  // the bar, its text and the cancel button
    platform::Quad* progressFill;
    platform::Text* progressText;
    platform::Button* btnCancel;
    EvalGraph* graph;
    platform::Text* accuracyText;

private:
    void Poll();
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
    std::vector<PositionEvaluation> evaluations_;
    std::vector<MoveAssessment> assessments_;
    int marked_ = 0;  // moves whose log text carries its mark
    // Their log texts as they were before, to take the marks back.
    std::vector<std::pair<std::string, platform::Color>> originals_;
    int shown_ = 0;
};

}  // namespace chess
