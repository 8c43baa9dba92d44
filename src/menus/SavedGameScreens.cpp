/*
 * Holds three screens of the current profile: one creates a game from a form, one resumes a saved
 * game, and one renames and deletes saved or finished games. The first two check their input,
 * build a ChessGameData, store it in ChessGameDataManager and then load the game screen, which
 * makes that shared object the hand-over point. Resuming also waits until the opening book has
 * loaded or failed. The manager works on lists read once at its start and changes them only after
 * the database write has succeeded.
 */
#include "menus/SavedGameScreens.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>

#include "menus/DialogTexts.h"
#include "menus/GameListItems.h"
#include "menus/ProfileScreens.h"
#include "menus/Profiles.h"
#include "menus/SceneLoader.h"
#include "menus/StoredGamePreview.h"
#include "opponent/StrengthTable.h"
#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/GameSetups.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "table/AppOpeningBook.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

// Used only to test for emptiness: "", "-" and "--" all count as an empty field.
std::string WithoutMinus(std::string text) {
    std::erase(text, '-');
    return text;
}

// A typed whole number of 32 bits; nothing for an empty field (after removing every "-"), and
// false in `ok` for anything that is not such a number.
std::optional<std::int32_t> ReadNumber(const std::string& text, bool& ok) {
    // An empty field leaves ok as it was, and ok is never set back to true here, so one flag can
    // gather the result of several fields.
    if (WithoutMinus(text).empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer is compared as well because from_chars stops quietly at the first character
    // it cannot use: "12a" would otherwise pass as 12. "--5" and a number beyond 32 bits fail too;
    // the value returned then must not be used.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) ok = false;
    return value;
}

std::string TimeControlText(const std::string& timeControll) {
    return TimeControlListText(ReadTimeControl(timeControll));
}

// Serves both saved and finished game rows, since it needs only these five fields under the same
// names. The values are matched by position, so their order has to follow StoredGame.
template <typename Row>
StoredGame Stored(const Row& row) {
    return {row.moves, row.timeUsage, row.timeControll, row.isHumanWhite, row.AIStrength};
}

}  // namespace

std::string GameNameTakenMessage(const std::string& name) {
    return "Game name '" + name + "' is already taken, please choose a different game name.";
}

// The result needs two tests: an empty optional means the read failed, and only then does the
// contained bool say whether the name is taken. Testing the optional alone would treat every
// successful read as "taken".
std::optional<bool> IsGameNameTaken(const std::string& title, std::int32_t playerID) {
    bool taken = false;
    if (!TryReading("reading game titles", [&](PlayerDbReader& reader) {
            taken = reader.IsGameNameTaken(title, playerID);
        }))
        return std::nullopt;
    return taken;
}

// ---- GameCreationUI ----

void GameCreationUI::Start(App& app) {
    app_ = &app;
    currentPlayerRecord = ProfileOrSayUnread(app, CurrentProfile());
    const TitleBar bar = AddTitleBar(app, Root(), "New game");
    // The handler reads loader_ when it is pressed, not now, which is why the loader can be
    // created at the end of Start.
    bar.btnBack->onClick = [this] { loader_->LoadScene(SceneNames::START_SCENE); };
    SetBackButton(bar.btnBack);
    FormLayout form(Root(), 230.0f);
    txtGameName = form.AddField("txtGameName", "Game name", "Leave empty for a numbered name");
    drpDifficulty = form.AddDropdown("drpDifficulty", "Strength", StrengthDropdownOptions());
    drpColor = form.AddDropdown("drpColor", "Your colour", {"Random", "White", "Black"});
    txtInitialTime = form.AddField("txtInitialTime", "Minutes per side", "For example 10",
                                   InputField::ContentType::Integer);
    txtIncrement = form.AddField("txtIncrement", "Seconds added per move", "0",
                                 InputField::ContentType::Integer);
    txtTakebacks =
        form.AddField("txtTakebacks", "Take-backs allowed", "0", InputField::ContentType::Integer);
    // atoi gives 0 for text that does not start with a number, and an index outside the list also
    // falls back to 0, so the dropdown always gets an existing option.
    int strength = std::atoi(currentPlayerRecord.defaultDifficulty.c_str());
    if (strength < 0 || strength >= static_cast<int>(drpDifficulty->options.size())) strength = 0;
    drpDifficulty->SetValue(strength, false);
    auto* play = Root().Add<Button>("btnPlay", Vec2{760.0f, 120.0f}, "Play");
    play->position = {CANVAS_WIDTH / 2, ListWithPreview::ACTION_Y};
    play->onClick = [this] { PlayBtn(); };
    message = Root().Add<PopUpMessage>(app);
    loader_ = Root().Add<SceneLoader>(app);
}

