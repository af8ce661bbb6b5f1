#pragma once
// What an object implements to be driven by the update manager. None of the calls takes an
// argument: each object reads the clock it needs from a time manager.
namespace Zeph::Common::UpdateManager {

class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void UpdateMe() = 0; // once per frame
};

class ILateUpdatable {
public:
    virtual ~ILateUpdatable() = default;
    virtual void LateUpdateMe() = 0; // once per frame, after every per-frame call
};

class IFixedUpdatable {
public:
    virtual ~IFixedUpdatable() = default;
    virtual void FixedUpdateMe() = 0; // once per physics step
};

} // namespace Zeph::Common::UpdateManager

namespace Zeph {
using Common::UpdateManager::IFixedUpdatable;
using Common::UpdateManager::ILateUpdatable;
using Common::UpdateManager::IUpdatable;
} // namespace Zeph
