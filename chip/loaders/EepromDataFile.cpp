#include "EepromDataFile.h"

#include "chip/loaders/OpenFileFilter.h"
#include "platform/Desktop.h"

#include <QFile>

#include <algorithm>

LoadResult LoadEepromDataFile(BaseChip& chip, platform::Controls& window)
{
    const QString path = platform::desktop().openFileName(QStringLiteral("打开"),
                                                          ToQtFileFilter(QStringLiteral("bin文件|*.bin||")), QString());
    if (path.isEmpty())
        return LoadNothing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadOpenError;

    const std::span<std::uint8_t> image = chip.DataImage();
    if (file.size() != qint64(image.size()))
        return LoadWrongLength;
    const QByteArray bytes = file.read(qint64(image.size()));
    if (bytes.size() != qsizetype(image.size()))
        return LoadOpenError;
    std::ranges::copy(bytes, image.begin());

    chip.ShowData(window);
    chip.RefreshChecksums(window, false);
    return LoadOk;
}
