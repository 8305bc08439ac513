#pragma once

#include "protocol/ImageProtocol.h"

#include <QByteArray>

namespace sim {

struct SimState;

// One of the programmer's sixteen image slots: what was downloaded into it
// since it was last deleted. Empty fields were not sent.
struct SimImageSlot {
    QByteArray config;         // the configuration block, 192 bytes
    QByteArray programHeader;  // the program-area header report, bytes 1..64
    QByteArray program;
    QByteArray option;
    QByteArray data;
};

// The status fields of the stored image (model, class codes, package,
// checksums, flags, rolling code) from slot `slot` of `state`: from its
// configuration block, else from its program header, else those of an empty
// slot.
void ShowSlotInStatus(SimState& state, int slot);

}  // namespace sim
