// One frame of a busy screen drawn with the software renderer: 500 nodes (200 flat quads, a
// quarter of them rounded, 200 piece sprites, 100 text labels), at the default window size and
// at the full canvas size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/App.h"
#include "platform/Atlas.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "table/PieceAtlas.h"

namespace {

using namespace chess::platform;

// Adds 200 quads, 200 sprites and 100 labels under the root. Quads and sprites are children of the
// board and so are placed in squares, while the labels hang from the root and use canvas
// coordinates.
class BusyScene : public Scene {
public:
    void Start(App& app) override {
        Node& root = Root();
        const auto pieces = chess::BuildPieceAtlas(app.fonts(), {});
        static const char* const NAMES[12] = {"Pawn W",   "Knight W", "Bishop W", "Rook W",
                                              "Queen W",  "King W",   "Pawn B",   "Knight B",
                                              "Bishop B", "Rook B",   "Queen B",  "King B"};
        // A board of 64 squares with its frame, as the game screen has.
        auto* board = root.Add<Node>("Board");
        // Position and scale turn board units into canvas units, with y flipped: a child at (-3.5,
        // -6) lands at 540 - 420 = 120 across and 792 + 720 = 1512 in y.
        board->position = {540, 792};
        board->scale = {120, -120};
        for (int i = 0; i < 200; ++i) {
            // Adding the row number i / 8 shifts the colours by one in each row, which gives a
            // checkerboard: quads 0 and 8 share a column but differ in colour.
            auto* quad = board->Add<Quad>(
                "Quad " + std::to_string(i), Vec2{1, 1},
                (i + i / 8) % 2 == 0 ? Color::Hex("#b58863") : Color::Hex("#f0d9b5"));
            // Eight columns and 13 rows make 104 places, so quad 104 lands on quad 0 again and the
            // later quads overlap the earlier ones.
            quad->position = {static_cast<float>(i % 8) - 3.5f,
                              static_cast<float>((i / 8) % 13) - 6.0f};
            if (i % 4 == 0) quad->cornerRadius = 0.15f;
            // The first 64 are opaque and the other 136 translucent, so the frame also pays for
            // blending.
            quad->opacity = i < 64 ? 1.0f : 0.6f;
        }
        for (int i = 0; i < 200; ++i) {
            auto* sprite = board->Add<Sprite>("Piece " + std::to_string(i),
                                              SpriteRef::Named(pieces, NAMES[i % 12]), Vec2{1, 1});
            // The same grid as the quads, so sprite i is centred on quad i.
            sprite->position = {static_cast<float>(i % 8) - 3.5f,
                                static_cast<float>((i / 8) % 13) - 6.0f};
            sprite->drawOrder = 20;
            sprite->scale = {0.9f, 0.9f};
        }
        for (int i = 0; i < 100; ++i) {
            auto* text = root.Add<Text>("Text " + std::to_string(i),
                                        std::to_string(i / 2 + 1) + ". Ng1f3", 28.0f);
            // Five columns by 20 rows: the last label, i = 99, starts at x = 860 and y = 1792,
            // still inside a 1080 by 1920 canvas.
            text->position = {60.0f + 200.0f * static_cast<float>(i % 5),
                              120.0f + 88.0f * static_cast<float>(i / 5)};
        }
    }
};

void FrameOfFiveHundredNodes(benchmark::State& state) {
    SetLogListener([](std::string_view) {});
    const auto home = std::filesystem::temp_directory_path() / "bench-platform";
    AppConfig config;
    config.headless = true;
    config.audio = false;
    config.logFileName.clear();
    config.headlessWidth = static_cast<int>(state.range(0));
    config.headlessHeight = static_cast<int>(state.range(1));
    // Data and cache go below the temporary folder, so a run does not use the player's own
    // folders.
    config.folders.privateData = home / "data";
    config.folders.cache = home / "cache";
    App app(config);
    if (!app.Ok()) {
        state.SkipWithError(app.Error().c_str());
        return;
    }
    app.RegisterScene("Busy", [] { return std::make_unique<BusyScene>(); });
    app.LoadScene("Busy");
    app.Step();
    app.Render();  // text textures and resampled sprites are made once
    // Only Render is repeated: no step runs between frames, so the time is that of drawing an
    // unchanged screen.
    for (auto _ : state) {
        app.Render();
    }
    // Taken from the app's draw list, not from the loop counts above, so the report shows what was
    // really there to draw.
    state.counters["nodes"] = static_cast<double>(app.DrawList().size());
    SetLogListener({});
}

BENCHMARK(FrameOfFiveHundredNodes)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// A headless step of the same screen without drawing: input, node updates, routines, tweens,
// layout; what the screen tests pay per frame.
void HeadlessStepOfFiveHundredNodes(benchmark::State& state) {
    SetLogListener([](std::string_view) {});
    const auto home = std::filesystem::temp_directory_path() / "bench-platform";
    AppConfig config;
    config.headless = true;
    config.audio = false;
    config.logFileName.clear();
    config.folders.privateData = home / "data";
    config.folders.cache = home / "cache";
    App app(config);
    if (!app.Ok()) {
        state.SkipWithError(app.Error().c_str());
        return;
    }
    app.RegisterScene("Busy", [] { return std::make_unique<BusyScene>(); });
    app.LoadScene("Busy");
    // The first step after loading stays outside the timed loop, so it does not weigh on the
    // steady cost per step.
    app.Step();
    for (auto _ : state) app.Step();
    SetLogListener({});
}

BENCHMARK(HeadlessStepOfFiveHundredNodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
