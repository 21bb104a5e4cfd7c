// lobbyreg: run once from the game's directory; registers that directory for lobby launch.
#include "host/system.h"
#include "lobby_registration.h"

int main(int argc, char** argv) {
    host::setCommandLine(argc, argv);
    const auto outcome = lobbyreg::registerGame(lobbyreg::programDirectory(host::modulePath()));
    lobbyreg::reportOutcome(outcome);
    host::exitProcess(0);
}
