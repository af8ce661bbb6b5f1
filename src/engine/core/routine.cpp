#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

namespace {
RoutineScheduler* g_current = nullptr;

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block comes from the system, so use-after-free is caught.
void* PoolAllocate(std::size_t size) { return ::operator new(size); }
void PoolFree(void* p, std::size_t) { ::operator delete(p); }
#else
// Size classes of 32 bytes up to 1 KiB, carved from 64 KiB chunks and recycled through free
// lists. Main thread only; chunks live as long as the process.
constexpr std::size_t kGranule = 32, kMaxPooled = 1024, kChunk = 64 * 1024;
struct FreeBlock {
    FreeBlock* next;
};
struct FramePool {
    FreeBlock* free[kMaxPooled / kGranule] = {};
    char* cursor[kMaxPooled / kGranule] = {};
    char* end[kMaxPooled / kGranule] = {};
};
FramePool& Pool() {
    static FramePool* pool = new FramePool(); // never destroyed: frames may be freed at exit
    return *pool;
}
void* PoolAllocate(std::size_t size) {
    if (size == 0 || size > kMaxPooled) return ::operator new(size);
    std::size_t c = (size - 1) / kGranule, block = (c + 1) * kGranule;
    FramePool& p = Pool();
    if (FreeBlock* b = p.free[c]) {
        p.free[c] = b->next;
        return b;
    }
    if (!p.cursor[c] || p.cursor[c] + block > p.end[c]) {
        p.cursor[c] = static_cast<char*>(::operator new(kChunk));
        p.end[c] = p.cursor[c] + kChunk;
    }
    void* out = p.cursor[c];
    p.cursor[c] += block;
    return out;
}
void PoolFree(void* ptr, std::size_t size) {
    if (!ptr) return;
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    auto* b = static_cast<FreeBlock*>(ptr);
    std::size_t c = (size - 1) / kGranule;
    b->next = Pool().free[c];
    Pool().free[c] = b;
}
#endif
} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return PoolAllocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) { PoolFree(p, size); }
void* RoutineTask::operator new(std::size_t size) { return PoolAllocate(size); }
void RoutineTask::operator delete(void* p, std::size_t size) { PoolFree(p, size); }

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
        stepper_ = std::move(o.stepper_);
    }
    return *this;
}

namespace {
// Lets a coroutine co_await a stepper like any nested routine. The stepper is discarded when
// it ends or when the awaiting routine is stopped, as it would be when started on its own.
Routine RunStepper(std::unique_ptr<RoutineStepper> stepper) {
    struct DiscardOnExit {
        RoutineStepper* s;
        ~DiscardOnExit() { s->Discard(); }
    } guard{stepper.get()};
    while (stepper->Step()) co_await Wait::NextFrame();
}
} // namespace

Routine::Handle Routine::Release() {
    if (stepper_) return RunStepper(std::move(stepper_)).Release();
    Handle h = handle_;
    handle_ = {};
    return h;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    CoroutineTask* task = parent.promise().task;
    child.promise().task = task;
    task->pendingChild = child;
}

namespace Wait {

void NoteEndOfFrameWait(CoroutineTask* task) noexcept {
    if (task && task->owner) task->owner->endOfFrameWaiting_ = true;
}

void ConditionAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    WaitState& w = h.promise().wait;
    w.kind = WaitKind::Until;
    w.target = 0;
    w.frame = Time::frameCount();
    h.promise().task->condition = std::make_unique<std::function<bool()>>(std::move(condition));
}
ConditionAwaiter Until(std::function<bool()> c) { return {std::move(c)}; }
ConditionAwaiter While(std::function<bool()> c) {
    return Until([c = std::move(c)] { return !c(); });
}

} // namespace Wait

bool RoutineHandle::IsRunning() const {
    auto* s = RoutineScheduler::Current();
    return s && s->IsRunning(*this);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* s) { g_current = s; }

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    if (!routine.valid()) return {};
    if (!host || !host->IsAlive() || !host->sceneObjectActive()) {
        Log::Warning("A routine cannot start on a destroyed or inactive object");
        return {};
    }
    const uint64_t id = nextId_++;
    host->hostedRoutine_ = true;
    std::unique_ptr<RoutineTask> task;
    if (routine.isStepper()) {
        std::unique_ptr<RoutineStepper> stepper = routine.ReleaseStepper();
        if (stepper->Enlist(*this, BatchEntry{id, host->id(), Time::frameCount()})) return RoutineHandle(id);
        task = std::move(stepper);
    } else {
        auto co = std::make_unique<CoroutineTask>();
        co->owner = this;
        auto h = routine.Release();
        h.promise().task = co.get();
        co->stack.push_back(h);
        co->top = h;
        task = std::move(co);
    }
    task->id = id;
    task->host = host;
    task->startFrame = Time::frameCount();
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    Step(*raw);
    return RoutineHandle(raw->id);
}

void RoutineScheduler::Step(RoutineTask& task) {
    if (task.isStepper)
        StepStepper(static_cast<RoutineStepper&>(task));
    else
        StepCoroutine(static_cast<CoroutineTask&>(task));
}

void RoutineScheduler::StepStepper(RoutineStepper& task) {
    task.running++;
    const bool more = task.Step();
    task.running--;
    if (!more) task.finished = true;
    if ((task.finished || task.stopped) && task.running == 0) DestroyFrames(task);
}

