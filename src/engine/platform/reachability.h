#pragma once
// Whether the network can be reached: always, unless --offline (or a test) takes it away.
namespace eng {

enum class NetworkStatus { NotReachable, ViaCarrierNetwork, ViaLocalAreaNetwork };

class Reachability {
public:
    explicit Reachability(bool reachable = true) : reachable_(reachable) {}
    NetworkStatus status() const {
        return reachable_ ? NetworkStatus::ViaLocalAreaNetwork : NetworkStatus::NotReachable;
    }
    bool reachable() const { return reachable_; }
    void SetReachable(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_;
};

} // namespace eng
