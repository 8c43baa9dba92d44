/*
 * Runs the program frame by frame: the constructor brings up SDL, fonts, graphics and the fixed
 * layers, Run repeats Step until Quit, and the destructor takes everything down. Step gathers
 * input into a queue and dispatches it, updates nodes, routines and tweens, applies screen
 * changes, then lays out and draws. Drawing and hit testing share one draw list, so the node drawn
 * last is the first to be hit. Pointers to nodes that must outlast one event are paired with alive
 * tokens, because nodes can be destroyed between events.
 */
#include "platform/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Widgets.h"

namespace chess::platform {
namespace {

// Returns a reference, so the constructor and destructor can set the one running app through it.
App*& CurrentSlot() {
    static App* current = nullptr;
    return current;
}

// Serves the fixed layers and the root of each screen alike, so that all of them cover the canvas
// in the same coordinates.
std::unique_ptr<Node> MakeLayer(const std::string& name) {
    auto layer = std::make_unique<Node>(name);
    layer->sortGroup = true;
    layer->pivot = {0, 0};
    layer->size = {CANVAS_WIDTH, CANVAS_HEIGHT};
    return layer;
}

}  // namespace

App* App::Current() { return CurrentSlot(); }

void Scene::SetBackButton(Node* button) {
    if (button == nullptr) {
        onBack = nullptr;
        return;
    }
    // The token is tested before the raw pointer is used, so a button destroyed since then is not
    // touched. A hidden or disabled button ignores the back key as it would a tap.
    onBack = [button, alive = button->AliveToken()] {
        if (alive.expired() || !button->ActiveInHierarchy() || !button->EffectiveInteractable())
            return;
        button->OnClick();
    };
}

App::App(AppConfig config) : config_(std::move(config)) {
    // A second app stops here before it has installed anything, and its destructor then leaves the
    // running app's shared state alone.
    if (CurrentSlot() != nullptr) {
        error_ = "only one app at a time";
        return;
    }
    // From here on the destructor does the full clean-up, even when a later step fails and returns
    // early; that is why it tests the SDL pointers for null.
    CurrentSlot() = this;
    KeptObjects::Install(&kept_);
    // A write past the file-size limit then fails with an error that the saving code reports,
    // instead of the signal ending the app with unsaved games.
    std::signal(SIGXFSZ, SIG_IGN);
    if (config_.seed) random.Seed(*config_.seed);
    folders = ResolveFolders(config_.folders);
    if (!config_.logFileName.empty()) OpenLogFile(folders.privateData / config_.logFileName);
    analytics.SetFile(folders.privateData / "analytics.jsonl");
    device.headless = config_.headless;
    // popups_ is made further down and is read only when a notice is shown, so no notice may be
    // sent before then.
    device.showNotice = [this](const std::string& text) { popups_->ShowToast(text); };

    // Checked before SDL starts, so a missing font is reported without a window being opened
    // first.
    if (const std::string missing = config_.fonts.Check(); !missing.empty()) {
        error_ = missing;
        Log(missing);
        return;
    }
    if (!InitVideo()) return;
    fonts_ = std::make_unique<FontCache>(config_.fonts);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    graphics_ = std::make_unique<Graphics>(renderer_, width, height, *fonts_);
    graphics_->SetSafeAreaTop(config_.safeAreaTop);
    if (target_ != nullptr) graphics_->SetDirectTarget(target_);
    shapes_ = BuildShapeAtlas();

    // Stands in for a screen's root while no screen is loaded, so LayerRoot has a node to return
    // even before the first switch.
    emptyScene_ = MakeLayer("Scene");
    // The order must match the Layer values that follow Scene, because LayerRoot finds a layer by
    // its value minus one: Fade, the fifth name, sits at index 4 and needs the value 5. It is also
    // the drawing order from bottom to top, so a toast lies over an ad and the fade over both.
    for (const char* name : {"Popups", "Dropdowns", "Ads", "Toast", "Fade"})
        layers_.push_back(MakeLayer(name));
    popups_ =
        std::make_unique<PopupManager>(*this, LayerRoot(Layer::Popups), LayerRoot(Layer::Toast));
    ads_ = std::make_unique<Ads>(*this, LayerRoot(Layer::Ads));
    SetDropdownLayer(&LayerRoot(Layer::Dropdowns));
    fadeQuad_ = LayerRoot(Layer::Fade)
                    .Add<ClickArea>("Fade", Vec2{CANVAS_WIDTH, CANVAS_HEIGHT}, Color(0, 0, 0, 1));
    fadeQuad_->pivot = {0, 0};
    fadeQuad_->active = false;
    if (config_.audio) sound.Open();
    // The clock starts after the loading above, so the first windowed frame does not count
    // start-up as elapsed time.
    lastCounter_ = SDL_GetPerformanceCounter();
    Log(std::string("App started") + (config_.headless ? " headless" : "") + ", seed " +
        std::to_string(random.GetSeed()) + ", data " + folders.privateData.string());
}

App::~App() {
    if (CurrentSlot() != this) return;
    // Routines and tweens stop first because they may point into the screen and the layers. The
    // screen goes next, while the kept objects, popups and layers it may use still exist.
    routines.StopEverything();
    tweens.KillEverything();
    scene_.reset();
    kept_.Clear();
    SetDropdownLayer(nullptr);
    popups_.reset();
    ads_.reset();
    layers_.clear();
    emptyScene_.reset();
    shapes_.reset();
    SetTextIcons({});
    sound.Close();
    // Graphics was built on the renderer and the font cache, so it goes before both.
    graphics_.reset();
    fonts_.reset();
    // The renderer goes before the surface or window it draws to, and the SDL libraries shut down
    // only after all three.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (target_ != nullptr) SDL_FreeSurface(target_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    KeptObjects::Install(nullptr);
    CurrentSlot() = nullptr;
}

// On failure the reason is left in error_ and whatever was already made stays in the members for
// the destructor to free.
bool App::InitVideo() {
    if (config_.headless) {
        // The dummy drivers need no display or sound card; a caller's choice wins.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("SDL_Init failed: ") + SDL_GetError();
        Log(error_);
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        error_ = std::string("TTF_Init failed: ") + TTF_GetError();
        Log(error_);
        return false;
    }
    // Asks for linear filtering. SDL applies the hint to a texture when it is created, so it has
    // to be set before any texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches are read as finger events; mouse events made from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The reverse holds too: the mouse is read through its own events and must not arrive a second
    // time as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The phone's back key reaches the app as a key instead of ending it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (config_.headless) {
        // ARGB8888: the format SDL's software blitters and fills are fastest on.
        target_ = SDL_CreateRGBSurfaceWithFormat(0, config_.headlessWidth, config_.headlessHeight,
                                                 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = target_ != nullptr ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    } else {
        window_ =
            SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config_.windowWidth, config_.windowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            error_ = std::string("Cannot open a window: ") + SDL_GetError() +
                     " (use --headless where there is no display)";
            Log(error_);
            return false;
        }
        const Uint32 flags =
            config_.softwareRenderer ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        // Falls back to software drawing when the renderer asked for cannot be made.
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error_ = std::string("Cannot make a renderer: ") + SDL_GetError();
        Log(error_);
        return false;
    }
    return true;
}

