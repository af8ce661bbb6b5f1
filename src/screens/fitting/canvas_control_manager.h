#pragma once
// The canvas controls of the loaded scene by name. Controls register themselves when they are
// created and leave when they are destroyed (a scene load).
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "framework/singleton/singleton.h"
#include "screens/fitting/canvas_control.h"

class CanvasControlManager : public Zeph::Common::Singleton::Singleton<CanvasControlManager> {
public:
    void Register(CanvasControl* cc);
    void UnRegister(CanvasControl* cc);
    // The first listed control with that name; otherwise logs an error and returns null.
    CanvasControl* FindControl(const std::string& name);
    int Count();

private:
    void Sweep();

    std::vector<eng::Handle<CanvasControl>> _controls;
};
