/*
 * Controls the replay of a stored game on a watched table. The constructor lays out the widgets;
 * Start then connects the buttons, fills the log and creates the playback and the analysis, so the
 * commands may be used only after it. Each command moves the playback and then calls ShowStep,
 * which brings the counter, the analysis and the highlighted log entry in line with movePointer.
 * Automatic playback is a routine registered under this object, and the other commands that step,
 * copy, export or leave stop it through OnStopAuto.
 */
#include "table/GameReviewUI.h"

#include <algorithm>

#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/NotationManager.h"
#include "persistence/ReplayMoves.h"
#include "rules/Move.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/ChessEngineManager.h"
#include "table/EvalDisplay.h"
#include "table/GameAnalysisPanel.h"
#include "table/GamePlayBack.h"
#include "table/GameTable.h"
#include "table/GameUI.h"
#include "table/PgnActions.h"
#include "table/TurnReportDisplay.h"

namespace chess {

namespace {

using platform::Button;
using platform::Vec2;
namespace palette = platform::palette;

// The analysis strip's canvas geometry: the board's squares span x 60..1020 and y 312..1272,
// its frame 12 more on each side; the tabs start at y 1382; the opponent's panel is y 140..250.
constexpr float LEFT_EDGE = 60.0f;
constexpr float RIGHT_EDGE = 1020.0f;
// The graph fills the gap between frame and tabs: the frame ends at 1272 + 12 = 1284, and 1290 +
// 86 = 1376 stays above the tabs at 1382.
constexpr float GRAPH_TOP = 1290.0f;
constexpr float GRAPH_HEIGHT = 86.0f;
// Directly under the opponent's panel: 250 + 48 = 298, just short of the frame's top at 312 - 12 =
// 300.
constexpr float STATUS_TOP = 250.0f;
constexpr float STATUS_HEIGHT = 48.0f;
// Halfway between 140 and 250.
constexpr float PANEL_MIDDLE_Y = 195.0f;

Button* StepButton(platform::Node& row, const std::string& name, const std::string& caption,
                   float x) {
    auto* button = row.Add<Button>(name, Vec2{120.0f, 88.0f}, caption, palette::PANEL);
    button->position = {x, 0.0f};
    button->label->fontSize = 40.0f;
    button->label->style = platform::FontStyle::Bold;
    return button;
}

}  // namespace

GameReviewUI::GameReviewUI(platform::App& application, platform::Node& root)
    : app(application),
      table(std::make_unique<GameTable>(application, root,
                                        GameTable::Watched(SceneNames::GAME_REVIEW_SCENE))),
      root_(root) {
    GameView::Nodes& nodes = table->nodes;
    // A replay has neither a running clock nor the move strip of a game being played.
    nodes.movesStrip->active = false;
    nodes.upperTimeDisplayImage->active = false;
    nodes.lowerTimeDisplayImage->active = false;
    table->gameUI->movesViewer = nullptr;
    table->board->movesViewer = nullptr;
    // The evaluation bar along the board's left edge, as long as the board.
    const float boardLength = 8.0f * GameView::SQUARE_SIZE;
    evalDisplay = std::make_unique<EvalDisplay>(app, root, boardLength);
    // The text placed next is offset from this point, hence the subtractions: 1020 - 24 counted
    // from x 24 is canvas x 1020, the board's right edge.
    evalDisplay->root->position = {24.0f, GameView::BOARD_CENTER_Y};
    // The recommended move where the opponent's clock would be, clear of the analysis strip.
    evalDisplay->bestMoveText->position = {RIGHT_EDGE - 24.0f,
                                           PANEL_MIDDLE_Y - GameView::BOARD_CENTER_Y};
    evalDisplay->bestMoveText->anchor = platform::TextAnchor::MiddleRight;
    // Pinned at its right end, so the text box extends leftwards from the board's edge.
    evalDisplay->bestMoveText->pivot = {1.0f, 0.5f};
    evalDisplay->bestMoveText->size = {560.0f, 40.0f};
    evalDisplay->bestMoveText->fontSize = 28.0f;
    BuildControls();
}

// The playback routine's callback captures this object, so it must not outlive it.
GameReviewUI::~GameReviewUI() { app.routines.StopAll(this); }

void GameReviewUI::BuildControls() {
    GameView::Nodes& nodes = table->nodes;
    // The log a little shorter, the step buttons under it, and the copy buttons at their end.
    nodes.moveLog->size.y = 170.0f;
    nodes.moveLog->position = {0.0f, -78.0f};
    stepRow = nodes.gameDisplay->Add<platform::Node>("stepRow");
    stepRow->position = {0.0f, 82.0f};
    btnFirst = StepButton(*stepRow, "btnFirst", "|<", -448.0f);
    btnPrev = StepButton(*stepRow, "btnPrev", "<", -320.0f);
    btnNext = StepButton(*stepRow, "btnNext", ">", -192.0f);
    btnLast = StepButton(*stepRow, "btnLast", ">|", -64.0f);
    toggleAuto = stepRow->Add<platform::Toggle>("toggleAuto", Vec2{230.0f, 64.0f}, "Auto");
    toggleAuto->position = {128.0f, 0.0f};
    // The copy buttons live in another row, which is moved onto stepRow so that both share one x
    // scale: step buttons from -448 to -64 at 128 apart, the toggle at 128, the copy buttons at
    // 320 and 448.
    platform::Node* row = nodes.btnCopyFen->Parent();
    row->position = stepRow->position;
    nodes.btnCopyFen->position = {320.0f, 0.0f};
    nodes.btnCopyPgn->position = {448.0f, 0.0f};
    nodes.btnCopyFen->size.y = nodes.btnCopyPgn->size.y = 88.0f;

    // The analysis strip takes the place of the lower player panel (whose clock a replay hides
    // anyway); "Export PGN" goes into the strip below the step buttons.
    nodes.lowerUsername->Parent()->active = false;
    btnExportPgn =
        root_.Add<Button>("btnExportPgn", Vec2{420.0f, 50.0f}, "Export PGN", palette::PANEL);
    btnExportPgn->SetStyle(Button::Style::Outline);
    btnExportPgn->label->fontSize = 30.0f;
    btnExportPgn->position = {GameView::BOARD_CENTER_X, CONTROLS_BOTTOM + 30.0f};

    movePointerText = nodes.gameTitle->Parent()->Add<platform::Text>("movePointerText", "", 28.0f,
                                                                     palette::TEXT_SECONDARY);
    movePointerText->position = {0.0f, 38.0f};
    // Moved up to make room for the counter under it in the same parent.
    nodes.gameTitle->position = {0.0f, -16.0f};
}

// The order matters: the table starts first, the playback takes its board, input and engine
// manager, and the closing ShowStep needs the playback, the log and the analysis.
void GameReviewUI::Start() {
    table->Start();
    ChessGameData& data = table->data.chessGameData;
    table->gameUI->SetGameTitle(data.gameTitle.empty() ? std::string("Game review")
                                                       : data.gameTitle);
    toggleAuto->onValueChanged = [this](bool isOn) { OnAuto(isOn); };
    toggleAuto->SetIsOn(false, false);
    btnNext->onClick = [this] { OnNext(); };
    btnPrev->onClick = [this] { OnPrevious(); };
    btnFirst->onClick = [this] { OnFirst(); };
    btnLast->onClick = [this] { OnLast(); };
    table->nodes.btnCopyFen->onClick = [this] { OnCopyFen(); };
    table->nodes.btnCopyPgn->onClick = [this] { OnCopyPgn(); };
    table->nodes.btnGame->onClick = [this] { GameBtn(); };
    table->nodes.btnEngineDetails->onClick = [this] { EngineDetailsBtn(); };
    table->nodes.btnBack->onClick = [this] { OnBack(); };
    btnExportPgn->onClick = [this] { OnExportPgn(); };
    BuildLog();
    // Decodes data.moves with the same reader as BuildLog, so move n of the playback is entry n of
    // the log.
    playBack = std::make_unique<GamePlayBack>(data.moves, data.timeUsage, data.initialTime,
                                              data.timeIncrement, data.AiStrength, *table->board,
                                              table->input.get(), table->engineManager.get(), true);
    evalDisplay->Start(*table->board, *table->engineManager, table->input.get());
    // The start position is evaluated too, so the bar means something before the first step.
    table->engineManager->EvaluatePosition(table->input->localPosition.GetFEN());

    GameAnalysisPanel::Hooks hooks;
    // Positions and moves are counted differently: position 0 comes before any move, so position 5
    // is the one reached by move index 4.
    hooks.showPosition = [this](int positionIndex) { ShowPosition(positionIndex); };
    hooks.moveText = [this](int moveIndex) -> platform::Text* {
        return table->gameUI->LoggedMoveText(static_cast<std::size_t>(moveIndex));
    };
    hooks.board = table->board.get();
    // The graph between the board's frame and the tabs; its status line in the slot of the move
    // strip above the board, which a replay does not show.
    GameAnalysisPanel::Layout layout;
    layout.graphTopLeft = {LEFT_EDGE, GRAPH_TOP};
    layout.graphSize = {RIGHT_EDGE - LEFT_EDGE, GRAPH_HEIGHT};
    layout.statusTopLeft = {LEFT_EDGE, STATUS_TOP};
    layout.statusSize = {RIGHT_EDGE - LEFT_EDGE, STATUS_HEIGHT};
    analysis = std::make_unique<GameAnalysisPanel>(app, root_, layout, data, std::move(hooks));
    analysis->Start();
    // The pointer is still 0 here, so this writes "Move 0 of N" and highlights nothing.
    ShowStep();
}

void GameReviewUI::Update() { table->Update(); }

void GameReviewUI::BuildLog() {
    const ChessGameData& data = table->data.chessGameData;
    const std::vector<std::uint16_t> moves = ReadLegalMoves(data.moves);
    // The loop below indexes times by move number, so the pairing has to give an entry for each
    // move.
    const std::vector<std::int32_t> times =
        PairTimeUsageWithMoves(ReadTimeUsage(data.timeUsage), moves.size());
    {
        // The batch lasts until the inner block closes, so it is over before the log is scrolled.
        const GameUI::LogBatch batch(*table->gameUI);
        Position scratch;
        for (size_t n = 0; n < moves.size(); ++n) {
            // The text is made from the position before the move, which is why scratch advances
            // only after logging.
            const std::string text = NotationManager::Instance().MoveText(moves[n], scratch);
            // Two half-moves share a turn number: n = 0 and 1 give turn 1, n = 2 gives turn 2.
            LogMove(static_cast<int>(n / 2 + 1), text, static_cast<float>(times[n]));
            scratch.MakeMove(moves[n]);
        }
        if (!data.gameResult.empty()) table->gameUI->LogResult(data.gameResult);
    }
    table->nodes.moveLog->ScrollToStart();
}

void GameReviewUI::LogMove(int turnNumber, const std::string& move, float time) {
    table->gameUI->LogMove(turnNumber, move, time);
}

// Call this after each change of movePointer. It is harmless when nothing moved, as the same entry
// is simply restored and highlighted again.
void GameReviewUI::ShowStep() {
    const int shown = playBack->movePointer;
    movePointerText->text =
        "Move " + std::to_string(shown) + " of " + std::to_string(playBack->moves.size());
    if (analysis != nullptr) analysis->OnShownPositionChanged(shown);
    // Only one saved colour is kept, so the old entry must get its own back before another is
    // highlighted. Doing it ahead of the return below also clears the highlight at the initial
    // position.
    if (currentMoveText_ != nullptr) {
        currentMoveText_->color = currentMoveColor_;
        currentMoveText_->style = platform::FontStyle::Regular;
        currentMoveText_ = nullptr;
    }
    if (shown == 0) return;
    // Moves 1 and 2 are in row 1, move 3 in row 2.
    const int row = (shown - 1) / 2 + 1;
    platform::ScrollView& log = *table->nodes.moveLog;
    currentMoveText_ = table->gameUI->LoggedMoveText(static_cast<std::size_t>(shown - 1));
    if (currentMoveText_ == nullptr) return;
    // Saved before the accent colour replaces it.
    currentMoveColor_ = currentMoveText_->color;
    currentMoveText_->color = palette::ACCENT;
    currentMoveText_->style = platform::FontStyle::Bold;
    // The row of the shown move in the middle of the log where the log can scroll that far.
    const float rowTop = static_cast<float>(row - 1) * TurnReportDisplay::ROW_HEIGHT;
    // Half of the height left over by one row goes above it. For row 1 the result is zero or less
    // and is clamped to 0; near the end MaxOffset holds it back.
    log.SetOffset(std::clamp(rowTop - (log.size.y - TurnReportDisplay::ROW_HEIGHT) / 2, 0.0f,
                             log.MaxOffset()));
}

void GameReviewUI::OnNext() {
    playBack->Next();
    ShowStep();
    // A manual step ends the automatic playback, so the two don't both move the replay.
    OnStopAuto();
}

void GameReviewUI::OnPrevious() {
    playBack->Previous();
    ShowStep();
    OnStopAuto();
}

void GameReviewUI::OnFirst() {
    playBack->First();
    ShowStep();
    OnStopAuto();
}

void GameReviewUI::OnLast() {
    playBack->Last();
    ShowStep();
    OnStopAuto();
}

// At most one of the two loops runs. Their second conditions stop at the ends of the game, so in a
// game of 40 moves an index of 100 lands on 40 and a negative one on 0. Each step goes through
// Next or Previous, with its own marking and evaluation request.
void GameReviewUI::ShowPosition(int positionIndex) {
    OnStopAuto();
    while (playBack->movePointer < positionIndex && playBack->moveLeft() > 0) playBack->Next();
    while (playBack->movePointer > positionIndex && playBack->movePointer > 0) playBack->Previous();
    ShowStep();
}

void GameReviewUI::OnExportPgn() {
    OnStopAuto();
    // Exports the whole game whatever move is shown, unlike OnCopyPgn. The evaluations come from
    // the analysis panel, so Start must have run.
    ExportPgn(app, table->data.chessGameData, analysis->Evaluations());
}

void GameReviewUI::OnAuto(bool isOn) {
    if (isOn)
        OnPlayAuto();
    else
        app.routines.StopAll(this);
}

// Returns false without moving once the last move is shown; OnPlayAuto relies on this to schedule
// nothing at the end of a game.
bool GameReviewUI::AutoStep() {
    if (playBack->moveLeft() <= 0) return false;
    playBack->Next();
    ShowStep();
    return true;
}

void GameReviewUI::OnPlayAuto() {
    // Clears any earlier routine, as a second one would double the pace.
    app.routines.StopAll(this);
    // The first move is made at once, the next one after AUTO_STEP_SECONDS.
    if (!AutoStep()) return;
    app.routines.Every(this, AUTO_STEP_SECONDS, platform::TimeKind::Real,
                       [this] { return AutoStep(); });
}

void GameReviewUI::OnStopAuto() {
    app.routines.StopAll(this);
    // Stopping the routine doesn't change the toggle, so it is switched off here to match.
    toggleAuto->SetIsOn(false, false);
}

void GameReviewUI::OnCopyFen() {
    OnStopAuto();
    // Taken from the playback's own position, so it is the FEN of the move shown, not of the
    // game's end.
    app.device.CopyToClipboard(playBack->playBackPosition.GetFEN());
    app.popups().ShowToast("Copied FEN to clipboard");
}

void GameReviewUI::OnCopyPgn() {
    OnStopAuto();
    // The game up to the move shown, as the step buttons have it.
    CopyPgn(app, FirstMovesOf(table->data.chessGameData,
                              static_cast<std::size_t>(playBack->movePointer)));
}

void GameReviewUI::GameBtn() { table->gameUI->GameBtn(); }

void GameReviewUI::EngineDetailsBtn() { table->gameUI->EngineDetailsBtn(); }

void GameReviewUI::GoHomeBtn() {
    OnStopAuto();
    // Going home drops the carried game, whereas OnBack leaves the data in place.
    table->data.ClearData();
    GoToScreen(app, SceneNames::HOME_SCENE);
}

void GameReviewUI::OnBack() {
    OnStopAuto();
    GoToScreen(app, SceneNames::REVIEW_GAME_SCENE, FADE_SPEED);
}

}  // namespace chess
