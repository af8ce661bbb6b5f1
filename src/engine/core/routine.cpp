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
}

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
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    RoutineTask* task = parent.promise().task;
    child.promise().task = task;
    task->pendingChild = child;
}

namespace Wait {

void Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineTask* task = h.promise().task;
    task->wait = std::move(state);
    task->wait.frame = Time::frameCount();
}

Awaiter NextFrame() { return {WaitState{WaitKind::NextFrame}}; }
Awaiter Seconds(float s) { return {WaitState{WaitKind::ScaledSeconds, 0, Time::time() + s}}; }
Awaiter RealSeconds(float s) {
    return {WaitState{WaitKind::RealSeconds, 0, Time::unscaledTime() + s}};
}
Awaiter EndOfFrame() { return {WaitState{WaitKind::EndOfFrame}}; }
Awaiter Until(std::function<bool()> c) { return {WaitState{WaitKind::Until, 0, 0, std::move(c)}}; }
Awaiter While(std::function<bool()> c) {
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
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->host = host;
    auto h = routine.Release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    Step(*raw);
    return RoutineHandle(raw->id);
}

void RoutineScheduler::Step(RoutineTask& task) {
    task.running++;
    while (!task.stopped && !task.stack.empty()) {
        auto h = task.stack.back();
        task.wait = {};
        h.resume();
        if (task.stopped) break;
        if (h.done()) {
            task.stack.pop_back();
            h.destroy();
            continue; // the parent goes on in the same frame
        }
        if (task.pendingChild) {
            task.stack.push_back(task.pendingChild);
            task.pendingChild = {};
            continue; // a nested routine starts at once
        }
        break; // waiting
    }
    task.running--;
    if (task.stack.empty()) task.finished = true;
    if (task.stopped && task.running == 0) DestroyFrames(task);
}

void RoutineScheduler::DestroyFrames(RoutineTask& task) {
    if (task.pendingChild) {
        task.pendingChild.destroy();
        task.pendingChild = {};
    }
    // Take the frames out first: a destructor inside a frame may stop other routines.
    auto frames = std::move(task.stack);
    task.stack.clear();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
    task.finished = true;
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
}

void RoutineScheduler::StopAll(const Component* host) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped || t.finished) continue;
        // Compare by id: the host may be mid-destruction and already read as empty.
        if (t.host.id() != host->id()) continue;
        t.stopped = true;
        if (t.running == 0) DestroyFrames(t);
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped || t.finished) continue;
        t.stopped = true;
        if (t.running == 0) DestroyFrames(t);
    }
    if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& t : tasks_)
        if (t->id == handle.id()) return !t->stopped && !t->finished;
    return false;
}

bool RoutineScheduler::Ready(const RoutineTask& t, bool endOfFrame) const {
    const WaitState& w = t.wait;
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    // Nothing that began waiting in this frame's pass resumes again in the same pass.
    if (w.frame >= Time::frameCount() && w.kind != WaitKind::EndOfFrame) return false;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return Time::time() >= w.target - 1e-9;
    case WaitKind::RealSeconds: return Time::unscaledTime() >= w.target - 1e-9;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Until: return !w.condition || w.condition();
    }
    return false;
}

void RoutineScheduler::RunFramePass() {
    passDepth_++;
    size_t count = tasks_.size(); // routines started during the pass already ran once
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped || t.finished || t.running) continue;
        Component* host = t.host.get();
        if (!host || !host->sceneObjectActive()) {
            t.stopped = true;
            DestroyFrames(t);
            continue;
        }
        if (Ready(t, false)) Step(t);
    }
    passDepth_--;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    passDepth_++;
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.stopped || t.finished || t.running) continue;
        if (Ready(t, true)) Step(t);
    }
    passDepth_--;
    if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<RoutineTask>& t) {
                                    return (t->finished || t->stopped) && t->running == 0;
                                }),
                 tasks_.end());
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (!t->finished && !t->stopped) ++n;
    return n;
}

} // namespace eng
