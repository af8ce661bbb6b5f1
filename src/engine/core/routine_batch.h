#pragma once
// Routines of one kind that run by the thousand (tweens) keep their state in one flat array,
// and the scheduler steps the whole array in one loop: no task record, virtual call or
// pointer chase per routine and frame. They keep the rules of every routine: the first step
// runs when it starts, one started in a frame is not stepped again in that frame's pass, and
// stopping it (or its host's routines, or destroying or deactivating the host) ends it at
// once. Within one kind they step in start order, after the scheduler's other routines.
//
// Rec is the state of one routine:
//   using Frame = ...;                         // what every step of a pass reads (clocks)
//   static Frame ReadFrame(bool recheck);      // recheck: objects the routine holds by
//                                              // handle may be gone; otherwise every one
//                                              // it resolved before is still alive
//   eng::BatchStep Step(const Frame&);         // one resume; calls nothing outside
//   void Finish();                             // after it ended by itself: its callback
//   void Discard();                            // let go of the callback unrun
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace eng {

template <class Rec>
class RoutineBatch final : public RoutineBatchBase {
public:
    // Adds a routine and runs its first step.
    void Start(Rec rec, const BatchEntry& entry) {
        ids_.push_back(entry.id);
        hosts_.push_back(entry.host);
        gates_.push_back(entry.startFrame);
        recs_.push_back(std::move(rec));
        StepAt(recs_.size() - 1, Rec::ReadFrame(true));
    }

    void StepPass(long frame) override {
        // While no object has been destroyed since every routine here last resolved its
        // handles, what they resolved is still alive and is used as it is.
        bool recheck = detail::invalidationCount != checkedAt_;
        checkedAt_ = detail::invalidationCount;
        typename Rec::Frame f = Rec::ReadFrame(recheck);
        bool unstepped = false; // a live routine left out of this pass resolved before it
        // By index: a callback may start routines of this kind, which moves the arrays; those
        // are appended and have had their step.
        const size_t n = recs_.size();
        for (size_t i = 0; i < n; ++i) {
            if (gates_[i] >= frame) { // ended, or started in this frame
                unstepped |= gates_[i] != kEnded;
                continue;
            }
            if (StepAt(i, f)) {
                // The callback may have changed the clocks or destroyed objects; those that
                // stepped before it recheck in the next pass, as the count has moved on.
                recheck |= detail::invalidationCount != checkedAt_;
                f = Rec::ReadFrame(recheck);
            }
        }
        if (unstepped || recs_.size() > n) checkedAt_ = kNeverChecked;
    }

    bool Stop(uint64_t id) override {
        const size_t i = Find(id);
        if (i == kNone) return false;
        if (gates_[i] != kEnded) End(i);
        return true;
    }
    void StopHost(ObjectId host) override {
        for (size_t i = 0; i < recs_.size(); ++i)
            if (gates_[i] != kEnded && hosts_[i] == host) End(i);
    }
    void StopEverything() override {
        for (size_t i = 0; i < recs_.size(); ++i)
            if (gates_[i] != kEnded) End(i);
    }
    int Running(uint64_t id) const override {
        const size_t i = Find(id);
        return i == kNone ? -1 : gates_[i] != kEnded;
    }
    size_t Count() const override { return size_t(std::count_if(gates_.begin(), gates_.end(), [](long g) { return g != kEnded; })); }
    void Compact() override {
        if (!compactNeeded_) return;
        compactNeeded_ = false;
        // Ended records hold nothing that runs code when freed: moving them is safe.
        size_t out = 0;
        for (size_t i = 0; i < recs_.size(); ++i) {
            if (gates_[i] == kEnded) continue;
            if (out != i) {
                ids_[out] = ids_[i];
                hosts_[out] = hosts_[i];
                gates_[out] = gates_[i];
                recs_[out] = std::move(recs_[i]);
            }
            ++out;
        }
        ids_.resize(out);
        hosts_.resize(out);
        gates_.resize(out);
        recs_.erase(recs_.begin() + std::ptrdiff_t(out), recs_.end());
    }

private:
    static constexpr long kEnded = std::numeric_limits<long>::max(); // a gate no frame passes
    static constexpr size_t kNone = ~size_t(0);
    static constexpr uint64_t kNeverChecked = ~uint64_t(0);

    // Returns true when a callback ran.
    bool StepAt(size_t i, const typename Rec::Frame& f) {
        Rec& r = recs_[i];
        const BatchStep s = r.Step(f);
        if (s == BatchStep::Going) [[likely]]
            return false;
        gates_[i] = kEnded;
        compactNeeded_ = true;
        if (s == BatchStep::Lost) {
            r.Discard();
            return false;
        }
        r.Finish(); // may start routines and move the arrays: r is not touched after it
        return true;
    }
    void End(size_t i) {
        gates_[i] = kEnded;
        compactNeeded_ = true;
        recs_[i].Discard();
    }
    // Ids grow in start order and the arrays keep that order.
    size_t Find(uint64_t id) const {
        auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
        return it != ids_.end() && *it == id ? size_t(it - ids_.begin()) : kNone;
    }

    // Side by side, one entry per routine: the pass reads only the gates and the records.
    std::vector<uint64_t> ids_;
    std::vector<ObjectId> hosts_;
    std::vector<long> gates_; // the start frame, or kEnded
    std::vector<Rec> recs_;
    bool compactNeeded_ = false;
    uint64_t checkedAt_ = kNeverChecked; // the invalidation count when all last resolved
};

} // namespace eng
