/*
 * Holds named pictures cut from one shared surface, draws them as nodes, and builds such surfaces
 * in memory from font glyphs or from per-pixel paint functions. A builder paints the cells,
 * records one region per cell and hands both to an atlas, which then owns the surface. A sprite
 * reference pairs a shared atlas with a region index, and drawing looks the region up by that
 * index. When the picture's size on screen differs from its region, the sprite usually resamples
 * the surface on the CPU and keeps the result as its own texture; otherwise it draws from the
 * atlas texture, which is created on first use.
 */
#include "platform/Atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <functional>

#include "platform/Graphics.h"
#include "platform/Log.h"

namespace chess::platform {

// Takes ownership of the surface, which may be null. Indices follow the order of the given
// regions, and if two share a name, the name finds the later one while both stay reachable by
// index.
SpriteAtlas::SpriteAtlas(SDL_Surface* surface, std::vector<Region> regions)
    : surface_(surface), regions_(std::move(regions)) {
    for (size_t i = 0; i < regions_.size(); ++i) byName_[regions_[i].name] = static_cast<int>(i);
}

SpriteAtlas::~SpriteAtlas() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

int SpriteAtlas::IndexOf(const std::string& regionName) const {
    auto it = byName_.find(regionName);
    return it == byName_.end() ? -1 : it->second;
}

// Returns null for an index out of range, including the -1 that IndexOf gives for an unknown name.
// The pointer refers into the atlas, so it must not outlive it.
const SpriteAtlas::Region* SpriteAtlas::Get(int index) const {
    if (index < 0 || index >= static_cast<int>(regions_.size())) return nullptr;
    return &regions_[static_cast<size_t>(index)];
}

// A texture belongs to the renderer that made it, so one is kept for the last renderer asked for
// and rebuilt when another is passed. The atlas keeps ownership, and a pointer obtained earlier is
// dead after such a change.
SDL_Texture* SpriteAtlas::Texture(SDL_Renderer* renderer) {
    if (texture_ != nullptr && textureRenderer_ == renderer) return texture_;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = surface_ != nullptr ? SDL_CreateTextureFromSurface(renderer, surface_) : nullptr;
    if (texture_ != nullptr) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    textureRenderer_ = renderer;
    return texture_;
}

SpriteRef SpriteRef::Named(std::shared_ptr<SpriteAtlas> atlas, const std::string& regionName) {
    // The index is looked up before the atlas pointer is moved into the result. An unknown name is
    // logged and yields index -1; a null atlas yields -1 without a log line.
    const int index = atlas ? atlas->IndexOf(regionName) : -1;
    if (atlas && index < 0) Log("No sprite named " + regionName);
    return {std::move(atlas), index};
}

std::string SpriteRef::Name() const {
    const SpriteAtlas::Region* region = atlas ? atlas->Get(index) : nullptr;
    return region ? region->name : std::string();
}

Sprite::Sprite(std::string nodeName, SpriteRef picture, Vec2 spriteSize)
    : Node(std::move(nodeName)) {
    // The size is set before the picture, because SetSprite fills in a size only while it is still
    // zero; a size given by the caller therefore wins.
    size = spriteSize;
    SetSprite(std::move(picture));
}

void Sprite::SetSprite(SpriteRef picture) {
    sprite = std::move(picture);
    // Once a size is set, by the caller or by the first picture, later pictures are drawn into
    // that same size rather than changing it.
    if (size == Vec2{} && sprite.Valid()) {
        const auto* region = sprite.atlas->Get(sprite.index);
        size = {static_cast<float>(region->w), static_cast<float>(region->h)};
    }
}

// Frees only the sprite's own resampled copy; the atlas texture belongs to the atlas.
Sprite::~Sprite() {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
}

void Sprite::Draw(Graphics& graphics, const DrawState& state) {
    const auto* region = sprite.atlas->Get(sprite.index);
    Rect rect = state.ToCanvas(LocalRect());
    if (preserveAspect && region->w > 0 && region->h > 0) {
        const float aspect = static_cast<float>(region->w) / region->h;
        // Fits the largest rectangle of the region's proportions inside the node and centres it. A
        // 200x100 region in a 100x100 node has aspect 2, so w = min(100, 200) = 100, h = 50, and
        // the picture starts 25 lower.
        const float w = std::min(rect.w, rect.h * aspect);
        const float h = w / aspect;
        rect = {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
    }
    Color tint = color;
    tint.a *= state.alpha;
    const SDL_Rect pixels = graphics.ToPixelRect(rect);
    SDL_Surface* source = sprite.atlas->Surface();
    // Resampling is skipped when the region already matches the pixel size, when a side exceeds
    // 1024 pixels, which bounds each sprite's private copy, or when the source is not 32-bit, the
    // depth the stretch call works on.
    const bool resample = source != nullptr && pixels.w > 0 && pixels.h > 0 && pixels.w <= 1024 &&
                          pixels.h <= 1024 && (pixels.w != region->w || pixels.h != region->h) &&
                          source->format->BytesPerPixel == 4;
    if (!resample) {
        const SDL_Rect src{region->x, region->y, region->w, region->h};
        graphics.DrawTexture(sprite.atlas->Texture(graphics.Renderer()), &src, rect, tint);
        return;
    }
    // The copy stays valid while renderer, atlas, region and pixel size are unchanged. Anything
    // new that alters the resampled pixels must join this test; tint and alpha need not, as they
    // are applied at draw time.
    if (scaled_ == nullptr || scaledRenderer_ != graphics.Renderer() ||
        scaledAtlas_ != sprite.atlas.get() || scaledIndex_ != sprite.index ||
        scaledW_ != pixels.w || scaledH_ != pixels.h) {
        if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
        // Cleared at once so that a failed stretch below cannot leave a pointer to the destroyed
        // texture.
        scaled_ = nullptr;
        // Uses the source's own pixel format, since the stretch needs both surfaces to match.
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, pixels.w, pixels.h, 32, source->format->format);
        SDL_Rect src{region->x, region->y, region->w, region->h};
        if (target != nullptr && SDL_SoftStretchLinear(source, &src, target, nullptr) == 0) {
            scaled_ = graphics.CreateTexture(target);
        }
        if (target != nullptr) SDL_FreeSurface(target);
        scaledRenderer_ = graphics.Renderer();
        scaledAtlas_ = sprite.atlas.get();
        scaledIndex_ = sprite.index;
        scaledW_ = pixels.w;
        scaledH_ = pixels.h;
    }
    const float scale = graphics.ViewScale();
    const Vec2 offset = graphics.ViewOffset();
    // Turns the whole-pixel rectangle back into canvas units, so the copy lands one texel per
    // pixel instead of being filtered again. With scale 2 and offset 10, pixel x 130 becomes
    // canvas x 60.
    const Rect snapped{(pixels.x - offset.x) / scale, (pixels.y - offset.y) / scale,
                       pixels.w / scale, pixels.h / scale};
    graphics.DrawTexture(scaled_, nullptr, snapped, tint);
}

namespace {

// Returns a fully transparent 32-bit surface that the caller owns, or null on failure. PaintCell
// relies on the four-byte pixels.
SDL_Surface* NewRgba(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    }
    return surface;
}

// Encodes one code point in one to four bytes: the lead byte holds the top bits and each following
// byte six more. For example, 0x265E becomes E2 99 9E.
std::string Utf8(uint32_t codepoint) {
    std::string text;
    if (codepoint < 0x80) {
        text += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        text += static_cast<char>(0xC0 | (codepoint >> 6));
        text += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codepoint >> 12));
        text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codepoint >> 18));
        text += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
    return text;
}

