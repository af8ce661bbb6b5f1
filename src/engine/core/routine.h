#pragma once
// Timed routines as C++20 coroutines, hosted by a component.
//
//   eng::Routine Blink(Image* img) {
//       for (int i = 0; i < 3; ++i) {
//           img->SetEnabled(!img->enabled());
//           co_await eng::Wait::Seconds(0.2f);   // scaled time
//       }
//       co_await OtherRoutine();                 // runs the nested routine to its end
//   }
//   auto h = component->StartRoutine(Blink(img));
//
// A routine runs at once up to its first wait, then resumes once per frame after the
// per-frame hooks, in start order. Stopping it (or destroying / deactivating its host)
// destroys its frame: it never resumes and nothing after the wait runs.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class Component;
struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        // Frames come from a pool, so thousands of routines resumed each frame sit close
        // together in memory.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return bool(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // co_await on a routine runs it as a nested routine of the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    Handle handle_;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

// What a suspended routine waits for. Plain data: most waits are "next frame", and the
// scheduler resumes thousands of them per frame.
struct WaitState {
    WaitKind kind = WaitKind::None;
    long frame = 0;      // frame in which the wait began
    double target = 0;   // clock value at which a timed wait ends
};

struct RoutineTask {
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    uint64_t id = 0;
    Handle<Component> host;
    std::vector<Routine::Handle> stack; // bottom: the started routine; top: the running nested one
    Routine::Handle top;                // stack.back(), kept here to spare a load per resume
    Routine::Handle pendingChild;
    WaitState wait;
    std::unique_ptr<std::function<bool()>> condition; // only for WaitKind::Until; rare, so boxed
    bool stopped = false;
    bool finished = false;
    int running = 0;
};

// Kept by callers to stop one routine; empty when it never started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;

private:
    uint64_t id_ = 0;
};

namespace Wait {
// Kept small: an awaiter lives in the coroutine frame of every routine that waits.
struct Awaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
Awaiter NextFrame();
Awaiter Seconds(float scaledSeconds);
Awaiter RealSeconds(float realSeconds);
Awaiter EndOfFrame();
ConditionAwaiter Until(std::function<bool()> condition);
ConditionAwaiter While(std::function<bool()> condition);
} // namespace Wait

// Runs every routine of the world in start order.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* host);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;

    // The per-frame pass (every wait except end of frame) and the end-of-frame pass.
    void RunFramePass();
    void RunEndOfFramePass();
    size_t Count() const;

    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* s);

private:
    void Step(RoutineTask& task);
    void DestroyFrames(RoutineTask& task);
    struct Clocks {
        long frame;
        double time, unscaled;
    };
    bool Ready(const RoutineTask& task, const Clocks& now) const;
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool compactNeeded_ = false;
};

} // namespace eng
