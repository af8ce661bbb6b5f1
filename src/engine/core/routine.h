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
//
// A routine can also be a hand-written state machine (RoutineStepper) that is stepped once
// per frame: the same rules, a fraction of the cost. The small ones that run by the thousand
// (tweens) go further and are stepped in batches, one flat array per kind (routine_batch.h):
// those step after the other routines of the pass, in start order within their kind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handle.h"
#include "engine/core/time.h"

namespace eng {

class Component;
class RoutineScheduler;
class RoutineStepper;
struct CoroutineTask;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

// What a suspended routine waits for. Plain data: most waits are "next frame", and the
// scheduler resumes thousands of them per frame.
struct WaitState {
    WaitKind kind = WaitKind::None;
    long frame = 0;      // frame in which the wait began
    double target = 0;   // clock value at which a timed wait ends
};

class Routine {
public:
    struct promise_type {
        CoroutineTask* task = nullptr;
        // Kept in the frame rather than the task: the frame is touched by the resume anyway.
        WaitState wait;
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
    explicit Routine(std::unique_ptr<RoutineStepper> stepper) : stepper_(std::move(stepper)) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_), stepper_(std::move(o.stepper_)) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return bool(handle_) || bool(stepper_); }
    bool isStepper() const { return bool(stepper_); }
    // The coroutine; a stepper is first wrapped in one.
    Handle Release();
    std::unique_ptr<RoutineStepper> ReleaseStepper() { return std::move(stepper_); }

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
    std::unique_ptr<RoutineStepper> stepper_;
};

// The scheduler's record of one started routine.
struct RoutineTask {
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    virtual ~RoutineTask() = default;
    // Bytes side by side, tested together by the per-frame pass.
    uint8_t stopped = 0;
    uint8_t finished = 0;
    uint8_t running = 0; // 1 while a step is in progress (a task is never stepped inside its own step)
    bool isStepper = false;
    bool Resumable() const { return (stopped | finished | running) == 0; }
    long startFrame = 0; // a stepper started in a frame is not stepped again in that frame's pass
    uint64_t id = 0;
    Handle<Component> host;
};

// A routine written as a coroutine.
struct CoroutineTask final : RoutineTask {
    Routine::Handle top; // stack.back(), kept here to spare a load per resume; its promise holds the wait
    RoutineScheduler* owner = nullptr;
    std::vector<Routine::Handle> stack; // bottom: the started routine; top: the running nested one
    Routine::Handle pendingChild;
    std::unique_ptr<std::function<bool()>> condition; // only for WaitKind::Until; rare, so boxed
};

// What the scheduler keeps of a routine stepped in a batch.
struct BatchEntry {
    uint64_t id = 0;
    ObjectId host;
    long startFrame = 0; // not stepped again in the pass of the frame it started in
};

enum class BatchStep : uint8_t { Going, Finished, Lost }; // Lost: ended without its callback

// The scheduler's view of one kind's batch (see RoutineBatch).
class RoutineBatchBase {
public:
    virtual ~RoutineBatchBase() = default;
    virtual void StepPass(long frame) = 0;
    virtual bool Stop(uint64_t id) = 0; // false when the id is not in this batch
    virtual void StopHost(ObjectId host) = 0;
    virtual void StopEverything() = 0;
    virtual int Running(uint64_t id) const = 0; // 1 running, 0 ended, -1 not in this batch
    virtual size_t Count() const = 0;
    virtual void Compact() = 0;
};

// A routine written as a state machine. It is its own task record, so a step touches one
// block of memory. Step runs one resume: it returns true to be stepped again next frame and
// false when it has ended. Discard is called once when it ends or is stopped and must let go
// of everything that could call back or own other objects (callbacks); the object itself is
// freed a little later.
class RoutineStepper : public RoutineTask {
public:
    RoutineStepper() { isStepper = true; }
    virtual bool Step() = 0;
    virtual void Discard() {}
    // A kind stepped in batches moves its state into the scheduler's batch here, which runs
    // its first step, and returns true; the stepper itself is then freed unused.
    virtual bool Enlist(RoutineScheduler&, const BatchEntry&) { return false; }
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
void NoteEndOfFrameWait(CoroutineTask* task) noexcept;
struct Awaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    // Inline: the kind is usually known here, so a next-frame wait is three stores.
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        WaitState& w = h.promise().wait;
        // Field by field: the awaiter was written a moment ago with narrower stores, and one
        // wide copy of it would stall on store forwarding.
        w.kind = state.kind;
        w.target = state.target;
        w.frame = Time::frameCount();
        if (state.kind == WaitKind::EndOfFrame) NoteEndOfFrameWait(h.promise().task);
    }
    void await_resume() const noexcept {}
};
struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
inline Awaiter NextFrame() { return {WaitState{WaitKind::NextFrame}}; }
inline Awaiter Seconds(float s) { return {WaitState{WaitKind::ScaledSeconds, 0, Time::time() + s}}; }
inline Awaiter RealSeconds(float s) { return {WaitState{WaitKind::RealSeconds, 0, Time::unscaledTime() + s}}; }
inline Awaiter EndOfFrame() { return {WaitState{WaitKind::EndOfFrame}}; }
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

    // The batch of kind B (a RoutineBatch), made on first use.
    template <class B>
    B& Batch() {
        static const char key = 0;
        for (auto& [k, b] : batches_)
            if (k == &key) return static_cast<B&>(*b);
        batches_.emplace_back(&key, std::make_unique<B>());
        return static_cast<B&>(*batches_.back().second);
    }

private:
    friend void Wait::NoteEndOfFrameWait(CoroutineTask* task) noexcept;
    void Step(RoutineTask& task);
    void StepStepper(RoutineStepper& task);
    void StepCoroutine(CoroutineTask& task);
    // Ends a routine that is not mid-step: destroys its frames or discards its stepper.
    void DestroyFrames(RoutineTask& task);
    struct Clocks {
        long frame;
        double time, unscaled;
    };
    bool Ready(const CoroutineTask& task, const Clocks& now) const;
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    // In order of first use; a batch lives as long as the scheduler.
    std::vector<std::pair<const void*, std::unique_ptr<RoutineBatchBase>>> batches_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool compactNeeded_ = false;
    bool endOfFrameWaiting_ = false; // some routine began an end-of-frame wait since the last such pass
};

} // namespace eng
