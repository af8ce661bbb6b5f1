#include "engine/app/run.h"

int main(int argc, char** argv) {
    eng::GameSetup setup;
    setup.firstScene = "Sandbox";
    return eng::RunMain(argc, argv, setup);
}
