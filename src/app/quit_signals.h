#pragma once

namespace offroad {

// SIGTERM and SIGINT ask the game to quit at the end of the frame, so it shuts down
// as when the window closes (saving the store); SIGXFSZ is ignored, so a write past a
// file-size limit fails and the store keeps its changes to retry instead of the
// process being killed.
void installQuitSignals();
// The quit signal received since installQuitSignals, or 0.
int quitSignal();

} // namespace offroad
