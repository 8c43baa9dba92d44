/*
 * Builds the interactive controls out of nodes. Constructors create the child nodes and mark the
 * control as a hit target; input hooks such as OnClick, OnKey and OnDrag change its state, Update
 * advances what moves with time, and Draw paints from that state. Setters with a notify flag let
 * code change a value without calling the listener. An open dropdown list is the exception to the
 * tree: it lives in a shared layer, so the dropdown has to remove it itself.
 */
#include "platform/Widgets.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"
#include "platform/Input.h"

namespace chess::platform {
namespace {

// Returns a reference, so one static serves both the setter and Dropdown::Open. It is null until a
// layer is set, and the node is not owned here.
Node*& DropdownLayerSlot() {
    static Node* layer = nullptr;
    return layer;
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of a character. In "aé", which
// is 3 bytes long, index 3 goes to 1 and index 1 to 0.
size_t PreviousCodePoint(const std::string& text, size_t index) {
    if (index == 0) return 0;
    --index;
    while (index > 0 && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) --index;
    return index;
}

// Counterpart of PreviousCodePoint: in "aé" index 1 goes to 3. At or past the end it returns the
// size.
size_t NextCodePoint(const std::string& text, size_t index) {
    if (index >= text.size()) return text.size();
    ++index;
    while (index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) ++index;
    return index;
}

// Counts the bytes that begin a character, so "aé" gives 2. A letter followed by a combining mark
// counts as two.
size_t CodePointCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

}  // namespace

// Affects lists opened from now on; one already open stays in the layer it was added to.
void SetDropdownLayer(Node* layer) { DropdownLayerSlot() = layer; }

ClickArea::ClickArea(std::string nodeName, Vec2 areaSize, Color fill)
    : Quad(std::move(nodeName), areaSize, fill) {
    hitTarget = true;
}

Button::Button(std::string nodeName, Vec2 buttonSize, std::string caption, Color fill)
    : Quad(std::move(nodeName), buttonSize, fill), normalColor(fill), pressedColor(fill) {
    hitTarget = true;
    cornerRadius = palette::CORNER_RADIUS;
    // Accent buttons have their own pressed colour. Other fills go a fifth of the way to black at
    // the same alpha, so a channel of 0.5 becomes 0.4 and a clear fill stays clear.
    if (fill == palette::ACCENT)
        pressedColor = palette::ACCENT_PRESSED;
    else
        pressedColor = Lerp(fill, Color(0, 0, 0, fill.a), 0.2f);
    // Built from name, because nodeName has already been moved into the base.
    label = Add<Text>(name + " Label", std::move(caption), 40.0f, palette::TEXT);
    label->size = buttonSize;
}

// Overwrites the opacity of the children present now. A child added later, such as an icon, is not
// dimmed until this is called again, and enabling sets them all to 1.
void Button::SetInteractable(bool usable) {
    interactable = usable;
    opacity = usable ? 1.0f : 0.8f;
    const float content = usable ? 1.0f : DISABLED_CONTENT_OPACITY;
    for (size_t i = 0; i < ChildCount(); ++i) Child(i)->opacity = content;
}

void Button::SetStyle(Style style) {
    style_ = style;
    if (style == Style::Outline) {
        // The border takes over the fill colour, so this must happen before the fill is cleared
        // below. A clear fill falls back to the standard border colour.
        borderColor = normalColor.a > 0 ? normalColor : palette::BORDER;
        borderWidth = 3.0f;
        normalColor = Color(0, 0, 0, 0);
        pressedColor = Color(1, 1, 1, 0.08f);
    }
}

// A second call reuses the existing icon node. The caption is looked at only here, so set it first
// if the icon is to stand beside it.
Sprite* Button::SetIcon(SpriteRef picture, float iconSize) {
    if (icon == nullptr) icon = Add<Sprite>(name + " Icon");
    icon->size = {iconSize, iconSize};
    icon->SetSprite(std::move(picture));
    icon->preserveAspect = true;
    if (!label->text.empty()) {
        // Leaves 24 units between the left edge and the icon: a button 400 wide with a 48 icon
        // puts its centre at -200 + 24 + 24 = -152.
        icon->position = {-size.x * 0.5f + 24.0f + iconSize * 0.5f, 0.0f};
    }
    return icon;
}

void Button::Draw(Graphics& graphics, const DrawState& state) {
    Color fill = pressed_ ? pressedColor : normalColor;
    // Uses the flag in the draw state, not the button's own field.
    if (!state.interactable) fill = fill.Desaturated();
    DrawWithFill(graphics, state, fill);
}

void Button::OnClick() {
    if (onClick) onClick();
}

BusyDots::BusyDots(std::string nodeName, float dotSize, Color dotColor)
    : Node(std::move(nodeName)) {
    // A dot size of 20 gives a gap of 12, a total width of 84 and dot centres at -32, 0 and 32.
    const float gap = dotSize * 0.6f;
    size = {3.0f * dotSize + 2.0f * gap, dotSize};
    for (int i = 0; i < 3; ++i) {
        auto* dot =
            Add<Quad>(name + " Dot" + std::to_string(i + 1), Vec2{dotSize, dotSize}, dotColor);
        dot->cornerRadius = dotSize * 0.5f;
        dot->position = {(static_cast<float>(i) - 1.0f) * (dotSize + gap), 0.0f};
        dots_[i] = dot;
    }
    // Sets the starting opacities, so the dots do not show at full strength before the first real
    // update.
    Update(0.0f, 0.0f);
}

void BusyDots::Update(float, float realDelta) {
    // One wave a second; each dot lags the one before it by a third of it.
    constexpr float PI = 3.14159265f;
    phase_ = std::fmod(phase_ + realDelta, 1.0f);
    for (int i = 0; i < 3; ++i) {
        // Only the positive half of the wave brightens a dot; for the other half it rests at 0.3.
        // At phase 0.25 the first dot is at 1.0 and the other two are at 0.3.
        const float wave = std::sin(2.0f * PI * (phase_ - static_cast<float>(i) / 3.0f));
        dots_[i]->opacity = 0.3f + 0.7f * std::max(0.0f, wave);
    }
}

Toggle::Toggle(std::string nodeName, Vec2 toggleSize, std::string caption)
    : Node(std::move(nodeName)) {
    size = toggleSize;
    hitTarget = true;
    label = Add<Text>(name + " Label", std::move(caption), 34.0f, palette::TEXT);
    label->anchor = TextAnchor::MiddleLeft;
    // Keeps 130 units on the right for the switch. Moving the centre left by half of that lines
    // the label up with the toggle's left edge: at width 500 it spans -250 to 120.
    label->size = {toggleSize.x - 130.0f, toggleSize.y};
    label->position = {-65.0f, 0.0f};
}

// Setting the current value returns before the callback, so a listener that sets the same value
// again does not loop. The knob is not moved here; Update slides it.
void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) return;
    isOn = on;
    if (notify && onValueChanged) onValueChanged(isOn);
}

