#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Line `row` of the program listing: "%04XH: " of the first address of the
// row's 16 units, then 16 bytes as "%02X " or, for words, 16 little-endian
// words as "%04X " with "- " before the ninth. The image holds the row.
QString ProgramListingRow(const std::vector<std::uint8_t>& image, bool byteWide, int row);