bool App::RegisterScene(const std::string& name, SceneFactory factory) {
    // emplace leaves the first factory in place when the name is taken, so a duplicate changes
    // nothing but error_.
    if (!scenes_.emplace(name, std::move(factory)).second) {
        error_ = "the screen " + name + " is registered twice";
        Log(error_);
        return false;
    }
    return true;
}

bool App::ReplaceScene(const std::string& name, SceneFactory factory) {
    const auto found = scenes_.find(name);
    if (found == scenes_.end()) {
        Log("No scene named " + name + " to replace");
        return false;
    }
    found->second = std::move(factory);
    return true;
}

std::vector<std::string> App::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : scenes_) names.push_back(name);
    return names;
}

bool App::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log("No scene named " + name);
        return false;
    }
    // Only notes the name. Step switches late in the frame, so a screen may call this from its own
    // handlers without being destroyed while they run. A second call before the switch replaces
    // the first.
    pendingScene_ = name;
    return true;
}

bool App::FadeToScene(const std::string& name, float speed) {
    if (!HasScene(name)) {
        Log("No scene named " + name);
        return false;
    }
    if (fadePhase_ == FadePhase::Out) return false;  // already leaving
    fadeTarget_ = name;
    // Speed is opacity per second, so 2 takes half a second each way. The floor keeps a zero or
    // negative value from leaving the fade stuck; at 0.01 one way takes 100 seconds.
    fadeSpeed_ = std::max(0.01f, speed);
    fadePhase_ = FadePhase::Out;
    fadeQuad_->active = true;
    // A fade-in that is cut short keeps its opacity, say 0.4, and darkens from there instead of
    // flashing clear. At either end of the range the fade starts from 0.
    if (fadeQuad_->opacity <= 0.0f || fadeQuad_->opacity >= 1.0f) fadeQuad_->opacity = 0.0f;
    return true;
}

