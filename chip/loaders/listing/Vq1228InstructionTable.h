#pragma once

#include "InstructionDef.h"

#include <array>

// The instructions of the VQ1228 listing reader, in table order. FCALL and
// FGOTO describe two code words at once: the low 16 bits are the word at the
// listed address, the high 16 bits the word before it.
extern const std::array<InstructionDef, 49> g_InstructionTableVQ1228;
