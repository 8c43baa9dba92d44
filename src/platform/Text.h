#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Atlas.h"
#include "platform/Graphics.h"
#include "platform/Node.h"

struct SDL_Texture;

namespace chess::platform {

// One piece of marked-up text: a run of characters in one colour and size, or an inline icon.
struct TextRun {
    std::string text;  // empty for an icon or a line break
    Color color;
    float sizeFactor = 1.0f;  // from <size=N%>
    int icon = -1;            // from <sprite=N>
    bool lineBreak = false;
};

// Reads the three tags of the text renderer: <color=#rrggbb[aa]>...</color>, <size=N%>...</size>
// and <sprite=N>. Tags nest; anything that is not one of them stays as written.
std::vector<TextRun> ParseMarkup(const std::string& markup, const Color& baseColor);
// The text without its tags (icons dropped), as a person would read it.
std::string StripMarkup(const std::string& markup);

// The inline icons of the text renderer, numbered as the <sprite=N> tags use them.
void SetTextIcons(std::vector<SpriteRef> icons);
const std::vector<SpriteRef>& TextIcons();

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label. The anchor places the text inside the node's rectangle (or on its position when
// the node has no size) and aligns its lines. fontSize is in the node's units; with wrap the
// lines break at the node's width.
class Text : public Node {
public:
    explicit Text(std::string nodeName = {}, std::string content = {}, float fontSize = 34.0f,
                  Color textColor = palette::TEXT);
    ~Text() override;

    std::string text;
    float fontSize;
    FontStyle style = FontStyle::Regular;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool wrap = false;
    // A text too large for the node's rectangle (its width, and its height when it wraps) is
    // drawn smaller, and a plain line then ends in an ellipsis. Only with a size.
    bool fitToBox = true;

    bool Draws() const override { return !text.empty(); }
    void Draw(Graphics& graphics, const DrawState& state) override;
    std::string_view TypeName() const override { return "Text"; }
    std::string ReadText() const override { return text; }
    // Size of the drawn text in canvas units, as of the last frame it was drawn.
    Vec2 DrawnSize() const { return drawnSize_; }
    // Where it was drawn in canvas units, as of the last frame it was drawn.
    Rect DrawnRect() const { return drawnRect_; }

private:
    struct CacheKey {
        std::string text;
        int pixelSize = 0;
        int wrapPixels = 0;
        FontStyle style = FontStyle::Regular;
        Color color;
        TextAnchor anchor = TextAnchor::MiddleCenter;
        int boxWidth = 0;
        int boxHeight = 0;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey key_;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0;
    int textureH_ = 0;
    Vec2 drawnSize_;
    Rect drawnRect_;
};

// Renders marked-up text into a new RGBA surface (null for empty text); lines are aligned
// left, centre or right (-1, 0, 1). A text larger than maxSide pixels either way is cut there
// (cut, when given, says so).
SDL_Surface* RenderMarkupSurface(FontCache& fonts, const std::string& markup, const Color& color,
                                 int pixelSize, FontStyle style, int wrapPixels, int align,
                                 int maxSide, bool* cut = nullptr);

}  // namespace chess::platform
