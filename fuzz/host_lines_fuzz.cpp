// What a host sends over the pipe: bytes read without blocking, split into lines over
// several frames, and the messages delivered to a world holding a component with methods of
// every argument kind.
#include <unistd.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/platform/pipe_host.h"
#include "fuzz_target.h"

namespace {
class Receiver : public eng::Component {
public:
    void Ping() { ++calls; }
    void Count(int n) { calls += n & 1; }
    void Rate(float f) { calls += f > 0; }
    void Label(std::string s) { calls += s.size() & 1; }
    int calls = 0;
    template <class R> static void Reflect(R& r) {
        r.Method("Ping", &Receiver::Ping);
        r.Method("Count", &Receiver::Count);
        r.Method("Rate", &Receiver::Rate);
        r.Method("Label", &Receiver::Label);
    }
};
} // namespace

ENG_COMPONENT_AS(Receiver, "FuzzReceiver");

RICOCHET_FUZZ_TARGET(host_lines) {
    fuzz::Quiet();
    static eng::World world;
    static eng::SceneObject* target = [] {
        eng::World::SetCurrent(&world);
        auto* o = world.CreateObject("Obj");
        o->AddComponent<Receiver>();
        world.CreateObject("Child", o)->AddComponent<Receiver>();
        return o;
    }();
    (void)target;
    int fds[2];
    if (::pipe(fds) != 0) return 0;
    // A pipe holds 64 KiB; what does not fit is left for the next round of the loop.
    size_t at = 0;
    eng::PipeHost host(fds[0], -1);
    for (int frame = 0; frame < 64 && (at < size || frame < 2); ++frame) {
        if (at < size) {
            ssize_t n = ::write(fds[1], data + at, std::min<size_t>(size - at, 4096));
            if (n > 0) at += size_t(n);
        }
        if (at >= size && fds[1] >= 0) {
            ::close(fds[1]);
            fds[1] = -1;
        }
        host.Tick(0);
        for (auto& m : host.TakeMessages()) eng::DeliverHostMessage(world, m);
    }
    if (fds[1] >= 0) ::close(fds[1]);
    ::close(fds[0]);
    return 0;
}
