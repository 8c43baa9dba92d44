#pragma once

#include <cstdint>
#include <string_view>

namespace chess {

// Every key of the settings store, as stored, with its default where it has one. Integers are
// read with GetInt, texts with GetString.
struct StoredKeys {
    // Texts.
    static constexpr std::string_view USERNAME = "username";       // current profile; default ""
    static constexpr std::string_view THEME_DATA = "_THEME_DATA";  // JSON; absent: theme 0 only
    static constexpr std::string_view COORDINATES_MANAGER = "_COORDINATES_MANAGER";
    static constexpr std::string_view HIGHLIGHT_LAST_MOVE_MANAGER = "_HIGHLIGHT_LAST_MOVE_MANAGER";
    static constexpr std::string_view LEGAL_MOVES_MANAGER = "_LEGAL_MOVES_MANAGER";
    static constexpr std::string_view VIBRATION_MANAGER = "_VIBRATION_MANAGER";
    static constexpr std::string_view SOUND_MANAGER = "_SOUND_MANAGER";
    // {"is_short_notation_on":false}; absent: off (the move lists show the display notation).
    static constexpr std::string_view NOTATION_MANAGER = "_NOTATION_MANAGER";
    static constexpr std::string_view PUZZLE_ARR1 = "game_puzzle_arr1";       // raw JSON batch 1
    static constexpr std::string_view PUZZLE_ARR2 = "game_puzzle_arr2";       // raw JSON batch 2
    static constexpr std::string_view LOAD_NEW_PUZZLES = "load_new_puzzles";  // "true" or absent
    static constexpr std::string_view GAME_PUZZLE = "game_puzzle";            // only ever deleted
    // {"rating":1500,"deviation":350,"volatility":0.06}: the player's puzzle rating (Glicko-2).
    static constexpr std::string_view PUZZLE_RATING = "puzzle_rating";
    // ["id", ...]: the rated puzzles played last, oldest first, at most 500.
    static constexpr std::string_view RECENT_PUZZLES = "recent_puzzles";
    // Local date and time (LocalDateTime.h); absent or empty: set to now.
    static constexpr std::string_view REWARD_CLAIM_DATETIME = "Reward_Claim_Datetime";
    // Followed by "<profile id>/<game title>": the milliseconds used on the running turn of that
    // saved game when the app was paused, then the game's start date, moves and times it holds for.
    static constexpr std::string_view PAUSED_TURN_PREFIX = "paused_turn/";

    // Integers.
    static constexpr std::string_view GEMS = "_GEMS";
    static constexpr std::string_view THEME_TYPE = "_THEME_TYPE";
    static constexpr std::string_view THEME_SELECTED = "_THEME_SELECTED";
    static constexpr std::string_view COUNTER_PUZZLE = "_COUNTER_PUZZLE";
    static constexpr std::string_view INDEX_PUZZLE = "_INDEX_PUZZLE";
    static constexpr std::string_view NEXT_REWARD_INDEX = "Next_Reward_Index";
    // The most puzzles solved in one puzzle race.
    static constexpr std::string_view PUZZLE_RACE_BEST = "puzzle_race_best";

    static constexpr std::int32_t DEFAULT_GEMS = 100;
    // Every other integer key defaults to 0, every other text key to "" or absent.
};

}  // namespace chess