Node& App::LayerRoot(Layer layer) {
    // This root changes with every switch, so callers should not hold the reference across frames.
    if (layer == Layer::Scene) return scene_ ? scene_->Root() : *emptyScene_;
    return *layers_[static_cast<size_t>(layer) - 1];
}

void App::SwitchScene() {
    // The request is cleared before the new screen starts, so a LoadScene made in its Start
    // survives and is served in the next frame.
    const std::string name = *pendingScene_;
    pendingScene_.reset();
    Log("Scene " + name);
    // Popups, dropdown lists, routines, focus and pointer targets may all refer to nodes of the
    // old screen, so they are let go before it is destroyed.
    popups_->OnSceneUnload();
    LayerRoot(Layer::Dropdowns).DestroyChildren();
    routines.StopSceneRoutines();
    SetFocus(nullptr);
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
    scene_.reset();
    // The old screen is already gone when the factory runs, so two screens do not exist side by
    // side.
    std::unique_ptr<Scene> scene = scenes_[name]();
    scene->name_ = name;
    scene->root_ = MakeLayer("Scene");
    // Set before Start, so that LayerRoot and FindNode already reach the new screen's nodes while
    // it builds itself.
    scene_ = std::move(scene);
    scene_->Start(*this);
}

void App::UpdateFade() {
    if (fadePhase_ == FadePhase::None) return;
    // Uses real time, so a fade keeps its pace when game time is slowed. At speed 2 and 0.05 s a
    // frame the step is 0.1, or about ten frames to full black.
    const float step = realDelta_ * fadeSpeed_;
    if (fadePhase_ == FadePhase::Out) {
        fadeQuad_->opacity = std::min(1.0f, fadeQuad_->opacity + step);
        if (fadeQuad_->opacity >= 1.0f) {
            // Step looks at pendingScene_ right after this call, so the switch happens in the same
            // frame, behind the black quad, and the next frame begins to clear it.
            pendingScene_ = fadeTarget_;
            fadePhase_ = FadePhase::In;
        }
    } else {
        fadeQuad_->opacity = std::max(0.0f, fadeQuad_->opacity - step);
        if (fadeQuad_->opacity <= 0.0f) {
            fadePhase_ = FadePhase::None;
            fadeQuad_->active = false;
        }
    }
}

void App::Quit(int exitCode) {
    // Run looks at the flag between frames, so the current Step is still completed.
    quit_ = true;
    exitCode_ = exitCode;
}

void App::SetFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    if (window_ != nullptr)
        SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Log(std::string("Full screen ") + (fullscreen ? "on" : "off"));
}

void App::SimulatePause(bool paused) {
    // A window that is minimised and then hidden reports both; only the first one counts, so the
    // screen and listeners hear of each change once.
    if (paused_ == paused) return;
    paused_ = paused;
    Log(paused ? "App paused" : "App resumed");
    // The screen first: a game in progress is saved before anything else can go wrong.
    if (scene_) scene_->OnApplicationPause(*this, paused);
    for (auto& listener : pauseListeners) listener(paused);
}

