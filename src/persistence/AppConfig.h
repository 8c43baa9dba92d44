#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace chess {

// A secret text (the puzzle service's access key). It cannot be printed or turned into a string
// by accident: the only way to the text is Reveal(), used where the request header is built.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string value) : value_(std::move(value)) {}

    bool Empty() const { return value_.empty(); }
    std::string_view Reveal() const { return value_; }

private:
    std::string value_;
};

// Settings supplied with the build: "config.json" in the private data folder, each member
// overridden by its environment variable when that is set and not empty.
//
//   member             environment variable        default
//   puzzleHost         CHESS_PUZZLE_HOST           ""
//   puzzleEndpoint     CHESS_PUZZLE_ENDPOINT       "https://" + puzzleHost + "/?count=500"
//   puzzleKey          CHESS_PUZZLE_KEY            "" (no key: downloads will be refused)
//   privacyPolicyUrl   CHESS_PRIVACY_POLICY_URL    ""
//   packageId          CHESS_PACKAGE_ID            "com.example.chess"
//
// The key is never logged, shown or written anywhere by the app.
struct AppConfig {
    static constexpr const char* FILE_NAME = "config.json";
    static constexpr const char* DEFAULT_PACKAGE_ID = "com.example.chess";

    std::string puzzleEndpoint;
    std::string puzzleHost;
    SecretText puzzleKey;
    std::string privacyPolicyUrl;
    std::string packageId = DEFAULT_PACKAGE_ID;

    // The address of the store page of this app.
    std::string StoreAddress() const { return "market://details?id=" + packageId; }
};

// Reads the file (missing: defaults; unreadable, malformed or over 1 MB: a log line and
// defaults) and the environment.
AppConfig LoadAppConfig(const std::filesystem::path& file);
// The run's configuration, loaded from the private data folder on first use.
const AppConfig& GetAppConfig();

}  // namespace chess
