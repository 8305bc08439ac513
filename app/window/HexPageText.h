#pragma once

#include <QString>

#include <cstdint>
#include <span>

// Reads the text of the option or data page back into its image. Each line
// is an address label up to its first ':', then hexadecimal digits with blanks
// between them: pairs are bytes; with `wordGroups`, groups of four digits are
// 16-bit words stored low byte first. Line i fills the image from byte 16·i.
// Incomplete or non-hexadecimal groups are skipped; nothing is written past
// the image. A text whose first line is empty writes nothing and gives false.
bool ParseHexPageText(const QString& text, bool wordGroups, std::span<std::uint8_t> image);

// Caret position, within a line of such a text, after a move in `direction`
// (+1 right, -1 left) that ended at `caret`; lines are the page's lines and
// `line` the caret's. Returns {line, position}.
struct CaretPlace {
    int line;
    int position;
};
CaretPlace FixCaret(const QStringList& lines, int line, int caret, int direction);

// Whether position `position` of a page line holds a value digit: a hexadecimal
// digit after the line's address label.
bool IsValueDigitAt(const QString& line, int position);