void App::Back() {
    // The key does nothing during a fade or under an ad, so neither can be left by it.
    if (IsFading() || ads_->OverlayShown()) return;
    const std::vector<std::string> shown = popups_->ShownIds();
    if (!shown.empty()) {
        // The popup on top takes the key; only its close button (the cross) answers it, so a
        // choice that must be made (a promotion) is not dismissed.
        Popup* top = popups_->Get(shown.back());
        Node* close = top != nullptr ? top->Root().FindPath("btnClose") : nullptr;
        if (close != nullptr && close->ActiveInHierarchy() && close->EffectiveInteractable())
            close->OnClick();
        // Also returns when the popup has no usable close button, so the key does not act on the
        // screen behind it.
        return;
    }
    if (scene_ && scene_->onBack) scene_->onBack();
}

// The Inject calls only queue; the next dispatch in Step handles them, so simulated and real input
// take the same path. Fields that a kind does not use get filler values, such as Key::F here,
// which Dispatch does not read for a press.
void App::InjectPress(Vec2 canvas) {
    pending_.push_back({PendingEvent::Kind::Press, canvas, {}, Key::F, 0});
}
void App::InjectMove(Vec2 canvas) {
    pending_.push_back({PendingEvent::Kind::Move, canvas, {}, Key::F, 0});
}
void App::InjectRelease(Vec2 canvas) {
    pending_.push_back({PendingEvent::Kind::Release, canvas, {}, Key::F, 0});
}
void App::InjectText(const std::string& text) {
    pending_.push_back({PendingEvent::Kind::Text, {}, text, Key::F, 0});
}
void App::InjectKey(Key key) { pending_.push_back({PendingEvent::Kind::Key, {}, {}, key, 0}); }
void App::InjectWheel(Vec2 canvas, float steps) {
    pending_.push_back({PendingEvent::Kind::Wheel, canvas, {}, Key::F, steps});
}

// Lists the screen first and then the layers in order, so later items lie on top. Render walks the
// list forwards and HitTest walks it backwards.
std::vector<DrawItem> App::DrawList() {
    std::vector<DrawItem> items;
    items.reserve(256);
    DrawState base;
    CollectDrawList(LayerRoot(Layer::Scene), base, items);
    for (auto& layer : layers_) CollectDrawList(*layer, base, items);
    return items;
}

// Finds the topmost hit target at a point, using the positions of the last layout. A disabled
// control is still returned, so it shields what lies below it; the caller reads state to learn
// whether it may react.
Node* App::HitTest(Vec2 canvas, DrawState* state) {
    const std::vector<DrawItem> items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Node& node = *it->node;
        if (!node.hitTarget || !it->state.blocksInput) continue;
        // The part of a node that its clip rectangle cuts off, such as a row scrolled out of a
        // list, cannot be hit.
        if (it->state.clip && !it->state.clip->Contains(canvas)) continue;
        if (!it->state.ToCanvas(node.LocalRect()).Contains(canvas)) continue;
        if (state != nullptr) *state = it->state;
        return it->node;
    }
    return nullptr;
}

// Searches from the top layer down and the screen last, so when a popup and the screen use the
// same name, the popup's node is found.
Node* App::FindNode(std::string_view nameOrPath) {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        if (Node* node = (*it)->FindPath(nameOrPath)) return node;
    }
    return LayerRoot(Layer::Scene).FindPath(nameOrPath);
}

// The token expires with the node, so a destroyed field reads as no focus and its old pointer is
// not handed out.
Node* App::Focused() const { return focusToken_.expired() ? nullptr : focused_; }

void App::SetFocus(Node* node) {
    Node* current = Focused();
    if (current == node) return;
    // Cleared before the old node is told, so Focused() already answers null while its
    // OnFocus(false) runs.
    focused_ = nullptr;
    focusToken_.reset();
    if (current != nullptr) current->OnFocus(false);
    if (node != nullptr) {
        focused_ = node;
        focusToken_ = node->AliveToken();
        node->OnFocus(true);
        // On phones this also brings up the on-screen keyboard.
        if (!config_.headless) SDL_StartTextInput();
    } else if (!config_.headless) {
        SDL_StopTextInput();
    }
}