SDL_Surface* RenderGlyph(TTF_Font* font, uint32_t codepoint, const Color& color) {
    return TTF_RenderUTF8_Blended(font, Utf8(codepoint).c_str(),
                                  SDL_Color{color.R8(), color.G8(), color.B8(), 255});
}

void BlitCentred(SDL_Surface* glyph, SDL_Surface* target, int cellX, int cellY, int cell) {
    if (glyph == nullptr) return;
    SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_BLEND);
    // Centres the glyph's rendered box, not its ink. In a cell of 100, a 60x120 glyph starts 20 to
    // the right and 10 above the cell's top.
    SDL_Rect dst{cellX + (cell - glyph->w) / 2, cellY + (cell - glyph->h) / 2, glyph->w, glyph->h};
    SDL_BlitSurface(glyph, nullptr, target, &dst);
}

}  // namespace

std::shared_ptr<SpriteAtlas> BuildGlyphAtlas(FontCache& fonts, const std::vector<GlyphCell>& cells,
                                             int columns, int cellSize, float emScale) {
    std::error_code error;
    const auto& files = fonts.Files();
    // Passing an error code keeps the check from throwing; a failed check counts as absent and
    // picks the fallback file.
    const auto file =
        std::filesystem::exists(files.symbols, error) ? files.symbols : files.symbolsFallback;
    TTF_Font* font = fonts.GetFile(file, static_cast<int>(cellSize * emScale));
    const int count = static_cast<int>(cells.size());
    // Rounds up, so 10 cells in 4 columns give 13 / 4 = 3 rows. An empty list still gets one row,
    // keeping the surface height above zero.
    const int rows = std::max(1, (count + columns - 1) / columns);
    SDL_Surface* surface = NewRgba(cellSize * columns, cellSize * rows);
    std::vector<SpriteAtlas::Region> regions;
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * cellSize;
        const int y = (i / columns) * cellSize;
        if (font != nullptr && surface != nullptr) {
            // Layers are blended in list order, so later ones cover earlier ones.
            for (const GlyphLayer& layer : cells[static_cast<size_t>(i)].layers) {
                SDL_Surface* glyph = RenderGlyph(font, layer.codepoint, layer.color);
                BlitCentred(glyph, surface, x, y, cellSize);
                SDL_FreeSurface(glyph);
            }
        }
        // The region is recorded even when nothing could be drawn, so names and indices stay valid
        // without a font.
        regions.push_back({cells[static_cast<size_t>(i)].name, x, y, cellSize, cellSize});
    }
    return std::make_shared<SpriteAtlas>(surface, std::move(regions));
}

