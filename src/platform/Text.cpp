/*
 * Turns marked-up strings into pixels and draws them as scene nodes. ParseMarkup splits a string
 * into runs of one look, RenderMarkupSurface lays the runs out on lines and paints them into a
 * surface, and Text::Draw turns that surface into a texture which it keeps until something in its
 * cache key changes. Inline icons come from one list shared by all labels. Set that list before
 * drawing labels that use it, because the key does not cover it and a cached texture keeps the
 * icons it was painted with.
 */
#include "platform/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Log.h"

namespace chess::platform {
namespace {

// A function-local static is built on first use, so the list exists however early SetTextIcons or
// TextIcons is called.
std::vector<SpriteRef>& IconStore() {
    static std::vector<SpriteRef> icons;
    return icons;
}

// Resolves the value of a color tag: a hex code that starts with '#', or one of the names below in
// lower case, either of them optionally in double quotes. Hex digits without the '#' are refused
// here, although Color::Parse alone would take them. An empty result makes ParseMarkup leave the
// tag in the text as written.
std::optional<Color> NamedColor(std::string_view value) {
    // The size test keeps a lone quote character, which is both front and back, from being cut as
    // if it were a pair.
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') return Color::Parse(value);
    static const std::pair<const char*, Color> NAMES[] = {
        {"white", Color(1, 1, 1)},      {"black", Color(0, 0, 0)},
        {"red", Color(1, 0, 0)},        {"green", Color(0, 0.5f, 0)},
        {"blue", Color(0, 0, 1)},       {"yellow", Color(1, 0.92f, 0.016f)},
        {"orange", Color(1, 0.65f, 0)}, {"grey", Color(0.5f, 0.5f, 0.5f)}};
    for (const auto& [name, colour] : NAMES) {
        if (value == name) return colour;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    uint32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops at the first character that is not a hex digit, so the end pointer must be
    // compared too; otherwise "12zz56" would pass as 0x12.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    // Six digits get an opaque alpha byte: "#ff8000" becomes 0xff8000ff, which is read below as
    // 255, 128, 0, 255.
    if (text.size() == 6) value = (value << 8) | 0xFF;
    return Color::Rgba8((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF,
                        value & 0xFF);
}

// Walks the string once with two separate stacks, one for colours and one for sizes, whose tops
// give the look of the text being collected. Since the stacks are independent, color and size tags
// may overlap without being properly nested. The bottom entries are the base look and are never
// popped, so back() is valid throughout.
std::vector<TextRun> ParseMarkup(const std::string& markup, const Color& baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> colours{baseColor};
    std::vector<float> sizes{1.0f};
    std::string current;
    // Closes the run collected so far. It has to be called before a stack changes or another run
    // is added, or the text would take the look of what follows it, or land out of order.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({current, colours.back(), sizes.back(), -1, false});
        current.clear();
    };
    size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '\n') {
            flush();
            // The break records the size in force, so that an empty line can be given the height
            // of that size.
            runs.push_back({{}, colours.back(), sizes.back(), -1, true});
            ++i;
            continue;
        }
        if (c == '<') {
            const size_t close = markup.find('>', i);
            if (close != std::string::npos) {
                const std::string_view tag(markup.data() + i + 1, close - i - 1);
                bool known = true;
                if (tag.starts_with("color=")) {
                    if (auto colour = NamedColor(tag.substr(6))) {
                        flush();
                        colours.push_back(*colour);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    // A closing tag without an opening one is swallowed and leaves the base colour
                    // in place.
                    if (colours.size() > 1) colours.pop_back();
                } else if (tag.starts_with("size=")) {
                    std::string_view value = tag.substr(5);
                    const bool percent = !value.empty() && value.back() == '%';
                    if (percent) value.remove_suffix(1);
                    float number = 0;
                    const auto r =
                        std::from_chars(value.data(), value.data() + value.size(), number);
                    if (percent && r.ec == std::errc() && r.ptr == value.data() + value.size() &&
                        number > 0) {
                        flush();
                        // Percentages multiply when nested: 50% inside 50% gives a factor of 0.25.
                        sizes.push_back(sizes.back() * number / 100.0f);
                    } else {
                        known = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag.starts_with("sprite=")) {
                    const std::string_view value = tag.substr(7);
                    int index = -1;
                    const auto r =
                        std::from_chars(value.data(), value.data() + value.size(), index);
                    // The index is not compared with the icon list here. A number beyond the list
                    // still takes up its width in the layout, but nothing is painted for it.
                    if (r.ec == std::errc() && r.ptr == value.data() + value.size() && index >= 0) {
                        flush();
                        runs.push_back({{}, colours.back(), sizes.back(), index, false});
                    } else {
                        known = false;
                    }
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown tag just the '<' is taken as text and scanning goes on right after it. In
        // "a < b <color=red>c" the first '<' pairs with the only '>', is not recognised and stays
        // literal, while the second one is still read as a tag.
        current.push_back(c);
        ++i;
    }
    flush();
    return runs;
}

std::string StripMarkup(const std::string& markup) {
    std::string plain;
    for (const TextRun& run : ParseMarkup(markup, Color())) {
        if (run.lineBreak) plain.push_back('\n');
        plain += run.text;
    }
    return plain;
}

void SetTextIcons(std::vector<SpriteRef> icons) { IconStore() = std::move(icons); }
const std::vector<SpriteRef>& TextIcons() { return IconStore(); }

namespace {

// A run placed on a line, after wrapping.
struct Piece {
    std::string text;
    Color color;
    TTF_Font* font = nullptr;
    // Stays -1 for text; an icon piece has no font and no text.
    int icon = -1;
    int width = 0;
    int ascent = 0;
    int descent = 0;  // positive, below the baseline
};

// Pieces on a line share one baseline, so ascent and descent are each the largest among them. An
// ascent of 0 means that nothing has given the line a height yet.
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    int ascent = 0;
    int descent = 0;
};

int Measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (font == nullptr || text.empty()) return 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// Splits a run at spaces, keeping each space with the word before it.
std::vector<std::string> Words(const std::string& text) {
    // Joining the words gives back the exact text. Each further space in a row becomes a word of
    // its own: "a  b" splits into "a ", " " and "b".
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        word.push_back(c);
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The start of the text that covers this many pixels (one character more, so the cut edge is
// filled).
std::string FittingPrefix(TTF_Font* font, const std::string& text, int pixels) {
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(font, text.c_str(), std::max(0, pixels), &extent, &count) != 0) return {};
    // Converts a count of characters into a count of bytes. Bytes of the form 10xxxxxx continue a
    // UTF-8 character, so they are taken together with its first byte and no character is split.
    // With 3 fitting characters the loop takes 4.
    size_t end = 0;
    for (int chars = 0; end < text.size() && chars <= count; ++chars) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

// Works in two passes: it first places the runs on lines to learn the total size, then creates the
// surface and paints it. The caller owns the result and must free it. Null is returned when a font
// cannot be had, when nothing has any width, or when the surface cannot be created; in the first
// two cases cut is left untouched.
SDL_Surface* RenderMarkupSurface(FontCache& fonts, const std::string& markup, const Color& color,
                                 int pixelSize, FontStyle style, int wrapPixels, int align,
                                 int maxSide, bool* cut) {
    const std::vector<TextRun> runs = ParseMarkup(markup, color);
    // Starting with one line keeps lines.back() valid from the first run on.
    std::vector<Line> lines(1);
    auto addPiece = [&](Piece piece) {
        Line& line = lines.back();
        line.width += piece.width;
        line.ascent = std::max(line.ascent, piece.ascent);
        line.descent = std::max(line.descent, piece.descent);
        // Merge with the previous piece of the same look, so a wrapped run renders once.
        if (!line.pieces.empty() && piece.icon < 0 && line.pieces.back().icon < 0 &&
            line.pieces.back().font == piece.font && line.pieces.back().color == piece.color) {
            line.pieces.back().text += piece.text;
            // The joined text is measured afresh, since kerning can make it differ from the sum of
            // its parts, and the line width is then added up again from its pieces.
            line.pieces.back().width = Measure(piece.font, line.pieces.back().text);
            line.width = 0;
            for (const Piece& p : line.pieces) line.width += p.width;
            return;
        }
        line.pieces.push_back(std::move(piece));
    };
    for (const TextRun& run : runs) {
        const int size = std::max(1, static_cast<int>(std::lround(pixelSize * run.sizeFactor)));
        TTF_Font* font = fonts.Get(style, size);
        if (font == nullptr) return nullptr;
        if (run.lineBreak) {
            // A line with nothing on it takes the height of the font in force at the break, so
            // blank lines keep their space.
            if (lines.back().ascent == 0) {
                lines.back().ascent = TTF_FontAscent(font);
                lines.back().descent = -TTF_FontDescent(font);
            }
            lines.emplace_back();
            continue;
        }
        if (run.icon >= 0) {
            Piece icon;
            icon.icon = run.icon;
            icon.color = run.color;
            icon.ascent = TTF_FontAscent(font);
            icon.descent = -TTF_FontDescent(font);
            // An icon is a square as high as a full line of the surrounding font, so it scales
            // with the size tags.
            icon.width = icon.ascent + icon.descent;
            if (wrapPixels > 0 && lines.back().width + icon.width > wrapPixels &&
                lines.back().width > 0) {
                lines.emplace_back();
            }
            addPiece(icon);
            continue;
        }
        for (const std::string& word : Words(run.text)) {
            Piece piece;
            piece.text = word;
            piece.color = run.color;
            piece.font = font;
            piece.width = Measure(font, word);
            piece.ascent = TTF_FontAscent(font);
            piece.descent = -TTF_FontDescent(font);
            // The line must already hold something before it is broken. A word wider than the wrap
            // width therefore gets a line to itself and sticks out, instead of leaving an empty
            // line above it; words are not split.
            if (wrapPixels > 0 && lines.back().width > 0 &&
                lines.back().width + piece.width > wrapPixels) {
                // A trailing space of the line does not count against the width.
                lines.emplace_back();
                // A lone space that falls on the break is dropped, so the new line does not start
                // with it.
                if (word == " ") continue;
            }
            addPiece(piece);
        }
    }
    int width = 0, height = 0;
    TTF_Font* baseFont = fonts.Get(style, pixelSize);
    for (Line& line : lines) {
        // Reached by a line that no break or piece gave a height, such as the one after a final
        // newline.
        if (line.ascent == 0 && baseFont != nullptr) {
            line.ascent = TTF_FontAscent(baseFont);
            line.descent = -TTF_FontDescent(baseFont);
        }
        width = std::max(width, line.width);
        height += line.ascent + line.descent;
    }
    if (width <= 0 || height <= 0) return nullptr;
    // Must be worked out before the two sizes are clamped below.
    if (cut != nullptr) *cut = width > maxSide || height > maxSide;
    width = std::min(width, maxSide);
    height = std::min(height, maxSide);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    int y = 0;
    for (const Line& line : lines) {
        if (y >= height) break;
        int x = align < 0 ? 0 : align == 0 ? (width - line.width) / 2 : width - line.width;
        x = std::max(0, x);  // a line cut at the edge keeps its start
        const int baseline = y + line.ascent;
        for (const Piece& piece : line.pieces) {
            if (x >= width) break;
            if (piece.icon >= 0) {
                const auto& icons = TextIcons();
                if (piece.icon < static_cast<int>(icons.size()) && icons[piece.icon].Valid()) {
                    const SpriteRef& ref = icons[piece.icon];
                    const auto* region = ref.atlas->Get(ref.index);
                    SDL_Rect src{region->x, region->y, region->w, region->h};
                    const int side = piece.ascent + piece.descent;
                    SDL_Rect dst{x, baseline - piece.ascent, side, side};
                    // Icons take the colour of the text around them (white shapes become that
                    // colour).
                    SDL_Surface* icons = ref.atlas->Surface();
                    SDL_SetSurfaceBlendMode(icons, SDL_BLENDMODE_BLEND);
                    SDL_SetSurfaceColorMod(icons, piece.color.R8(), piece.color.G8(),
                                           piece.color.B8());
                    SDL_BlitScaled(icons, &src, surface, &dst);
                    // The surface belongs to the atlas and is shared, so the tint is reset;
                    // otherwise it would colour the next use of the icons.
                    SDL_SetSurfaceColorMod(icons, 255, 255, 255);
                }
            } else if (!piece.text.empty()) {
                // Just a piece that crosses the right edge is shortened. This avoids rendering
                // glyphs far outside the surface, and the blit clips what still sticks out.
                const std::string shown = x + piece.width > width
                                              ? FittingPrefix(piece.font, piece.text, width - x)
                                              : piece.text;
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(
                    piece.font, shown.c_str(),
                    SDL_Color{piece.color.R8(), piece.color.G8(), piece.color.B8(), 255});
                if (glyphs != nullptr) {
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    // Glyphs are rendered opaque above, so the alpha of a color tag is applied
                    // here, when they are blended in.
                    if (piece.color.a < 1.0f) SDL_SetSurfaceAlphaMod(glyphs, piece.color.A8());
                    SDL_Rect dst{x, baseline - piece.ascent, glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, surface, &dst);
                    SDL_FreeSurface(glyphs);
                }
            }
            x += piece.width;
        }
        y += line.ascent + line.descent;
    }
    return surface;
}

// The parameter named size is the font size and hides the node's own size in here. The colour is
// set in the body because an inherited member cannot appear in the initialiser list.
Text::Text(std::string nodeName, std::string content, float size, Color textColor)
    : Node(std::move(nodeName)), text(std::move(content)), fontSize(size) {
    color = textColor;
}

Text::~Text() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

// Builds the key for this frame, renders again only if it differs from the stored one, then places
// the texture in the node's box. Text is rendered at its final pixel size rather than stretched,
// so a change of scale or view also leads to a new texture.
void Text::Draw(Graphics& graphics, const DrawState& state) {
    const float unit = std::abs(state.scale.y) * graphics.ViewScale();
    CacheKey key;
    key.text = text;
    key.pixelSize = static_cast<int>(std::lround(fontSize * unit));
    key.wrapPixels =
        wrap ? static_cast<int>(size.x * std::abs(state.scale.x) * graphics.ViewScale()) : 0;
    key.style = style;
    // Alpha is left out of the key and applied when the texture is drawn, so fading a label does
    // not render it again.
    key.color = color.WithAlpha(1.0f);
    key.anchor = anchor;
    if (fitToBox) {
        key.boxWidth = static_cast<int>(size.x * std::abs(state.scale.x) * graphics.ViewScale());
        key.boxHeight = static_cast<int>(size.y * unit);
    }
    // Returns before the cache is touched, so the texture and the last drawn rectangle stay as
    // they were.
    if (key.pixelSize < 2) return;
    if (!(key == key_)) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        // The anchors are listed row by row in threes: MiddleRight is 5, which gives column 2 and
        // row 1. Column minus 1 is the alignment that RenderMarkupSurface expects.
        const int column = static_cast<int>(anchor) % 3;
        bool cut = false;
        std::string shown = text;
        const auto render = [&](int pixels) {
            return RenderMarkupSurface(graphics.Fonts(), shown, key.color, pixels, style,
                                       key.wrapPixels, column - 1, graphics.MaxTextureSide(), &cut);
        };
        // Too wide (or, wrapped, too tall) for its box: smaller, down to a floor, then a plain
        // one-line text loses its end to an ellipsis.
        const auto overflows = [&](const SDL_Surface* surface) {
            if (surface == nullptr) return false;
            // The extra pixel absorbs rounding, as the box size was truncated to whole pixels. A
            // box size of 0 means no limit.
            if (key.boxWidth > 0 && surface->w > key.boxWidth + 1) return true;
            return wrap && key.boxHeight > 0 && surface->h > key.boxHeight + 1;
        };
        int pixels = key.pixelSize;
        SDL_Surface* surface = render(pixels);
        // Shrinking stops at 60 percent of the wanted size. From 40 pixels the tries are 36, 32,
        // 28, 25 and 24, each about a tenth smaller than the last. The wrap width stays the same,
        // so smaller text also fits more words on a line.
        const int floor = std::max(2, static_cast<int>(std::lround(key.pixelSize * 0.6)));
        while (overflows(surface) && pixels > floor) {
            pixels = std::max(floor, static_cast<int>(pixels * 0.9));
            SDL_FreeSurface(surface);
            surface = render(pixels);
        }
        // Text containing '<' is left out, because cutting from the end could break a tag in two
        // and show its remains.
        if (overflows(surface) && !wrap && shown.find('<') == std::string::npos) {
            std::string base = shown;
            while (overflows(surface) && !base.empty()) {
                // Drop one whole character (UTF-8), then trailing blanks.
                size_t end = base.size() - 1;
                while (end > 0 && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80) --end;
                base.erase(end);
                while (!base.empty() && base.back() == ' ') base.pop_back();
                // The loop ends at the latest when just the ellipsis is left, even if that is
                // still too wide.
                shown = base + "\u2026";
                SDL_FreeSurface(surface);
                surface = render(pixels);
            }
        }
        if (cut) {
            // Sits inside the rebuild, so the message appears once per rendering and not every
            // frame.
            Log("Text too large for one texture; drawn cut at " +
                std::to_string(graphics.MaxTextureSide()) + " pixels: \"" +
                StripMarkup(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\""));
        }
        if (surface != nullptr) {
            texture_ = graphics.CreateTexture(surface);
            textureW_ = surface->w;
            textureH_ = surface->h;
            SDL_FreeSurface(surface);
        }
        // Kept even when no texture came of it, so a text that cannot be drawn is given up
        // once instead of being tried again every frame.
        key_ = key;
    }
    if (texture_ == nullptr) return;
    const Vec2 drawn{textureW_ / graphics.ViewScale(), textureH_ / graphics.ViewScale()};
    // Dividing by the vertical scale turns canvas units into the node's own; the lower bound keeps
    // the division finite.
    drawnSize_ = drawn / std::max(std::abs(state.scale.y), 1e-6f);
    const Rect box = state.ToCanvas(LocalRect());
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    // For a box at 100 that is 200 wide and a text 80 wide, x is 100, 160 or 220. A box without
    // width centres the text on the node's position.
    const float x = column == 0   ? box.x
                    : column == 1 ? box.x + (box.w - drawn.x) * 0.5f
                                  : box.x + box.w - drawn.x;
    const float y = row == 0   ? box.y
                    : row == 1 ? box.y + (box.h - drawn.y) * 0.5f
                               : box.y + box.h - drawn.y;
    // Snap to whole pixels so glyphs stay crisp.
    const Vec2 offset = graphics.ViewOffset();
    const float scale = graphics.ViewScale();
    // Rounding happens in screen pixels and is then undone into canvas units: with no offset and a
    // scale of 1.5, an x of 10.2 becomes 15.3, then 15, then 10.
    const float px = std::round(offset.x + x * scale), py = std::round(offset.y + y * scale);
    drawnRect_ = {(px - offset.x) / scale, (py - offset.y) / scale, drawn.x, drawn.y};
    // The colours are already in the texture, so the tint is white and only carries the alpha of
    // the label and its parents' state.
    graphics.DrawTexture(texture_, nullptr, drawnRect_, Color(1, 1, 1, color.a * state.alpha));
}

}  // namespace chess::platform
