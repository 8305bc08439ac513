/*
 * Refreshes the status fields that describe a stored image from one image slot. ShowSlotInStatus
 * resets them and the success count to a default SimState's values or to zero. It then fills them
 * from the configuration block when that has exactly the block size, else from the program header
 * when it holds exactly one report's data. Block offsets are little-endian from 0, header offsets
 * big-endian from 1.
 */
#include "SimImageSlots.h"

#include "SimState.h"

#include "protocol/ByteFields.h"
#include "protocol/Protocol.h"

#include <span>

namespace sim {

using namespace bytefields;

namespace {

std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// A fixed-width text up to its first zero byte.
QByteArray Text(const QByteArray& bytes, int at, int width)
{
    // mid() returns only what lies in range, and the text is the whole field when it has no zero
    // byte.
    const QByteArray field = bytes.mid(at, width);
    const qsizetype end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
}

void ShowConfig(SimState& state, const QByteArray& block)
{
    // The caller checked the block size, so offsets up to 0x6B are in range.
    const std::span<const std::uint8_t> b = Bytes(block);
    state.imageModel = Text(block, 0x00, 14);
    state.imageClass = b[0x0E];
    state.imageSubClass = b[0x0F];
    state.imageThirdClass = b[0x10];
    state.package = Text(block, 0x20, 16).trimmed();  // the block pads the name with spaces
    state.programSum = le16(b, 0x40);
    state.optionSum = le16(b, 0x44);
    state.dataSum = le16(b, 0x48);
    state.imageFlags = le16(b, 0x4C);
    state.rollUnitCount = b[0x4E];
    state.rollAddress = le32(b, 0x4F);
    for (int unit = 0; unit < 4; ++unit) {
        // Four units, with start, end and current values in runs 8 bytes apart.
        state.rollStart[unit] = le16(b, 0x53 + 2 * unit);
        state.rollEnd[unit] = le16(b, 0x5B + 2 * unit);
        state.rollCurrent[unit] = le16(b, 0x63 + 2 * unit);
    }
    // Signed, so a byte 0xFF reads as -1.
    state.rollIncrement = std::int8_t(b[0x6B]);
}

// Header bytes are numbered from 1, as on the wire.
void ShowProgramHeader(SimState& state, const SimImageSlot& slot)
{
    const std::span<const std::uint8_t> h = Bytes(slot.programHeader);
    state.imageModel = Text(slot.programHeader, 12 - 1, 14);
    state.imageClass = h[6 - 1];
    state.imageSubClass = h[7 - 1];
    state.imageThirdClass = h[28 - 1];
    state.programSum = be16(h, 8 - 1);
    state.optionSum = be16(h, 10 - 1);
    // The header carries no data sum, so it is the low 16 bits of the stored data area's byte sum,
    // 0 when there is none.
    state.dataSum = std::uint16_t(byteSum(Bytes(slot.data)));
}

}  // namespace

void ShowSlotInStatus(SimState& state, int slot)
{
    const SimState blank;
    state.imageModel = blank.imageModel;
    state.imageClass = state.imageSubClass = state.imageThirdClass = 0;
    state.package = blank.package;
    state.programSum = state.optionSum = state.dataSum = 0;
    state.imageFlags = blank.imageFlags;
    state.rollUnitCount = 0;
    state.rollAddress = 0;
    state.rollStart = state.rollEnd = state.rollCurrent = {};
    state.rollIncrement = 0;
    state.successCount = 0;

    const SimImageSlot& stored = state.imageSlots[slot];
    if (stored.config.size() == protocol::kConfigBlockSize)
        ShowConfig(state, stored.config);
    else if (stored.programHeader.size() == protocol::kReportDataLength)
        ShowProgramHeader(state, stored);
}

}  // namespace sim
