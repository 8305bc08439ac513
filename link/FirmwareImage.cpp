/*
 * Loads firmware from Intel HEX files beside the program into a 128 KB image and keeps the first
 * complete one in globals. ReadLocalFirmwareVersion lists the directory's *.hex files and reads
 * each up to a size cap. It parses each one with ReadFirmwareHex into a scratch image. Only a file
 * that reaches an end record with both signature bytes in place is copied into g_FirmwareImage,
 * and the version FirmwareImageVersion reads from it goes into the two version globals.
 */
#include "FirmwareImage.h"

#include "ProgrammerStatus.h"

#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"
#include "platform/CappedFileRead.h"
#include "platform/Desktop.h"

#include <QFile>

#include <memory>

// Starts erased, with every byte 0xFF, the same fill ReadFirmwareHex gives to addresses no record
// writes.
FirmwareImage g_FirmwareImage = [] {
    FirmwareImage image;
    image.fill(0xFF);
    return image;
}();
std::atomic<std::uint32_t> g_nFirmwareFileVersion{0};
QString g_strNewFirmwareVersion;

namespace {

// The highest flash address plus one that a firmware record may reach.
constexpr std::uint64_t kFirmwareAddressLimit = 0x08020000;

}  // namespace

bool ReadFirmwareHex(const QByteArray& text, FirmwareImage& image)
{
    image.fill(0xFF);
    // g_nHexBase is shared with the chips' loaders, so it is cleared before parsing and again
    // afterwards, whatever the result.
    g_nHexBase = 0;
    const int result = ReadRecordText(text, [&image](const QString& line, int lineNumber) {
        // A file without end record ends here, silently: it is no firmware.
        if (line.isEmpty())
            return int(RecordRefused);
        return ReadHexRecord(image.data(), image.size(), line, kFirmwareAddressLimit, lineNumber);
    });
    g_nHexBase = 0;  // the chips' loaders start from it
    if (result != RecordEnd)
        return false;
    const auto signature = image.begin() + protocol::kFirmwareSignatureOffset;
    return signature[0] == protocol::kFirmwareSignature[0] && signature[1] == protocol::kFirmwareSignature[1];
}

// Little-endian: the bytes 0x20 0xA1 0x07 0x00 at the version offset give 0x0007A120, that is
// 500000.
std::uint32_t FirmwareImageVersion(const FirmwareImage& image)
{
    const auto* bytes = image.data() + protocol::kFirmwareVersionOffset;
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
           | std::uint32_t(bytes[3]) << 24;
}

int ReadLocalFirmwareVersion(const QDir& directory)
{
    QDir search(directory);
    search.setNameFilters({QStringLiteral("*.hex")});
    search.setFilter(QDir::Files | QDir::CaseSensitive);
    search.setSorting(QDir::Name);
    const QStringList files = search.entryList();
    if (files.isEmpty())
        return FirmwareNoFile;

    // A scratch image, so a file that fails halfway leaves g_FirmwareImage and the version globals
    // as they were.
    const auto image = std::make_unique<FirmwareImage>();
    for (const QString& name : files) {
        QFile file(search.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray text;
        const CappedRead read = ReadFileUpTo(file, kMaxFirmwareFileBytes, text);
        if (read == CappedRead::TooLarge)
            platform::messageBox(QStringLiteral("固件文件过大：%1").arg(QDir::toNativeSeparators(file.fileName())),
                                 QStringLiteral("错误！"));
        if (read != CappedRead::Read || !ReadFirmwareHex(text, *image))
            continue;
        g_FirmwareImage = *image;
        g_nFirmwareFileVersion = FirmwareImageVersion(*image);
        g_strNewFirmwareVersion = FirmwareVersionText(g_nFirmwareFileVersion);
        return FirmwareFound;
    }
    return FirmwareInvalid;
}
