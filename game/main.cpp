// zindra: the full-screen game.
#include "host/system.h"
#include "host/window.h"
#include "app/win_main.h"

int main(int argc, char** argv) {
    host::setCommandLine(argc, argv);
    const int started = WinMain(1, 0, host::commandLine().c_str(), host::SW_SHOWNORMAL);
    // A start-up that fails ends with code 1; a successful one ends through quitApp.
    host::exitProcess(started ? 0 : 1);
}
