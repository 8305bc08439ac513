#pragma once

#include "InstructionDef.h"

#include <array>

// The instructions of the U83 listing assembler, in table order; an
// instruction's token index in the symbol table is its row here.
extern const std::array<InstructionDef, 36> g_InstructionTableU83;
