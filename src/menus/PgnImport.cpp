#include "menus/PgnImport.h"

#include "persistence/GameRecordPgn.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "persistence/SqlError.h"
#include "rules/DevLog.h"

namespace chess {

bool ImportPgnFromClipboard(platform::App& app) {
    const std::string text = app.device.ClipboardText();
    PlayerDb::PlayerRecord profile;
    try {
        PlayerDbReader reader;
        reader.OpenDB();
        profile = reader.ReadFirstPlayer();
        reader.CloseDB();
    } catch (const SqlError& e) {
        DevLog(std::string("Import PGN: profiles not read: ") + e.what());
    }
    if (!profile.isValid) {
        app.popups().ShowToast("Create a profile before importing games.", 3.0f);
        return false;
    }
    const PgnImport imported = GameRecordFromPgn(text, profile.playerID);
    if (!imported.record) {
        app.popups().ShowToast(text.empty() ? "The clipboard is empty." : imported.error, 4.0f);
        return false;
    }
    PlayerDbWriter writer;
    writer.OpenDB();
    try {
        writer.WriteToGamesRecords(*imported.record);
        writer.CloseDB();
    } catch (const SqlError& e) {
        writer.CloseDB();
        DevLog(std::string("Import PGN: not stored: ") + e.what());
        app.popups().ShowToast("The game could not be stored.", 3.0f);
        return false;
    }
    app.popups().ShowToast("Game imported: " + imported.record->gameTitle, 3.0f);
    return true;
}

}  // namespace chess
