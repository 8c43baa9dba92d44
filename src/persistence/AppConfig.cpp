#include "persistence/AppConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

constexpr std::uintmax_t MAX_CONFIG_BYTES = 1024 * 1024;

// The file's text, or nothing (logged) when it is not a regular file, cannot be read or is over
// the limit. The kind is checked on the open file, so a FIFO cannot block the start and a link to
// a device cannot feed it for ever; the read stops past the limit whatever the size claims.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        DevLog(name + " cannot be read; using the default configuration");
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        DevLog(name + " is not a regular file; using the default configuration");
        return std::nullopt;
    }
    std::string text;
    char buffer[64 * 1024];
    bool failed = false;
    while (text.size() <= MAX_CONFIG_BYTES) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (failed) {
        DevLog(name + " cannot be read; using the default configuration");
        return std::nullopt;
    }
    // A few settings fit in far less; a huge file would only be read whole at every start.
    if (text.size() > MAX_CONFIG_BYTES) {
        // A file still growing may be longer than it was at the start.
        const auto size = std::max<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size),
                                                   MAX_CONFIG_BYTES + 1);
        DevLog(name + " is larger than 1 MB (" + std::to_string(size) +
               " bytes); using the default configuration");
        return std::nullopt;
    }
    return text;
}

// The JSON reader's own messages quote the text near an error, which may be the key: only our
// own words and the byte offset reach the log.
nlohmann::json ReadConfigFile(const std::filesystem::path& file) {
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return nlohmann::json::object();
    const std::optional<std::string> text = ReadRegularFile(file);
    if (!text) return nlohmann::json::object();
    try {
        nlohmann::json value = nlohmann::json::parse(*text);
        if (value.is_object()) return value;
        DevLog(file.filename().string() + " is not a JSON object; using the default configuration");
    } catch (const nlohmann::json::parse_error& error) {
        DevLog(file.filename().string() + " is not valid JSON (near byte " +
               std::to_string(error.byte) + "); using the default configuration");
    }
    return nlohmann::json::object();
}

std::string Setting(const nlohmann::json& config, const char* member, const char* variable,
                    std::string fallback) {
    // A variable set to empty text counts as unset and lets the file decide. Empty text in the
    // file, however, is returned as it is and does not bring in the fallback.
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
        return value;
    }
    const auto found = config.find(member);
    if (found == config.end() || found->is_null()) return fallback;
    if (!found->is_string()) {
        DevLog(std::string("configuration member ") + member + " is not a text; ignored");
        return fallback;
    }
    return found->get<std::string>();
}

// Decides only which log line appears; a key that fails the test is still used.
bool LooksLikeKey(std::string_view key) {
    if (key.size() != 50) return false;
    for (const char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A line break would let a setting write request headers of its own.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

AppConfig LoadAppConfig(const std::filesystem::path& file) {
    const nlohmann::json config = ReadConfigFile(file);
    AppConfig result;
    result.puzzleHost = Setting(config, "puzzleHost", "CHESS_PUZZLE_HOST", "");
    result.puzzleEndpoint = Setting(config, "puzzleEndpoint", "CHESS_PUZZLE_ENDPOINT",
                                    "https://" + result.puzzleHost + "/?count=500");
    result.puzzleKey = SecretText(Setting(config, "puzzleKey", "CHESS_PUZZLE_KEY", ""));
    result.privacyPolicyUrl = Setting(config, "privacyPolicyUrl", "CHESS_PRIVACY_POLICY_URL", "");
    result.packageId =
        Setting(config, "packageId", "CHESS_PACKAGE_ID", AppConfig::DEFAULT_PACKAGE_ID);
    if (HasLineBreak(result.puzzleHost) || HasLineBreak(result.puzzleEndpoint) ||
        HasLineBreak(result.puzzleKey.Reveal())) {
        DevLog(
            "the puzzle service host, endpoint or key holds a line break; the puzzle service "
            "configuration is refused and no puzzles are downloaded");
        result.puzzleHost.clear();
        result.puzzleEndpoint = "https:///?count=500";
        result.puzzleKey = SecretText("");
    } else if (result.puzzleKey.Empty()) {
        DevLog("no puzzle service key configured; puzzle downloads will fail");
    } else if (!LooksLikeKey(result.puzzleKey.Reveal())) {
        DevLog("the puzzle service key is not 50 lower-case letters and digits; using it anyway");
    }
    return result;
}

const AppConfig& GetAppConfig() {
    // Loaded on the first call, with concurrent first callers waiting for it. Later changes to the
    // file or the environment have no effect until the program restarts.
    static const AppConfig config =
        LoadAppConfig(GetAppFolders().privateData / AppConfig::FILE_NAME);
    return config;
}

}  // namespace chess
