#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "PuzzleServer.h"
#include "menus/MenuTestSupport.h"
#include "persistence/AppConfig.h"
#include "persistence/SaveManager.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "puzzles/PuzzleBatch.h"

namespace chess::testing {

// A key of the service's form; only the test server knows it.
inline constexpr const char* TEST_KEY = "k3y0f50lowercaselettersanddigits0123456789abcdefgh";
inline constexpr const char* TEST_HOST = "puzzles.test";

// The fool's mate as a puzzle: White (the opponent) moves first, Black mates on move two.
inline Puzzle FoolsMate() {
    return {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            {"f2f3", "e7e5", "g2g4", "d8h4"},
            1000};
}

// A batch body of n copies of a puzzle, each with its id "<prefix>-<i>".
inline std::string MakeBatch(int n, const std::string& prefix, const Puzzle& puzzle = FoolsMate()) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        list.push_back({{"puzzleid", prefix + "-" + std::to_string(i)},
                        {"fen", puzzle.fen},
                        {"rating", puzzle.rating},
                        {"ratingdeviation", 80},
                        {"moves", puzzle.moves},
                        {"themes", {"mate"}}});
    }
    return nlohmann::json{{"puzzles", list}}.dump();
}

inline std::string MakeBatch(const std::vector<Puzzle>& puzzles, const std::string& prefix) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < puzzles.size(); ++i) {
        list.push_back({{"puzzleid", prefix + "-" + std::to_string(i)},
                        {"fen", puzzles[i].fen},
                        {"rating", puzzles[i].rating},
                        {"moves", puzzles[i].moves}});
    }
    return nlohmann::json{{"puzzles", list}}.dump();
}

// The id of the first puzzle of a stored batch ("" when absent).
inline std::string FirstId(std::string_view key) {
    if (!GetSettingsStore().HasKey(key)) return "";
    const auto root = nlohmann::json::parse(GetSettingsStore().GetString(key), nullptr, false);
    if (root.is_discarded()) return "<unreadable>";
    return root["puzzles"][0].value("puzzleid", "");
}

// The main menu on a headless app in front of the local puzzle server, with the service
// configured (or, with keyed false, no key at all, as a fresh installation).
class PuzzleMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        app->RegisterScene(SceneNames::GAME_PUZZLES,
                           [] { return std::make_unique<StandInScene>(); });
        server = std::make_unique<puzzleserver::PuzzleServer>(TEST_HOST, TEST_KEY,
                                                              MakeBatch(500, "served"));
        ASSERT_NE(server->Start(), 0);
        Configure(true);
    }

    void TearDown() override {
        server->Stop();
        MenuTest::TearDown();
    }

    void Configure(bool keyed, const std::string& key = TEST_KEY) {
        auto config = std::make_unique<AppConfig>();
        config->puzzleHost = TEST_HOST;
        config->puzzleEndpoint = server->Url();
        if (keyed) config->puzzleKey = SecretText(key);
        app->Keep(std::move(config));
    }

    // Runs frames in real time until no download has run for a few frames (a retry starts
    // from the completion of the first try), at most ten seconds.
    void WaitForDownloads() {
        for (int i = 0, idle = 0; i < 500 && idle < 5; ++i) {
            automation->AdvanceInRealTime(0.02f);
            idle = app->http.Running() > 0 ? 0 : idle + 1;
        }
    }

    void OpenMenuAndWait() {
        OpenMenu();
        WaitForDownloads();
    }

    static bool Stored(std::string_view key) { return GetSettingsStore().HasKey(key); }

    std::unique_ptr<puzzleserver::PuzzleServer> server;
};

}  // namespace chess::testing
