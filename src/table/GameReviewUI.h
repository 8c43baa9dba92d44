#pragma once

#include <memory>
#include <string>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

class EvalDisplay;
class GameAnalysisPanel;
class GamePlayBack;
class GameTable;

// The review screen's controller: the game table set up to be watched (no clock, no input, no
// turns), with the stored game's move log, the four step buttons, the automatic playback and
// the evaluation bar fed after every step. Its parts are public so that more tools can be put
// on the screen; the strip below the step buttons is left free for them.
class GameReviewUI {
public:
    // Seconds of real time between two moves of the automatic playback.
    static constexpr float AUTO_STEP_SECONDS = 1.0f;
    // The lowest canvas y taken by the review's own controls.
    static constexpr float CONTROLS_BOTTOM = 1742.0f;

    GameReviewUI(platform::App& app, platform::Node& root);
    ~GameReviewUI();
    GameReviewUI(const GameReviewUI&) = delete;
    GameReviewUI& operator=(const GameReviewUI&) = delete;

    // Builds the log and the playback from the carried game data.
    void Start();
    void Update();

    void OnNext();
    void OnPrevious();
    void OnFirst();
    void OnLast();
    void OnAuto(bool isOn);
    void OnPlayAuto();
    void OnStopAuto();
    void OnCopyFen();
    void OnCopyPgn();
    void GameBtn();
    void EngineDetailsBtn();
    void GoHomeBtn();
    void OnBack();
    void LogMove(int turnNumber, const std::string& move, float time);
    // "Export PGN": the game, with its analysis where there is one, to the clipboard and the
    // share sheet.
    void OnExportPgn();
    // Steps the replay to a position (0 = the initial one), as a tap on the graph asks.
    void ShowPosition(int positionIndex);

    platform::App& app;
    std::unique_ptr<GameTable> table;
    std::unique_ptr<EvalDisplay> evalDisplay;
    std::unique_ptr<GamePlayBack> playBack;
    // The analysis: the graph in place of the lower player panel, its status line (progress,
    // then the accuracy) above the board.
    std::unique_ptr<GameAnalysisPanel> analysis;
    platform::Button* btnExportPgn = nullptr;
    platform::Node* stepRow = nullptr;
    platform::Button* btnNext = nullptr;
    platform::Button* btnPrev = nullptr;
    platform::Button* btnFirst = nullptr;
    platform::Button* btnLast = nullptr;
    platform::Toggle* toggleAuto = nullptr;
    platform::Text* movePointerText = nullptr;

private:
    void BuildControls();
    void BuildLog();
    void ShowStep();
    bool AutoStep();

    platform::Text* currentMoveText_ = nullptr;
    // Its colour before it was highlighted (an analysed move keeps its class colour).
    platform::Color currentMoveColor_;
    platform::Node& root_;
};

}  // namespace chess
