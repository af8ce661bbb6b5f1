#pragma once
// An upward call between floors of the game: a lower floor (the arena, the run state, the
// HUD) declares a Port and calls it; the game's assembly (game/assembly/game_wiring.cpp) connects
// every port once, at start-up, to the object above that answers it. A port left
// unconnected is reported when the main scene starts (Ports::Verify), not when a player
// first meets it. Tests swap a port for a recorder with a guard that puts the game's
// connection back.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zeph {

class PortBase {
public:
    explicit PortBase(const char* name);
    PortBase(const PortBase&) = delete;
    PortBase& operator=(const PortBase&) = delete;

    const char* name() const { return name_; }
    virtual bool connected() const = 0;
    // Connected, and what it calls is there now (the assembly says how to tell).
    bool reachable() const { return connected() && (!reach_ || reach_()); }

protected:
    ~PortBase() = default;
    void ReportUnconnected() const;
    std::function<bool()> reach_;

private:
    const char* name_;
};

template <class Sig> class Port;

template <class R, class... A> class Port<R(A...)> : public PortBase {
public:
    using Fn = std::function<R(A...)>;
    using PortBase::PortBase;

    // 'reachable' tells whether the target exists now; empty means always.
    void Connect(Fn fn, std::function<bool()> reachable = {}) {
        fn_ = std::move(fn);
        reach_ = std::move(reachable);
    }
    bool connected() const override { return bool(fn_); }

    R operator()(A... args) const {
        if (fn_) return fn_(std::forward<A>(args)...);
        ReportUnconnected();
        if constexpr (!std::is_void_v<R>) return R{};
    }

    // Puts 'fn' in until the guard ends, then the connection that was there before.
    class [[nodiscard]] Swap {
    public:
        Swap(Port& port, Fn fn) : port_(&port), saved_(std::move(port.fn_)), savedReach_(std::move(port.reach_)) {
            port.fn_ = std::move(fn);
            port.reach_ = {};
        }
        Swap(Swap&& o) noexcept
            : port_(std::exchange(o.port_, nullptr)), saved_(std::move(o.saved_)), savedReach_(std::move(o.savedReach_)) {}
        Swap(const Swap&) = delete;
        Swap& operator=(const Swap&) = delete;
        Swap& operator=(Swap&&) = delete;
        ~Swap() {
            if (!port_) return;
            port_->fn_ = std::move(saved_);
            port_->reach_ = std::move(savedReach_);
        }

    private:
        Port* port_;
        Fn saved_;
        std::function<bool()> savedReach_;
    };
    Swap SwapFor(Fn fn) { return Swap(*this, std::move(fn)); }

private:
    Fn fn_;
};

namespace Ports {

// Every port of the program, in the order they were made.
const std::vector<PortBase*>& All();
// Names of the ports nothing is connected to.
std::vector<std::string> Unconnected();
// Logs an error naming each unconnected port; in a debug build it then stops the program,
// since a forgotten connection is a programming error. True when all are connected.
bool Verify(std::string_view where);

} // namespace Ports

} // namespace Zeph
