#pragma once

namespace sim {

class SimProgrammer;

// F2 81, 82, 83: the program, option and data areas of the current image slot.
void InstallReadBackCommands(SimProgrammer& programmer);

}  // namespace sim
