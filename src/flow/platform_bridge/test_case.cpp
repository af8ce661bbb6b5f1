#include "flow/platform_bridge/test_case.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/gui.h"

ENG_COMPONENT(TestCase);

// The engine has no analytics service to probe yet; the probe announces itself so a developer
// run shows it is there, and keeps the level its button asks for.
void TestCase::Start() { eng::Log::Info("Analytics probe placed (developer run)"); }

void TestCase::OnGUI() {
    if (eng::Gui::Button(EventButtonRect(), "Event", 20)) _userLevel = 2;
}
