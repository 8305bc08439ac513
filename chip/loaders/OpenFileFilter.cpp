/*
 * Turns the selected MCU family's Windows-style file filter into the filter string Qt's file
 * dialog takes, making each pattern letter match either case.
 */
#include "OpenFileFilter.h"

#include "chip/catalogue/McuTypeCatalog.h"

#include <QStringList>

namespace {

// The filter of a family code in the "desc|pattern|...||" form.
QString windowsFilterOf(int familyCode)
{
    // Family codes share a filter by falling through cases; an unknown code gives an empty string,
    // which converts to an empty filter.
    switch (familyCode) {
    case 51:
        return QStringLiteral("hex文件|*.hex|bin文件|*.bin||");
    case 32:
    case 13:
    case 14:
        return QStringLiteral("hex文件(*.hex)|*.hex|bin文件(*.bin)|*.bin||");
    case 10:
        return QStringLiteral("sn8文件(*.sn8)|*.sn8||");
    case 12:
        return QStringLiteral("otp/mtp文件(*.otp;*.mtp)|*.otp;*.mtp||");
    case 11:
        return QStringLiteral("ftc文件(*.ftc)|*.ftc|lst文件(*.lst)|*.lst|bin文件(*.bin)|*.bin||");
    case 15:
        return QStringLiteral("cmx文件(*.cmx)|*.cmx||");
    case 16:
        return QStringLiteral("cds文件(*.cds)|*.cds||");
    case 17:
        return QStringLiteral("qBin文件(*.qBin)|*qBin||");
    case 18:
    case 19:
        // These filters end in a single bar; the pairing loop in ToQtFileFilter stops there
        // anyway, since the last field has no partner.
        return QStringLiteral("hex文件(*.hex)|*.hex|");
    case 100:
        return QStringLiteral("bin文件(*.bin)|*.bin|");
    default:
        return {};
    }
}

// "*.Hex" -> "*.[hH][eE][xX]": each letter matches in either case.
QString anyCasePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Only characters with distinct cases are bracketed; '*', '.', digits and CJK characters
        // pass unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        else
            result += c;
    }
    return result;
}

// "*.otp;*.mtp" -> "*.[oO][tT][pP] *.[mM][tT][pP]".
QString qtPatterns(const QString& windowsPatterns)
{
    QStringList patterns;
    // Empty pieces between semicolons are skipped.
    for (const QString& pattern : windowsPatterns.split(u';', Qt::SkipEmptyParts))
        patterns.append(anyCasePattern(pattern));
    return patterns.join(u' ');
}

}  // namespace

QString ToQtFileFilter(const QString& windowsFilter)
{
    const QStringList fields = windowsFilter.split(u'|');
    QStringList filters;
    // Fields are taken in description/pattern pairs. "bin文件|*.bin||" splits into "bin文件", "*.bin",
    // "" and "": the first pair is kept, and the empty third field ends the list.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString& description = fields.at(i);
        const QString& patterns = fields.at(i + 1);
        if (description.isEmpty() || patterns.isEmpty())
            break;
        filters.append(QStringLiteral("%1 (%2)").arg(description, qtPatterns(patterns)));
    }
    return filters.join(QStringLiteral(";;"));
}

QString GetOpenFileFilter()
{
    return ToQtFileFilter(windowsFilterOf(SelectedMcuNumber(MCU_Class)));
}
