/*
 * Queues messages from a host and passes them to scene objects. Send and SendFromGame fill one
 * outbox in call order, TakeMessages empties it, and DeliverHostMessage finds the target and
 * invokes the method on its components.
 */
#include "engine/platform/host.h"

#include "engine/core/log.h"
#include "engine/core/log_limiter.h"
#include "engine/core/method_arg.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

void Host::Send(std::string object, std::string method, std::optional<std::string> argument) {
    outbox_.push_back({std::move(object), std::move(method), std::move(argument)});
}

void Host::SendFromGame(std::string object, std::string method, std::optional<std::string> argument) {
    outbox_.push_back({std::move(object), std::move(method), std::move(argument), true});
}

std::vector<HostMessage> Host::TakeMessages() {
    std::vector<HostMessage> out;
    // Swapping leaves a fresh outbox, so a message sent while the taken ones are being delivered
    // waits for the next take.
    out.swap(outbox_);
    return out;
}

int DeliverHostMessage(World& world, const HostMessage& m, LogLimiter* warnings) {
    auto warn = [&](const std::string& text) {
        if (warnings) warnings->Warning(text);
        else Log::Warning(text);
    };
    // A slash selects the lookup: "Canvas/Shop" goes to FindObject, plain "Shop" to
    // FindObjectByName.
    SceneObject* target = m.object.find('/') != std::string::npos ? world.FindObject(m.object)
                                                                   : world.FindObjectByName(m.object);
    if (!target) {
        warn("Host message " + Log::Shown(m.method) + " for an unknown object '" + Log::Shown(m.object) + "'");
        return 0;
    }
    // No argument and an empty string stay distinct: only the first becomes a default MethodArg.
    MethodArg arg = m.argument ? MethodArg::String(*m.argument) : MethodArg{};
    int n = target->SendMessage(m.method, arg);
    if (n == 0)
        warn("Host message: no component of '" + Log::Shown(m.object) + "' has a method " +
                     Log::Shown(m.method));
    return n;
}

} // namespace eng
