/*
 * Adds the in-game menu to a game that belongs to a profile: saving, saving under a new title, and
 * leaving for a new game, home, log out or quit. The menu, the save-as panel and the table share
 * one carried game record, whose title, result code and saved flag decide what happens. Saving
 * goes through a turn check and then to the table's GameUI, while leaving goes through Leave,
 * which asks first if the record is not marked as saved. AddDialogs has to run before a button is
 * used, because the message, question and save-as pointers are null until then.
 */
#include "menus/GameMenu.h"

#include "menus/DialogTexts.h"
#include "menus/ProfileScreens.h"
#include "menus/Profiles.h"
#include "menus/SavedGameScreens.h"
#include "persistence/ChessGameDataManager.h"
#include "table/Board.h"
#include "table/BoardInputManager.h"
#include "table/ChessEngineManager.h"
#include "table/GameScene.h"
#include "table/GameTable.h"
#include "table/GameUI.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

// Returns a reference to the shared record, so a change made through it is seen by the table and
// the menu alike.
ChessGameData& Carried() { return ChessGameDataManager::Instance().chessGameData; }

}  // namespace

// Builds the panel hidden, with a dimmed full-screen area behind a card. The references to the
// menu and the message popup are kept, so both must outlive the panel.
SaveAs::SaveAs(GameMenu& menu, PopUpMessage& message)
    : Node("SaveAs"), menu_(menu), message_(message) {
    drawOrder = 55;
    auto* scrim = Add<ClickArea>("SaveAs Background", Vec2{CANVAS_WIDTH, CANVAS_HEIGHT},
                                 Color(0, 0, 0, 0.6f));
    scrim->position = {CANVAS_WIDTH / 2, CANVAS_HEIGHT / 2};
    scrim->onClick = [this] { Hide(); };
    auto* card = Add<Quad>("SaveAs Card", Vec2{900.0f, 480.0f}, palette::PANEL);
    card->position = {CANVAS_WIDTH / 2, CANVAS_HEIGHT / 2};
    card->cornerRadius = palette::CORNER_RADIUS;
    card->borderColor = palette::BORDER;
    card->borderWidth = 3.0f;
    // The card takes taps itself, so that a tap between its controls does not reach the area
    // behind it, which closes the panel.
    card->hitTarget = true;
    auto* title = card->Add<Text>("SaveAs Title", "Save as", 56.0f, palette::TEXT);
    title->style = FontStyle::Bold;
    title->position = {0.0f, -160.0f};
    txtGameName = card->Add<InputField>("txtSaveAsName", Vec2{780.0f, 100.0f}, "Game name");
    txtGameName->position = {0.0f, -30.0f};
    btnSave = card->Add<Button>("btnSaveAsSave", Vec2{360.0f, 110.0f}, "Save");
    btnSave->position = {-200.0f, 140.0f};
    btnSave->onClick = [this] { Save(); };
    btnBack = card->Add<Button>("btnSaveAsBack", Vec2{360.0f, 110.0f}, "Back", palette::BORDER);
    btnBack->SetStyle(Button::Style::Outline);
    btnBack->position = {200.0f, 140.0f};
    btnBack->onClick = [this] { Hide(); };
    // The profile is read once here and not again in Show, so each save from this panel checks
    // names against the same player.
    currentPlayerRecord = CurrentProfile();
    active = false;
}

void SaveAs::Show() {
    txtGameName->SetValue("", false);
    active = true;
    interactable = true;
}

void SaveAs::Hide() {
    active = false;
    interactable = false;
}

// Checks run from cheap to costly: a blank name, an unread profile, then the database lookup. Each
// failure shows its message and leaves the panel open with the typed name, so the player can
// correct it.
void SaveAs::Save() {
    const std::string name = txtGameName->value;
    if (IsBlankName(name)) return message_.ShowText(DialogTexts::gameNameIsRequired);
    // Without the profile the name cannot be checked against its games.
    if (!currentPlayerRecord) return message_.ShowText(DialogTexts::databaseReadError);
    // The result has three states: no value means the lookup failed, true means the name is in
    // use, false means it is free. Testing only for true would treat a failed read as a free name.
    const std::optional<bool> taken = IsGameNameTaken(name, currentPlayerRecord->playerID);
    if (!taken) return message_.ShowText(DialogTexts::databaseReadError);
    if (*taken) return message_.ShowText(GameNameTakenMessage(name));
    // The title must change before SaveBtn runs, since the save works on the carried record.
    // SaveBtn then repeats the turn check and reports success or failure.
    Carried().gameTitle = name;
    Hide();
    menu_.SaveBtn();
}

// Points the inherited buttons at this class's handlers and adds three of its own to the panel.
GameMenu::GameMenu(App& app, SceneLoader& loader, GameTable& table)
    : ExtendedMenu(app, loader, "GameMenu"), table_(table), loader_(loader) {
    // Beside the back button: the gems counter has the right corner of the game screen.
    btnSettings->position = {190.0f, 70.0f};
    btnSettings->onClick = [this] { SettingsBtn(); };
    btnBackground->onClick = [this] { ReturnBtn(); };
    btnReturn->onClick = [this] { ReturnBtn(); };
    btnGoHome->onClick = [this] { GoHomeBtn(); };
    btnLogOut->onClick = [this] { LogOutBtn(); };
    btnQuit->onClick = [this] { QuitBtn(); };
    btnSave = AddPanelButton("btnMenuSave", "Save", 550.0f);
    btnSave->onClick = [this] { SaveBtn(); };
    btnSaveAs = AddPanelButton("btnMenuSaveAs", "Save as", 700.0f);
    btnSaveAs->onClick = [this] { SaveAsBtn(); };
    btnNewGame = AddPanelButton("btnMenuNewGame", "New game", 850.0f);
    btnNewGame->onClick = [this] { StartNewGameBtn(); };
}

