#pragma once

#include "OptionItem.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Plain codecs of option units: the field rule of option items, unit access
// within byte buffers, and the hex texts of the two generic option editors.
// Nothing here reads or writes outside the spans it is given. A unit is 0 to
// 4 bytes wide (`unitBytes`); any other width has no units and no field.

// Bytes of the item-table editor's working copy.
inline constexpr int kOptionWorkBytes = 128;

// Bytes of one option unit: 1 up to 8 bits of instruction width, 2 for 9 to
// 16 bits, 0 above (such chips have no editable units).
int OptionUnitBytes(int insWidth);

// Units the working copy takes from a source: the requested units, as far as
// the source and the working copy hold whole units; 0 without units.
int WorkingUnitCount(int units, int unitBytes, std::size_t sourceBytes);

// Unit `index`, little-endian; empty when it lies outside the bytes.
std::optional<std::uint32_t> ReadOptionUnit(std::span<const std::uint8_t> bytes, int index, int unitBytes);
// Writes unit `index`; false, and nothing written, when it lies outside.
bool WriteOptionUnit(std::span<std::uint8_t> bytes, int index, int unitBytes, std::uint32_t value);

// Field rule. The field is the part of `mask` inside the unit's width,
// shifted down by its lowest set bit; a mask without bits there has no field.
std::optional<std::uint32_t> DecodeField(std::uint32_t unit, std::uint32_t mask, int unitBytes);
// The unit with its field replaced by `value`, which is masked to the field;
// the unit unchanged for a width outside 0..4, and cut to the width when
// there is no field.
std::uint32_t EncodeField(std::uint32_t unit, std::uint32_t mask, std::uint32_t value, int unitBytes);

// The item's choices; empty for a count below 1 or no list.
std::span<const OptionChoice> ItemChoices(const OptionItem& item);
// Index of the first choice, in table order, whose value the unit's field
// holds; -1 when none does or the item has no field.
int ChoiceOfUnit(const OptionItem& item, std::uint32_t unit, int unitBytes);
// The same for the item's unit within `units`; -1 when the unit lies outside.
int ChoiceInUnits(const OptionItem& item, std::span<const std::uint8_t> units, int unitBytes);
// Encodes choice `choice` into the item's unit within `units`. False, and
// nothing written, for a choice outside the list, a unit outside `units`
// or an item without field.
bool EncodeItemChoice(const OptionItem& item, int choice, std::span<std::uint8_t> units, int unitBytes);
// EncodeItemChoice for row `row` of `table`; false for a row outside it.
bool ApplyItemChoice(std::span<const OptionItem> table, int row, int choice, std::span<std::uint8_t> units,
                     int unitBytes);

// Text of the list editor: with width 8, lines of up to 16 bytes, "%02XH:" of
// the byte offset and " %02X" per byte; otherwise lines of up to 8
// little-endian words, "%02XH: " of the word index and "%04X " per word.
// Lines joined by "\r\n". `count` is clipped to the units `bytes` holds.
QString CfgListOptionText(std::span<const std::uint8_t> bytes, int count, int insWidth);
// Text of the entry editor: as above, but byte lines are "%02XH: " and "%02X ".
QString ConfigOptionText(std::span<const std::uint8_t> bytes, int count, int insWidth);