namespace {

void PaintCell(SDL_Surface* surface, int cellX, int cell,
               const std::function<Color(float, float)>& paint) {
    SDL_LockSurface(surface);
    for (int y = 0; y < cell; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < cell; ++x) {
            // The paint function gets coordinates local to the cell, taken at pixel centres, so
            // shapes come out symmetric.
            const Color c = paint(x + 0.5f, y + 0.5f);
            row[cellX + x] = SDL_MapRGBA(surface->format, c.R8(), c.G8(), c.B8(), c.A8());
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // Projects the point on the segment and clamps to its ends, which makes stroke ends round. For
    // (0,0) to (10,0) and point (13,4), t is 1.3, clamped to 1, and the distance is 5. The two
    // ends must differ, as the squared length is the divisor.
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Shapes are white with their form in the alpha channel, so a sprite's tint decides the colour.
// Measures scale with the cell, apart from the one-pixel margin that leaves room for the soft edge
// of circle and ring.
std::shared_ptr<SpriteAtlas> BuildShapeAtlas(int cell) {
    const std::vector<PaintedCell> shapes = {
        {"circle",
         [cell](float x, float y) {
             const float r = cell * 0.5f - 1.0f;
             return Color(1, 1, 1, Coverage(std::hypot(x - cell * 0.5f, y - cell * 0.5f) - r));
         }},
        {"ring",
         [cell](float x, float y) {
             const float r = cell * 0.5f - 1.0f;
             const float d = std::hypot(x - cell * 0.5f, y - cell * 0.5f);
             const float width = cell * 0.09f;
             // Here width is half the band's thickness, measured from its centre line. With a cell
             // of 100, r is 49 and width 9, so the band runs from 31 to 49.
             return Color(1, 1, 1, Coverage(std::abs(d - (r - width)) - width));
         }},
        {"dot",
         [cell](float x, float y) {
             return Color(1, 1, 1,
                          Coverage(std::hypot(x - cell * 0.5f, y - cell * 0.5f) - cell * 0.3f));
         }},
        {"check",
         [cell](float x, float y) {
             const float s = static_cast<float>(cell);
             const float d =
                 std::min(SegmentDistance(x, y, 0.22f * s, 0.52f * s, 0.42f * s, 0.72f * s),
                          SegmentDistance(x, y, 0.42f * s, 0.72f * s, 0.80f * s, 0.30f * s));
             return Color(1, 1, 1, Coverage(d - 0.07f * s));
         }},
        {"cross",
         [cell](float x, float y) {
             const float s = static_cast<float>(cell);
             const float d =
                 std::min(SegmentDistance(x, y, 0.25f * s, 0.25f * s, 0.75f * s, 0.75f * s),
                          SegmentDistance(x, y, 0.75f * s, 0.25f * s, 0.25f * s, 0.75f * s));
             return Color(1, 1, 1, Coverage(d - 0.07f * s));
         }},
        {"chevron-left",
         [cell](float x, float y) {
             const float s = static_cast<float>(cell);
             const float d =
                 std::min(SegmentDistance(x, y, 0.62f * s, 0.22f * s, 0.36f * s, 0.5f * s),
                          SegmentDistance(x, y, 0.36f * s, 0.5f * s, 0.62f * s, 0.78f * s));
             return Color(1, 1, 1, Coverage(d - 0.06f * s));
         }},
        {"chevron-down",
         [cell](float x, float y) {
             const float s = static_cast<float>(cell);
             const float d =
                 std::min(SegmentDistance(x, y, 0.25f * s, 0.38f * s, 0.5f * s, 0.64f * s),
                          SegmentDistance(x, y, 0.5f * s, 0.64f * s, 0.75f * s, 0.38f * s));
             return Color(1, 1, 1, Coverage(d - 0.06f * s));
         }},
        {"star",
         [cell](float x, float y) {
             // A five-pointed star as the union of its five arms' triangles, tested by angle.
             const float cx = cell * 0.5f, cy = cell * 0.53f;
             const float dx = x - cx, dy = y - cy;
             const float r = std::hypot(dx, dy);
             constexpr float PI = 3.14159265f;
             // The swapped arguments put angle 0 straight up, where the first tip points, since y
             // grows downwards.
             float a = std::atan2(dx, -dy);
             const float sector = 2 * PI / 5;
             // Folds the angle into one arm, from -36 to 36 degrees around its tip; the added full
             // turn keeps fmod's input positive. 72 degrees folds to 0, the next tip.
             a = std::fmod(a + 2 * PI + sector / 2, sector) - sector / 2;
             const float outer = cell * 0.47f, inner = cell * 0.2f;
             // Edge from the tip (angle 0, radius outer) to the notch (sector/2, radius inner).
             const float t = std::abs(a) / (sector / 2);
             // With a cell of 100, the radius is 47 at the tip (t = 0), about 28 halfway, and 20
             // at the notch (t = 1).
             const float edge = outer * inner / (inner + (outer - inner) * t);
             return Color(1, 1, 1, Coverage(r - edge));
         }},
    };
    return BuildPaintedAtlas(cell, shapes);
}

// Lays the cells out in a single row in list order, so a cell's position in the list is also its
// region index.
std::shared_ptr<SpriteAtlas> BuildPaintedAtlas(int cell, const std::vector<PaintedCell>& cells) {
    SDL_Surface* surface = NewRgba(cell * static_cast<int>(cells.size()), cell);
    std::vector<SpriteAtlas::Region> regions;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int x = static_cast<int>(i) * cell;
        if (surface != nullptr) PaintCell(surface, x, cell, cells[i].second);
        regions.push_back({cells[i].first, x, 0, cell, cell});
    }
    return std::make_shared<SpriteAtlas>(surface, std::move(regions));
}

}  // namespace chess::platform
