/*
 * Implements the option-unit codecs. Units are read and written little-endian inside span bounds,
 * and item fields are decoded and encoded through the unit-width mask. Choice lookup and encoding
 * are built on these. Each entry point checks width, index or mask first and returns empty, -1 or
 * false rather than touching bytes out of range. The two hex texts share one formatter that
 * differs only in its byte-line formats.
 */
#include "OptionCodec.h"

#include "BitField.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kMaxUnitBytes = 4;

bool UnitWidthValid(int unitBytes)
{
    return unitBytes >= 0 && unitBytes <= kMaxUnitBytes;
}

// Bits of a unit of a valid width; 0 for any other width.
std::uint32_t UnitMask(int unitBytes)
{
    if (!UnitWidthValid(unitBytes))
        return 0;
    // A 4-byte unit is special-cased because shifting a 32-bit 1 by 32 is undefined. Width 2 gives
    // (1 << 16) - 1 = 0xFFFF, and width 0 gives 0.
    return unitBytes == kMaxUnitBytes ? 0xFFFFFFFFu : (1u << (8 * unitBytes)) - 1;
}

bool UnitInside(std::size_t size, int index, int unitBytes)
{
    // Example: index 3 of 2-byte units needs bytes 6 and 7, so size must be at least (3 + 1) * 2 =
    // 8.
    return unitBytes > 0 && unitBytes <= kMaxUnitBytes && index >= 0
        && (std::size_t(index) + 1) * std::size_t(unitBytes) <= size;
}

struct TextFormat {
    const char* byteLabel;
    const char* byteUnit;
};

QString HexText(std::span<const std::uint8_t> bytes, int count, int insWidth, const TextFormat& format)
{
    const bool byteLines = insWidth == 8;
    // Any width other than 8 is shown as 2-byte words, with the word index as label.
    const int unitBytes = byteLines ? 1 : 2;
    const int perLine = byteLines ? 16 : 8;
    // Negative counts become 0. The count is cut to the whole units the bytes hold, so an odd
    // trailing byte is not shown in word text.
    const int units = std::min<std::size_t>(std::max(count, 0), bytes.size() / unitBytes);
    QStringList lines;
    for (int first = 0; first < units; first += perLine) {
        QString line = QString::asprintf(byteLines ? format.byteLabel : "%02XH: ", first);
        for (int i = first; i < std::min(units, first + perLine); ++i) {
            if (byteLines)
                line += QString::asprintf(format.byteUnit, bytes[i]);
            else
                line += QString::asprintf("%04X ", bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

int OptionUnitBytes(int insWidth)
{
    if (insWidth <= 8)
        return 1;
    return insWidth <= 16 ? 2 : 0;
}

int WorkingUnitCount(int units, int unitBytes, std::size_t sourceBytes)
{
    if (unitBytes <= 0 || unitBytes > kMaxUnitBytes || units <= 0)
        return 0;
    // Example: 100 requested 2-byte units from a 300-byte source fit min(300, 128) / 2 = 64, so 64
    // are taken.
    const std::size_t fit = std::min<std::size_t>(sourceBytes, kOptionWorkBytes) / unitBytes;
    return int(std::min<std::size_t>(std::size_t(units), fit));
}

std::optional<std::uint32_t> ReadOptionUnit(std::span<const std::uint8_t> bytes, int index, int unitBytes)
{
    if (!UnitInside(bytes.size(), index, unitBytes))
        return std::nullopt;
    std::uint32_t value = 0;
    for (int k = unitBytes - 1; k >= 0; --k)
        value = (value << 8) | bytes[std::size_t(index) * unitBytes + k];
    return value;
}

bool WriteOptionUnit(std::span<std::uint8_t> bytes, int index, int unitBytes, std::uint32_t value)
{
    if (!UnitInside(bytes.size(), index, unitBytes))
        return false;
    for (int k = 0; k < unitBytes; ++k)
        bytes[std::size_t(index) * unitBytes + k] = std::uint8_t(value >> (8 * k));
    return true;
}

std::optional<std::uint32_t> DecodeField(std::uint32_t unit, std::uint32_t mask, int unitBytes)
{
    const std::uint32_t field = mask & UnitMask(unitBytes);
    if (field == 0)
        return std::nullopt;
    return FieldOf(unit, field);
}

std::uint32_t EncodeField(std::uint32_t unit, std::uint32_t mask, std::uint32_t value, int unitBytes)
{
    if (!UnitWidthValid(unitBytes))
        return unit;
    const std::uint32_t width = UnitMask(unitBytes);
    // Cutting to the width keeps the returned value within the unit, with the bits above it
    // cleared.
    return WithField(unit, mask & width, value) & width;
}

std::span<const OptionChoice> ItemChoices(const OptionItem& item)
{
    if (!item.m_pChoices || item.m_nChoiceCount < 1)
        return {};
    return {item.m_pChoices, std::size_t(item.m_nChoiceCount)};
}

int ChoiceOfUnit(const OptionItem& item, std::uint32_t unit, int unitBytes)
{
    const std::optional<std::uint32_t> value = DecodeField(unit, item.m_nMask, unitBytes);
    if (!value)
        return -1;
    const std::span<const OptionChoice> choices = ItemChoices(item);
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [&](const OptionChoice& choice) { return choice.m_nValue == *value; });
    // Duplicate values in a list resolve to the earliest choice.
    return found == choices.end() ? -1 : int(found - choices.begin());
}

int ChoiceInUnits(const OptionItem& item, std::span<const std::uint8_t> units, int unitBytes)
{
    const std::optional<std::uint32_t> unit = ReadOptionUnit(units, item.m_nIndex, unitBytes);
    return unit ? ChoiceOfUnit(item, *unit, unitBytes) : -1;
}

bool EncodeItemChoice(const OptionItem& item, int choice, std::span<std::uint8_t> units, int unitBytes)
{
    const std::span<const OptionChoice> choices = ItemChoices(item);
    if (choice < 0 || std::size_t(choice) >= choices.size() || (item.m_nMask & UnitMask(unitBytes)) == 0)
        return false;
    // The unit is read first so that bits outside the item's mask are kept when it is written
    // back.
    const std::optional<std::uint32_t> unit = ReadOptionUnit(units, item.m_nIndex, unitBytes);
    if (!unit)
        return false;
    return WriteOptionUnit(units, item.m_nIndex, unitBytes,
                           EncodeField(*unit, item.m_nMask, choices[choice].m_nValue, unitBytes));
}

bool ApplyItemChoice(std::span<const OptionItem> table, int row, int choice, std::span<std::uint8_t> units,
                     int unitBytes)
{
    if (row < 0 || std::size_t(row) >= table.size())
        return false;
    return EncodeItemChoice(table[row], choice, units, unitBytes);
}

QString CfgListOptionText(std::span<const std::uint8_t> bytes, int count, int insWidth)
{
    return HexText(bytes, count, insWidth, {"%02XH:", " %02X"});
}

QString ConfigOptionText(std::span<const std::uint8_t> bytes, int count, int insWidth)
{
    return HexText(bytes, count, insWidth, {"%02XH: ", "%02X "});
}
