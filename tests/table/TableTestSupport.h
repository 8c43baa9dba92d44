#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "persistence/ChessGameDataManager.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/NotationManager.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "platform/App.h"
#include "platform/Automation.h"
#include "platform/Text.h"
#include "rewards/GemsManager.h"
#include "rules/FEN.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "support/HeadlessApp.h"
#include "support/TestFolder.h"
#include "table/AppChessAiPlugin.h"
#include "table/GameScene.h"

namespace chess::testing {

inline std::filesystem::path ArtifactPath(const std::string& file) {
    std::filesystem::create_directories(CHESS_ARTIFACTS_DIR);
    return std::filesystem::path(CHESS_ARTIFACTS_DIR) / file;
}

// An empty screen standing in for the menu, so leaving the game screen can be seen.
class StandInScene : public platform::Scene {};

// A headless app on a private folder of its own, with the game screen registered, a profile
// "Guest" in a fresh players database and the carried game data cleared.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("table");
        log_.emplace();
        StartApp();

        PlayerDbWriter writer;
        writer.OpenDB();
        writer.WriteToPlayers(PlayerDb::PlayerRecord(0, "Guest", "2", true));
        writer.CloseDB();
    }

    void TearDown() override {
        bot.reset();
        app.reset();
        log_.reset();
        ChessGameDataManager::Instance().ClearData();
        folder_.reset();
    }

    ChessGameData& Data() { return ChessGameDataManager::Instance().chessGameData; }

    // The game screen and a stand-in menu on a new headless app.
    void StartApp() {
        app = StartHeadlessApp(*folder_, 11);
        ASSERT_TRUE(app->Ok()) << app->Error();
        // Advertising overlays would cover the popups under test.
        app->ads().SetInterstitialAvailable(false);
        RegisterGameScene(*app);
        app->RegisterScene("Menu", [] { return std::make_unique<StandInScene>(); });
        bot = std::make_unique<platform::Automation>(*app);
    }

    // As the next run of the game finds things: a new app on the same folder, the stores opened
    // again, nothing carried over.
    void RestartApp() {
        bot.reset();
        app.reset();
        ChessGameDataManager::Instance().ClearData();
        StartApp();
    }

    // Fills the carried data for a new game and opens the game screen.
    void StartGame(const std::string& strength, bool humanWhite, bool friendGame = false,
                   int minutes = 30, int increment = 0) {
        FillNewGame(strength, humanWhite, friendGame, minutes * 60, increment);
        OpenGameScene();
    }

    // A friend game, White below, with only `seconds` on each clock: one to lose on time.
    void StartShortFriendGame(int seconds) {
        FillNewGame("", true, true, seconds, 0);
        OpenGameScene();
    }

    void FillNewGame(const std::string& strength, bool humanWhite, bool friendGame, int seconds,
                     int increment) {
        ChessGameData& data = Data();
        data.loadGame = true;
        data.newGame = true;
        data.AiStrength = friendGame ? std::string(FRIEND_GAME_STRENGTH) : strength;
        data.isHumanWhite = humanWhite;
        data.isHumanVsHuman = friendGame;
        data.initialTime = seconds;
        data.timeIncrement = increment;
        data.gameTitle = std::string("Guest") + (friendGame ? "-2" : "-1");
        data.startDate = "2026-01-01 10:00:00";
    }

    // Opens the screen on a game resumed after the given moves (coordinate texts).
    void ResumeGame(const std::string& strength, bool humanWhite,
                    const std::vector<std::string>& moves, bool friendGame = false,
                    int minutes = 30) {
        std::vector<std::uint16_t> played;
        Position position;
        for (const std::string& text : moves) {
            const std::uint16_t move = Find(position, text);
            ASSERT_NE(move, 0) << "no legal move " << text;
            played.push_back(move);
            position.MakeMove(move);
        }
        ChessGameData& data = Data();
        data.loadGame = true;
        data.newGame = false;
        data.AiStrength = friendGame ? std::string(FRIEND_GAME_STRENGTH) : strength;
        data.isHumanWhite = humanWhite;
        data.isHumanVsHuman = friendGame;
        data.initialTime = minutes * 60;
        data.moves = WriteMoves(played);
        std::vector<float> times(played.size(), 1000.0f);
        data.timeUsage = WriteTimeUsage(times);
        data.gameTitle = std::string("Guest") + (friendGame ? "-2" : "-1");
        OpenGameScene();
    }

    void OpenGameScene() {
        ASSERT_TRUE(app->LoadScene("GameScene"));
        app->Step();
        ASSERT_EQ(app->CurrentSceneName(), "GameScene");
    }

    static std::uint16_t Find(const Position& position, const std::string& coordinates) {
        MoveGenerator generator;
        for (std::uint16_t move : generator.GenerateLegalMoves(position, position.ColorToMove())) {
            std::string text = Move::ToCoordinateText(move);
            if (text == coordinates ||
                (coordinates.size() == 4 && text.substr(0, 4) == coordinates && text.size() == 5 &&
                 text[4] == 'q')) {
                return move;
            }
        }
        return 0;
    }

    static std::string QuadName(const std::string& square) {
        const int index = *SquareFromName(square);
        return "Quad File:" + std::to_string(index % 8) + " Rank:" + std::to_string(index / 8) +
               " ID:" + std::to_string(index);
    }

    static std::string PieceName(const std::string& square) {
        const int index = *SquareFromName(square);
        return "Piece File:" + std::to_string(index % 8) + " Rank:" + std::to_string(index / 8);
    }

    void TapSquare(const std::string& square) {
        std::string error;
        ASSERT_TRUE(bot->TapNode(QuadName(square), &error)) << error;
    }

    void Tap(const std::string& node) {
        std::string error;
        ASSERT_TRUE(bot->TapNode(node, &error)) << error << "\n" << bot->DescribeAround(node);
    }

    // Resign, confirmed in its popup.
    void Resign() {
        Tap("btnSurrender");
        bot->Advance(0.3f);
        Tap("resign_popup/btnResign");
    }

    // A move by taps, then the slide of the piece.
    void PlayMove(const std::string& coordinates) {
        TapSquare(coordinates.substr(0, 2));
        TapSquare(coordinates.substr(2, 2));
        bot->Advance(0.3f);
    }

    // What stands on a square: "Pawn W", ... or "" for an empty square.
    std::string PieceOn(const std::string& square) {
        platform::Node* node = bot->Find(PieceName(square));
        return node == nullptr ? std::string() : node->ReadText();
    }

    // The squares whose drawn piece differs from the placement of a FEN ("" when none do).
    std::string BoardDifference(const std::string& fen) {
        static const char* names[] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King"};
        Position position;
        position.LoadFEN(FEN(fen));
        std::string difference;
        for (int square = 0; square < 64; ++square) {
            const int kind = position.squareCentric.pieces[square];
            std::string expected;
            if (kind < 6) {
                expected = std::string(names[kind]) +
                           (position.squareCentric.Holds(square, PlayerColor::White) ? " W" : " B");
            }
            const std::string shown = PieceOn(SquareName(square));
            if (shown != expected)
                difference += SquareName(square) + ":" + shown + "/" + expected + " ";
        }
        return difference;
    }

    std::string Read(const std::string& name) {
        return bot->ReadText(name).value_or("<missing " + name + ">");
    }

    // The central position as the engine-details panel shows it.
    std::string CentralFen() {
        const std::string text = Read("FENText");
        return text.rfind("FEN: ", 0) == 0 ? text.substr(5) : text;
    }

    // Steps frames (a few milliseconds of real time each, so worker threads get their time) until
    // the condition holds; false after the real-time limit.
    bool RunUntil(const std::function<bool()>& condition, double realSeconds = 30.0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return true;
    }

    // The moves of the central position, as the engine-details panel lists them.
    std::vector<std::string> CentralMoves() {
        std::string text = Read("PGNText");
        std::vector<std::string> words;
        if (text.rfind("PGN: ", 0) != 0) return words;
        text = text.substr(5);
        std::string word;
        for (char c : text + " ") {
            if (c == ' ') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return words;
    }

    std::string Log() { return log_ ? log_->Text() : std::string(); }

    std::unique_ptr<platform::App> app;
    std::unique_ptr<platform::Automation> bot;

private:
    std::optional<TestFolder> folder_;
    std::optional<LogCapture> log_;
};

}  // namespace chess::testing
