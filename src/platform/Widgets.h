#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Atlas.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace chess::platform {

// An invisible (or coloured) rectangle that takes presses: a popup's scrim, a dropdown's
// outside area, a tappable list row.
class ClickArea : public Quad {
public:
    explicit ClickArea(std::string nodeName = {}, Vec2 areaSize = {},
                       Color fill = Color(0, 0, 0, 0));
    std::function<void()> onClick;
    bool Draws() const override { return color.a > 0.0f; }
    void OnClick() override {
        if (onClick) onClick();
    }
    std::string_view TypeName() const override { return "ClickArea"; }
};

// A push button: a rounded panel with a caption (and an optional icon). A click is a press and
// a release over it. Refused buttons are made unusable with SetInteractable(false), which draws
// them at opacity 0.8 with a greyer fill and dims what is on them (caption, icon and any other
// child) to DISABLED_CONTENT_OPACITY, so refused reads as refused at a glance.
class Button : public Quad {
public:
    enum class Style { Filled, Outline };
    static constexpr float DISABLED_CONTENT_OPACITY = 0.45f;
    Button(std::string nodeName, Vec2 buttonSize, std::string caption = {},
           Color fill = palette::ACCENT);

    std::function<void()> onClick;
    Color normalColor;   // the fill (the node colour is not used by buttons)
    Color pressedColor;  // the fill while pressed
    Text* label;         // child, centred
    Sprite* icon = nullptr;

    void SetInteractable(bool usable);
    void SetCaption(std::string caption) { label->text = std::move(caption); }
    void SetStyle(Style style);
    // Adds an icon left of the caption (or centred when there is no caption).
    Sprite* SetIcon(SpriteRef picture, float iconSize);
    bool IsPressed() const { return pressed_; }

    void Draw(Graphics& graphics, const DrawState& state) override;
    std::string_view TypeName() const override { return "Button"; }
    std::string ReadText() const override { return label->text; }
    void OnPress(Vec2) override { pressed_ = true; }
    void OnRelease(Vec2, bool) override { pressed_ = false; }
    void OnClick() override;

private:
    bool pressed_ = false;
    Style style_ = Style::Filled;
};

// An on/off switch with a label on its left. ReadText gives "on" or "off".
class Toggle : public Node {
public:
    Toggle(std::string nodeName, Vec2 toggleSize, std::string caption = {});

    bool isOn = false;
    std::function<void(bool)> onValueChanged;
    Color onColor = palette::ACCENT;
    Color offColor = palette::BORDER;
    Text* label;

    void SetIsOn(bool on, bool notify = true);
    bool Draws() const override { return true; }
    void Draw(Graphics& graphics, const DrawState& state) override;
    void Update(float, float realDelta) override;
    std::string_view TypeName() const override { return "Toggle"; }
    std::string ReadText() const override { return isOn ? "on" : "off"; }
    void OnClick() override { SetIsOn(!isOn); }

private:
    float knob_ = 0.0f;  // 0 off .. 1 on, eased towards isOn
};

// A one-line text field. A tap focuses it; typed text goes in at the caret (a blinking bar);
// Backspace, Delete, Left, Right, Home and End edit; Enter or a tap elsewhere ends the edit.
class InputField : public Quad {
public:
    enum class ContentType { Standard, Integer };
    InputField(std::string nodeName, Vec2 fieldSize, std::string placeholderText = {});

    std::string value;
    size_t characterLimit = 0;  // 0: none
    ContentType contentType = ContentType::Standard;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    Text* textNode;
    Text* placeholder;

    void SetValue(std::string text, bool notify = true);
    bool IsFocused() const { return focused_; }
    size_t Caret() const { return caret_; }

    void Draw(Graphics& graphics, const DrawState& state) override;
    void Update(float, float realDelta) override;
    std::string_view TypeName() const override { return "InputField"; }
    std::string ReadText() const override { return value; }
    bool TakesFocus() const override { return true; }
    void OnFocus(bool focused) override;
    void OnTextInput(std::string_view typed) override;
    void OnKey(int key) override;

private:
    void Changed();
    size_t caret_ = 0;
    bool focused_ = false;
    float blink_ = 0.0f;
    float scrollX_ = 0.0f;
};

// A button that opens a list of choices below (or above) it; choosing one closes the list and
// sets the value. The list's entries are named "<dropdown name> Option <index>".
class Dropdown : public Button {
public:
    Dropdown(std::string nodeName, Vec2 dropdownSize, std::vector<std::string> choices = {});
    ~Dropdown() override;

    std::vector<std::string> options;
    int value = 0;
    std::function<void(int)> onValueChanged;
    float optionHeight = 88.0f;

    void SetOptions(std::vector<std::string> choices);
    void SetValue(int index, bool notify = true);
    void Open();
    void Close();
    bool IsOpen() const { return list_ != nullptr; }
    void OnClick() override;
    std::string_view TypeName() const override { return "Dropdown"; }
    std::string ReadText() const override;

private:
    Node* list_ = nullptr;
};

// A window on a longer list: a vertical or horizontal list (content, with a ListLayout) that
// scrolls by dragging or the mouse wheel, clipped to the view's rectangle.
// Limitation: no inertia after a drag.
class ScrollView : public Quad {
public:
    using Axis = ListLayout::Axis;
    ScrollView(std::string nodeName, Vec2 viewSize, Axis scrollAxis = Axis::Vertical);

    Node* content;
    Axis axis;
    float wheelStep = 90.0f;
    // When set, a drag or a wheel turn comes to rest on a multiple of it (whole rows).
    float snapStep = 0.0f;

    float Offset() const { return offset_; }
    float MaxOffset();
    void SetOffset(float offset);
    void ScrollToStart() { SetOffset(0.0f); }
    // Lays the list out now, so items added this frame count, and shows its end (bottom or right).
    void ScrollToEnd();
    // 0 at the start, 1 at the end (1 when everything fits).
    float NormalizedPosition();

    bool Draws() const override { return color.a > 0.0f; }
    void Update(float, float) override;
    std::string_view TypeName() const override { return "ScrollView"; }
    bool HandlesDrag() const override { return true; }
    void OnDrag(Vec2 canvasDelta) override;
    void OnDragEnd() override;
    void OnWheel(float steps) override;

private:
    void Place();
    float Snapped(float offset) const;
    float offset_ = 0.0f;
};

// A busy mark: three dots that pulse one after the other (on real time, so they move while game
// time is paused). Sized to its dots; give it a panel behind it where it stands on a picture.
class BusyDots : public Node {
public:
    BusyDots(std::string nodeName, float dotSize, Color dotColor = palette::TEXT);

    Node* Dot(int index) const { return dots_[index]; }

    void Update(float, float realDelta) override;
    std::string_view TypeName() const override { return "BusyDots"; }

private:
    Node* dots_[3] = {nullptr, nullptr, nullptr};
    float phase_ = 0.0f;
};

// Where open dropdown lists go: a layer above the scene and the popups (set by the app).
void SetDropdownLayer(Node* layer);

}  // namespace chess::platform
