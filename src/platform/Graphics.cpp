/*
 * Draws shapes and textures through SDL, taking canvas units and turning them into output pixels
 * with one scale and offset that SetOutputSize works out. BeginFrame comes first in a frame, since
 * it lifts the clip and paints the background. Flat fills end in FillPixels, which goes through
 * the renderer or writes straight into a surface in memory; textures and triangles are left to
 * SDL. Between drawing calls the renderer's draw mode rests at blending, and opaque fills switch
 * it off and back on. Fonts and corner discs are made on first use and kept until their owner is
 * destroyed.
 */
#include "platform/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/Log.h"

namespace chess::platform {

// Builds one line per missing file. The two symbol fonts are alternatives: the fallback is asked
// for only when the first choice is absent, so a machine with either one passes.
std::string FontFiles::Check() const {
    std::string missing;
    auto need = [&](const std::filesystem::path& file, const char* package) {
        std::error_code error;
        // A path that cannot be examined counts as missing too, as exists gives false on an error.
        if (!std::filesystem::exists(file, error)) {
            missing += "missing font " + file.string() + " (Debian package " + package + ")\n";
        }
    };
    need(regular, "fonts-dejavu-core");
    need(bold, "fonts-dejavu-core");
    std::error_code error;
    if (!std::filesystem::exists(symbols, error))
        need(symbolsFallback, "fonts-freefont-ttf or fonts-dejavu-core");
    return missing;
}

FontCache::FontCache(FontFiles files) : files_(std::move(files)) {
    // SDL_ttf must be started before a font can be opened, and the check leaves it alone when it
    // already runs. A failure is only logged here and shows later as null fonts.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        Log(std::string("TTF_Init failed: ") + TTF_GetError());
}

// The pointers handed out by Get and GetFile are borrowed and end here. This has to run before
// SDL_ttf is shut down, because closing a font needs the library.
FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font != nullptr) TTF_CloseFont(font);
    }
}

TTF_Font* FontCache::Get(FontStyle style, int pixelSize) {
    return GetFile(style == FontStyle::Bold ? files_.bold : files_.regular, pixelSize);
}

// Looks the font up by path and size and opens it on the first request. The result can be null, so
// callers have to check it.
TTF_Font* FontCache::GetFile(const std::filesystem::path& file, int pixelSize) {
    // Sizes below 1 are raised before the key is made, so 0 and 1 share one entry.
    pixelSize = std::max(1, pixelSize);
    const auto key = std::make_pair(file.string(), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font == nullptr) Log("Cannot open font " + file.string() + ": " + TTF_GetError());
    // A failed open is stored as null as well, so a missing font is tried and logged once per
    // size, not at each request.
    fonts_[key] = font;
    return font;
}

