#pragma once
// SIGINT and SIGTERM end a run the way closing the window does: the main loop sees the
// request at the next frame and everything shuts down in order (the store is closed cleanly).
// A second signal while the first is pending ends the process at once.

namespace eng::StopSignal {

// Installs the handlers (before SDL starts, so that SDL leaves them alone).
void Catch();
// The signal that asked the run to stop, 0 when none did.
int Received();
// The exit code for a run stopped by Received(): 128 + N, as shells report it.
int ExitCode();

} // namespace eng::StopSignal
