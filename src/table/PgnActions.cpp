#include "table/PgnActions.h"

#include <filesystem>
#include <fstream>

#include "opponent/StrengthTable.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/GameRecordPgn.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/SqlError.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

// The profile that played the game, else the first one, for whom the menus act; nothing when
// there is none or the database fails.
std::optional<PlayerDb::PlayerRecord> PlayerOf(const ChessGameData& game) {
    PlayerDbReader reader;
    reader.OpenDB();
    try {
        PlayerDb::PlayerRecord player = reader.TryGetPlayersRecord(game.playerID);
        if (!player.isValid) player = reader.ReadFirstPlayer();
        reader.CloseDB();
        if (player.isValid) return player;
    } catch (const SqlError& e) {
        reader.CloseDB();
        DevLog(std::string("PGN: profiles not read: ") + e.what());
    }
    return std::nullopt;
}

}  // namespace

PgnNames NamesForPgn(const ChessGameData& game) {
    const auto profile = PlayerOf(game);
    const std::string local = profile ? profile->userName : "Player";
    const std::string other = game.isHumanVsHuman || game.AiStrength == FRIEND_GAME_STRENGTH
                                  ? std::string("Opponent")
                                  : StrengthNameForReview(game.AiStrength);
    return game.isHumanWhite ? PgnNames{local, other} : PgnNames{other, local};
}

void CopyPgn(platform::App& app, const ChessGameData& soFar) {
    const PgnNames names = NamesForPgn(soFar);
    app.device.CopyToClipboard(GameDataToPgn(soFar, names.white, names.black, {}));
    app.popups().ShowToast("Copied PGN to clipboard");
}

ChessGameData FirstMovesOf(const ChessGameData& game, std::size_t count) {
    const std::vector<std::uint16_t> moves = ReadMoves(game.moves);
    if (count >= moves.size()) return game;
    ChessGameData cut = game;
    const std::vector<std::int32_t> times =
        PairTimeUsageWithMoves(ReadTimeUsage(game.timeUsage), moves.size());
    cut.moves = WriteMoves(std::span(moves).first(count));
    const std::vector<float> kept(times.begin(),
                                  times.begin() + static_cast<std::ptrdiff_t>(count));
    cut.timeUsage = WriteTimeUsage(kept);
    cut.gameResult.clear();
    cut.gameResultCode.clear();
    return cut;
}

void ExportPgn(platform::App& app, const ChessGameData& game,
               std::span<const PositionEvaluation> evaluations) {
    const PgnNames names = NamesForPgn(game);
    const std::string text = GameDataToPgn(game, names.white, names.black, evaluations);
    app.device.CopyToClipboard(text);
    const std::filesystem::path file = GetAppFolders().cache / "game.pgn";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        DevLog("Export PGN: " + file.string() + " could not be written");
        app.popups().ShowToast("PGN copied to the clipboard.");
        return;
    }
    // The share sheet comes over the toast (the desktop stand-in says where the file is).
    app.popups().ShowToast("PGN copied to the clipboard.");
    app.device.Share(file, "Chess game", names.white + " - " + names.black,
                     [](const std::string& result) { DevLog("Share result: " + result); });
}

}  // namespace chess
