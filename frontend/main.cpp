// frontend: the launcher with the logo video and the Play/Install, Uninstall, Option, View Info
// and Close buttons.
#include "front_menu.h"
#include "host/system.h"

int main(int argc, char** argv) {
    host::setCommandLine(argc, argv);
    host::exitProcess(frontend::frontMain());
}
