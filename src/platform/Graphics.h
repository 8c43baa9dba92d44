#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace chess::platform {

// The fonts the app draws with, found by their Debian paths.
struct FontFiles {
    std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Symbol glyphs for glyph atlases.
    std::filesystem::path symbols = "/usr/share/fonts/truetype/freefont/FreeSerif.ttf";
    std::filesystem::path symbolsFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Empty when every font is there, else a message naming the missing files and packages.
    std::string Check() const;
};

enum class FontStyle { Regular, Bold };

// Opened fonts by style and pixel size; shared by text drawing and atlas building.
class FontCache {
public:
    explicit FontCache(FontFiles files = {});
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* Get(FontStyle style, int pixelSize);
    TTF_Font* GetFile(const std::filesystem::path& file, int pixelSize);
    const FontFiles& Files() const { return files_; }

private:
    FontFiles files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

// Draws in canvas units on an SDL renderer: the 1080 x 1920 canvas is scaled into the output
// (window or off-screen surface) and centred, with black bars where the proportions differ.
class Graphics {
public:
    Graphics(SDL_Renderer* renderer, int outputWidth, int outputHeight, FontCache& fonts);

    void SetOutputSize(int width, int height);
    // Output pixels at the top that the canvas keeps clear (a notch or a status bar): the
    // canvas is scaled into the rest.
    void SetSafeAreaTop(int pixels);
    int SafeAreaTop() const { return safeAreaTop_; }
    // Headless drawing on a surface of our own: flat rectangles are filled directly in its
    // pixels (SDL's software fill uses streaming stores that are slow for small rectangles).
    void SetDirectTarget(SDL_Surface* surface) { direct_ = surface; }
    int OutputWidth() const { return outputWidth_; }
    int OutputHeight() const { return outputHeight_; }
    float ViewScale() const { return viewScale_; }  // pixels per canvas unit
    Vec2 ViewOffset() const { return viewOffset_; }
    Vec2 PixelToCanvas(Vec2 pixel) const { return (pixel - viewOffset_) / viewScale_; }
    Rect ToPixels(const Rect& canvas) const;
    // Frames whose pixel positions and sizes are snapped the same way, so neighbours meet.
    SDL_Rect ToPixelRect(const Rect& canvas) const;

    void BeginFrame(const Color& background);
    void SetClip(const std::optional<Rect>& canvasClip);
    void FillRect(const Rect& canvas, const Color& color, float cornerRadius = 0.0f);
    void FillRoundedRectWithBorder(const Rect& canvas, const Color& fill, float cornerRadius,
                                   const Color& border, float borderWidth);
    // src in texture pixels (null: whole texture); the colour tints and fades.
    void DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const Rect& canvas,
                     const Color& tint);
    void DrawTriangles(const std::vector<Vec2>& canvasVertices, const std::vector<int>& indices,
                       const Color& color);

    SDL_Renderer* Renderer() const { return renderer_; }
    FontCache& Fonts() { return fonts_; }
    // The texture of a surface; the surface stays the caller's.
    SDL_Texture* CreateTexture(SDL_Surface* surface);
    // The largest texture width and height in pixels: the renderer's, and never more than
    // phone GPUs commonly take.
    int MaxTextureSide() const;

    // The whole output as 24-bit RGB; the caller frees it.
    SDL_Surface* Capture();
    bool SavePng(const std::filesystem::path& file);

private:
    void FillPixels(const SDL_Rect& pixels, const Color& color);
    // A smooth white disc of this radius in pixels, tinted for rounded corners.
    SDL_Texture* Disc(int radius);

    SDL_Renderer* renderer_;
    SDL_Surface* direct_ = nullptr;
    FontCache& fonts_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    int safeAreaTop_ = 0;
    float viewScale_ = 1.0f;
    Vec2 viewOffset_;
    std::optional<Rect> clip_;
    std::map<int, SDL_Texture*> discs_;

public:
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
};

// Writes a surface as PNG (converted to 24-bit RGB first).
bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace chess::platform
