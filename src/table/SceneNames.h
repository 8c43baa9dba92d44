#pragma once

#include <string>

namespace chess {

namespace platform {
class App;
}

// The screens, loaded by these names.
struct SceneNames {
    static constexpr const char* MENU = "Menu";
    static constexpr const char* GAME_SCENE = "GameScene";
    static constexpr const char* GAME_PUZZLES = "GamePuzzles";
    static constexpr const char* GAME_REVIEW_SCENE = "GameReviewScene";
    static constexpr const char* REVIEW_GAME_SCENE = "ReviewGameScene";
    static constexpr const char* START_SCENE = "StartScene";
    static constexpr const char* HOME_SCENE = "HomeScene";
    static constexpr const char* GAME_CREATION_SCENE = "GameCreationScene";
    static constexpr const char* LOAD_GAME_SCENE = "LoadGameScene";
    static constexpr const char* GAME_MANAGER_SCENE = "GameManagerScene";
    static constexpr const char* PROFILE_SELECTION_SCENE = "ProfileSelectionScene";
    static constexpr const char* PROFILE_CREATION_SCENE = "ProfileCreationScene";
    static constexpr const char* PROFILE_MANAGER_SCENE = "ProfileManagerScene";
};

// The popups of the game table and the menus, shown by these ids. The rewards' own popups keep
// their ids beside them (they sit below the table).
struct PopupIds {
    static constexpr const char* PROMOTION = "promotion_popup";
    static constexpr const char* RESULT = "result_popup";
    static constexpr const char* SAVE_EXIT = "save_exit_popup";
    static constexpr const char* RESIGN = "resign_popup";
    static constexpr const char* ENGINE_MISSING = "engine_missing_popup";
    static constexpr const char* PUZZLES_EXIT = "puzzles_exit_popup";
    static constexpr const char* PLAY_COMPUTER = "play_computer_popup";
    static constexpr const char* PLAY_A_FRIEND = "play_a_friend_popup";
    static constexpr const char* RESUME = "resume_popup";
    static constexpr const char* EXIT = "exit_popup";
};

// Fade speed factors of the tabbed menu and the game screens.
inline constexpr float FADE_SPEED = 2.0f;
inline constexpr float FADE_SPEED_FAST = 4.0f;

// True when the screen exists; otherwise logs it, tells the player it is not available yet and
// gives false.
bool ScreenAvailable(platform::App& app, const std::string& sceneName);
// Fades to the screen (see App::FadeToScene) when it exists; false, with the message above,
// when it does not.
bool GoToScreen(platform::App& app, const std::string& sceneName, float speed = FADE_SPEED);

}  // namespace chess
