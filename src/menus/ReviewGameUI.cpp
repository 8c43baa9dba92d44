/*
 * Lists one profile's finished games, previews the final position of the selected one and hands it
 * over to the game review screen. Start builds the layout, fills the list and wires the handlers;
 * a selected row is read again from the database by its id, and once more when the review button
 * is pressed, before it goes into the game data shared through ChessGameDataManager. The flag
 * fromHome_, read once at the start, decides whose games are listed and whether the screen leaves
 * through a SceneLoader or through GoToScreen.
 */
#include "menus/ReviewGameUI.h"

#include <algorithm>

#include "menus/GameListItems.h"
#include "menus/Profiles.h"
#include "menus/SceneLoader.h"
#include "opponent/StrengthTable.h"
#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/GameSetups.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/ReplayMoves.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "rules/FEN.h"
#include "rules/Position.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

constexpr const char* START_PLACEMENT = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

}  // namespace

void ReviewGameUI::Start(App& app) {
    app_ = &app;
    fromHome_ = ArchiveListOrigin::Instance().fromHome;
    playerRecord = ProfileOrSayUnread(app, fromHome_ ? CurrentProfile() : FirstProfile());

    ListWithPreview::Options options;
    options.title = "Game history";
    options.emptyText = "No finished games yet.";
    options.infoLines = 6;
    options.actionCaption = "Review";
    layout = std::make_unique<ListWithPreview>(app, Root(), options);
    gameName = layout->info[0];
    aiStrenght = layout->info[1];
    creationDate = layout->info[2];
    gameResult = layout->info[3];
    timeControll = layout->info[4];
    movesPlayed = layout->info[5];
    btnReviewGame = layout->btnAction;
    // Must be kept before the first OnShowReview call, which moves the button; both its shown and
    // its hidden place are worked out from this value.
    shownX_ = btnReviewGame->position.x;
    if (fromHome_) {
        btnChangeProfile = layout->title->Parent()->Add<Button>(
            "btnChangeProfile", Vec2{110.0f, 100.0f}, "", palette::PANEL);
        btnChangeProfile->position = {470.0f, 0.0f};
        btnChangeProfile->SetIcon(app.Shape("circle"), 48.0f);
        btnChangeProfile->onClick = [this] { ChangeProfileBtn(); };
        // Created only when fromHome_ is set, so ReviewBtn, GoBackBtn and ChangeProfileBtn, which
        // use loader_ without a check, may run only in that case.
        loader_ = Root().Add<SceneLoader>(app);
    }

    PopulateScrollView();
    // A time of zero puts the button out of view at once, so it does not slide away while the
    // screen opens.
    OnShowReview(false, 0.0f);
    SetUsable(*btnReviewGame, false);
    layout->ShowPreview(START_PLACEMENT, true, false);
    ResetInfo();
    btnReviewGame->onClick = [this] {
        if (fromHome_)
            ReviewBtn();
        else
            OnReview();
    };
    layout->btnBack->onClick = [this] {
        if (fromHome_)
            GoBackBtn();
        else
            OnBack();
    };
    SetBackButton(layout->btnBack);
    layout->onSelect = [this](ListItem& item) {
        // The cast holds because PopulateScrollView adds nothing but FinishedGameItem rows to this
        // layout.
        ScrollViewItemBtn(static_cast<FinishedGameItem&>(item));
    };
    layout->onDeselect = [this] {
        SetUsable(*btnReviewGame, false);
        layout->ShowPreview(START_PLACEMENT, true, false);
        ResetInfo();
        OnShowReview(false, HIDE_SECONDS);
    };
}

void ReviewGameUI::PopulateScrollView() {
    std::vector<PlayerDb::GameRecord> rows;
    const bool read = TryReading("reading the archived games", [&](PlayerDbReader& reader) {
        rows = reader.ReadGameRecords(playerRecord.playerID);
    });
    layout->emptyMarker->active = true;
    if (!read) return layout->ShowReadFailure();
    // Newest first; rows are named after their game, wherever they stand.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.gameID > b.gameID; });
    for (const PlayerDb::GameRecord& row : rows) {
        ++stt;
        auto* item = layout->Add<FinishedGameItem>(*app_, "Game" + std::to_string(row.gameID),
                                                   layout->ItemWidth());
        item->FillForHistory(row);
    }
}

