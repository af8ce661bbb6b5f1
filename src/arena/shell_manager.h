#pragma once
// The live shells: caps their number, pauses, resumes and clears them, switches their
// contacts, and ends the run when the last one breaks while the cannon is empty.
#include <vector>

#include "arena/shell_status.h"
#include "engine/core/handle.h"
#include "framework/singleton/scene_singleton.h"

class Shell;

class ShellManager : public Zeph::SceneSingleton<ShellManager> {
public:
    int Count() const { return int(_shells.size()); }
    bool ReachedLimit() const { return Count() >= _limit; }
    int Limit() const { return _limit; }
    void RegisterShell(Shell* shell);
    // The only place a run ends for lack of shells: the last live shell removed while
    // playing, with the cannon's stock at 0 or less.
    void UnRegisterShell(Shell* shell);
    void RunAll();
    void PauseAll();
    // Breaks every live shell with its effect and sound, newest first.
    void ClearAll();
    void SetCollisionAll(bool active);
    // The entry for the level, else the last one.
    ShellStatus GetStatus(int level) const;
    const std::vector<eng::Handle<Shell>>& Shells() const { return _shells; }

    template <class R> static void Reflect(R& r) {
        r.Field("_limit", &ShellManager::_limit);
        r.Field("_status", &ShellManager::_status);
    }

private:
    int _limit = 15;
    std::vector<ShellStatus> _status;
    std::vector<eng::Handle<Shell>> _shells;
};
