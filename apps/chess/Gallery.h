#pragma once

#include <memory>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

// A screen that shows every part and widget of the platform layer, for people to look at and
// for the headless tests to drive. "GalleryNext" is a second screen to fade to and back.
class GalleryScene : public platform::Scene {
public:
    void Start(platform::App& app) override;
    void Update(platform::App& app, float gameDelta, float realDelta) override;
    void OnApplicationPause(platform::App& app, bool paused) override;

private:
    void BuildShapes(platform::App& app, platform::Node& root);
    void BuildControls(platform::App& app, platform::Node& root);
    void BuildActions(platform::App& app, platform::Node& root);

    int clicks_ = 0;
    int gameTicks_ = 0;
    int realTicks_ = 0;
    int pauses_ = 0;
    platform::Text* clicksText_ = nullptr;
    platform::Text* status_ = nullptr;
};

class GalleryNextScene : public platform::Scene {
public:
    void Start(platform::App& app) override;
};

inline constexpr const char* GALLERY_SCENE = "Gallery";
inline constexpr const char* GALLERY_NEXT_SCENE = "GalleryNext";

// Registers the two gallery screens and the gallery's popup.
void RegisterGallery(platform::App& app);

}  // namespace chess
