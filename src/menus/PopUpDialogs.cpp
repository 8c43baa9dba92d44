/*
 * Builds modal dialogs as a card over a dimming scrim, and runs them through a small cycle of
 * shown, hiding and inactive. Show and Hide drive it with tweens, and the hiding_ flag keeps a
 * second tap from starting another close. The derived dialogs add their buttons and pass their
 * action to Hide, which runs it only once the fade has ended.
 */
#include "menus/PopUpDialogs.h"

namespace chess {

using namespace platform;

namespace {

constexpr float CARD_HEIGHT = 520.0f;

}  // namespace

PopUpDialog::PopUpDialog(App& app, std::string nodeName) : Node(std::move(nodeName)), app_(app) {
    drawOrder = 60;
    auto* scrim = Add<ClickArea>(name + " Background", Vec2{CANVAS_WIDTH, CANVAS_HEIGHT},
                                 Color(0, 0, 0, 0.6f));
    scrim->position = {CANVAS_WIDTH / 2, CANVAS_HEIGHT / 2};
    scrim->onClick = [this] { BackGroundBtn(); };
    card_ = Add<Quad>(name + " Card", Vec2{900.0f, CARD_HEIGHT}, palette::PANEL);
    card_->position = {CANVAS_WIDTH / 2, CANVAS_HEIGHT / 2};
    card_->cornerRadius = palette::CORNER_RADIUS;
    card_->borderColor = palette::BORDER;
    card_->borderWidth = 3.0f;
    // Lets the card take taps itself, so only those beside it reach the scrim and cause the pulse.
    card_->hitTarget = true;
    messageText = card_->Add<Text>(name + " Message", "", 34.0f, palette::TEXT);
    messageText->size = {780.0f, 300.0f};
    messageText->wrap = true;
    messageText->position = {0.0f, -60.0f};
    active = false;
}

Button* PopUpDialog::AddCardButton(const std::string& buttonName, const std::string& caption,
                                   float x, bool primary) {
    auto* button = card_->Add<Button>(buttonName, Vec2{360.0f, 110.0f}, caption,
                                      primary ? palette::ACCENT : palette::BORDER);
    if (!primary) button->SetStyle(Button::Style::Outline);
    // The button centre lies at 260 - 100 = 160, so its top edge at 105 stays clear of the
    // message, which ends at -60 + 150 = 90.
    button->position = {x, CARD_HEIGHT / 2 - 100.0f};
    return button;
}

void PopUpDialog::SetMessage(const std::string& message) { messageText->text = message; }

void PopUpDialog::Show() {
    hiding_ = false;
    active = true;
    opacity = 0.0f;
    card_->scale = {0.85f, 0.85f};
    TweenOptions options;
    options.clock = TimeKind::Real;
    options.ease = Ease::OutQuad;
    app_.tweens.Fade(*this, 1.0f, ANIMATION_SECONDS, options);
    app_.tweens.Scale(*card_, {1.0f, 1.0f}, ANIMATION_SECONDS, options);
}

void PopUpDialog::Hide(std::function<void()> then) {
    // Ignoring a repeated call also drops its callback, so two quick taps on a button run the
    // action once.
    if (hiding_ || !active) return;
    hiding_ = true;
    interactable = false;
    TweenOptions options;
    options.clock = TimeKind::Real;
    options.onComplete = [this, then = std::move(then)] {
        // The state is reset before the callback runs, so the callback finds the dialog closed and
        // can show it again.
        active = false;
        interactable = true;
        hiding_ = false;
        if (then) then();
    };
    app_.tweens.Fade(*this, 0.0f, ANIMATION_SECONDS, options);
}

void PopUpDialog::BackGroundBtn() {
    // A pulse says the dialog wants an answer; it does not close.
    TweenOptions options;
    options.clock = TimeKind::Real;
    options.onComplete = [this] {
        TweenOptions back;
        back.clock = TimeKind::Real;
        app_.tweens.Scale(*card_, {1.0f, 1.0f}, 0.08f, back);
    };
    app_.tweens.Scale(*card_, {1.05f, 1.05f}, 0.08f, options);
}

PopUpMessage::PopUpMessage(App& app, std::string nodeName) : PopUpDialog(app, std::move(nodeName)) {
    btnOk = AddCardButton("btnOk", "OK", 0.0f, true);
    btnOk->onClick = [this] { OkBtn(); };
}

void PopUpMessage::SetAction(std::function<void()> action) { action_ = std::move(action); }

// Passes a copy, so the action stays set for the next showing until SetAction or ShowText replaces
// it.
void PopUpMessage::OkBtn() { Hide(action_); }

void PopUpMessage::ShowText(const std::string& message) {
    SetMessage(message);
    SetAction({});
    Show();
}

PopUpYesNo::PopUpYesNo(App& app, std::string nodeName) : PopUpDialog(app, std::move(nodeName)) {
    // Centres 200 to either side with a width of 360 leave a gap of 40 between the two buttons.
    btnYes = AddCardButton("btnYes", "Yes", -200.0f, true);
    btnNo = AddCardButton("btnNo", "No", 200.0f, false);
    btnYes->onClick = [this] { YesBtn(); };
    btnNo->onClick = [this] { NoBtn(); };
}

void PopUpYesNo::SetAction(std::function<void(Anwser)> action) { action_ = std::move(action); }

void PopUpYesNo::Answer(Anwser answer) {
    // The copy fixes the action at the moment of the tap; a SetAction during the fade affects only
    // later answers.
    auto action = action_;
    Hide([action, answer] {
        if (action) action(answer);
    });
}

void PopUpYesNo::YesBtn() { Answer(Anwser::Yes); }

void PopUpYesNo::NoBtn() { Answer(Anwser::No); }

}  // namespace chess
