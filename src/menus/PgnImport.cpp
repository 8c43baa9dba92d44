/*
 * Turns the clipboard's text into a game record for the first profile and stores it, leaving early
 * with a message at the first step that fails.
 */
#include "menus/PgnImport.h"

#include "menus/Profiles.h"
#include "persistence/GameRecordPgn.h"

namespace chess {

bool ImportPgnFromClipboard(platform::App& app) {
    const std::string text = app.device.ClipboardText();
    const std::optional<PlayerDb::PlayerRecord> read = FirstProfile();
    if (!read) {
        SayDatabaseUnread(app);
        return false;
    }
    const PlayerDb::PlayerRecord& profile = *read;
    // The read worked but found no profile, so there is no playerID to file the game under.
    if (!profile.isValid) {
        app.popups().ShowToast("Create a profile before importing games.", 3.0f);
        return false;
    }
    const PgnImport imported = GameRecordFromPgn(text, profile.playerID);
    // Empty text is parsed like any other; only when no record results does it get its own message
    // instead of the parser's error.
    if (!imported.record) {
        app.popups().ShowToast(text.empty() ? "The clipboard is empty." : imported.error, 4.0f);
        return false;
    }
    if (!TryWriting("importing a game", [&](PlayerDbWriter& writer) {
            writer.WriteToGamesRecords(*imported.record);
        })) {
        app.popups().ShowToast("The game could not be stored.", 3.0f);
        return false;
    }
    app.popups().ShowToast("Game imported: " + imported.record->gameTitle, 3.0f);
    return true;
}

}  // namespace chess