void GameMenu::AddDialogs(Node& root) {
    auto* dialogs = root.Add<Node>("GameMenuDialogs");
    dialogs->sortGroup = true;
    dialogs->drawOrder = 2000;
    // The message popup is made before the save-as panel because the panel's constructor takes a
    // reference to it. The draw order is then corrected by moving the message and the question to
    // the front.
    message = dialogs->Add<PopUpMessage>(app_);
    question = dialogs->Add<PopUpYesNo>(app_);
    question->SetMessage(DialogTexts::gameNotSaved);
    saveAs = dialogs->Add<SaveAs>(*this, *message);
    // The save-as panel's own messages go over it.
    message->MoveToFront();
    question->MoveToFront();
}

// Two signs are checked because the engine's position can show the end of the game while the
// carried result code is still empty, and the other way round.
bool GameMenu::GameEnded() const {
    return !Carried().gameResultCode.empty() ||
           table_.engineManager->chessEngine->centralPosition.gameState !=
               Position::GameState::OnGoing;
}

// Works as a toggle. Board input is switched off first in both cases, and ReturnBtn decides
// whether it comes back.
void GameMenu::SettingsBtn() {
    table_.input->takeHumanInpuit = false;
    if (isMenuOn) {
        ReturnBtn();
        return;
    }
    Show();
    isMenuOn = true;
}

void GameMenu::ReturnBtn() {
    BasicMenu::ReturnBtn();
    // Input returns only while there is no result code, so closing the menu over a finished game
    // does not let pieces be moved again.
    if (Carried().gameResultCode.empty()) table_.input->takeHumanInpuit = true;
}

// Allows a save on the human's turn, in a game between two people, or after the end. With a human
// playing Black, whiteHumman is false, so the two flags match when whiteToMove is false too; on
// White's turn they differ and the message appears.
bool GameMenu::MaySave() {
    const Board& board = *table_.board;
    if (board.whiteToMove == board.whiteHumman || board.hvh || GameEnded()) return true;
    message->ShowText(DialogTexts::invalidSaveTime);
    return false;
}

void GameMenu::SaveBtn() {
    if (!MaySave()) return;
    GameUI& ui = *table_.gameUI;
    bool written = false;
    // The result code alone picks the target: a game with a code goes to the archive, one without
    // is written as a saved game.
    if (!Carried().gameResultCode.empty()) {
        written = ui.ArchiveGame();
    } else {
        written = ui.WriteSavedGame();
    }
    message->ShowText(written ? DialogTexts::gameSaveSuccessfully : DialogTexts::databaseError);
}

void GameMenu::SaveAsBtn() {
    if (MaySave()) saveAs->Show();
}

// Runs the given action at once for a saved game, otherwise only after a Yes; any other answer
// leaves the game as it is.
void GameMenu::Leave(std::function<void()> go, bool clearData) {
    auto leave = [go = std::move(go), clearData] {
        if (clearData) ChessGameDataManager::Instance().ClearData();
        go();
    };
    if (Carried().saved) return leave();
    // The action is captured by value because the answer comes after this method has returned,
    // when its locals are gone.
    question->SetAction([leave](PopUpYesNo::Anwser answer) {
        if (answer == PopUpYesNo::Anwser::Yes) leave();
    });
    question->Show();
}

void GameMenu::StartNewGameBtn() {
    Leave([this] { loader_.LoadScene(SceneNames::GAME_CREATION_SCENE); }, true);
}

void GameMenu::GoHomeBtn() {
    // The base class name is needed: a plain GoHomeBtn would call this class's own method and
    // enter Leave again. The same holds for log out and quit.
    Leave([this] { ExtendedMenu::GoHomeBtn(); }, true);
}

void GameMenu::LogOutBtn() {
    Leave([this] { ExtendedMenu::LogOutBtn(); }, true);
}

void GameMenu::QuitBtn() {
    // Passes false, so unlike the other exits this one does not clear the carried data.
    Leave([this] { BasicMenu::QuitBtn(); }, false);
}

void AddProfileGameMenu(App& app, GameScene& scene) {
    // A player id of 0 marks a game without a profile, which keeps the plain game screen.
    if (Carried().playerID == 0) return;
    auto* loader = scene.Root().Add<SceneLoader>(app);
    auto* menu = scene.Root().Add<GameMenu>(app, *loader, scene.Table());
    // The dialogs after the menu, so that they are over it and take the taps first.
    menu->AddDialogs(scene.Root());
    // A profile game has its own title, and back leaves it as home in the menu does.
    scene.Table().gameUI->SetGameTitle(Carried().gameTitle);
    // Replaces the back button's handler, so that back also asks about an unsaved game and clears
    // the carried data.
    scene.Table().nodes.btnBack->onClick = [menu] { menu->GoHomeBtn(); };
}

}  // namespace chess