void GameCreationUI::PlayBtn() {
    // The checks run from the form to the database, and each failure returns with a message; the
    // shared game data is not touched until all of them have passed.
    const std::string strength = StrengthCodeOfDropdown(drpDifficulty->value);
    if (strength.empty()) return message->ShowText(DialogTexts::invalidDifficulty);
    if (WithoutMinus(txtInitialTime->value).empty())
        return message->ShowText(DialogTexts::initialTimeIsRequired);
    bool ok = true;
    // A minus sign is dropped here, so "-10" means 10 minutes, whereas a negative increment or
    // take-back limit is refused below. Empty increment and take-back fields count as 0.
    const std::int32_t minutes = std::abs(ReadNumber(txtInitialTime->value, ok).value_or(0));
    const std::int32_t increment = ReadNumber(txtIncrement->value, ok).value_or(0);
    const std::int32_t takebacks = ReadNumber(txtTakebacks->value, ok).value_or(0);
    // A negative increment or limit, or a time whose seconds do not fit, cannot make a game.
    if (!ok || increment < 0 || takebacks < 0 ||
        minutes > std::numeric_limits<std::int32_t>::max() / 60) {
        // The longest time that passes is 35791394 minutes: times 60 that is 2147483640 seconds,
        // just below the 32-bit maximum of 2147483647.
        return message->ShowText(DialogTexts::invalidNumber);
    }
    const std::string typed = txtGameName->value;
    const std::int32_t playerID = currentPlayerRecord.playerID;
    const std::optional<bool> typedTaken = IsGameNameTaken(typed, playerID);
    if (!typedTaken) return message->ShowText(DialogTexts::databaseReadError);
    if (*typedTaken) return message->ShowText(GameNameTakenMessage(typed));
    std::string title = typed;
    // A blank name becomes the first free numbered one: for a user "Guest" with "Guest-1" and
    // "Guest-2" taken, the loop stops at "Guest-3". Each try is a database read of its own, and a
    // failed read ends the attempt instead of looping on.
    if (IsBlankName(typed)) {
        for (int n = 1;; ++n) {
            title = currentPlayerRecord.userName + "-" + std::to_string(n);
            const std::optional<bool> taken = IsGameNameTaken(title, playerID);
            if (!taken) return message->ShowText(DialogTexts::databaseReadError);
            if (!*taken) break;
        }
    }
    bool white = drpColor->value == 1;
    // Option 1 is white and 2 is black; whatever else the dropdown holds, normally 0 for "Random",
    // is decided by chance.
    if (drpColor->value != 1 && drpColor->value != 2) white = app_->random.Value() > 0.5f;
    ChessGameData data = CreatedGameSetup(strength, white, minutes, increment, takebacks, title);
    // The setup is built without the player's id, so it has to be filled in before the data is
    // shared.
    data.playerID = playerID;
    ChessGameDataManager::Instance().chessGameData = data;
    if (ScreenAvailable(*app_, SceneNames::GAME_SCENE)) loader_->LoadScene(SceneNames::GAME_SCENE);
}

// ---- LoadGameUI ----

