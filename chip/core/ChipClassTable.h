#pragma once

#include "BaseChip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Bytes that a class reads or writes at fixed offsets of its images; a
// catalogue row with smaller images is refused.
struct ImageNeeds {
    std::int64_t program = 0;
    std::int64_t option = 0;
    std::int64_t data = 0;
};

// Instruction widths in bits that a class reads its images with.
struct WidthRange {
    int low = 1;
    int high = 32;
};
inline constexpr WidthRange kByteWide{8, 8};
inline constexpr WidthRange kTwoByteWords{9, 16};

// configAddress of a class whose in-program option bytes end with the last program byte.
inline constexpr std::uint32_t kConfigAtLastProgramByte = 0xFFFFFFFFu;

// One row of the chip class table: which class a family code and subtype
// build, and the settings the class takes after construction.
struct ChipClassRow {
    int family = 0;              // MCU_Class
    std::vector<int> subtypes{};  // empty: every subtype that no other row of the family lists
    std::vector<int> otherClassSubtypes{};  // for an empty list: subtypes left to other classes of the family
    std::unique_ptr<BaseChip> (*construct)() = nullptr;
    StepFlags stepMask = 0;
    StepFlags steps = 0;
    const char* series = "";     // m_strSeries
    int optionUnits = 0;         // m_nOptionUnits; 0 keeps Option_Size
    const OptionItem* optionItems = nullptr;
    int optionItemCount = 0;
    int configBytes = 0;         // in-program option bytes (m_bOptionInProgram when not 0)
    std::uint32_t configAddress = 0;
    ImageNeeds needs{};
    WidthRange widths{};
    // Runs before the row's sizes are read (the 24Cxx size choice).
    void (*prepare)() = nullptr;
};

template <class Chip>
std::unique_ptr<BaseChip> MakeChip()
{
    return std::make_unique<Chip>();
}

// Every family's rows, gathered from the list in ChipFamilies.cpp.
const std::vector<ChipClassRow>& ChipClassTable();

// The row for family and subtype: the row that lists the subtype, else the
// family's row for the other subtypes; nullptr when the table has no class.
const ChipClassRow* FindChipClassRow(int family, int subtype);
// The row for the family code and subtype of a catalogue row.
const ChipClassRow* ChipClassRowOf(int catalogueRow);

// Builds the row's class for the catalogue row g_nMcuIndex and gives it the
// row's settings. Refuses (nullptr, after an error box naming the model) a
// row whose instruction width lies outside 1..32 bits, whose sizes are
// negative, too large (a program image above 256 KiB), or smaller than the
// class needs.
std::unique_ptr<BaseChip> BuildChip(const ChipClassRow& row);
// The same for any row of the catalogue, without the row's prepare step.
std::unique_ptr<BaseChip> BuildChip(const ChipClassRow& row, int catalogueRow);

// The chip of catalogue row `catalogueRow` on its own: its class built as
// above, with nothing else of the workbench changed; nullptr when the row's
// family code and subtype have no class or the row is refused.
std::unique_ptr<BaseChip> BuildChipForCatalogueRow(int catalogueRow);
