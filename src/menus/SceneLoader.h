#pragma once

#include <string>

#include "platform/App.h"
#include "platform/Node.h"

namespace chess {

// Loads screens for the profile-based screens: the picture fades out over one second of real
// time, then the time scale is set back to normal and the screen is loaded. A node of the
// screen it serves, holding the fade overlay.
class SceneLoader : public platform::Node {
public:
    static constexpr float FADE_SECONDS = 1.0f;

    explicit SceneLoader(platform::App& app);

    void LoadScene(const std::string& sceneName);
    // The same by build index (the order of the screen table), leaving the time scale alone.
    void LoadScene(int buildIndex);
    bool IsLoading() const { return loading_; }

    // The screens in build order.
    static const std::vector<std::string>& BuildOrder();

private:
    void Begin(const std::string& sceneName, bool resetTimeScale);

    platform::App& app_;
    platform::Quad* fadeOut_;
    bool loading_ = false;
};

}  // namespace chess