void Toggle::Update(float, float realDelta) {
    const float target = isOn ? 1.0f : 0.0f;
    // The full travel takes 0.12 seconds at constant speed, so a delta of 0.03 moves the knob a
    // quarter of the way. The min and max below stop it from overshooting.
    const float step = realDelta / 0.12f;
    knob_ = knob_ < target ? std::min(target, knob_ + step) : std::max(target, knob_ - step);
}

void Toggle::Draw(Graphics& graphics, const DrawState& state) {
    const Rect box = state.ToCanvas(LocalRect());
    // One vertical scale sizes both directions, so the track keeps its shape under uneven scaling.
    const float unit = std::abs(state.scale.y);
    const float trackW = 104.0f * unit, trackH = 56.0f * unit;
    const Rect track{box.x + box.w - trackW, box.y + (box.h - trackH) * 0.5f, trackW, trackH};
    Color fill = Lerp(offColor, onColor, knob_);
    if (!state.interactable) fill = fill.Desaturated();
    fill.a *= state.alpha;
    graphics.FillRect(track, fill, trackH * 0.5f);
    const float knob = trackH - 10.0f * unit;
    // In unscaled units the knob is 46 wide and travels 104 - 46 - 10 = 48, from 5 to 53, which
    // leaves a margin of 5 at either end.
    const float x = track.x + 5.0f * unit + (trackW - knob - 10.0f * unit) * knob_;
    graphics.FillRect({x, track.y + 5.0f * unit, knob, knob}, palette::TEXT.WithAlpha(state.alpha),
                      knob * 0.5f);
}

