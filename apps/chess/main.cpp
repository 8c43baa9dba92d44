// The game's entry point: parses the command line, starts the platform (window or headless),
// points the game's log and folders at the platform's, and opens the first screen, or runs an
// automation script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SceneRegistry.h"
#include "platform/App.h"
#include "platform/Automation.h"
#include "platform/Log.h"
#include "rules/AppFolders.h"
#include "rules/DevLog.h"
#include "table/BoardScript.h"

namespace {

// Runs an automation script with the board's words (tap-square) written out first; the
// expansion keeps line for line, so a failure names the line as written.
bool RunGameScript(chess::platform::App& app, const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text =
        chess::platform::Automation::ReadScriptFile(file, error);
    if (!text) {
        std::cout << error << "\n";
        return false;
    }
    std::string expanded;
    if (!chess::BoardScript::Expand(*text, expanded, &error)) {
        std::cout << error << "\n";
        return false;
    }
    std::istringstream script(expanded);
    chess::platform::Automation automation(app);
    return automation.RunScript(script, std::cout).ok;
}

}  // namespace

int main(int argc, char** argv) {
    const chess::CommandLine line =
        chess::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::cout << chess::CommandLineUsage();
        return 0;
    }
    if (!line.error.empty()) {
        std::cerr << "chess: " << line.error << "\n" << chess::CommandLineUsage();
        return 2;
    }

    chess::platform::AppConfig config;
    config.headless = line.headless;
    config.windowWidth = line.windowWidth;
    config.windowHeight = line.windowHeight;
    config.headlessWidth = line.headlessWidth;
    config.headlessHeight = line.headlessHeight;
    config.safeAreaTop = line.safeAreaTop;
    config.softwareRenderer = line.software;
    config.audio = !line.mute;
    config.seed = line.seed;
    // The app's folders: the flags, else its own defaults; the platform and the core share them.
    const chess::AppFolders defaults = chess::DefaultAppFolders();
    config.folders.privateData = line.dataDir.value_or(defaults.privateData);
    config.folders.readOnlyData = line.readOnlyDir.value_or(defaults.readOnlyData);
    config.folders.cache = line.cacheDir.value_or(defaults.cache);
    chess::platform::App app(config);
    if (!app.Ok()) {
        std::cerr << "chess: " << app.Error() << "\n";
        return 1;
    }
    // The game's core writes to the same log and uses the same folders as the platform.
    chess::SetDevLogSink([](std::string_view text) { chess::platform::Log(text); });
    chess::SetAppFolders({app.folders.privateData, app.folders.readOnlyData, app.folders.cache});

    chess::RegisterScenes(app);
    if (!app.Ok()) {  // a screen registered twice
        std::cerr << "chess: " << app.Error() << "\n";
        return 1;
    }
    std::string first = line.scene.value_or(chess::LaunchSceneName());
    if (line.gallery) first = "Gallery";
    if (!app.LoadScene(first)) {
        std::cerr << "chess: no screen named " << first << "\n";
        return 2;
    }
    app.Step();

    int exitCode = 0;
    if (line.script) {
        const bool ok = RunGameScript(app, *line.script);
        exitCode = ok ? 0 : 1;
        if (ok) std::cout << "script passed\n";
    } else if (line.frames) {
        for (int i = 1; i < *line.frames; ++i) app.Step();
    } else if (!line.headless) {
        exitCode = app.Run();
    }
    if (line.screenshot && !app.SaveScreenshot(*line.screenshot)) {
        std::cerr << "chess: cannot write " << line.screenshot->string() << "\n";
        exitCode = exitCode == 0 ? 1 : exitCode;
    }
    chess::SetDevLogSink({});
    return exitCode;
}
