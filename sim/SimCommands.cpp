/*
 * Installs the status command handlers, then the image command handlers, on the given programmer.
 */
#include "SimCommands.h"

#include "SimImageCommands.h"
#include "SimStatusCommands.h"

namespace sim {

void InstallCommandHandlers(SimProgrammer& programmer)
{
    InstallStatusCommands(programmer);
    InstallImageCommands(programmer);
}

}  // namespace sim
