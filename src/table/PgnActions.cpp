/*
 * Turns a game into PGN text and passes it to the clipboard and, for an export, to the share sheet
 * too. Both routes first look up the players' names, then build the text with GameDataToPgn and
 * finish with a toast that admits when the profile could not be read. An export copies the text
 * before it writes the file, so a failed write still leaves the player with the PGN. Cutting a
 * game to its first moves is a separate step that changes only a copy.
 */
#include "table/PgnActions.h"

#include <filesystem>
#include <fstream>

#include "opponent/StrengthTable.h"
#include "persistence/DatabaseWork.h"
#include "persistence/GameRecordEncoding.h"
#include "persistence/GameRecordPgn.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"

namespace chess {
namespace {

// The toast of a copy, saying when the local player's name could not be read.
std::string CopiedToast(std::string copied, const PgnNames& names) {
    if (names.profileRead) return copied;
    // The full stop goes so the sentence can run on: "PGN copied to the clipboard." continues as
    // "PGN copied to the clipboard, naming you Player:".
    if (copied.ends_with('.')) copied.pop_back();
    return copied + ", naming you Player:\nthe players database could not be read.";
}

}  // namespace

PgnNames NamesForPgn(const ChessGameData& game) {
    // The profile that played the game, else the first one, for whom the menus act.
    PlayerDb::PlayerRecord player;
    const bool read = TryReading("reading the profile for PGN", [&](PlayerDbReader& reader) {
        player = reader.TryGetPlayersRecord(game.playerID);
        if (!player.isValid) player = reader.ReadFirstPlayer();
    });
    // A read that works but finds no profile also gives "Player", yet profileRead stays true and
    // the toast says nothing of it.
    const std::string local = player.isValid ? player.userName : "Player";
    // Either the flag or the strength value marks a friend's game, so the friend value is not
    // looked up as a computer strength.
    const std::string other = game.isHumanVsHuman || game.AiStrength == FRIEND_GAME_STRENGTH
                                  ? std::string("Opponent")
                                  : StrengthNameForReview(game.AiStrength);
    PgnNames names = game.isHumanWhite ? PgnNames{local, other} : PgnNames{other, local};
    names.profileRead = read;
    return names;
}

void CopyPgn(platform::App& app, const ChessGameData& soFar) {
    const PgnNames names = NamesForPgn(soFar);
    app.device.CopyToClipboard(GameDataToPgn(soFar, names.white, names.black, {}));
    app.popups().ShowToast(CopiedToast("Copied PGN to clipboard", names));
}

ChessGameData FirstMovesOf(const ChessGameData& game, std::size_t count) {
    const std::vector<std::uint16_t> moves = ReadMoves(game.moves);
    // Asking for the whole game or more returns it unchanged, result included, and keeps the cuts
    // below within range.
    if (count >= moves.size()) return game;
    ChessGameData cut = game;
    // Times are paired with the full move list before cutting, so the first count entries belong
    // to the moves that are kept.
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
    // The error code overload does not throw on failure; a missing folder shows up when the stream
    // is checked.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error is also seen by the check that follows.
    out.close();
    if (!out) {
        DevLog("Export PGN: " + file.string() + " could not be written");
        app.popups().ShowToast(CopiedToast("PGN copied to the clipboard.", names));
        return;
    }
    // The share sheet comes over the toast (the desktop stand-in says where the file is).
    app.popups().ShowToast(CopiedToast("PGN copied to the clipboard.", names));
    app.device.Share(file, "Chess game", names.white + " - " + names.black,
                     [](const std::string& result) { DevLog("Share result: " + result); });
}

}  // namespace chess