InputField::InputField(std::string nodeName, Vec2 fieldSize, std::string placeholderText)
    : Quad(std::move(nodeName), fieldSize, Color::Hex("#1e1c1a")) {
    hitTarget = true;
    clipChildren = true;
    cornerRadius = 12.0f;
    borderColor = palette::BORDER;
    borderWidth = 3.0f;
    textNode = Add<Text>(name + " Text", "", 34.0f, palette::TEXT);
    textNode->anchor = TextAnchor::MiddleLeft;
    // Pinned by its left edge with no width, so text grows to the right and Draw can scroll it by
    // changing x alone.
    textNode->pivot = {0.0f, 0.5f};
    textNode->size = {0.0f, fieldSize.y};
    textNode->position = {-fieldSize.x * 0.5f + 22.0f, 0.0f};
    placeholder = Add<Text>(name + " Placeholder", std::move(placeholderText), 34.0f,
                            palette::TEXT_SECONDARY);
    placeholder->anchor = TextAnchor::MiddleLeft;
    placeholder->size = {fieldSize.x - 44.0f, fieldSize.y};
}

// Applies neither the character limit nor the integer filter, which belong to typed text. The
// listener is called even when the text is the same.
void InputField::SetValue(std::string text, bool notify) {
    value = std::move(text);
    caret_ = value.size();
    textNode->text = value;
    placeholder->active = value.empty();
    if (notify && onValueChanged) onValueChanged(value);
}

// Shared end of every typed edit. Resetting the blink keeps the caret visible right after a key.
void InputField::Changed() {
    textNode->text = value;
    placeholder->active = value.empty() && !focused_;
    blink_ = 0.0f;
    if (onValueChanged) onValueChanged(value);
}

void InputField::OnFocus(bool focused) {
    // Repeated calls with the same state are dropped, so onEndEdit runs once for each time focus
    // is lost.
    if (focused_ == focused) return;
    focused_ = focused;
    blink_ = 0.0f;
    borderColor = focused ? palette::ACCENT : palette::BORDER;
    placeholder->active = value.empty() && !focused;
    if (focused) {
        // Limitation: a tap puts the caret at the end, not under the finger.
        caret_ = value.size();
    } else if (onEndEdit) {
        onEndEdit(value);
    }
}

// Filters the input, cuts it to the limit, then inserts it. The caret is a byte offset into value
// and has to stay on a character boundary, so the cut is made on one too.
void InputField::OnTextInput(std::string_view typed) {
    std::string accepted;
    for (char c : typed) {
        if (contentType == ContentType::Integer) {
            // A minus is accepted only as the very first character and only if there is none yet:
            // with "12" and the caret at 0, typing it gives "-12".
            const bool sign =
                c == '-' && caret_ == 0 && accepted.empty() && value.find('-') == std::string::npos;
            if (!(c >= '0' && c <= '9') && !sign) continue;
        }
        // Line breaks are dropped to keep the field to one line. Testing single bytes cannot split
        // a character, since these values do not occur inside a multi-byte UTF-8 sequence.
        if (c == '\n' || c == '\r') continue;
        accepted.push_back(c);
    }
    if (accepted.empty()) return;
    if (characterLimit > 0) {
        // The limit counts characters, not bytes. Comparing first avoids an unsigned wrap when
        // SetValue has put in more than the limit. With limit 5 and 3 characters present, room is
        // 2, and "é1z" is cut to the 3 bytes of "é1".
        const size_t room =
            characterLimit > CodePointCount(value) ? characterLimit - CodePointCount(value) : 0;
        size_t end = 0, count = 0;
        while (end < accepted.size() && count < room) {
            end = NextCodePoint(accepted, end);
            ++count;
        }
        accepted.resize(end);
        if (accepted.empty()) return;
    }
    value.insert(caret_, accepted);
    caret_ += accepted.size();
    Changed();
}