void App::Dispatch(const PendingEvent& event) {
    switch (event.kind) {
        case PendingEvent::Kind::Press: {
            DrawState state;
            Node* hit = HitTest(event.position, &state);
            input.SetPress(event.position, hit != nullptr);
            pressPoint_ = lastPointer_ = event.position;
            pressTarget_ = nullptr;
            dragTarget_ = nullptr;
            dragging_ = false;
            // A press on empty space or on a disabled control ends text entry and leaves no press
            // target, so the release that follows clicks nothing.
            if (hit == nullptr || !state.interactable) {
                SetFocus(nullptr);
                break;
            }
            pressTarget_ = hit;
            // The node may be destroyed before the release arrives, so the pointer is used later
            // only while this token is alive.
            pressToken_ = hit->AliveToken();
            // The nearest node that handles drags, starting with the pressed one, gets the drag.
            // This lets a list scroll when the finger goes down on a button inside it.
            for (Node* n = hit; n != nullptr; n = n->Parent()) {
                if (n->HandlesDrag()) {
                    dragTarget_ = n;
                    dragToken_ = n->AliveToken();
                    break;
                }
            }
            SetFocus(hit->TakesFocus() ? hit : nullptr);
            hit->OnPress(event.position);
            break;
        }
        case PendingEvent::Kind::Move: {
            input.SetMove(event.position);
            const Vec2 delta = event.position - lastPointer_;
            lastPointer_ = event.position;
            // Moves without a press, or with nothing to drag, only update the pointer position.
            if (!input.Down() || dragTarget_ == nullptr || dragToken_.expired()) break;
            if (!dragging_ && (event.position - pressPoint_).Length() >= Input::DRAG_THRESHOLD) {
                dragging_ = true;
                // A drag is not a click: the pressed control lets go.
                if (pressTarget_ != nullptr && !pressToken_.expired())
                    pressTarget_->OnRelease(event.position, false);
                pressTarget_ = nullptr;
                // The first call passes the whole way since the press, so the movement spent
                // reaching the threshold is not lost. With a threshold of 10 and a press at 100, a
                // move to 104 does nothing, a move to 112 passes 12 and a further move to 115
                // passes 3.
                dragTarget_->OnDrag(event.position - pressPoint_);
            } else if (dragging_) {
                dragTarget_->OnDrag(delta);
            }
            break;
        }
        case PendingEvent::Kind::Release: {
            input.SetRelease(event.position);
            if (dragging_) {
                if (dragTarget_ != nullptr && !dragToken_.expired()) dragTarget_->OnDragEnd();
            } else if (pressTarget_ != nullptr && !pressToken_.expired()) {
                Node* target = pressTarget_;
                // Hit again at the release point, so sliding off a button before letting go
                // cancels the click.
                const bool over = HitTest(event.position) == target;
                target->OnRelease(event.position, over);
                // Asked once more after OnRelease, since the control may have been disabled since
                // the press.
                if (over && target->EffectiveInteractable()) target->OnClick();
            }
            pressTarget_ = nullptr;
            dragTarget_ = nullptr;
            dragging_ = false;
            break;
        }
        case PendingEvent::Kind::Text:
            if (Node* field = Focused()) field->OnTextInput(event.text);
            break;
        case PendingEvent::Kind::Key: {
            Node* field = Focused();
            // A focused field takes every key except Back. Enter and Tab end the entry, and none
            // of these keys reach input or the full-screen toggle.
            if (field != nullptr && event.key != Key::Back) {
                if (event.key == Key::Enter || event.key == Key::Tab)
                    SetFocus(nullptr);
                else
                    field->OnKey(static_cast<int>(event.key));
                break;
            }
            input.SetKey(event.key);
            if (event.key == Key::F && config_.fKeyTogglesFullscreen) SetFullscreen(!fullscreen_);
            if (event.key == Key::Back) Back();
            break;
        }
        case PendingEvent::Kind::Wheel: {
            Node* hit = HitTest(event.position);
            // The wheel goes to the nearest node that handles drags, the same one that a drag from
            // this point would move.
            for (Node* n = hit; n != nullptr; n = n->Parent()) {
                if (n->HandlesDrag()) {
                    n->OnWheel(event.steps);
                    break;
                }
            }
            break;
        }
    }
}