void LoadGameUI::Start(App& app) {
    app_ = &app;
    currentPlayerRecord = ProfileOrSayUnread(app, CurrentProfile());
    ListWithPreview::Options options;
    options.title = "Load game";
    options.emptyText = "No saved games.";
    options.infoLines = 6;
    options.previewClocks = true;
    options.actionCaption = "Load";
    layout = std::make_unique<ListWithPreview>(app, Root(), options);
    layout->btnBack->onClick = [this] { loader_->LoadScene(SceneNames::HOME_SCENE); };
    SetBackButton(layout->btnBack);
    auto* change = layout->title->Parent()->Add<Button>("btnChangeProfile", Vec2{110.0f, 100.0f},
                                                        "", palette::PANEL);
    change->position = {470.0f, 0.0f};
    change->SetIcon(app.Shape("circle"), 48.0f);
    change->onClick = [this] { loader_->LoadScene(SceneNames::PROFILE_SELECTION_SCENE); };
    layout->btnAction->onClick = [this] { LoadBtn(); };

    // Stays empty when the read fails, so the loop below adds no items after the failure has been
    // shown.
    std::vector<PlayerDb::SavedGameRecord> rows;
    if (!TryReading("reading the saved games", [&](PlayerDbReader& reader) {
            rows = reader.ReadSavedGames(currentPlayerRecord.playerID);
        }))
        layout->ShowReadFailure();
    int number = 0;
    for (const PlayerDb::SavedGameRecord& row : rows) {
        auto* item = layout->Add<OnGoingGameItem>(app, "Game" + std::to_string(++number),
                                                  layout->ItemWidth(), row);
        // The item names only count positions in the list; this id is what selecting and loading
        // use to find the row again.
        item->gameID = row.gameID;
    }
    layout->onSelect = [this](ListItem& item) {
        // Read anew at each selection, so the details come from the database and not from the rows
        // that filled the list.
        const PlayerDb::SavedGameRecord row = ReadSavedGameRow(item.gameID);
        if (!row.isValid) {
            app_->popups().ShowToast("This game could not be read.");
            layout->ClearSelection();
            return;
        }
        SetUsable(*layout->btnAction, true);
        PreviewStoredGame(*layout, Stored(row));
        auto& info = layout->info;
        info[0]->text = "Game Name: " + row.gameTitle;
        info[1]->text = "AI Strength: " + AiStrengthInfo(row.AIStrength);
        info[2]->text = "Creation Date: " + DatePart(row.startDate);
        // With a limit of 3 and 1 take-back already made, this shows 2.
        info[3]->text =
            "Remaining Takebacks: " + std::to_string(row.unmakesLimit - row.unmakesMade);
        info[4]->text = "Time Control: " + TimeControlText(row.timeControll);
        info[5]->text = "Moves Played: " + std::to_string(StoredFullMoveCount(row.moves));
    };
    layout->onDeselect = [this] { ResetDetails(); };
    ResetDetails();

    loadingPanel = Root().Add<Quad>("LoadingPanel", Vec2{800.0f, 260.0f}, palette::PANEL);
    loadingPanel->position = {CANVAS_WIDTH / 2, CANVAS_HEIGHT / 2};
    loadingPanel->drawOrder = 50;
    loadingPanel->sortGroup = true;  // its text and bar above the panel, not under it
    // loadingPanel is declared as a plain Node, but it was created as a Quad just above, so the
    // cast is valid.
    static_cast<Quad*>(loadingPanel)->cornerRadius = palette::CORNER_RADIUS;
    loadingText = loadingPanel->Add<Text>("LoadingText", "", 34.0f, palette::TEXT);
    loadingText->position = {0.0f, -35.0f};
    loadingText->size = {740.0f, 150.0f};
    loadingText->wrap = true;
    loadingBar =
        loadingPanel->Add<Quad>("LoadingBar", Vec2{LOADING_BAR_WIDTH, 24.0f}, palette::BORDER);
    loadingBar->position = {0.0f, 80.0f};
    loadingBar->cornerRadius = 12.0f;
    loadingBarFill = loadingBar->Add<Quad>("LoadingBarFill", Vec2{0.0f, 24.0f}, palette::ACCENT);
    // The pivot at the left edge, placed half a bar width left of the centre (x -350 for a width
    // of 700), keeps that edge fixed, so widening the fill makes it grow to the right.
    loadingBarFill->pivot = {0.0f, 0.5f};
    loadingBarFill->position = {-LOADING_BAR_WIDTH / 2, 0.0f};
    loadingBarFill->cornerRadius = 12.0f;
    loadingPanel->active = false;
    loader_ = Root().Add<SceneLoader>(app);
}

