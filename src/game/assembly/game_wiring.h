#pragma once
// Where the game is assembled: every upward call of a lower floor (the arena, the run state,
// the HUD, the menu and power-up screens, advertising) is connected here to what answers it.
// main() calls ConnectGame before the first scene; the test programs call it too, so tests
// run on the game's own wiring. The main scene checks at start that nothing was left out.
void ConnectGame();
