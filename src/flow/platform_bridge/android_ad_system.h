#pragma once
// The bridge to the phone's host activity: calls one of its methods by name with no
// arguments and ignores any answer (the host replies later, if at all, with messages to named
// scene objects). Created on first use and kept for the whole process.
#include <functional>
#include <string>

#include "framework/singleton/singleton.h"

class AndroidAdSystem : public Zeph::Singleton<AndroidAdSystem> {
public:
    // The engine host's player: delivers a method call to the host's current activity.
    using HostPlayer = std::function<void(const std::string& method)>;

    void CallHost(const std::string& funcName);

    // The host the engine runs in (or a test's recorder); null detaches it. Calls made with no
    // host attached are dropped with one information line.
    static void SetHostPlayer(HostPlayer player);
    // Back to the engine's host, which every run starts with.
    static void UseEngineHost();

protected:
    void OnInit() override;

private:
    friend class Zeph::Singleton<AndroidAdSystem>;
    AndroidAdSystem() = default;

    // jc: the host-player class, looked up once; jo: its current activity, which resolves to
    // whatever host is attached when a call is made (hosts come and go with engines).
    HostPlayer* jc = nullptr;
    std::function<void(const std::string&)> jo;
};