// Backspace and Delete remove a whole character, however many bytes it has. Movement keys restart
// the blink but do not call the listener.
void InputField::OnKey(int keyCode) {
    switch (static_cast<Key>(keyCode)) {
        case Key::Backspace:
            if (caret_ > 0) {
                const size_t start = PreviousCodePoint(value, caret_);
                value.erase(start, caret_ - start);
                // Moved before Changed, so a listener sees a caret that fits the shortened text.
                caret_ = start;
                Changed();
            }
            break;
        case Key::Delete:
            if (caret_ < value.size()) {
                value.erase(caret_, NextCodePoint(value, caret_) - caret_);
                Changed();
            }
            break;
        case Key::Left:
            caret_ = PreviousCodePoint(value, caret_);
            blink_ = 0;
            break;
        case Key::Right:
            caret_ = NextCodePoint(value, caret_);
            blink_ = 0;
            break;
        case Key::Home:
            caret_ = 0;
            blink_ = 0;
            break;
        case Key::End:
            caret_ = value.size();
            blink_ = 0;
            break;
        default:
            break;
    }
}

void InputField::Update(float, float realDelta) {
    blink_ += realDelta;
    // A blink lasts 1.06 seconds; Draw shows the caret for the first 0.53 of it.
    if (blink_ >= 1.06f) blink_ -= 1.06f;
}

void InputField::Draw(Graphics& graphics, const DrawState& state) {
    Quad::Draw(graphics, state);
    if (!focused_) return;
    // The caret stands after the text up to it, measured with the text's own font.
    const float unit = std::abs(state.scale.y) * graphics.ViewScale();
    // Measured at the pixel size on screen, then divided back into the field's units: at view
    // scale 2 and node scale 1, a width of 120 pixels becomes 60.
    const int pixelSize = static_cast<int>(std::lround(textNode->fontSize * unit));
    int caretPixels = 0;
    if (TTF_Font* font = graphics.Fonts().Get(textNode->style, pixelSize);
        font != nullptr && caret_ > 0) {
        int h = 0;
        TTF_SizeUTF8(font, value.substr(0, caret_).c_str(), &caretPixels, &h);
    }
    const float caretX = caretPixels / graphics.ViewScale() / std::abs(state.scale.x);
    // Keep the caret inside the field by sliding the text.
    const float visible = size.x - 44.0f;
    // In a field 400 wide, 356 units are visible. A caret at 400 scrolls the text by 44; moving it
    // back to 20 brings the scroll down to 20.
    if (caretX - scrollX_ > visible) scrollX_ = caretX - visible;
    if (caretX < scrollX_) scrollX_ = caretX;
    textNode->position.x = -size.x * 0.5f + 22.0f - scrollX_;
    // Returns only after scrolling, so the text follows the caret even while the bar is hidden.
    if (blink_ >= 0.53f) return;
    const Vec2 top =
        state.ToCanvas(Vec2{textNode->position.x + caretX, -textNode->fontSize * 0.6f});
    const float height = textNode->fontSize * 1.2f * std::abs(state.scale.y);
    // The caret is painted by the field itself, so it sets its own clip here and restores the
    // inherited one afterwards.
    graphics.SetClip(state.ToCanvas(LocalRect()));
    graphics.FillRect(
        {top.x, std::min(top.y, top.y + height), 3.0f * std::abs(state.scale.x), std::abs(height)},
        palette::TEXT.WithAlpha(state.alpha));
    graphics.SetClip(state.clip);
}

