#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Node.h"
#include "platform/Widgets.h"

namespace chess::platform {

class App;

// The values a popup is shown with (its "in data").
using PopupValue = std::variant<bool, int64_t, double, std::string>;
using PopupData = std::vector<PopupValue>;
int64_t PopupInt(const PopupData& data, size_t index, int64_t fallback = 0);
bool PopupBool(const PopupData& data, size_t index, bool fallback = false);
double PopupNumber(const PopupData& data, size_t index, double fallback = 0.0);
std::string PopupString(const PopupData& data, size_t index, const std::string& fallback = {});

// A popup: a full-canvas layer with a 60 % black scrim and a centred card. Build makes the
// content once, when the popup is first shown; OnShowing runs at every show with its data.
class Popup {
public:
    virtual ~Popup() = default;

    virtual void Build(App& app) = 0;
    virtual void OnShowing(App&, const PopupData&) {}
    virtual void OnHidden(App&) {}

    const std::string& Id() const { return id_; }
    Node& Root() { return *root_; }
    // The card (null until MakeCard).
    Quad* Card() { return card_; }
    // Hides this popup through its manager.
    void Hide(bool animated = true);

protected:
    // The standard card: width 900, panel colour, border, corner radius 18, centred; a title
    // (56) at the top when given. Content goes under the card, in its units (origin at centre).
    Quad* MakeCard(float height, const std::string& title = {});
    // A button on the card: primary (accent) or secondary (outline).
    Button* AddButton(const std::string& name, const std::string& caption, Vec2 position,
                      bool primary = true, Vec2 buttonSize = {360.0f, 110.0f});
    // The cross in the card's upper right corner, "btnClose"; it hides the popup.
    Button* AddCloseButton();
    App* app_ = nullptr;

private:
    friend class PopupManager;
    std::string id_;
    Node* root_ = nullptr;
    Quad* card_ = nullptr;
    bool hiding_ = false;
};

// A ready-made popup: a title, a body text taken from the first value of its data, and an OK
// button that hides it.
class MessagePopup : public Popup {
public:
    explicit MessagePopup(std::string title = {}) : title_(std::move(title)) {}
    void Build(App& app) override;
    void OnShowing(App& app, const PopupData& data) override;

private:
    std::string title_;
    Text* body_ = nullptr;
};

// Shows popups by string id. Screens register their popups (they are dropped with the screen);
// app-wide popups stay registered. Show and hide are animated (0.2 s scale and fade, real time).
// The last shown popup is on top and takes the input.
class PopupManager {
public:
    using Factory = std::function<std::unique_ptr<Popup>()>;
    PopupManager(App& app, Node& layer, Node& toastLayer);
    ~PopupManager();

    void Register(const std::string& id, Factory factory, bool appWide = false);
    bool IsRegistered(const std::string& id) const { return factories_.count(id) > 0; }
    bool Show(const std::string& id, PopupData data = {});
    void Hide(const std::string& id, bool animated = true);
    void HideAll(bool animated = false);
    bool IsShown(const std::string& id) const;
    std::vector<std::string> ShownIds() const;
    Popup* Get(const std::string& id);
    float animationSeconds = 0.2f;

    // The device's short toast: a message near the bottom that fades after a few seconds.
    void ShowToast(const std::string& text, float seconds = 2.0f);
    std::string ToastText() const;

    // Called by the app when the screen changes.
    void OnSceneUnload();

private:
    struct Entry {
        Factory factory;
        bool appWide = false;
        std::unique_ptr<Popup> popup;
    };
    App& app_;
    Node& layer_;
    Node& toastLayer_;
    std::map<std::string, Entry> factories_;
    Node* toast_ = nullptr;
    Text* toastText_ = nullptr;
    uint64_t toastGeneration_ = 0;
};

}  // namespace chess::platform
