#pragma once

namespace sim {

class SimProgrammer;

// Configuration block, program, option and data areas, rolling code and
// image deletion.
void InstallImageCommands(SimProgrammer& programmer);

}  // namespace sim
