#pragma once

#include <functional>
#include <string>

#include "platform/App.h"
#include "platform/Widgets.h"

namespace chess {

// The small dialogs of the profile and saved-game screens: a card on a dimmed background that
// scales in ("Show") and out ("Hide"); a tap beside the card only pulses it ("Pouls").
class PopUpDialog : public platform::Node {
public:
    static constexpr float ANIMATION_SECONDS = 0.2f;

    PopUpDialog(platform::App& app, std::string nodeName);

    void Show();
    void SetMessage(const std::string& message);
    void BackGroundBtn();
    bool IsShown() const { return active && !hiding_; }

    platform::Text* messageText;

protected:
    // Hides the card, then runs `then`.
    void Hide(std::function<void()> then);
    platform::Button* AddCardButton(const std::string& buttonName, const std::string& caption,
                                    float x, bool primary);

    platform::App& app_;
    platform::Quad* card_;

private:
    bool hiding_ = false;
};

// A message with OK; the action, when set, runs after the dialog has closed.
class PopUpMessage : public PopUpDialog {
public:
    explicit PopUpMessage(platform::App& app, std::string nodeName = "PopUpMessage");

    void OkBtn();
    void SetAction(std::function<void()> action);
    // A message without an action, shown at once.
    void ShowText(const std::string& message);

    platform::Button* btnOk;

private:
    std::function<void()> action_;
};

// A question with Yes and No; the action gets the answer.
class PopUpYesNo : public PopUpDialog {
public:
    enum class Anwser { Yes = 0, No = 1 };

    explicit PopUpYesNo(platform::App& app, std::string nodeName = "PopUpYesNo");

    void YesBtn();
    void NoBtn();
    void SetAction(std::function<void(Anwser)> action);

    platform::Button* btnYes;
    platform::Button* btnNo;

private:
    void Answer(Anwser answer);
    std::function<void(Anwser)> action_;
};

}  // namespace chess