Dropdown::Dropdown(std::string nodeName, Vec2 dropdownSize, std::vector<std::string> choices)
    : Button(std::move(nodeName), dropdownSize, {}, Color::Hex("#1e1c1a")),
      options(std::move(choices)) {
    borderColor = palette::BORDER;
    borderWidth = 3.0f;
    cornerRadius = 12.0f;
    label->fontSize = 34.0f;
    label->anchor = TextAnchor::MiddleLeft;
    // Leaves 20 units free on the left and 80 on the right.
    label->size = {dropdownSize.x - 100.0f, dropdownSize.y};
    label->position = {-30.0f, 0.0f};
    SetValue(0, false);
}

// The list lives in the shared layer and its handlers hold this pointer, so it must not outlive
// the dropdown.
Dropdown::~Dropdown() { Close(); }

void Dropdown::SetOptions(std::vector<std::string> choices) {
    options = std::move(choices);
    // Keeps the selection where possible: value 4 with three options becomes 2. The inner max
    // keeps the upper bound from going below 0 for an empty list, which then clears the label.
    SetValue(std::clamp(value, 0, std::max(0, static_cast<int>(options.size()) - 1)), false);
}

// An index out of range clears the caption but leaves value alone and calls nobody. The caption is
// rewritten even for an unchanged index, because SetOptions may have changed its text.
void Dropdown::SetValue(int index, bool notify) {
    if (index < 0 || index >= static_cast<int>(options.size())) {
        label->text.clear();
        return;
    }
    const bool changed = index != value;
    value = index;
    label->text = options[static_cast<size_t>(index)];
    if (notify && changed && onValueChanged) onValueChanged(value);
}

std::string Dropdown::ReadText() const { return label->text; }

void Dropdown::OnClick() {
    if (IsOpen())
        Close();
    else
        Open();
}

// Does nothing without a layer or when already open. The list is built afresh each time, so it
// reflects the current options and value.
void Dropdown::Open() {
    Node* layer = DropdownLayerSlot();
    if (layer == nullptr || IsOpen()) return;
    auto holder = std::make_unique<Node>(name + " List");
    holder->sortGroup = true;
    Node* list = holder.get();
    auto* outside = list->Add<ClickArea>(name + " Outside", Vec2{CANVAS_WIDTH, CANVAS_HEIGHT});
    outside->pivot = {0, 0};
    outside->onClick = [this] { Close(); };
    const Rect own = CanvasRect();
    // The 16 is a margin of 8 above and below the entries: five options of 88 give 456.
    const float height = optionHeight * static_cast<float>(options.size()) + 16.0f;
    // Goes above only if it does not fit below and there is room above; when neither side fits, it
    // goes below.
    const bool below = own.y + own.h + height <= CANVAS_HEIGHT || own.y < height;
    auto* panel = list->Add<Quad>(name + " Panel", Vec2{own.w, height}, palette::PANEL);
    panel->pivot = {0, 0};
    // These are canvas coordinates used as a local position, so the list lines up only if the
    // layer's origin and scale match the canvas.
    panel->position = {own.x, below ? own.y + own.h + 6.0f : own.y - height - 6.0f};
    panel->cornerRadius = 12.0f;
    panel->borderColor = palette::BORDER;
    panel->borderWidth = 3.0f;
    panel->hitTarget = true;
    for (size_t i = 0; i < options.size(); ++i) {
        auto* option = panel->Add<Button>(
            name + " Option " + std::to_string(i), Vec2{own.w - 16.0f, optionHeight}, options[i],
            static_cast<int>(i) == value ? palette::ACCENT : Color(0, 0, 0, 0));
        option->pivot = {0, 0};
        option->position = {8.0f, 8.0f + optionHeight * static_cast<float>(i)};
        option->cornerRadius = 10.0f;
        option->label->fontSize = 34.0f;
        option->label->anchor = TextAnchor::MiddleLeft;
        option->label->size = {own.w - 64.0f, optionHeight};
        option->label->pivot = {0, 0};
        option->label->position = {24.0f, 0.0f};
        // Picking the current entry just closes the list, as SetValue reports changes only. Close
        // comes last because this handler belongs to a button inside the list it destroys.
        option->onClick = [this, i] {
            SetValue(static_cast<int>(i));
            Close();
        };
    }
    // The raw pointer stays valid after the move below, which hands ownership to the layer but
    // leaves the node in place.
    list_ = list;
    layer->AddChild(std::move(holder));
}

