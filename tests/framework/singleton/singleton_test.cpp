/*
 * Tests a singleton that is not a component: it is constructed and initialised once, on first use,
 * even when its own OnInit or several threads ask for it at the same time. Static counters record
 * the constructions, since they can be read without creating an instance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/singleton/singleton.h"

namespace {

struct Counted : Zeph::Singleton<Counted> {
    static inline int constructed = 0;
    int inits = 0;
    Counted* seenDuringInit = nullptr;
    Counted() { ++constructed; }

protected:
    void OnInit() override {
        ++inits;
        // Reaching the instance from its own OnInit must neither deadlock nor create another.
        seenDuringInit = &Instance();
    }
};

// The counters are atomic because several threads may reach them. Yielding in the constructor lets
// other threads run while the instance is half made, which makes a race more likely to show.
struct Raced : Zeph::Singleton<Raced> {
    static inline std::atomic<int> constructed = 0;
    std::atomic<int> inits = 0;
    Raced() {
        ++constructed;
        std::this_thread::yield();
    }

protected:
    void OnInit() override { ++inits; }
};

} // namespace

TEST(Singleton, CreatedOnFirstUseAndInitialisedOnce) {
    // Holds only if nothing earlier in the process has used this type.
    EXPECT_EQ(Counted::constructed, 0);
    Counted& a = Counted::Instance();
    Counted::Init();
    Counted& b = Counted::GetInstance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(a.inits, 1);
    EXPECT_EQ(a.seenDuringInit, &a);
}

TEST(Singleton, ConcurrentFirstUseCreatesOneInstance) {
    std::vector<std::thread> threads;
    // Sized in advance, so each thread writes its own element and needs no lock. The results are
    // read only after every thread has been joined.
    std::vector<Raced*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Raced::Instance(); });
    for (auto& t : threads) t.join();
    for (Raced* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(Raced::constructed.load(), 1);
    EXPECT_EQ(seen[0]->inits.load(), 1);
}
