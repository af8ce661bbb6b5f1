#pragma once
// The game's window: a resizable, high-DPI window that keeps the 9:16 picture (a taller
// window shows a taller canvas, a wider one gets bars at the sides), mouse and touch as one
// pointer, F11 for desktop fullscreen, closing quits. A window too large for the display opens
// fitted to it; with no display at all the run stops and points to --headless.
// The desktop loops over Step; a browser page calls it once per animation frame.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/frame/engine.h"
#include "engine/app/stop_signal.h"
#include "engine/app/window_size.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/scene_render/render_system.h"
#include "engine/render/renderer.h"

namespace eng {

class WindowRun {
    static constexpr int kAssumedTitleBar = 40;


public:
    explicit WindowRun(Engine& engine) : engine_(engine) {}

    // Opens the window and its renderer; false (after an error line) when there is none.
    bool Open(bool vsync) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("no display found; use --headless (") + SDL_GetError() + ")");
            return false;
        }
        // SDL falls back to drivers that show nothing; a window there would run unseen forever.
        if (const char* driver = SDL_GetCurrentVideoDriver();
            !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            Log::Error("no display found; use --headless");
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        // Touch arrives as touch events; SDL's copies of them as mouse events are ignored
        // (by their SDL_TOUCH_MOUSEID) so that one finger is never two presses.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        const Options& o = engine_.options();
        WindowSize wanted{o.screenWidth > 0 ? o.screenWidth : 540, o.screenHeight > 0 ? o.screenHeight : 960};
        // Sized for the display before it exists: X11 places a window when it is first mapped
        // and drops a position set while it was hidden.
        const WindowSize start = FitToDisplay(wanted, nullptr);
        window_ = SDL_CreateWindow("Ricochet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.w, start.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (!window_) {
            Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
            return false;
        }
        // Once it exists its real frame may be known; fit again against that.
        if (const WindowSize fitted = FitToDisplay(wanted, window_); fitted != start) {
            SDL_SetWindowSize(window_, fitted.w, fitted.h);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        SDL_ShowWindow(window_);
        SDL_DisableScreenSaver();
        auto renderer = Renderer::CreateForWindow(window_, vsync);
        if (!renderer) return false;
        renderer_ = renderer.get();
        rs_ = engine_.FindSystem<RenderSystem>();
        if (!rs_) {
            Log::Error("This build has no renderer");
            return false;
        }
        rs_->UseRenderer(std::move(renderer));
        Resize();
        last_ = began_ = SDL_GetPerformanceCounter();
        playedBefore_ = Time::realtimeSinceStartup();
        return true;
    }

    // Handles the waiting events and runs one frame; false once the run is over.
    bool Step() {
        if (engine_.quitRequested() || StopSignal::Received()) return false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        if (engine_.quitRequested()) return false;
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last_) / freq;
        last_ = now;
        engine_.Frame(std::min(dt, 0.25));
        // A replay runs on the record's frame times; it waits so that they pass as they did.
        if (!engine_.options().replay.empty()) {
            double ahead = (Time::realtimeSinceStartup() - playedBefore_) - double(SDL_GetPerformanceCounter() - began_) / freq;
            if (ahead > 0.001) SDL_Delay(Uint32(std::min(ahead, 0.25) * 1000));
        }
        return true;
    }

    // The time until now is not played (the page was hidden, nothing ran meanwhile).
    void SkipElapsed() { last_ = SDL_GetPerformanceCounter(); }

    int Close() {
        if (rs_) rs_->UseRenderer(nullptr);
        if (window_) SDL_DestroyWindow(window_);
        rs_ = nullptr;
        window_ = nullptr;
        return engine_.exitCode();
    }

private:
    // A window taller than the display would open with its top bar cut off: fit it, frame
    // included, into the display's usable area (without panels and docks), keeping its shape.
    // The largest size of the wanted shape whose frame fits the display's usable area
    // (without panels and docks); the wanted size when the display cannot be asked.
    static WindowSize FitToDisplay(WindowSize wanted, SDL_Window* window) {
        int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
        SDL_Rect area{};
        if (SDL_GetDisplayUsableBounds(display, &area) != 0) return wanted;
        int top = 0, left = 0, bottom = 0, right = 0;
        // Often not known (or reported as none) before the window is first shown.
        if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top <= 0) {
            top = kAssumedTitleBar;
            left = bottom = right = 0;
        }
        return FitWindowSize(wanted, area.w - left - right, area.h - top - bottom);
    }

    void Resize() {
        int dw = 0, dh = 0;
        SDL_GetRendererOutputSize(renderer_->sdl(), &dw, &dh);
        picture_ = FitPicture(dw, dh);
        renderer_->SetPicture(picture_.x, picture_.y, picture_.w, picture_.h);
        Screen::SetSize(picture_.w, picture_.h);
    }

    // Window coordinates (points) to picture pixels.
    Vec2 FromWindow(float x, float y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_->sdl(), &dw, &dh);
        float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
        return {x * sx - float(picture_.x), y * sy - float(picture_.y)};
    }
    Vec2 FromTouch(float nx, float ny) const {
        int dw = 1, dh = 1;
        SDL_GetRendererOutputSize(renderer_->sdl(), &dw, &dh);
        return {nx * float(dw) - float(picture_.x), ny * float(dh) - float(picture_.y)};
    }

    void Pointer(PointerEvent::Type type, Vec2 at) { engine_.QueuePointer({type, at, 0}); }

    void Handle(const SDL_Event& e) {
        using T = PointerEvent::Type;
        switch (e.type) {
        case SDL_QUIT: engine_.Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) Resize();
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.SetFocus(true);
            // Minimised or hidden, the game is out of sight even when the window manager
            // reports no loss of focus.
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                     e.window.event == SDL_WINDOWEVENT_HIDDEN)
                engine_.SetFocus(false);
            else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                     (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS))
                engine_.SetFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine_.Quit();
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                Resize();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::Down : T::Up, FromWindow(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Pointer(T::Move, FromWindow(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // The first finger is the pointer; more fingers are ignored.
            if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = SDL_FingerID(e.tfinger.fingerId);
            if (SDL_FingerID(e.tfinger.fingerId) != finger_) break;
            Pointer(e.type == SDL_FINGERDOWN ? T::Down : e.type == SDL_FINGERUP ? T::Up : T::Move,
                    FromTouch(e.tfinger.x, e.tfinger.y));
            if (e.type == SDL_FINGERUP) finger_ = -1;
            break;
        default: break;
        }
    }

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    Renderer* renderer_ = nullptr;
    RenderSystem* rs_ = nullptr;
    Uint64 last_ = 0, began_ = 0;
    double playedBefore_ = 0;
    PictureRect picture_;
    SDL_FingerID finger_ = -1;
};

} // namespace eng
