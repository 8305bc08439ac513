#include "Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>

namespace platform {

namespace {

QString firstInstalled(const QStringList& candidates)
{
    for (const QString& family : candidates) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QString resolveFontFace(const QString& face)
{
    if (QFontDatabase::hasFamily(face))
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
