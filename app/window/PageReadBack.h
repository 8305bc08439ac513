#pragma once

#include <QString>

class BaseChip;

enum class HexPageKind { Option, Data };

// Reads a page's text back into the chip: the option page into
// OptionPageBuffer (four-digit groups as 16-bit words for instruction widths
// of 9 bits and more, digit pairs as bytes below), the data page into the data
// image as bytes. False, and nothing written, when the first line is empty.
bool ReadPageText(BaseChip& chip, HexPageKind page, const QString& text);
