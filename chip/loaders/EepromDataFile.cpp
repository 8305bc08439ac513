/*
 * Loads the chip's EEPROM data image from a user-chosen .bin file whose size must equal the image
 * exactly, then refreshes the data view and checksums.
 */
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
    // The size is checked before reading, so a file of another length is never read.
    if (file.size() != qint64(chip.DataImage().size()))
        return LoadWrongLength;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadOpenError;
    return ReadEepromData(chip, window, bytes);
}

LoadResult ReadEepromData(BaseChip& chip, platform::Controls& window, const QByteArray& bytes)
{
    const std::span<std::uint8_t> image = chip.DataImage();
    // Checked again for callers that pass bytes already in memory; the image is written only after
    // this check passes.
    if (bytes.size() != qsizetype(image.size()))
        return LoadWrongLength;
    std::ranges::copy(bytes, image.begin());

    chip.ShowData(window);
    chip.RefreshChecksums(window, false);
    return LoadOk;
}
