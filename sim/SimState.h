#pragma once

#include "SimImageSlots.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace sim {

enum class SimIdentity { None, Older, Bootloader, Current };

// What the simulated programmer says about itself and its stored image.
struct SimState {
    SimIdentity identity = SimIdentity::Current;
    QByteArray currentIdentity = "MORVIKGANG4_UNIT";  // 16 bytes
    std::uint16_t hardwareVersion = 200;
    std::uint32_t firmwareVersion = 2100301;
    QByteArray versionText = " V3.0.1";  // the version text reply, up to 16 bytes
    std::array<std::uint8_t, 12> deviceInfo{};
    int statusByteCount = 128;  // byte 3 of the status reply: the number of reports follows from it

    QByteArray imageModel;  // up to 14 bytes
    std::uint8_t imageClass = 0;
    std::uint8_t imageSubClass = 0;
    std::uint8_t imageThirdClass = 0;
    std::uint16_t imageFlags = 0x0700;
    std::uint16_t programSum = 0;
    std::uint16_t optionSum = 0;
    std::uint16_t dataSum = 0;
    QByteArray package;  // up to 16 bytes

    std::uint8_t rollUnitCount = 0;
    std::int8_t rollIncrement = 0;
    std::uint32_t rollAddress = 0;
    std::array<std::uint16_t, 4> rollStart{};
    std::array<std::uint16_t, 4> rollEnd{};
    std::array<std::uint16_t, 4> rollCurrent{};
    std::uint32_t successCount = 0;
    std::array<std::uint16_t, 4> imageExtra{};

    // The stored images; the status reports the current slot, the one the
    // last configuration block named.
    std::array<SimImageSlot, protocol::kImageSlotCount> imageSlots{};
    int currentSlot = 0;
};

}  // namespace sim
