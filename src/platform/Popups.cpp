/*
 * Builds popups on first show, animates them in and out, and drives a single reusable toast.
 * Register stores a factory under a string id; Show calls it when no popup exists yet, hangs a
 * root node on the popup layer and fades it in. Hide runs the reverse, and only at its end does
 * the root go inactive and OnHidden run. The root's active flag and hiding_ together decide
 * whether a popup counts as shown. Registering alone builds nothing, so Hide and Get find no popup
 * before the first Show.
 */
#include "platform/Popups.h"

#include <algorithm>
#include <cmath>

#include "platform/App.h"
#include "platform/Log.h"

namespace chess::platform {

// Converts where it can: true gives 1, and a double loses its fraction toward zero, so 2.9 gives 2
// and -2.9 gives -2. A string or an index past the end gives the fallback.
int64_t PopupInt(const PopupData& data, size_t index, int64_t fallback) {
    if (index >= data.size()) return fallback;
    if (auto* v = std::get_if<int64_t>(&data[index])) return *v;
    if (auto* v = std::get_if<bool>(&data[index])) return *v ? 1 : 0;
    if (auto* v = std::get_if<double>(&data[index])) return static_cast<int64_t>(*v);
    return fallback;
}

bool PopupBool(const PopupData& data, size_t index, bool fallback) {
    if (index >= data.size()) return fallback;
    if (auto* v = std::get_if<bool>(&data[index])) return *v;
    if (auto* v = std::get_if<int64_t>(&data[index])) return *v != 0;
    return fallback;
}

double PopupNumber(const PopupData& data, size_t index, double fallback) {
    if (index >= data.size()) return fallback;
    if (auto* v = std::get_if<double>(&data[index])) return *v;
    if (auto* v = std::get_if<int64_t>(&data[index])) return static_cast<double>(*v);
    return fallback;
}

// Only strings and whole numbers convert; a bool or a double gives the fallback.
std::string PopupString(const PopupData& data, size_t index, const std::string& fallback) {
    if (index >= data.size()) return fallback;
    if (auto* v = std::get_if<std::string>(&data[index])) return *v;
    if (auto* v = std::get_if<int64_t>(&data[index])) return std::to_string(*v);
    return fallback;
}

void Popup::Hide(bool animated) {
    if (app_ != nullptr) app_->popups().Hide(id_, animated);
}

Quad* Popup::MakeCard(float height, const std::string& title) {
    auto* card = root_->Add<Quad>(id_ + " Card", Vec2{900.0f, height}, palette::PANEL);
    card->position = {CANVAS_WIDTH * 0.5f, CANVAS_HEIGHT * 0.5f};
    card->cornerRadius = palette::CORNER_RADIUS;
    card->borderColor = palette::BORDER;
    card->borderWidth = 3.0f;
    card->hitTarget = true;  // presses on the card's empty parts stop here
    if (!title.empty()) {
        auto* text = card->Add<Text>(id_ + " Title", title, 56.0f, palette::TEXT);
        text->style = FontStyle::Bold;
        text->position = {0.0f, -height * 0.5f + 80.0f};
    }
    card_ = card;
    return card;
}

Button* Popup::AddButton(const std::string& name, const std::string& caption, Vec2 position,
                         bool primary, Vec2 buttonSize) {
    Node* parent = card_ != nullptr ? static_cast<Node*>(card_) : root_;
    auto* button =
        parent->Add<Button>(name, buttonSize, caption, primary ? palette::ACCENT : palette::BORDER);
    button->position = position;
    if (!primary) button->SetStyle(Button::Style::Outline);
    return button;
}

// Call MakeCard first: the button hangs on the card and takes its place from the card's size. A
// 900 by 520 card puts it at (450 - 66, -260 + 66) = (384, -194).
Button* Popup::AddCloseButton() {
    auto* button = card_->Add<Button>("btnClose", Vec2{84.0f, 84.0f}, "", Color(0, 0, 0, 0));
    button->SetIcon(app_->Shape("cross"), 40.0f);
    button->position = {card_->size.x * 0.5f - 66.0f, -card_->size.y * 0.5f + 66.0f};
    button->onClick = [this] { Hide(); };
    return button;
}

void MessagePopup::Build(App&) {
    // Without a title the card is only as tall as the message and its button.
    const bool titled = !title_.empty();
    MakeCard(titled ? 520.0f : 400.0f, title_);
    body_ = Card()->Add<Text>(Id() + " Body", "", 34.0f, palette::TEXT);
    body_->size = {780.0f, 200.0f};
    body_->wrap = true;
    body_->position = {0.0f, titled ? -20.0f : -55.0f};
    auto* ok = AddButton(Id() + " OK", "OK", {0.0f, titled ? 170.0f : 115.0f});
    ok->onClick = [this] { Hide(); };
}

// With no data the text becomes empty, so the message of an earlier show does not linger.
void MessagePopup::OnShowing(App&, const PopupData& data) { body_->text = PopupString(data, 0); }

PopupManager::PopupManager(App& app, Node& layer, Node& toastLayer)
    : app_(app), layer_(layer), toastLayer_(toastLayer) {}

PopupManager::~PopupManager() = default;

// Registering an id again drops the popup already built, so the next Show makes one with the new
// factory. The root is destroyed first because it is reached through the popup object.
void PopupManager::Register(const std::string& id, Factory factory, bool appWide) {
    Entry& entry = factories_[id];
    if (entry.popup) entry.popup->Root().Destroy();
    entry.popup.reset();
    entry.factory = std::move(factory);
    entry.appWide = appWide;
}

bool PopupManager::Show(const std::string& id, PopupData data) {
    auto it = factories_.find(id);
    if (it == factories_.end()) {
        Log("No popup registered as " + id);
        return false;
    }
    Entry& entry = it->second;
    if (!entry.popup) {
        entry.popup = entry.factory();
        Popup& popup = *entry.popup;
        // Build relies on these fields: MakeCard names its nodes after id_ and adds them to root_,
        // and AddCloseButton takes its icon from app_. They must be set before Build runs.
        popup.id_ = id;
        popup.app_ = &app_;
        auto* root = layer_.Add<Node>(id);
        root->sortGroup = true;
        root->pivot = {0, 0};
        root->size = {CANVAS_WIDTH, CANVAS_HEIGHT};
        auto* scrim = root->Add<ClickArea>(id + " Scrim", root->size, Color(0, 0, 0, 0.6f));
        scrim->pivot = {0, 0};
        popup.root_ = root;
        popup.Build(app_);
    }
    Popup& popup = *entry.popup;
    Node& root = popup.Root();
    popup.hiding_ = false;
    root.active = true;
    root.interactable = true;
    root.blocksInput = true;
    root.MoveToFront();
    // Without this, the fade of a hide still running would reach its end and switch the popup off
    // again.
    app_.tweens.KillAll(root);
    root.opacity = 0.0f;
    app_.tweens.Fade(root, 1.0f, animationSeconds, {Ease::OutQuad, TimeKind::Real, 0.0f, {}});
    if (Quad* card = popup.Card()) {
        app_.tweens.KillAll(*card);
        card->scale = {0.9f, 0.9f};
        app_.tweens.Scale(*card, {1.0f, 1.0f}, animationSeconds,
                          {Ease::OutQuad, TimeKind::Real, 0.0f, {}});
    }
    popup.OnShowing(app_, data);
    return true;
}

// Does nothing for a popup that was never built, is inactive or is already on its way out, so a
// second call during the fade does not run OnHidden twice.
void PopupManager::Hide(const std::string& id, bool animated) {
    auto it = factories_.find(id);
    if (it == factories_.end() || !it->second.popup) return;
    Popup* popup = it->second.popup.get();
    Node& root = popup->Root();
    if (!root.active || popup->hiding_) return;
    popup->hiding_ = true;
    root.interactable = false;
    // A popup on its way out lets presses through to what it uncovers.
    root.blocksInput = false;
    app_.tweens.KillAll(root);
    // Both flags are reset before OnHidden, so a handler that shows the popup again is not undone
    // afterwards.
    auto finish = [this, popup] {
        popup->Root().active = false;
        popup->hiding_ = false;
        popup->OnHidden(app_);
    };
    if (!animated) {
        finish();
        return;
    }
    if (Quad* card = popup->Card()) {
        app_.tweens.KillAll(*card);
        app_.tweens.Scale(*card, {0.9f, 0.9f}, animationSeconds,
                          {Ease::InQuad, TimeKind::Real, 0.0f, {}});
    }
    app_.tweens.Fade(root, 0.0f, animationSeconds, {Ease::InQuad, TimeKind::Real, 0.0f, finish});
}

void PopupManager::HideAll(bool animated) {
    // ShownIds returns a copy, so OnHidden may show or hide popups without upsetting this loop.
    for (const std::string& id : ShownIds()) Hide(id, animated);
}

bool PopupManager::IsShown(const std::string& id) const {
    auto it = factories_.find(id);
    if (it == factories_.end() || !it->second.popup) return false;
    return it->second.popup->root_->active && !it->second.popup->hiding_;
}

std::vector<std::string> PopupManager::ShownIds() const {
    std::vector<std::string> ids;
    // Show names each root after its popup's id, which is how a child leads back to its entry.
    for (const auto& child : layer_.Children()) {
        if (child->active && !child->IsDestroyed() && IsShown(child->name))
            ids.push_back(child->name);
    }
    return ids;
}

// Null for an unknown id and also for a popup not built yet.
Popup* PopupManager::Get(const std::string& id) {
    auto it = factories_.find(id);
    return it == factories_.end() ? nullptr : it->second.popup.get();
}

// Destroys every built popup without calling OnHidden. App-wide ones keep their factory and are
// built afresh at the next Show, so pointers from Get do not survive a scene change.
void PopupManager::OnSceneUnload() {
    for (auto it = factories_.begin(); it != factories_.end();) {
        Entry& entry = it->second;
        if (entry.popup) {
            entry.popup->Root().Destroy();
            entry.popup.reset();
        }
        if (!entry.appWide) {
            it = factories_.erase(it);
        } else {
            ++it;
        }
    }
}

// A second toast reuses the same pill and cuts the first one short. With seconds = 2 it fades in
// over 0.15 s, starts to fade out at 2.15 s and is gone at 2.45 s.
void PopupManager::ShowToast(const std::string& text, float seconds) {
    if (toast_ == nullptr) {
        auto* pill = toastLayer_.Add<Quad>("Toast", Vec2{700.0f, 100.0f},
                                           Color::Hex("#3a3733").WithAlpha(0.95f));
        pill->position = {CANVAS_WIDTH * 0.5f, CANVAS_HEIGHT - 300.0f};
        pill->cornerRadius = 50.0f;
        pill->blocksInput = false;
        toastText_ = pill->Add<Text>("Toast Text", "", 32.0f, palette::TEXT);
        toastText_->size = {660.0f, 100.0f};
        toastText_->wrap = true;
        toast_ = pill;
    }
    Log("Toast: " + text);
    toastText_->text = text;
    // Widen the pill for longer texts, up to most of the canvas.
    toast_->size.x = std::clamp(static_cast<float>(text.size()) * 19.0f + 80.0f, 300.0f, 980.0f);
    toastText_->size.x = toast_->size.x - 40.0f;
    // Taller for a text that wraps, so its lines stay on the pill.
    const float lines =
        std::ceil(static_cast<float>(text.size()) * 17.0f / std::max(1.0f, toastText_->size.x));
    // 120 bytes on a 940 wide text make ceil(2040 / 940) = 3 lines, so 3 * 42 + 16 = 142 high; one
    // or two lines keep the 100.
    toastText_->size.y = std::max(100.0f, lines * 42.0f + 16.0f);
    toast_->size.y = toastText_->size.y;
    toast_->active = true;
    app_.tweens.KillAll(*toast_);
    toast_->opacity = 0.0f;
    const uint64_t generation = ++toastGeneration_;
    app_.tweens.Fade(*toast_, 1.0f, 0.15f, {Ease::OutQuad, TimeKind::Real, 0.0f, {}});
    app_.tweens.Fade(*toast_, 0.0f, 0.3f,
                     {Ease::InQuad, TimeKind::Real, 0.15f + seconds, [this, generation] {
                          // Only the latest toast may switch the pill off; a callback from an
                          // earlier one finds a higher generation.
                          if (generation == toastGeneration_) toast_->active = false;
                      }});
}

std::string PopupManager::ToastText() const {
    return toast_ != nullptr && toast_->active ? toastText_->text : std::string();
}

}  // namespace chess::platform