void LoadGameUI::ResetDetails() {
    SetUsable(*layout->btnAction, false);
    ResetStoredGamePreview(*layout);
    const char* empty[6] = {"Game Name:",           "AI Strength:",  "Creation Date:",
                            "Remaining Takebacks:", "Time Control:", "Moves Played:"};
    // The labels stand in the same order as the lines written on selection, and the count of 6
    // must match options.infoLines in Start.
    for (int i = 0; i < 6; ++i) layout->info[static_cast<size_t>(i)]->text = empty[i];
}

void LoadGameUI::LoadBtn() {
    if (layout->selected == nullptr) return;
    const PlayerDb::SavedGameRecord row = ReadSavedGameRow(layout->selected->gameID);
    if (!row.isValid) {
        app_->popups().ShowToast("This game could not be read.");
        return;
    }
    ChessGameData data = SavedGameSetup(row);
    data.gameID = row.gameID;
    data.playerID = row.playerID;
    ChessGameDataManager::Instance().chessGameData = data;
    // Disabled before any waiting begins, so a second tap cannot start another poll for the same
    // load.
    SetUsable(*layout->btnAction, false);
    // The first check is made at once; polling starts only if the book is still being read.
    if (WaitForBook()) return;
    // The answer is inverted: the callback returns true while the book is still loading and false
    // once WaitForBook has started the scene change.
    app_->routines.Every(this, BOOK_POLL_SECONDS, TimeKind::Real,
                         [this] { return !WaitForBook(); });
}

// True once the book is loaded or has failed, and the game screen is being loaded.
bool LoadGameUI::WaitForBook() {
    // Each call either refreshes the progress display and returns false, or starts loading the
    // game screen and returns true. A caller must therefore stop calling it after the first true.
    const OpeningBook& book = AppOpeningBook(*app_);
    const bool loaded = book.hasLoaded.load(std::memory_order_acquire);
    const bool failed = book.loadFailed.load(std::memory_order_acquire);
    if (!loaded && !failed) {
        loadingPanel->active = true;
        // The total is kept at 1 or more, which avoids a division by zero while no entries are
        // counted and gives the clamp below a valid range.
        const std::int64_t total = std::max<std::int32_t>(1, book.totalEntries.load());
        const std::int64_t read = std::clamp<std::int64_t>(book.readEntries.load(), 0, total);
        // Counts tenths of a percent in 64 bits, because the product would pass the 32-bit limit
        // from 2147484 entries on. With 2 of 3 entries read it gives 666, shown as "66.6%" with a
        // fill 466.2 wide. Rounding is downwards, so "100.0%" appears only when the whole total is
        // read.
        const std::int64_t tenths = read * 1000 / total;
        loadingText->text = "Loading the opening book... " + std::to_string(tenths / 10) + "." +
                            std::to_string(tenths % 10) + "%";
        loadingBar->active = true;
        loadingBarFill->size.x = LOADING_BAR_WIDTH * static_cast<float>(tenths) / 1000.0f;
        return false;
    }
    // A missing book does not stop the game: the bar gives way to this message, which can be seen
    // while the loader fades the screen out.
    if (failed) {
        loadingPanel->active = true;
        loadingBar->active = false;
        loadingText->text = "The opening book could not be loaded; the game goes on without it.";
    }
    loader_->LoadScene(SceneNames::GAME_SCENE);
    return true;
}

// ---- GameManagerUI ----

