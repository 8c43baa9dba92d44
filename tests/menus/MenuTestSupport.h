#pragma once

#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "menus/HeadlessAppTest.h"
#include "menus/MenuScenes.h"
#include "persistence/ChessGameDataManager.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "persistence/SqlHelper.h"
#include "table/SceneNames.h"

namespace chess::testing {

// A screen that only remembers the carried game data it found when it started, standing in
// for the screens the menus lead to.
class StandInScene : public platform::Scene {
public:
    void Start(platform::App&) override {
        ++starts;
        seen = ChessGameDataManager::Instance().chessGameData;
    }
    static inline int starts = 0;
    static inline ChessGameData seen;
};

// The menu screens registered on a headless app, with stand-ins for the game and review screens.
class MenuTest : public HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        StandInScene::starts = 0;
        StandInScene::seen = ChessGameData();
        Register();
    }

    void Register() {
        RegisterMenuScenes(*app);
        ASSERT_TRUE(app->Ok()) << app->Error();
        for (const std::string& name : standIns) {
            app->ReplaceScene(name, [] { return std::make_unique<StandInScene>(); });
        }
    }

    // The screens that stand-ins take the place of; a test of a real one takes it out before
    // SetUp.
    std::vector<std::string> standIns = {SceneNames::GAME_SCENE, SceneNames::REVIEW_GAME_SCENE};

    void OpenMenu() {
        app->LoadScene(SceneNames::MENU);
        automation->Frames(2);
        // A fade-in from the previous screen takes taps until it is over.
        for (int i = 0; i < 120 && app->IsFading(); ++i) automation->Frames(1);
        ASSERT_EQ(app->CurrentSceneName(), SceneNames::MENU);
    }

    // Lets popups finish their show or hide animation.
    void Settle() { automation->Advance(0.3f); }

    // Loads a screen at once (no fade).
    void Open(const char* scene) {
        app->LoadScene(scene);
        automation->Frames(2);
        ASSERT_EQ(app->CurrentSceneName(), scene);
    }

    // Form input: typing into a field (a tap elsewhere ends the edit), a drop-down's entry.
    void TypeInto(const std::string& field, const std::string& text) {
        Tap(field);
        automation->Type(text);
        automation->Tap({540.0f, 100.0f});
    }
    void Choose(const std::string& dropdown, int index) {
        Tap(dropdown);
        Tap(dropdown + " Option " + std::to_string(index));
    }

    // The message the screen's dialog shows after a tap on `button` (closing it again), or
    // "<no dialog>".
    std::string MessageAfter(const std::string& button) {
        Tap(button);
        Settle();
        if (!automation->IsVisible("PopUpMessage")) return "<no dialog>";
        const std::string text = Read("PopUpMessage Message");
        Tap("btnOk");
        Settle();
        return text;
    }

    static std::vector<PlayerDb::SavedGameRecord> SavedRows(std::int32_t playerID) {
        PlayerDbReader reader;
        reader.OpenDB();
        auto rows = reader.ReadSavedGames(playerID);
        reader.CloseDB();
        return rows;
    }
    static std::vector<PlayerDb::GameRecord> FinishedRows(std::int32_t playerID) {
        PlayerDbReader reader;
        reader.OpenDB();
        auto rows = reader.ReadGameRecords(playerID);
        reader.CloseDB();
        return rows;
    }
    static void AddFinishedGame(const PlayerDb::GameRecord& row) {
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToGamesRecords(row);
        writer.CloseDB();
    }

    static std::vector<PlayerDb::PlayerRecord> Players() {
        PlayerDbReader reader;
        reader.OpenDB();
        auto players = reader.ReadAllPlayers();
        reader.CloseDB();
        return players;
    }

    static std::string FirstName() {
        const auto players = Players();
        return players.empty() ? std::string() : players.front().userName;
    }

    static void AddPlayer(const std::string& name, const std::string& difficulty = "0") {
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToPlayers(PlayerDb::PlayerRecord(0, name, difficulty, false));
        writer.CloseDB();
    }

    // Reads of the table now fail, as with a damaged or locked file: it is renamed behind the
    // app's back.
    void HideTable(const std::string& table) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((Folder() / SqlHelper::FILE_NAME).c_str(), &db), SQLITE_OK);
        const std::string sql = "ALTER TABLE " + table + " RENAME TO " + table + "Gone;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    static void AddSavedGame(const PlayerDb::SavedGameRecord& row) {
        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToSavedGames(row);
        writer.CloseDB();
    }

    static bool SavedGameExists(const std::string& title) {
        PlayerDbReader reader;
        reader.OpenDB();
        const bool taken = reader.IsSavedGameNameTaken(title, reader.ReadPlayerID(FirstName()));
        reader.CloseDB();
        return taken;
    }

    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(app->analytics.File());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

}  // namespace chess::testing