// Turns SDL events into queued pending events. Quitting, pausing and resizing are the exceptions
// and take effect at once.
void App::HandleEvent(const SDL_Event& event) {
    auto toCanvas = [this](int x, int y) {
        // Window coordinates can differ from renderer pixels on high-density screens.
        int windowW = 1, windowH = 1;
        if (window_ != nullptr) SDL_GetWindowSize(window_, &windowW, &windowH);
        // With a window 540 units wide and an output of 1080 pixels the factor is 2, so x = 100
        // becomes pixel 200 before it is turned into canvas units.
        const float sx = static_cast<float>(graphics_->OutputWidth()) / std::max(1, windowW);
        const float sy = static_cast<float>(graphics_->OutputHeight()) / std::max(1, windowH);
        return graphics_->PixelToCanvas({x * sx, y * sy});
    };
    switch (event.type) {
        case SDL_QUIT:
            Quit(0);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A mouse event made from a touch is read as the finger event it came from.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                InjectPress(toCanvas(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                InjectRelease(toCanvas(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                InjectMove(toCanvas(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger is the pointer (the first down); the others are ignored, and so are
            // touches made from the mouse.
            const SDL_TouchFingerEvent& finger = event.tfinger;
            if (finger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL gives finger positions as fractions from 0 to 1, so they are scaled by the
            // output size and need no window factor.
            const Vec2 canvas = graphics_->PixelToCanvas(
                {finger.x * graphics_->OutputWidth(), finger.y * graphics_->OutputHeight()});
            if (event.type == SDL_FINGERDOWN) {
                if (primaryFinger_) break;
                primaryFinger_ = finger.fingerId;
                // Brings the pointer to the finger before the press, as a mouse would arrive
                // before it clicks.
                InjectMove(canvas);
                InjectPress(canvas);
            } else if (primaryFinger_ == finger.fingerId) {
                if (event.type == SDL_FINGERMOTION) {
                    InjectMove(canvas);
                } else {
                    InjectRelease(canvas);
                    // Lets the next finger that goes down become the pointer. Fingers already down
                    // stay ignored, as only a new touch can take the role.
                    primaryFinger_.reset();
                }
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            InjectWheel(toCanvas(x, y), static_cast<float>(event.wheel.y));
            break;
        }
        case SDL_TEXTINPUT:
            InjectText(event.text.text);
            break;
        case SDL_KEYDOWN: {
            std::optional<Key> key;
            switch (event.key.keysym.sym) {
                case SDLK_f:
                    key = Key::F;
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    key = Key::Back;
                    break;
                case SDLK_BACKSPACE:
                    key = Key::Backspace;
                    break;
                case SDLK_DELETE:
                    key = Key::Delete;
                    break;
                case SDLK_LEFT:
                    key = Key::Left;
                    break;
                case SDLK_RIGHT:
                    key = Key::Right;
                    break;
                case SDLK_HOME:
                    key = Key::Home;
                    break;
                case SDLK_END:
                    key = Key::End;
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    key = Key::Enter;
                    break;
                case SDLK_TAB:
                    key = Key::Tab;
                    break;
                default:
                    break;
            }
            // While a field is focused, letters are text, not keys.
            if (key == Key::F && Focused() != nullptr) key.reset();
            if (key) InjectKey(*key);
            break;
        }
        case SDL_WINDOWEVENT:
            // The desktop's background: a minimised or hidden window.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN)
                SimulatePause(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN)
                SimulatePause(false);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_ != nullptr &&
                window_ != nullptr) {
                int w = 0, h = 0;
                // Read again from the renderer, because the event carries window units, which can
                // differ from pixels.
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                graphics_->SetOutputSize(w, h);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SimulatePause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SimulatePause(false);
            break;
        default:
            break;
    }
}

void App::UpdateNodes(Node& node, float gameDelta, float realDelta) {
    // An inactive or destroyed node cuts off its whole subtree. Destroyed nodes stay in the tree
    // until Step purges them after all updates.
    if (!node.active || node.IsDestroyed()) return;
    node.Update(gameDelta, realDelta);
    // Index loop: an update may add children.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        UpdateNodes(*node.Child(i), gameDelta, realDelta);
}

void App::Step() {
    if (!Ok()) return;
    // 1. Clocks.
    if (config_.headless) {
        // Each headless frame counts the same time however long it takes, which keeps simulated
        // runs repeatable.
        realDelta_ = config_.frameSeconds;
    } else {
        const uint64_t now = SDL_GetPerformanceCounter();
        realDelta_ = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                        SDL_GetPerformanceFrequency());
        lastCounter_ = now;
        realDelta_ = std::clamp(realDelta_, 0.0f, 0.1f);  // a stall is not a leap in time
    }
    // Only game time follows the time scale. Both deltas are handed on, so each node, routine or
    // tween can choose its clock.
    gameDelta_ = realDelta_ * timeScale_;
    realTime_ += realDelta_;
    gameTime_ += gameDelta_;
    ++frame_;

    // 2. Work posted by other threads, then input.
    input.BeginFrame();
    mainQueue.RunPending();
    if (!config_.headless) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    }
    std::vector<PendingEvent> events;
    // Handlers may inject more input. It lands in the emptied queue and waits for the next frame,
    // so the list being walked does not change.
    events.swap(pending_);
    for (const PendingEvent& event : events) Dispatch(event);

    // 3. Per-frame callbacks, routines, tweens.
    UpdateNodes(LayerRoot(Layer::Scene), gameDelta_, realDelta_);
    for (auto& layer : layers_) UpdateNodes(*layer, gameDelta_, realDelta_);
    if (scene_) scene_->Update(*this, gameDelta_, realDelta_);
    routines.Tick(gameDelta_, realDelta_);
    tweens.Tick(gameDelta_, realDelta_);

    // 4. Screen changes and clean-up.
    UpdateFade();
    // By now the node, screen and routine updates of this frame are over, so none of the old
    // screen's code is still running. The new screen is laid out below before it is drawn.
    if (pendingScene_) SwitchScene();
    LayerRoot(Layer::Scene).PurgeDestroyed();
    for (auto& layer : layers_) layer->PurgeDestroyed();

    // 5. Layout (also when nothing is drawn, so positions are right for hits and reads), drawing.
    Node::UpdateLayout(LayerRoot(Layer::Scene));
    for (auto& layer : layers_) Node::UpdateLayout(*layer);
    if (!config_.headless || config_.headlessDrawsEveryFrame) Render();
    if (window_ != nullptr) {
        SDL_RenderPresent(renderer_);
        // Frame pacing: sleep off what is left of this frame's share of a second.
        const double budget = 1.0 / config_.targetFrameRate;
        // lastCounter_ was taken at the start of this frame, so this covers all its work. At 60
        // frames a second the share is about 16.7 ms; after 10 ms of work the delay is 6 ms, as
        // the fraction is cut off.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) /
                             SDL_GetPerformanceFrequency();
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
}

void App::Render() {
    // Laid out again because CaptureScreen can come here between frames, after nodes have changed.
    Node::UpdateLayout(LayerRoot(Layer::Scene));
    for (auto& layer : layers_) Node::UpdateLayout(*layer);
    graphics_->BeginFrame(palette::BACKGROUND);
    for (const DrawItem& item : DrawList()) {
        // Skips nodes that draw nothing, are fully transparent or have an empty clip, before any
        // renderer state is changed for them.
        if (!item.node->Draws() || item.state.alpha <= 0.0f) continue;
        if (item.state.clip && (item.state.clip->w <= 0 || item.state.clip->h <= 0)) continue;
        graphics_->SetClip(item.state.clip);
        item.node->Draw(*graphics_, item.state);
    }
    // Drops the last item's clip so it does not carry over into later drawing.
    graphics_->SetClip(std::nullopt);
}

int App::Run() {
    // A failed start gives exit code 1 without running a frame.
    if (!Ok()) return 1;
    while (!quit_) Step();
    return exitCode_;
}

SDL_Surface* App::CaptureScreen() {
    // Draws afresh, so a capture also works when headless frames are not drawn. The caller owns
    // the returned surface and must free it.
    Render();
    return graphics_->Capture();
}

bool App::SaveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* surface = CaptureScreen();
    if (surface == nullptr) return false;
    const bool ok = SaveSurfacePng(surface, file);
    SDL_FreeSurface(surface);
    if (ok) Log("Screenshot " + file.string());
    return ok;
}

}  // namespace chess::platform