void GameManagerUI::Start(App& app) {
    app_ = &app;
    currentPlayerRecord = ProfileOrSayUnread(app, CurrentProfile());
    ListWithPreview::Options options;
    options.title = "Game manager";
    options.emptyText = "No games here.";
    options.previewClocks = true;
    options.actionCaption = "Delete";
    options.listBottomRoom = 300.0f;
    layout = std::make_unique<ListWithPreview>(app, Root(), options);
    layout->btnBack->onClick = [this] { loader_->LoadScene(SceneNames::HOME_SCENE); };
    SetBackButton(layout->btnBack);
    btnDelete = layout->btnAction;
    btnDelete->normalColor = palette::WARNING;
    btnDelete->onClick = [this] { DeleteBtn(); };

    drpTableView = layout->previewArea->Add<Dropdown>(
        "drpTableView", Vec2{470.0f, 100.0f},
        std::vector<std::string>{"Saved games", "Finished games"});
    drpTableView->position = {805.0f, 240.0f};
    drpTableView->onValueChanged = [this](int value) { TableViewDrp(value); };

    // Groups the two name fields and the rename button, so that Selected and Cleared can switch
    // them together through one node.
    renamePanel = Root().Add<Node>("RenamePanel");
    const float y = layout->listBottom + 75.0f;
    txtOldName = renamePanel->Add<InputField>("txtOldName", Vec2{460.0f, 90.0f}, "Game");
    txtOldName->position = {290.0f, y};
    // Only displays the present name; the new one is typed into the other field.
    txtOldName->interactable = false;
    txtNewName = renamePanel->Add<InputField>("txtNewName", Vec2{460.0f, 90.0f}, "New name");
    txtNewName->position = {790.0f, y};
    btnRename = renamePanel->Add<Button>("btnRename", Vec2{460.0f, 100.0f}, "Rename");
    btnRename->position = {790.0f, y + 120.0f};
    btnRename->onClick = [this] { UpdateGameNameBtn(); };

    message = Root().Add<PopUpMessage>(app);
    deletion = Root().Add<PopUpYesNo>(app);
    deletion->SetMessage(DialogTexts::deletionQuestion);
    deletion->SetAction([this](PopUpYesNo::Anwser answer) { Delete(answer); });
    layout->onSelect = [this](ListItem& item) { Selected(item); };
    layout->onDeselect = [this] { Cleared(); };

    // Both tables are read in one go, so switching between them needs no further read. If either
    // read fails, the flag stays set for as long as this screen lives and Fill reports the failure
    // for both views.
    readFailed_ = !TryReading("reading the games", [&](PlayerDbReader& reader) {
        saved_ = reader.ReadSavedGames(currentPlayerRecord.playerID);
        finished_ = reader.ReadGameRecords(currentPlayerRecord.playerID);
    });
    Fill();
    // Needs the layout, the rename panel and the delete button to exist already; it gives the
    // screen its state without a selection.
    Cleared();
    loader_ = Root().Add<SceneLoader>(app);
}

void GameManagerUI::Fill() {
    // Old items go first, since Fill also runs on each change of table. The kind of item added
    // follows savedGames, and the casts in UpdateGameNameBtn depend on that.
    layout->Clear();
    if (readFailed_) return layout->ShowReadFailure();
    int number = 0;
    if (savedGames) {
        for (const auto& row : saved_) {
            auto* item = layout->Add<OnGoingGameItem>(*app_, "Game" + std::to_string(++number),
                                                      layout->ItemWidth(), row);
            item->gameID = row.gameID;
        }
    } else {
        for (const auto& row : finished_) {
            auto* item = layout->Add<FinishedGameItem>(*app_, "Game" + std::to_string(++number),
                                                       layout->ItemWidth());
            item->Fill(row);
        }
    }
}

void GameManagerUI::TableViewDrp(int value) {
    const bool showSaved = value == 0;
    // Choosing the table already shown changes nothing and keeps the selection.
    if (showSaved == savedGames) return;
    // Done while savedGames still names the table the selected item belongs to; after the flag
    // changes, that item's id would be looked up in the wrong list.
    layout->ClearSelection();
    savedGames = showSaved;
    Fill();
}

