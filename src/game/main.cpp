#include "engine/app/run.h"
#include "flow/dev_aids.h"

int main(int argc, char** argv) {
    eng::GameSetup setup;
    setup.firstScene = "Sandbox";
    setup.beforeScene = [](eng::Engine& engine) { PlaceDevAids(engine); };
    return eng::RunMain(argc, argv, setup);
}
