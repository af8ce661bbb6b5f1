#pragma once
// The host bridge: the game calls host methods by name (no arguments, no return value) and
// the host answers, if at all, with messages "object name, method, optional string argument"
// that the platform system delivers at the start of a frame, on the main thread, to the
// named scene object's components through their reflected methods.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class LogLimiter;
class World;

struct HostMessage {
    std::string object;
    std::string method;
    std::optional<std::string> argument;
    // Sent by the game's own stand-in for a part of the host (the desktop store): a replay
    // hears it from the game again, so it is checked there, never sent a second time.
    bool fromGame = false;
};

class Host {
public:
    virtual ~Host() = default;
    virtual void CallHost(const std::string& method) = 0;
    // Once per frame before delivery, with the frame's real duration.
    virtual void Tick(float realSeconds) {}

    // A message for the next delivery.
    void Send(std::string object, std::string method, std::optional<std::string> argument = std::nullopt);
    void SendFromGame(std::string object, std::string method, std::optional<std::string> argument = std::nullopt);
    std::vector<HostMessage> TakeMessages();

private:
    std::vector<HostMessage> outbox_;
};

// Delivers one message; an unknown object or a method no component has: one warning, through
// the limiter when one is given. Returns the number of components that took it.
int DeliverHostMessage(World& world, const HostMessage& message, LogLimiter* warnings = nullptr);

} // namespace eng
