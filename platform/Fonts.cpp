#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QSet>

namespace platform {

namespace {

// Looks a family up among the installed ones, read once: asking the font
// database by name runs the font configuration's substitution rules each time.
bool isInstalled(const QString& family)
{
    static const QSet<QString> installed = [] {
        QSet<QString> names;
        for (const QString& name : QFontDatabase::families())
            names.insert(name.toCaseFolded());
        return names;
    }();
    return installed.contains(family.toCaseFolded());
}

QString firstInstalled(const QStringList& candidates)
{
    for (const QString& family : candidates) {
        if (isInstalled(family))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QString resolveFontFace(const QString& face)
{
    if (isInstalled(face))
        return face;
    static const QHash<QString, QStringList> fallbacks = {
        {"新宋体", {"WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC", "DejaVu Sans Mono"}},
        {"宋体", {"WenQuanYi Micro Hei", "Noto Sans CJK SC"}},
        {"微软", {"WenQuanYi Micro Hei", "Noto Sans CJK SC"}},
        {"Calibri", {"Carlito", "DejaVu Sans"}},
    };
    return firstInstalled(fallbacks.value(face, {"DejaVu Sans", "WenQuanYi Micro Hei"}));
}

QFont makeFont(const QString& face, int cellHeight, int weight, bool italic)
{
    QFont font(resolveFontFace(face));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    // The height is the character cell's (ascent plus descent), not the em size.
    font.setPixelSize(cellHeight);
    const int measured = QFontMetrics(font).ascent() + QFontMetrics(font).descent();
    if (measured > cellHeight)
        font.setPixelSize(qMax(1, cellHeight * cellHeight / measured));
    return font;
}

}  // namespace platform
