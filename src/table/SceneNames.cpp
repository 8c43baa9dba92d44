/*
 * Guards screen changes by checking a name against the app's scenes before any fade starts.
 */
#include "table/SceneNames.h"

#include "platform/App.h"
#include "rules/DevLog.h"

namespace chess {

bool ScreenAvailable(platform::App& app, const std::string& sceneName) {
    if (app.HasScene(sceneName)) return true;
    DevLog("No screen named " + sceneName);
    app.popups().ShowToast("This screen is not available yet.");
    return false;
}

bool GoToScreen(platform::App& app, const std::string& sceneName, float speed) {
    // Leaves before the fade, so the current screen stays when the name is unknown.
    if (!ScreenAvailable(app, sceneName)) return false;
    app.FadeToScene(sceneName, speed);
    return true;
}

}  // namespace chess
