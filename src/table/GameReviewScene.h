#pragma once

#include <functional>
#include <memory>

#include "platform/App.h"
#include "table/GameReviewUI.h"

namespace chess {

// "GameReviewScene": a finished game stepped through on the watched game table. The menus put
// their slide-in menu on top of it.
class GameReviewScene : public platform::Scene {
public:
    // What a screen flow above the table puts on the review screen once it has started.
    using Addition = std::function<void(platform::App&, GameReviewScene&)>;

    explicit GameReviewScene(Addition addition = {}) : addition_(std::move(addition)) {}
    void Start(platform::App& app) override;
    void Update(platform::App&, float, float) override;

    GameReviewUI& UI() { return *ui_; }

private:
    Addition addition_;
    std::unique_ptr<GameReviewUI> ui_;
};

platform::App::SceneFactory GameReviewSceneFactory(GameReviewScene::Addition addition = {});
// Registers the review screen on the app, once.
void RegisterGameReviewScene(platform::App& app, GameReviewScene::Addition addition = {});

}  // namespace chess