// The renderer and the font cache are borrowed and must outlive this object.
Graphics::Graphics(SDL_Renderer* renderer, int outputWidth, int outputHeight, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {
    SetOutputSize(outputWidth, outputHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Scales by the tighter direction and centres the canvas in what is left below the safe area. For
// an output of 1080 x 2400 with a safe area of 80, the usable height is 2320, the scale is min(1,
// 1.208) = 1 and the offset is (0, 80 + 400 / 2) = (0, 280).
void Graphics::SetOutputSize(int width, int height) {
    outputWidth_ = std::max(1, width);
    outputHeight_ = std::max(1, height);
    // At least one usable row remains, which keeps the scale above zero; PixelToCanvas divides by
    // it.
    const int top = std::clamp(safeAreaTop_, 0, outputHeight_ - 1);
    const float usableHeight = static_cast<float>(outputHeight_ - top);
    viewScale_ = std::min(outputWidth_ / CANVAS_WIDTH, usableHeight / CANVAS_HEIGHT);
    viewOffset_ = {(outputWidth_ - CANVAS_WIDTH * viewScale_) * 0.5f,
                   top + (usableHeight - CANVAS_HEIGHT * viewScale_) * 0.5f};
}

void Graphics::SetSafeAreaTop(int pixels) {
    // The inset is stored without the upper limit, which SetOutputSize applies, so a later, taller
    // output gets it in full.
    safeAreaTop_ = std::max(0, pixels);
    SetOutputSize(outputWidth_, outputHeight_);
}

Rect Graphics::ToPixels(const Rect& canvas) const {
    return {viewOffset_.x + canvas.x * viewScale_, viewOffset_.y + canvas.y * viewScale_,
            canvas.w * viewScale_, canvas.h * viewScale_};
}

SDL_Rect Graphics::ToPixelRect(const Rect& canvas) const {
    const Rect p = ToPixels(canvas);
    const int left = static_cast<int>(std::lround(p.x));
    const int top = static_cast<int>(std::lround(p.y));
    const int right = static_cast<int>(std::lround(p.x + p.w));
    const int bottom = static_cast<int>(std::lround(p.y + p.h));
    return {left, top, right - left, bottom - top};
}

void Graphics::BeginFrame(const Color& background) {
    // Both records of the clip are lifted, because FillPixels reads clip_ for direct drawing while
    // SDL uses its own.
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Opaque fills need no blending; the software renderer is much faster without it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // A screen taller or wider than the canvas shows the background beside it, not black bars.
    SDL_SetRenderDrawColor(renderer_, background.R8(), background.G8(), background.B8(), 255);
    const SDL_Rect canvas = ToPixelRect({0, 0, CANVAS_WIDTH, CANVAS_HEIGHT});
    // The clear covers the margins and is skipped when the canvas starts at pixel (0, 0). With a
    // direct target it is merely queued at this point, and FillPixels flushes it before writing
    // the canvas area.
    if (canvas.x > 0 || canvas.y > 0) SDL_RenderClear(renderer_);
    FillPixels(canvas, background.WithAlpha(1.0f));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Graphics::SetClip(const std::optional<Rect>& canvasClip) {
    if (canvasClip == clip_) return;
    clip_ = canvasClip;
    if (!clip_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect pixels = ToPixelRect(*clip_);
    // A clip that rounds to nothing is passed as an empty rectangle. Passing null would instead
    // lift the clip and draw everything.
    if (pixels.w <= 0 || pixels.h <= 0) pixels = {0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, &pixels);
}

namespace {

// The outline of a rounded rectangle in pixels, clockwise from the top-left arc.
std::vector<SDL_FPoint> RoundedOutline(const Rect& p, float radius, int segments) {
    // Half the shorter side is the limit, so that opposite arcs cannot cross.
    radius = std::max(0.0f, std::min({radius, p.w * 0.5f, p.h * 0.5f}));
    const SDL_FPoint centres[4] = {{p.x + radius, p.y + radius},
                                   {p.x + p.w - radius, p.y + radius},
                                   {p.x + p.w - radius, p.y + p.h - radius},
                                   {p.x + radius, p.y + p.h - radius}};
    std::vector<SDL_FPoint> points;
    // The number of points depends on segments alone, even at radius 0 where a corner's points
    // coincide. The border strip relies on this to pair two outlines by index.
    points.reserve(4 * (segments + 1));
    constexpr float PI = 3.14159265f;
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, growing angles run clockwise. The first corner starts at PI, the
        // point (p.x, p.y + radius), and ends a quarter turn later at (p.x + radius, p.y); each
        // next corner starts a quarter turn on.
        const float start = PI + corner * (PI / 2.0f);
        for (int i = 0; i <= segments; ++i) {
            const float angle = start + (PI / 2.0f) * static_cast<float>(i) / segments;
            points.push_back({centres[corner].x + radius * std::cos(angle),
                              centres[corner].y + radius * std::sin(angle)});
        }
    }
    return points;
}

SDL_Color ToSdl(const Color& c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

}  // namespace

// Fills whole pixels, by SDL or directly in the target's memory. On the SDL path the color
// argument is not read: the caller must already have set the renderer's draw colour and blend
// mode. The direct path uses the argument and picks copying or blending from its alpha.
void Graphics::FillPixels(const SDL_Rect& pixels, const Color& color) {
    if (direct_ == nullptr || direct_->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_RenderFillRect(renderer_, &pixels);
        return;
    }
    SDL_Rect area = pixels;
    SDL_Rect bounds{0, 0, direct_->w, direct_->h};
    // SDL's clip has no effect on direct writes, so the same clip is applied here by hand, within
    // the bounds of the surface.
    if (clip_) {
        const SDL_Rect clip = ToPixelRect(*clip_);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
    }
    if (!SDL_IntersectRect(&area, &bounds, &area)) return;
    SDL_RenderFlush(renderer_);  // what was queued before is drawn first
    const uint32_t r = color.R8(), g = color.G8(), b = color.B8(), a = color.A8();
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(direct_->pixels) +
                                                y * direct_->pitch) +
                    area.x;
        // An opaque colour replaces the pixels, so the old values need not be read.
        if (a == 255) {
            const uint32_t value = 0xFF000000u | (r << 16) | (g << 8) | b;
            std::fill(row, row + area.w, value);
            continue;
        }
        // Source over destination, two channels per multiply (a + inverse = 255 keeps each
        // 16-bit lane below 65536); x / 255 rounded as (t + (t >> 8)) >> 8 with t = x + 128.
        const uint32_t inverse = 255 - a;
        // The 0x0080 in each lane is the rounding term. White at alpha 128 over black gives 255 *
        // 128 + 128 = 32768 in a lane, and (32768 + 128) >> 8 = 128.
        const uint32_t sourceRB = ((r << 16) | b) * a + 0x00800080u;
        // The source alpha enters as 0xFF times a, so an opaque destination stays opaque: 255 * a
        // + 255 * inverse comes back as 255.
        const uint32_t sourceAG = ((0xFFu << 16) | g) * a + 0x00800080u;
        for (int x = 0; x < area.w; ++x) {
            const uint32_t d = row[x];
            uint32_t rb = (d & 0x00FF00FFu) * inverse + sourceRB;
            uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inverse + sourceAG;
            rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            row[x] = rb | (ag << 8);
        }
    }
}

void Graphics::FillRect(const Rect& canvas, const Color& color, float cornerRadius) {
    if (color.a <= 0.0f || canvas.w <= 0.0f || canvas.h <= 0.0f) return;
    const bool opaque = color.A8() == 255;
    // Each way out below has to set blending again, since later drawing counts on it.
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
    const float radius = std::min(
        {cornerRadius * viewScale_, canvas.w * viewScale_ * 0.5f, canvas.h * viewScale_ * 0.5f});
    // A radius under one pixel would not show, so the rectangle is filled in one piece.
    if (radius < 1.0f) {
        FillPixels(ToPixelRect(canvas), color);
        if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    // Three rectangles and four quarter discs: filling big areas as rectangles is far cheaper
    // than as triangles on the software renderer, and nothing is drawn twice.
    const SDL_Rect p = ToPixelRect(canvas);
    const int r = static_cast<int>(std::lround(radius));
    // The middle band has the full height and the side bands stop short of the corners. For 100 x
    // 60 pixels and r = 10 that is 80 x 60 plus two of 10 x 40, leaving four 10 x 10 corners: 4800
    // + 800 + 400 = 6000, the whole area.
    const SDL_Rect bands[3] = {{p.x + r, p.y, p.w - 2 * r, p.h},
                               {p.x, p.y + r, r, p.h - 2 * r},
                               {p.x + p.w - r, p.y + r, r, p.h - 2 * r}};
    for (const SDL_Rect& band : bands) FillPixels(band, color);
    // Each corner is a quarter of a smooth disc, so the corners are anti-aliased and meet the
    // rectangles without overlap (which would show as lines in translucent fills).
    SDL_Texture* disc = Disc(r);
    // The disc blends by its own texture mode, set in CreateTexture, so the draw mode can be put
    // back before the corners and before the early return.
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (disc == nullptr) return;
    // One cached disc serves every colour, so the tint and alpha are set anew on each use.
    SDL_SetTextureColorMod(disc, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(disc, color.A8());
    // Quarters and targets run in the same order: top left, top right, bottom right, bottom left.
    const SDL_Rect sources[4] = {{0, 0, r, r}, {r, 0, r, r}, {r, r, r, r}, {0, r, r, r}};
    const SDL_Rect targets[4] = {{p.x, p.y, r, r},
                                 {p.x + p.w - r, p.y, r, r},
                                 {p.x + p.w - r, p.y + p.h - r, r, r},
                                 {p.x, p.y + p.h - r, r, r}};
    for (int corner = 0; corner < 4; ++corner)
        SDL_RenderCopy(renderer_, disc, &sources[corner], &targets[corner]);
}

// Makes the disc once per radius and keeps it for the life of this object. A failure is kept as
// null too, and FillRect then leaves the corners undrawn.
SDL_Texture* Graphics::Disc(int radius) {
    radius = std::clamp(radius, 1, 256);
    if (auto it = discs_.find(radius); it != discs_.end()) return it->second;
    const int side = radius * 2;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = nullptr;
    if (surface != nullptr) {
        SDL_LockSurface(surface);
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    y * surface->pitch);
            for (int x = 0; x < side; ++x) {
                const float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
                // Measured from the pixel's centre, the edge fades over one pixel: for radius 10
                // the coverage is 1 up to distance 9.5 and 0 from 10.5 on.
                const float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                // The colour is white and the coverage sits in the alpha byte, so tinting by a
                // colour gives exactly that colour.
                row[x] =
                    (static_cast<uint32_t>(std::lround(coverage * 255.0f)) << 24) | 0x00FFFFFFu;
            }
        }
        SDL_UnlockSurface(surface);
        texture = CreateTexture(surface);
        SDL_FreeSurface(surface);
    }
    discs_[radius] = texture;
    return texture;
}

// Destroying a renderer also frees its textures in SDL, so this object has to go first.
Graphics::~Graphics() {
    for (auto& [radius, texture] : discs_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
}

void Graphics::FillRoundedRectWithBorder(const Rect& canvas, const Color& fill, float cornerRadius,
                                         const Color& border, float borderWidth) {
    const Rect inner{canvas.x + borderWidth, canvas.y + borderWidth, canvas.w - 2 * borderWidth,
                     canvas.h - 2 * borderWidth};
    // The inner corner shares its centre with the outer one: radius 20 with a border of 4 leaves
    // 16 for the fill.
    FillRect(inner, fill, std::max(0.0f, cornerRadius - borderWidth));
    if (border.a <= 0.0f) return;
    // The border is a strip between two outlines with the same number of points, so a
    // translucent fill never shows the border beneath it.
    const float radius = std::max(cornerRadius * viewScale_, 0.0f);
    const Rect outerPixels = ToPixels(canvas);
    const float width = borderWidth * viewScale_;
    const Rect innerPixels{outerPixels.x + width, outerPixels.y + width, outerPixels.w - 2 * width,
                           outerPixels.h - 2 * width};
    // Larger corners get more steps: a radius of 10 pixels gives 5, and 24 or more gives 12.
    const int segments = std::clamp(static_cast<int>(radius / 2.0f), 3, 12);
    std::vector<SDL_FPoint> outer = RoundedOutline(outerPixels, radius, segments);
    std::vector<SDL_FPoint> innerPoints =
        RoundedOutline(innerPixels, std::max(radius - width, 0.0f), segments);
    if (radius < 1.0f) {
        // Square corners: four edge bars.
        FillRect({canvas.x, canvas.y, canvas.w, borderWidth}, border);
        FillRect({canvas.x, canvas.y + canvas.h - borderWidth, canvas.w, borderWidth}, border);
        // The side bars run between the top and bottom bars, so a translucent border is not drawn
        // twice at the corners.
        FillRect({canvas.x, canvas.y + borderWidth, borderWidth, canvas.h - 2 * borderWidth},
                 border);
        FillRect({canvas.x + canvas.w - borderWidth, canvas.y + borderWidth, borderWidth,
                  canvas.h - 2 * borderWidth},
                 border);
        return;
    }
    const SDL_Color c = ToSdl(border);
    std::vector<SDL_Vertex> vertices;
    const int n = static_cast<int>(outer.size());
    // Outer points take the even places and inner points the odd ones, which the index formulas
    // below rely on.
    for (int i = 0; i < n; ++i) {
        vertices.push_back({outer[i], c, {0, 0}});
        vertices.push_back({innerPoints[i], c, {0, 0}});
    }
    std::vector<int> indices;
    for (int i = 0; i < n; ++i) {
        // Each step joins point i to the next with two triangles, and the modulo closes the ring.
        // With 5 segments there are 24 points, so i = 23 gives a = 46, b = 47, c2 = 0 and d = 1.
        const int a = 2 * i, b = 2 * i + 1, c2 = 2 * ((i + 1) % n), d = 2 * ((i + 1) % n) + 1;
        indices.insert(indices.end(), {a, c2, b, b, c2, d});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// The target keeps its fractions, unlike flat fills, which snap to whole pixels. Tint and alpha
// stay on the texture after the call, so they are set each time.
void Graphics::DrawTexture(SDL_Texture* texture, const SDL_Rect* src, const Rect& canvas,
                           const Color& tint) {
    if (texture == nullptr || tint.a <= 0.0f) return;
    const Rect p = ToPixels(canvas);
    const SDL_FRect dst{p.x, p.y, p.w, p.h};
    SDL_SetTextureColorMod(texture, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(texture, tint.A8());
    SDL_RenderCopyF(renderer_, texture, src, &dst);
}

// Indices are read in threes, one triangle each, and must point into canvasVertices.
void Graphics::DrawTriangles(const std::vector<Vec2>& canvasVertices,
                             const std::vector<int>& indices, const Color& color) {
    if (color.a <= 0.0f || indices.empty()) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(canvasVertices.size());
    const SDL_Color c = ToSdl(color);
    for (const Vec2& v : canvasVertices) {
        vertices.push_back(
            {{viewOffset_.x + v.x * viewScale_, viewOffset_.y + v.y * viewScale_}, c, {0, 0}});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Gives null on failure, which DrawTexture accepts as nothing to draw. The caller owns the
// texture; only the discs are kept and destroyed here.
SDL_Texture* Graphics::CreateTexture(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture == nullptr) {
        Log(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

int Graphics::MaxTextureSide() const {
    constexpr int COMMON_LIMIT = 16384;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return COMMON_LIMIT;
    int side = COMMON_LIMIT;
    // Zero means that the renderer states no limit, so it must not enter the minimum. Limits of
    // 8192 x 16384 give 8192, a side that fits both ways.
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
    return side;
}

// Read the frame after it is drawn and before SDL_RenderPresent, as SDL does not keep the back
// buffer's content past that call.
SDL_Surface* Graphics::Capture() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, outputWidth_, outputHeight_, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                             surface->pitch) != 0) {
        Log(std::string("Cannot read the screen: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool Graphics::SavePng(const std::filesystem::path& file) {
    SDL_Surface* surface = Capture();
    if (surface == nullptr) return false;
    const bool ok = SaveSurfacePng(surface, file);
    SDL_FreeSurface(surface);
    return ok;
}

bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (surface == nullptr) return false;
    std::error_code error;
    // An error here is not examined, because the write below then fails and is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    SDL_Surface* rgb = surface->format->format == SDL_PIXELFORMAT_RGB24
                           ? surface
                           : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (rgb == nullptr) return false;
    const bool ok = IMG_SavePNG(rgb, file.c_str()) == 0;
    if (!ok) Log("Cannot write " + file.string() + ": " + IMG_GetError());
    // Only a converted copy is freed; the surface passed in stays the caller's.
    if (rgb != surface) SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace chess::platform
