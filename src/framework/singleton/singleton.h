#pragma once
// Plain process-wide singleton: created on first use, never destroyed.
//
//     class GiftSystem : public Zeph::Common::Singleton::Singleton<GiftSystem> {
//     protected:
//         void OnInit() override { ... }
//     };
//     GiftSystem::Instance().PlayCount();
#include <atomic>
#include <mutex>

namespace Zeph::Common::Singleton {

template <typename T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() { return GetInstance(); }

    // Creation and OnInit run inside the per-type lock. The lock is recursive so that an
    // OnInit which itself reaches Instance() gets the instance being initialised instead of
    // deadlocking; an error raised by OnInit leaves the lock and is passed on. Once
    // initialised, the instance is published so that later reads (one per message sent)
    // skip the lock; other threads never see it before OnInit has returned.
    static T& GetInstance() {
        if (T* ready = _published.load(std::memory_order_acquire)) return *ready;
        std::lock_guard<std::recursive_mutex> guard(Lock());
        if (_instance == nullptr) {
            // Deliberately leaked: plain singletons live until the process ends.
            _instance = new T();
            _instance->init();
            _published.store(_instance, std::memory_order_release);
        }
        return *_instance;
    }

    // Forces creation (same as reading Instance()).
    static void Init() { GetInstance(); }

    // Called once by the creation step.
    void init() { OnInit(); }

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

    virtual void OnInit() {}

private:
    // One lock per T, made when the type is first used.
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }

    inline static T* _instance = nullptr;            // guarded by Lock()
    inline static std::atomic<T*> _published = nullptr; // set once OnInit has returned
};

} // namespace Zeph::Common::Singleton

namespace Zeph {
using Common::Singleton::Singleton;
} // namespace Zeph
