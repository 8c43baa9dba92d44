/*
 * Fades the screen to black and then loads another one, by name or by index. Both LoadScene forms
 * meet in Begin, which starts the fade and a routine that waits the same time before switching.
 */
#include "menus/SceneLoader.h"

#include "platform/Routines.h"
#include "rules/DevLog.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

// The name is taken by value because the caller's string may be gone when the routine resumes.
// Waiting in real seconds works even with the game time stopped.
Routine LoadAfterFade(App* app, std::string sceneName, bool resetTimeScale) {
    co_await WaitRealSeconds(SceneLoader::FADE_SECONDS);
    if (resetTimeScale) app->SetTimeScale(1.0f);
    app->LoadScene(sceneName);
}

}  // namespace

SceneLoader::SceneLoader(App& app) : Node("SceneLoader"), app_(app) {
    pivot = {0.0f, 0.0f};
    size = {CANVAS_WIDTH, CANVAS_HEIGHT};
    drawOrder = 10000;  // over everything else of the screen
    fadeOut_ = Add<Quad>("FadeOut", size, Color(0, 0, 0, 1));
    fadeOut_->pivot = {0.0f, 0.0f};
    fadeOut_->hitTarget = true;  // no taps while leaving
    fadeOut_->drawOrder = drawOrder;
    fadeOut_->active = false;
    app_.SetTargetFrameRate(300);
}

// The position is the index: 0 is MENU and 6 is HOME_SCENE, so reordering changes what callers
// load.
const std::vector<std::string>& SceneLoader::BuildOrder() {
    static const std::vector<std::string> order = {
        SceneNames::MENU,
        SceneNames::GAME_SCENE,
        SceneNames::GAME_PUZZLES,
        SceneNames::GAME_REVIEW_SCENE,
        SceneNames::REVIEW_GAME_SCENE,
        SceneNames::START_SCENE,
        SceneNames::HOME_SCENE,
        SceneNames::GAME_CREATION_SCENE,
        SceneNames::LOAD_GAME_SCENE,
        SceneNames::GAME_MANAGER_SCENE,
        SceneNames::PROFILE_SELECTION_SCENE,
        SceneNames::PROFILE_CREATION_SCENE,
        SceneNames::PROFILE_MANAGER_SCENE,
    };
    return order;
}

void SceneLoader::LoadScene(const std::string& sceneName) { Begin(sceneName, true); }

void SceneLoader::LoadScene(int buildIndex) {
    const auto& order = BuildOrder();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) {
        DevLog("No screen with build index " + std::to_string(buildIndex));
        return;
    }
    // Unlike loading by name, this leaves the time scale as it is.
    Begin(order[buildIndex], false);
}

void SceneLoader::Begin(const std::string& sceneName, bool resetTimeScale) {
    // loading_ is not cleared again, so one loader performs one change and ignores later requests.
    if (loading_ || !ScreenAvailable(app_, sceneName)) return;
    loading_ = true;
    fadeOut_->active = true;
    fadeOut_->opacity = 0.0f;
    app_.tweens.Fade(*fadeOut_, 1.0f, FADE_SECONDS, {Ease::Linear, TimeKind::Real, 0.0f, {}});
    app_.routines.Start(*this, LoadAfterFade(&app_, sceneName, resetTimeScale));
}

}  // namespace chess
