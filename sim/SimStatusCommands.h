#pragma once

namespace sim {

class SimProgrammer;

// Status, version text and blank check.
void InstallStatusCommands(SimProgrammer& programmer);

}  // namespace sim
