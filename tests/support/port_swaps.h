#pragma once
// A fixture's recorders on the game's ports: each Put swaps a port for a function until the
// set ends (or Clear), when the game's own connections come back, the last put first.
#include <memory>
#include <utility>
#include <vector>

#include "framework/wiring/port.h"

namespace test {

class PortSwaps {
public:
    PortSwaps() = default;
    PortSwaps(const PortSwaps&) = delete;
    PortSwaps& operator=(const PortSwaps&) = delete;
    ~PortSwaps() { Clear(); }

    template <class Sig, class F> void Put(Zeph::Port<Sig>& port, F fn) {
        swaps_.push_back(std::make_unique<Held<Sig>>(port, typename Zeph::Port<Sig>::Fn(std::move(fn))));
    }
    void Clear() {
        while (!swaps_.empty()) swaps_.pop_back();
    }

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class Sig> struct Held : Base {
        Held(Zeph::Port<Sig>& port, typename Zeph::Port<Sig>::Fn fn) : swap(port, std::move(fn)) {}
        typename Zeph::Port<Sig>::Swap swap;
    };
    std::vector<std::unique_ptr<Base>> swaps_;
};

} // namespace test