void GameManagerUI::Selected(ListItem& item) {
    std::string title;
    // Searches only the list on view, because an id is meaningful only within its own table. Title
    // and preview come from the rows in memory, without a database read.
    if (savedGames) {
        for (const auto& row : saved_)
            if (row.gameID == item.gameID) {
                title = row.gameTitle;
                PreviewStoredGame(*layout, Stored(row));
            }
    } else {
        for (const auto& row : finished_)
            if (row.gameID == item.gameID) {
                title = row.gameTitle;
                PreviewStoredGame(*layout, Stored(row));
            }
    }
    renamePanel->interactable = true;
    renamePanel->opacity = 1.0f;
    txtOldName->SetValue(title, false);
    txtNewName->SetValue("", false);
    SetUsable(*btnDelete, true);
}

void GameManagerUI::Cleared() {
    renamePanel->interactable = false;
    renamePanel->opacity = 0.8f;
    txtOldName->SetValue("", false);
    txtNewName->SetValue("", false);
    SetUsable(*btnDelete, false);
    ResetStoredGamePreview(*layout);
}

void GameManagerUI::UpdateGameNameBtn() {
    if (layout->selected == nullptr) return;
    // The new name goes to the database first, then into the row in memory and the item on screen.
    // Any early return thus leaves all three as they were.
    const std::string newName = txtNewName->value;
    if (IsBlankName(newName)) return message->ShowText(DialogTexts::gameNameIsRequired);
    const std::optional<bool> taken = IsGameNameTaken(newName, currentPlayerRecord.playerID);
    if (!taken) return message->ShowText(DialogTexts::databaseReadError);
    if (*taken) {
        return message->ShowText("Game name " + newName +
                                 " is already taken, please choose a different game name.");
    }
    const std::int32_t id = layout->selected->gameID;
    const bool written = TryWriting("renaming a game", [&](PlayerDbWriter& writer) {
        if (savedGames)
            writer.UpdateSavedGames(id, newName);
        else
            writer.UpdateGameRecord(id, newName);
    });
    if (!written) return message->ShowText(DialogTexts::databaseError);
    if (savedGames) {
        // Without this, switching the table away and back would rebuild the item with its old
        // name.
        for (auto& row : saved_)
            if (row.gameID == id) row.gameTitle = newName;
        static_cast<OnGoingGameItem*>(layout->selected)->gameNameText->text = newName;
    } else {
        for (auto& row : finished_)
            if (row.gameID == id) row.gameTitle = newName;
        static_cast<FinishedGameItem*>(layout->selected)->gameNameText->text = newName;
    }
    txtOldName->SetValue(newName, false);
    txtNewName->SetValue("", false);
}

void GameManagerUI::DeleteBtn() {
    // Only asks the question; the deletion itself happens in Delete once the dialog is answered.
    if (layout->selected != nullptr) deletion->Show();
}

void GameManagerUI::Delete(PopUpYesNo::Anwser anwser) {
    // The selection is tested again because the answer comes later than the press that opened the
    // dialog.
    if (anwser != PopUpYesNo::Anwser::Yes || layout->selected == nullptr) return;
    // Copied out of the item, so that the write and the list clean-up work with a plain value.
    const std::int32_t id = layout->selected->gameID;
    const bool written = TryWriting("deleting a game", [&](PlayerDbWriter& writer) {
        if (savedGames)
            writer.DeleteFromSavedGames(id);
        else
            writer.DeleteFromGameRecord(id);
    });
    if (!written) return message->ShowText(DialogTexts::databaseError);
    if (savedGames)
        std::erase_if(saved_, [id](const auto& row) { return row.gameID == id; });
    else
        std::erase_if(finished_, [id](const auto& row) { return row.gameID == id; });
    // Comes last, since the selected item is still needed above, and only after a successful
    // write, so a failed one keeps the game in the list.
    layout->Remove(*layout->selected);
}

void RegisterSavedGameScreens(App& app) {
    // Registers functions that build a screen, not the screens themselves, so each call yields a
    // new object with its own fields and lists.
    app.RegisterScene(SceneNames::GAME_CREATION_SCENE,
                      [] { return std::make_unique<GameCreationUI>(); });
    app.RegisterScene(SceneNames::LOAD_GAME_SCENE, [] { return std::make_unique<LoadGameUI>(); });
    app.RegisterScene(SceneNames::GAME_MANAGER_SCENE,
                      [] { return std::make_unique<GameManagerUI>(); });
}

}  // namespace chess