void RoutineScheduler::StepCoroutine(CoroutineTask& task) {
    task.running++;
    while (!task.stopped && task.top) {
        auto h = task.top;
        h.promise().wait.kind = WaitKind::None;
        h.resume();
        if (task.stopped) break;
        if (h.done()) {
            task.stack.pop_back();
            task.top = task.stack.empty() ? Routine::Handle{} : task.stack.back();
            h.destroy();
            continue; // the parent goes on in the same frame
        }
        if (task.pendingChild) {
            task.stack.push_back(task.pendingChild);
            task.top = task.pendingChild;
            task.pendingChild = {};
            continue; // a nested routine starts at once
        }
        break; // waiting
    }
    task.running--;
    if (task.stack.empty()) task.finished = true;
    if (task.finished || task.stopped) compactNeeded_ = true;
    if (task.condition && (!task.top || task.top.promise().wait.kind != WaitKind::Until)) task.condition.reset();
    if (task.stopped && task.running == 0) DestroyFrames(task);
}

void RoutineScheduler::DestroyFrames(RoutineTask& task) {
    task.finished = true;
    compactNeeded_ = true;
    if (task.isStepper) {
        static_cast<RoutineStepper&>(task).Discard();
        return;
    }
    auto& co = static_cast<CoroutineTask&>(task);
    if (co.pendingChild) {
        co.pendingChild.destroy();
        co.pendingChild = {};
    }
    // Take the frames out first: a destructor inside a frame may stop other routines.
    auto frames = std::move(co.stack);
    co.stack.clear();
    co.top = {};
    co.condition.reset();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& t : tasks_) {
        if (t->id != handle.id()) continue;
        if (t->stopped || t->finished) return;
        t->stopped = true;
        if (t->running == 0) DestroyFrames(*t);
        return;
    }
    for (size_t b = 0; b < batches_.size(); ++b)
        if (batches_[b].second->Stop(handle.id())) return;
}

void RoutineScheduler::StopAll(const Component* host) {
    if (!host->hostedRoutine_) return;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped || t.finished) continue;
        // Compare by id: the host may be mid-destruction and already read as empty.
        if (t.host.id() != host->id()) continue;
        t.stopped = true;
        if (t.running == 0) DestroyFrames(t);
    }
    for (size_t b = 0; b < batches_.size(); ++b) batches_[b].second->StopHost(host->id());
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped || t.finished) continue;
        t.stopped = true;
        if (t.running == 0) DestroyFrames(t);
    }
    for (size_t b = 0; b < batches_.size(); ++b) batches_[b].second->StopEverything();
    if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& t : tasks_)
        if (t->id == handle.id()) return !t->stopped && !t->finished;
    for (auto& [key, batch] : batches_)
        if (int r = batch->Running(handle.id()); r >= 0) return r == 1;
    return false;
}

bool RoutineScheduler::Ready(const CoroutineTask& t, const Clocks& now) const {
    const WaitState& w = t.top.promise().wait;
    // Nothing that began waiting in this frame's pass resumes again in the same pass.
    if (w.frame >= now.frame) return false;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return now.time >= w.target - 1e-9;
    case WaitKind::RealSeconds: return now.unscaled >= w.target - 1e-9;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Until: return !t.condition || !*t.condition || (*t.condition)();
    }
    return false;
}

void RoutineScheduler::RunFramePass() {
    passDepth_++;
    const Clocks now{Time::frameCount(), Time::time(), Time::unscaledTime()};
    size_t count = tasks_.size(); // routines started during the pass already ran once
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.Resumable()) continue;
        // No host check here: deactivating or destroying a host stops its routines at once.
        if (t.isStepper) {
            // Like a next-frame wait: a stepper started in this frame is not stepped again in it.
            if (t.startFrame < now.frame) StepStepper(static_cast<RoutineStepper&>(t));
        } else {
            auto& co = static_cast<CoroutineTask&>(t);
            if (Ready(co, now)) StepCoroutine(co);
        }
    }
    // By index: a callback may start the first routine of a new kind.
    for (size_t b = 0; b < batches_.size(); ++b) batches_[b].second->StepPass(now.frame);
    passDepth_--;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    if (!endOfFrameWaiting_) {
        if (passDepth_ == 0) Compact();
        return;
    }
    // Waits begun during this pass set the flag again for the next one.
    endOfFrameWaiting_ = false;
    passDepth_++;
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.Resumable() || t.isStepper) continue;
        auto& co = static_cast<CoroutineTask&>(t);
        if (co.top && co.top.promise().wait.kind == WaitKind::EndOfFrame) StepCoroutine(co);
    }
    passDepth_--;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    for (auto& [key, batch] : batches_) batch->Compact();
    if (!compactNeeded_) return;
    compactNeeded_ = false;
    // Ended tasks are moved out before they are freed, so nothing a destructor does can
    // reach the list while it is being rearranged.
    std::vector<std::unique_ptr<RoutineTask>> ended;
    auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const std::unique_ptr<RoutineTask>& t) {
        return !((t->finished || t->stopped) && t->running == 0);
    });
    ended.assign(std::make_move_iterator(keep), std::make_move_iterator(tasks_.end()));
    tasks_.erase(keep, tasks_.end());
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (!t->finished && !t->stopped) ++n;
    for (auto& [key, batch] : batches_) n += batch->Count();
    return n;
}

} // namespace eng
