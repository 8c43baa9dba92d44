/*
 * Keeps the dialogs' messages together as compile-time strings that are read without creating an
 * object.
 */
#pragma once

namespace chess {

// The texts of the profile and saved-game screens' dialogs. The already-taken messages are
// built by the screens around the name.
struct DialogTexts {
    static constexpr const char* invalidDifficulty = "Please choose a strength.";
    static constexpr const char* usernameIsRequired = "Please enter a username.";
    static constexpr const char* initialTimeIsRequired =
        "Please enter the initial time in minutes.";
    // One text covers a negative increment, a negative take-back limit and overlong times, so it
    // can't tell the player which field to correct.
    static constexpr const char* invalidNumber =
        "The increment and the take-back limit must be 0 or more, and the times must not be "
        "that long.";
    static constexpr const char* gameNameIsRequired = "Please enter a game name.";
    static constexpr const char* invalidSaveTime = "You can save the game on your own turn.";
    static constexpr const char* gameSaveSuccessfully = "The game was saved.";
    // Worded as a question, like deletionQuestion, so it needs a dialog that offers a choice
    // rather than a plain notice.
    static constexpr const char* gameNotSaved = "The game is not saved. Leave it anyway?";
    static constexpr const char* deletionQuestion =
        "Are you sure you want to delete this game? This action can not be undone.";
    // Promises that nothing was stored, so it suits only a change that failed as a whole.
    static constexpr const char* databaseError =
        "The players database could not be changed. Nothing was stored.";
    static constexpr const char* databaseReadError =
        "The players database could not be read. Please try again later.";
};

}  // namespace chess