void Dropdown::Close() {
    if (list_ != nullptr) list_->Destroy();
    list_ = nullptr;
}

ScrollView::ScrollView(std::string nodeName, Vec2 viewSize, Axis scrollAxis)
    : Quad(std::move(nodeName), viewSize, Color(0, 0, 0, 0)), axis(scrollAxis) {
    hitTarget = true;
    clipChildren = true;
    content = Add<Node>(name + " Content");
    // With the pivot at the top left, Place can set the content's corner directly from the offset.
    content->pivot = {0, 0};
    content->size = viewSize;
    ListLayout list;
    list.axis = scrollAxis;
    list.crossAlign = ListLayout::Align::Start;
    content->layout = list;
    Place();
}

// Content of 1200 in a view of 500 gives 700; shorter content gives 0, so the clamps that use this
// always have a valid range.
float ScrollView::MaxOffset() {
    const float length = axis == Axis::Vertical ? content->size.y : content->size.x;
    const float view = axis == Axis::Vertical ? size.y : size.x;
    return std::max(0.0f, length - view);
}

void ScrollView::SetOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, MaxOffset());
    Place();
}

void ScrollView::ScrollToEnd() {
    // Without this, the size would still be that of the last layout and would miss items just
    // added.
    Node::UpdateLayout(*content);
    SetOffset(MaxOffset());
}

float ScrollView::NormalizedPosition() {
    const float max = MaxOffset();
    // Also avoids dividing by zero when everything fits.
    return max <= 0.0f ? 1.0f : offset_ / max;
}

// Stretches the content across the view on the other axis and moves it against the offset, so a
// larger offset shows later items.
void ScrollView::Place() {
    const Rect own = LocalRect();
    if (axis == Axis::Vertical) {
        content->size.x = size.x;
        content->position = {own.x, own.y - offset_};
    } else {
        content->size.y = size.y;
        content->position = {own.x - offset_, own.y};
    }
}

void ScrollView::Update(float, float) {
    // Content can shrink without a call to SetOffset. With a view of 500 and an offset of 700,
    // shrinking to 900 brings the offset to 400.
    offset_ = std::clamp(offset_, 0.0f, MaxOffset());
    Place();
}

void ScrollView::OnDrag(Vec2 canvasDelta) {
    const DrawState state = ComputeDrawState();
    // Converts canvas movement to the view's own units, so the content keeps up with the finger:
    // at scale 0.5 a drag of 10 scrolls by 20. Snapping waits for the end of the drag.
    const float delta = axis == Axis::Vertical ? canvasDelta.y / std::abs(state.scale.y)
                                               : canvasDelta.x / std::abs(state.scale.x);
    SetOffset(offset_ - delta);
}

// Snaps first, then clamps, so the end stays reachable when it is not a multiple: with a step of
// 90 and a maximum of 230, 230 rounds to 270 and is clamped back to 230.
void ScrollView::OnDragEnd() { SetOffset(Snapped(offset_)); }

// Positive steps go towards the start. A wheelStep below half of snapStep would round back to the
// row it came from.
void ScrollView::OnWheel(float steps) { SetOffset(Snapped(offset_ - steps * wheelStep)); }

float ScrollView::Snapped(float offset) const {
    return snapStep > 0.0f ? std::round(offset / snapStep) * snapStep : offset;
}

}  // namespace chess::platform
