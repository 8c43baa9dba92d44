#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Node.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace chess::platform {

class FontCache;

// A picture cut into named regions. The pixels stay in memory (text icons are composed from
// them); the texture is made on first use by a renderer.
class SpriteAtlas {
public:
    struct Region {
        std::string name;
        int x, y, w, h;  // pixels
    };

    SpriteAtlas(SDL_Surface* surface, std::vector<Region> regions);  // takes the surface
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    int IndexOf(const std::string& regionName) const;  // -1 when absent
    const Region* Get(int index) const;
    const Region* Find(const std::string& regionName) const { return Get(IndexOf(regionName)); }
    const std::vector<Region>& Regions() const { return regions_; }
    SDL_Surface* Surface() const { return surface_; }
    SDL_Texture* Texture(SDL_Renderer* renderer);

private:
    SDL_Surface* surface_;
    std::vector<Region> regions_;
    std::map<std::string, int> byName_;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureRenderer_ = nullptr;
};

// One region of an atlas.
struct SpriteRef {
    std::shared_ptr<SpriteAtlas> atlas;
    int index = -1;

    static SpriteRef Named(std::shared_ptr<SpriteAtlas> atlas, const std::string& regionName);
    bool Valid() const { return atlas && atlas->Get(index) != nullptr; }
    std::string Name() const;
};

// A picture from an atlas, stretched over the node's rectangle (the region's pixel size when the
// node has no size), tinted by the node colour.
class Sprite : public Node {
public:
    explicit Sprite(std::string nodeName = {}, SpriteRef picture = {}, Vec2 spriteSize = {});
    ~Sprite() override;
    SpriteRef sprite;
    bool preserveAspect = false;

    void SetSprite(SpriteRef picture);
    bool Draws() const override { return sprite.Valid(); }
    void Draw(Graphics& graphics, const DrawState& state) override;
    std::string_view TypeName() const override { return "Sprite"; }
    std::string ReadText() const override { return sprite.Name(); }

private:
    // The picture resampled to its size on screen: one smooth resampling instead of a scaled
    // blit every frame (the software renderer's slow path).
    SDL_Texture* scaled_ = nullptr;
    SDL_Renderer* scaledRenderer_ = nullptr;
    const SpriteAtlas* scaledAtlas_ = nullptr;
    int scaledIndex_ = -1;
    int scaledW_ = 0;
    int scaledH_ = 0;
};

// One cell of a glyph atlas: its region name and the glyphs drawn over each other, centred, each
// in its colour.
struct GlyphLayer {
    std::uint32_t codepoint;
    Color color;
};
struct GlyphCell {
    std::string name;
    std::vector<GlyphLayer> layers;
};

// Draws the cells from the symbol font (FontFiles::symbols, else its fallback) in rows of
// `columns` cells, each cellSize pixels square, with glyphs sized emScale * cellSize.
std::shared_ptr<SpriteAtlas> BuildGlyphAtlas(FontCache& fonts, const std::vector<GlyphCell>& cells,
                                             int columns, int cellSize, float emScale);

// Small white shapes drawn at start-up, to be tinted: "circle", "ring", "dot", "check", "cross",
// "chevron-left", "chevron-down", "star".
std::shared_ptr<SpriteAtlas> BuildShapeAtlas(int cellSize = 128);

// One named cell of a painted atlas: the colour at a pixel centre (x, y in pixels of the cell).
using PaintedCell = std::pair<std::string, std::function<Color(float x, float y)>>;
// An atlas of cells of cellSize pixels square, painted pixel by pixel, left to right.
std::shared_ptr<SpriteAtlas> BuildPaintedAtlas(int cellSize, const std::vector<PaintedCell>& cells);
// The helpers of painted shapes: the coverage of a pixel by a shape given by its signed distance
// (negative inside, one pixel of smoothing), and the distance of a point to a segment.
float Coverage(float distance);
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);

}  // namespace chess::platform
