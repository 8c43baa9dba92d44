/*
 * Lays out captions and input widgets in one column, and translates the strength drop-down's index
 * to a stored code. Each Add call places a caption at nextY_, then its widget, and moves nextY_
 * on, so the order of calls is the order in the column. With top at 300, the first caption is at
 * 300, its field at 375 and the next caption at 490.
 */
#include "menus/FormLayout.h"

#include "opponent/StrengthTable.h"

namespace chess {

using namespace platform;

namespace {

constexpr float FIELD_WIDTH = 900.0f;
constexpr float FIELD_HEIGHT = 90.0f;
// From a caption's middle to its field's, and from a field's middle to the next caption's.
constexpr float CAPTION_GAP = 75.0f;
// With half a field being 45 and half a caption 20, a caption has 10 clear before its own field
// and a field has 50 before the next caption, which shows what belongs together.
constexpr float FIELD_GAP = 115.0f;

}  // namespace

FormLayout::FormLayout(Node& parent, float top) : parent_(parent), nextY_(top) {}

void FormLayout::Caption(const std::string& captionName, const std::string& caption) {
    auto* text = parent_.Add<Text>(captionName, caption, 30.0f, palette::TEXT_SECONDARY);
    text->anchor = TextAnchor::MiddleLeft;
    // Pivoting on the left edge lets half the leftover canvas width line the caption up with the
    // left side of the centred field.
    text->pivot = {0.0f, 0.5f};
    text->size = {FIELD_WIDTH, 40.0f};
    text->position = {(CANVAS_WIDTH - FIELD_WIDTH) / 2, nextY_};
    nextY_ += CAPTION_GAP;
}

InputField* FormLayout::AddField(const std::string& fieldName, const std::string& caption,
                                 const std::string& placeholder, InputField::ContentType type) {
    Caption(fieldName + " Caption", caption);
    auto* field = parent_.Add<InputField>(fieldName, Vec2{FIELD_WIDTH, FIELD_HEIGHT}, placeholder);
    field->contentType = type;
    field->position = {CANVAS_WIDTH / 2, nextY_};
    nextY_ += FIELD_GAP;
    return field;
}

Dropdown* FormLayout::AddDropdown(const std::string& dropdownName, const std::string& caption,
                                  std::vector<std::string> choices) {
    Caption(dropdownName + " Caption", caption);
    auto* dropdown =
        parent_.Add<Dropdown>(dropdownName, Vec2{FIELD_WIDTH, FIELD_HEIGHT}, std::move(choices));
    dropdown->position = {CANVAS_WIDTH / 2, nextY_};
    nextY_ += FIELD_GAP;
    return dropdown;
}

std::vector<std::string> StrengthDropdownOptions() {
    // The prompt shifts the strengths by one, which StrengthCodeOfDropdown takes back.
    std::vector<std::string> choices = {"Choose a strength"};
    for (const StrengthLevel& level : Strengths()) choices.emplace_back(level.name);
    return choices;
}

std::string StrengthCodeOfDropdown(int index) {
    // The prompt's index 0 becomes -1, so this relies on StrengthAt giving null outside the table.
    const StrengthLevel* level = StrengthAt(index - 1);
    return level != nullptr ? std::string(level->code) : std::string();
}

}  // namespace chess
