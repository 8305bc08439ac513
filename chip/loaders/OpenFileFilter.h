#pragma once

#include <QString>

// The open-file filter of the family code of the selected catalogue row, in Qt's form
// ("desc (patterns);;desc (patterns)"); empty for a family without one.
QString GetOpenFileFilter();

// "hex文件|*.hex|bin文件|*.bin||" -> "hex文件 (*.[hH][eE][xX]);;bin文件 (*.[bB][iI][nN])".
// Each letter of a pattern matches in either case, since Qt's dialog matches
// case-sensitively on Linux. The list ends at the first empty field.
QString ToQtFileFilter(const QString& windowsFilter);
