#pragma once

namespace sim {

class SimProgrammer;

// Gives a new programmer the handlers of every command it answers.
void InstallCommandHandlers(SimProgrammer& programmer);

}  // namespace sim
