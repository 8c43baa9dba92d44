#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Device.h"
#include "platform/Folders.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/MainThreadQueue.h"
#include "platform/Node.h"
#include "platform/Popups.h"
#include "platform/Random.h"
#include "platform/Routines.h"
#include "platform/Sound.h"
#include "platform/Tweens.h"
#include "platform/settings/KeptObjects.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace chess::platform {

class App;

struct AppConfig {
    bool headless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    // The off-screen picture of a headless run (and of its screenshots).
    int headlessWidth = 1080;
    int headlessHeight = 1920;
    // Pixels at the top of the picture kept clear of the canvas (a phone's notch or status bar).
    int safeAreaTop = 0;
    // The virtual clock of a headless run advances by this much each frame.
    float frameSeconds = 1.0f / 60.0f;
    int targetFrameRate = 60;
    std::string title = "Chess";
    FolderOverrides folders;
    std::optional<uint64_t> seed;
    bool audio = true;
    bool softwareRenderer = false;  // also in a window
    bool fKeyTogglesFullscreen = true;
    // A headless run draws only when a picture is asked for (screenshots), unless this is set.
    bool headlessDrawsEveryFrame = false;
    FontFiles fonts;
    std::string logFileName = "chess.log";  // in the private data folder; empty: no file
};

// A screen. The app makes it from its registered factory when it is loaded by name, attaches
// its root and calls Start; it is destroyed when another screen is loaded, with its nodes and
// the routines started while it was active.
class Scene {
public:
    virtual ~Scene() = default;
    virtual void Start(App&) {}
    virtual void Update(App&, float /*gameDelta*/, float /*realDelta*/) {}
    // The app went to the background (true) or came back (false): on a phone it may be killed
    // there without another word, so whatever the player would lose is saved here. Runs before
    // the app-wide pause listeners. On the desktop: the window was minimised or hidden.
    virtual void OnApplicationPause(App&, bool /*paused*/) {}

    // What the phone's back key (Escape on the desktop) does on this screen; nothing when
    // empty. It runs only when no popup that can be closed is shown (the key closes that first).
    std::function<void()> onBack;
    // The back key as a tap on this button: only while it is shown and usable.
    void SetBackButton(Node* button);

    Node& Root() { return *root_; }
    const std::string& Name() const { return name_; }

private:
    friend class App;
    std::unique_ptr<Node> root_;
    std::string name_;
};

// The drawing layers, back to front.
enum class Layer { Scene, Popups, Dropdowns, Ads, Toast, Fade };

// The app: the loop, the canvas, the clocks, the screens and every platform service. One
// instance per process at a time (App::Current()). A headless app has no window: it draws on an
// off-screen surface with the software renderer and its clock advances only when Step is called.
class App {
public:
    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const AppConfig& Config() const { return config_; }
    bool IsHeadless() const { return config_.headless; }

    // Services.
    Folders folders;
    Random random;
    Input input;
    Routines routines;
    Tweens tweens{random};
    MainThreadQueue mainQueue;
    Sound sound;
    Device device;
    Analytics analytics;
    HttpClient http{mainQueue};
    PopupManager& popups() { return *popups_; }
    Ads& ads() { return *ads_; }
    Graphics& graphics() { return *graphics_; }
    FontCache& fonts() { return *fonts_; }
    const std::shared_ptr<SpriteAtlas>& Shapes() const { return shapes_; }
    SpriteRef Shape(const std::string& name) const { return SpriteRef::Named(shapes_, name); }

    // Screens.
    using SceneFactory = std::function<std::unique_ptr<Scene>()>;
    // Each screen is registered once: a second registration of a name is refused with a log
    // line and leaves the app in error (Ok() false), so two screens never claim one name.
    bool RegisterScene(const std::string& name, SceneFactory factory);
    // Puts another screen in the place of a registered one (a test standing in for a screen
    // the one under test leads to); false when none is registered under the name.
    bool ReplaceScene(const std::string& name, SceneFactory factory);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    std::vector<std::string> SceneNames() const;
    // Replaces the screen at the end of this frame; false for an unknown name.
    bool LoadScene(const std::string& name);
    // Fades to black (1 / speed seconds of real time), loads the screen, fades back in.
    bool FadeToScene(const std::string& name, float speed = 2.0f);
    bool IsFading() const { return fadePhase_ != FadePhase::None; }
    Scene* CurrentScene() const { return scene_.get(); }
    std::string CurrentSceneName() const { return scene_ ? scene_->Name() : std::string(); }
    Node& LayerRoot(Layer layer);