void ReviewGameUI::ResetInfo() {
    gameName->text = "Game Name:";
    aiStrenght->text = "AI Strength:";
    creationDate->text = "Creation Date:";
    gameResult->text = "Game Result:";
    timeControll->text = "Time Control:";
    movesPlayed->text = "Moves Played:";
}

void ReviewGameUI::ScrollViewItemBtn(FinishedGameItem& item) {
    // The list keeps no records, so the row is fetched by id; if that fails, the selection is
    // dropped and neither the button nor the info lines are filled.
    const PlayerDb::GameRecord row = ReadGameRecordRow(item.gameID);
    if (!row.isValid) {
        app_->popups().ShowToast("This game could not be read.");
        layout->ClearSelection();
        return;
    }
    SetUsable(*btnReviewGame, true);
    LoadPositionPreview(item.gameID);
    OnShowReview(true, SHOW_SECONDS);
    gameName->text = "Game Name: " + row.gameTitle;
    aiStrenght->text = "AI Strength: " + AiStrengthInfo(row.AIStrength);
    creationDate->text = "Creation Date: " + DatePart(row.startDate);
    std::string result = row.gameResult;
    // A stored result written as "A:B" is shown as "A B".
    std::replace(result.begin(), result.end(), ':', ' ');
    gameResult->text = "Game Result: " + result;
    timeControll->text = "Time Control: " + TimeControlListText(ReadTimeControl(row.timeControll));
    movesPlayed->text = "Moves Played: " + std::to_string(StoredFullMoveCount(row.moves));
}

void ReviewGameUI::LoadPositionPreview(std::int32_t gameID) {
    const PlayerDb::GameRecord row = ReadGameRecordRow(gameID);
    Position position;
    // The preview shows the last position, so the moves have to be replayed in order; only the
    // piece placement field of the resulting FEN is passed on.
    for (std::uint16_t move : ReadLegalMoves(row.moves)) position.MakeMove(move);
    layout->ShowPreview(FEN(position.GetFEN()).piecePlacment, ReadFlag(row.isHumanWhite), true);
}

void ReviewGameUI::OnShowReview(bool isShow, float timer) {
    // The hidden place is one canvas width to the right at the same height: with a canvas 1080
    // wide and the button shown at x 540, it would be 1620.
    const Vec2 to{isShow ? shownX_ : shownX_ + CANVAS_WIDTH, btnReviewGame->position.y};
    if (timer <= 0.0f) {
        btnReviewGame->position = to;
        return;
    }
    TweenOptions options;
    options.clock = TimeKind::Real;
    options.ease = Ease::OutQuad;
    app_->tweens.Move(*btnReviewGame, to, timer, options);
}

bool ReviewGameUI::CarrySelectedGame() {
    if (layout->selected == nullptr) return false;
    const PlayerDb::GameRecord row = ReadGameRecordRow(layout->selected->gameID);
    if (!row.isValid) {
        app_->popups().ShowToast("This game could not be read.");
        return false;
    }
    ChessGameData& data = ChessGameDataManager::Instance().chessGameData;
    // data is a reference, so this replaces the whole shared setup; loadGame has to be set
    // afterwards or the assignment would overwrite it.
    data = ArchivedGameReviewSetup(row);
    data.loadGame = false;
    return true;
}

void ReviewGameUI::OnReview() {
    if (!CarrySelectedGame()) return;
    // Reached only when the game was carried over, so a failed read leaves the stored key in
    // place.
    GetSettingsStore().DeleteKey(StoredKeys::GAME_PUZZLE);
    GoToScreen(*app_, SceneNames::GAME_REVIEW_SCENE, FADE_SPEED);
}

void ReviewGameUI::ReviewBtn() {
    if (!CarrySelectedGame()) return;
    if (ScreenAvailable(*app_, SceneNames::GAME_REVIEW_SCENE))
        loader_->LoadScene(SceneNames::GAME_REVIEW_SCENE);
}

void ReviewGameUI::OnBack() { GoToScreen(*app_, SceneNames::MENU, FADE_SPEED); }

void ReviewGameUI::GoBackBtn() { loader_->LoadScene(SceneNames::HOME_SCENE); }

void ReviewGameUI::ChangeProfileBtn() { loader_->LoadScene(SceneNames::PROFILE_SELECTION_SCENE); }

}  // namespace chess
