#include "SimCommands.h"

#include "SimBootloaderCommands.h"
#include "SimReadBackCommands.h"
#include "SimImageCommands.h"
#include "SimStatusCommands.h"

namespace sim {

void InstallCommandHandlers(SimProgrammer& programmer)
{
    InstallStatusCommands(programmer);
    InstallReadBackCommands(programmer);
    InstallBootloaderCommands(programmer);
    InstallImageCommands(programmer);
}

}  // namespace sim