    // App-wide objects that outlive screens, one per type; a new app starts with new ones.
    template <class T>
    T& Keep(std::unique_ptr<T> object) {
        return kept_.Keep(std::move(object));
    }
    template <class T>
    T* Find() const {
        return kept_.Find<T>();
    }

    // Time.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    float DeltaTime() const { return gameDelta_; }
    float RealDeltaTime() const { return realDelta_; }
    uint64_t FrameCount() const { return frame_; }
    void SetTargetFrameRate(int framesPerSecond) {
        config_.targetFrameRate = std::max(1, framesPerSecond);
    }

    // The loop. Run steps frames until Quit (window) and returns the exit code.
    int Run();
    void Step();
    void Quit(int exitCode = 0);
    bool QuitRequested() const { return quit_; }
    int ExitCode() const { return exitCode_; }
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return fullscreen_; }
    // As if the app went to the background (true) or came back (false).
    void SimulatePause(bool paused);
    bool IsPaused() const { return paused_; }
    // Called at every pause and resume, for app-wide objects (screens get OnApplicationPause).
    std::vector<std::function<void(bool)>> pauseListeners;

    // An event as SDL delivers it (mouse, touch, keys, window); tests feed them headless.
    void HandleEvent(const SDL_Event& event);
    // The phone's back key: closes the top popup when it has a close button, else the screen's
    // back hook runs.
    void Back();

    // Input as the automation and tests give it; it takes effect in the next Step.
    void InjectPress(Vec2 canvas);
    void InjectMove(Vec2 canvas);
    void InjectRelease(Vec2 canvas);
    void InjectText(const std::string& text);
    void InjectKey(Key key);
    void InjectWheel(Vec2 canvas, float steps);

    // Looking at what is drawn.
    std::vector<DrawItem> DrawList();
    // The topmost hit target at a canvas point (null when none).
    Node* HitTest(Vec2 canvas, DrawState* state = nullptr);
    // A node by name or path, searched from the top layer down.
    Node* FindNode(std::string_view nameOrPath);
    Node* Focused() const;
    // Draws the current state and writes it as a 24-bit PNG.
    bool SaveScreenshot(const std::filesystem::path& file);
    SDL_Surface* CaptureScreen();  // 24-bit RGB, caller frees
    // Draws the current state (no present); benchmarks call it alone.
    void Render();

private:
    enum class FadePhase { None, Out, In };
    struct PendingEvent {
        enum class Kind { Press, Move, Release, Text, Key, Wheel } kind;
        Vec2 position;
        std::string text;
        Key key = Key::F;
        float steps = 0.0f;
    };

    bool InitVideo();
    void Dispatch(const PendingEvent& event);
    void SetFocus(Node* node);
    void UpdateNodes(Node& node, float gameDelta, float realDelta);
    void SwitchScene();
    void UpdateFade();

    AppConfig config_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<PopupManager> popups_;
    std::unique_ptr<Ads> ads_;
    std::shared_ptr<SpriteAtlas> shapes_;
    std::vector<std::unique_ptr<Node>> layers_;  // every layer but the scene's
    std::unique_ptr<Node> emptyScene_;
    Quad* fadeQuad_ = nullptr;

    std::map<std::string, SceneFactory> scenes_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    FadePhase fadePhase_ = FadePhase::None;
    float fadeSpeed_ = 2.0f;
    std::string fadeTarget_;

    KeptObjects kept_;

    float timeScale_ = 1.0f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    float gameDelta_ = 0.0f;
    float realDelta_ = 0.0f;
    uint64_t frame_ = 0;
    uint64_t lastCounter_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
    bool fullscreen_ = false;
    bool paused_ = false;

    std::vector<PendingEvent> pending_;
    // The press in progress.
    Node* pressTarget_ = nullptr;
    std::weak_ptr<void> pressToken_;
    Node* dragTarget_ = nullptr;
    std::weak_ptr<void> dragToken_;
    bool dragging_ = false;
    Vec2 pressPoint_;
    Vec2 lastPointer_;
    Node* focused_ = nullptr;
    std::weak_ptr<void> focusToken_;
    // The finger that acts as the pointer: the first one down, until it is lifted.
    std::optional<int64_t> primaryFinger_;
};

}  // namespace chess::platform
