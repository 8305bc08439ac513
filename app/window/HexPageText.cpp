/*
 * Reads the hexadecimal page text back into a byte image and decides where the page's caret may
 * rest. All three functions work on plain line strings: the parser splits the text itself, while
 * the widget passes its block texts to FixCaret and IsValueDigitAt. The functions keep no state
 * between calls.
 */
#include "app/window/HexPageText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isBlankAt(const QString& text, int position)
{
    return position >= 0 && position < text.size() && text.at(position) == QLatin1Char(' ');
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool readHex(QStringView digits, int& value)
{
    bool ok = false;
    value = digits.toInt(&ok, 16);
    return ok;
}

}  // namespace

bool ParseHexPageText(const QString& text, bool wordGroups, std::span<std::uint8_t> image)
{
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    // Splitting an empty text gives one empty line, so an empty text is refused here as well.
    if (lines.isEmpty() || lines.first().isEmpty())
        return false;
    const auto store = [&image](std::size_t index, int value) {
        if (index < image.size())
            image[index] = std::uint8_t(value);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // indexOf gives -1 for a line without ':', so the whole line is then read as digits.
        QString digits = lines[i].mid(lines[i].indexOf(QLatin1Char(':')) + 1);
        digits.remove(QLatin1Char(' '));
        const std::size_t lineStart = std::size_t(i) * 16;
        const int groupLength = wordGroups ? 4 : 2;
        // Only whole groups are read: 7 digits give 3 byte groups with the last digit dropped, or
        // 1 word group.
        for (qsizetype g = 0; (g + 1) * groupLength <= digits.size(); ++g) {
            int value = 0;
            if (!readHex(QStringView(digits).mid(g * groupLength, groupLength), value))
                continue;
            if (wordGroups) {
                store(lineStart + 2 * g, value & 0xFF);
                store(lineStart + 2 * g + 1, value >> 8);
            } else {
                store(lineStart + g, value);
            }
        }
    }
    return true;
}

CaretPlace FixCaret(const QStringList& lines, int line, int caret, int direction)
{
    const QString& text = lines.value(line);
    const int length = int(text.size());
    // An empty line, or a direction other than +1 or -1, leaves the caret where it is.
    if (length == 0 || (direction != 1 && direction != -1))
        return {line, caret};
    const int colon = int(text.indexOf(QLatin1Char(':')));
    const int blank = int(text.indexOf(QLatin1Char(' ')));
    if (direction == 1) {
        if (caret <= colon)
            return {line, colon + 2};
        // A blank is stepped over to the digit after it; reaching the last character instead
        // carries the caret to the first digit of the next line.
        if (caret < length - 1)
            return {line, isBlankAt(text, caret) ? caret + 1 : caret};
        if (line + 1 < lines.size())
            return {line + 1, int(lines[line + 1].indexOf(QLatin1Char(':'))) + 2};
        return {line, length - 1};
    }
    // Moving left, for "0000: 12 34 " the first blank is at 5; a caret on the blank at 8 goes back
    // to 7, and a caret at 5 or before goes to the previous line.
    if (caret > blank)
        return {line, isBlankAt(text, caret) ? caret - 1 : caret};
    if (line > 0) {
        const int previousLength = int(lines[line - 1].size());
        return {line - 1, previousLength - 2};  // its last digit, before the closing blank
    }
    // On the first line the caret goes two past the colon, or to position 1 when the line has no
    // colon.
    return {line, colon >= 0 ? colon + 2 : 1};
}

bool IsValueDigitAt(const QString& line, int position)
{
    // Without a colon, indexOf gives -1, so any hexadecimal digit in the line counts.
    return position > line.indexOf(QLatin1Char(':')) && position < line.size() && isHexDigit(line.at(position));
}
