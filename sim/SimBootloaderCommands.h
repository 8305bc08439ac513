#pragma once

namespace sim {

class SimProgrammer;

// F2 12 and F2 B2: restart into the bootloader, take a firmware image,
// restart with it.
void InstallBootloaderCommands(SimProgrammer& programmer);

}  // namespace sim
