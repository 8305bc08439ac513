#pragma once

#include <QByteArray>

// An HT section file with its marker at byte 0: the program section, the
// option section and, when given, the data section (lengths in whole 16 bytes).
inline QByteArray SectionFile(const QByteArray& program, const QByteArray& option, const QByteArray& data = {})
{
    QByteArray file("\x65\x05", 2);
    file += char(program.size() >> 8);
    file += char(program.size() & 0xFF);
    file += QByteArray(3, '\0');
    file += program;
    file += QByteArray(2, '\0');
    file += char(option.size() & 0xF0);
    file += QByteArray(5, '\0');
    file += option;
    if (!data.isEmpty()) {
        file += '\0';
        file += '\x65';
        file += char(data.size() & 0xF0);
        file += QByteArray(5, '\0');
        file += data;
    }
    return file;
}
