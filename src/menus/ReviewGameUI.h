#pragma once

#include <memory>
#include <string>

#include "menus/ListWithPreview.h"
#include "persistence/PlayerDb.h"
#include "platform/App.h"

namespace chess {

class FinishedGameItem;
class SceneLoader;

// "ReviewGameScene": the profile's finished games with a preview of the selected one's final
// position, its six info lines and the review button that slides in while a game is selected.
class ReviewGameUI : public platform::Scene {
public:
    static constexpr float SHOW_SECONDS = 0.35f;
    static constexpr float HIDE_SECONDS = 0.25f;

    void Start(platform::App& app) override;

    void PopulateScrollView();
    void ScrollViewItemBtn(FinishedGameItem& item);
    void LoadPositionPreview(std::int32_t gameID);
    void OnShowReview(bool isShow, float timer);
    void OnReview();
    void ReviewBtn();
    void OnBack();
    void GoBackBtn();
    void ChangeProfileBtn();

    std::unique_ptr<ListWithPreview> layout;
    platform::Button* btnReviewGame = nullptr;
    platform::Button* btnChangeProfile = nullptr;
    platform::Text* gameName = nullptr;
    platform::Text* aiStrenght = nullptr;
    platform::Text* creationDate = nullptr;
    platform::Text* gameResult = nullptr;
    platform::Text* timeControll = nullptr;
    platform::Text* movesPlayed = nullptr;
    PlayerDb::PlayerRecord playerRecord;
    int stt = 0;

private:
    void ResetInfo();
    // Fills the carried data from the selected game; false when it cannot be read.
    bool CarrySelectedGame();

    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
    bool fromHome_ = false;
    float shownX_ = 0.0f;
};

}  // namespace chess
