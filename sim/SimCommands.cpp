#include "SimCommands.h"

#include "SimStatusCommands.h"

namespace sim {

void InstallCommandHandlers(SimProgrammer& programmer)
{
    InstallStatusCommands(programmer);
}

}  // namespace sim
