/*
 * Shared loaders that read HEX text or raw binary bytes into a program image and report failed HEX
 * loads in the status list.
 */
#include "ProgramImageLoads.h"

#include "RecordFile.h"
#include "RecordReaders.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"

#include <algorithm>

LoadResult LoadHexImage(std::span<std::uint8_t> image, platform::Controls& window, const QByteArray& text,
                        const QString& reason)
{
    const int code = ReadRecordLines(text, [image](std::string_view line, int lineNumber) {
        // The image size serves both as the buffer size and as the address limit.
        return ReadHexRecord(image.data(), image.size(), line, image.size(), lineNumber);
    });
    if (code == RecordEnd)
        return LoadOk;
    ReportHexLoadFailure(window, reason);
    return LoadWrongLength;
}

void ReportHexLoadFailure(platform::Controls& window, const QString& reason)
{
    window.addLine(IDC_STATUS_LIST, QStringLiteral("打开Hex文件失败："));
    window.addLine(IDC_STATUS_LIST, reason);
    // Both lists are emptied, so no part of a failed image stays on display.
    window.clearList(IDC_PROGRAM_LIST);
    window.clearList(IDC_OPTION_WORD_LIST);
}

LoadResult LoadBinaryImage(std::span<std::uint8_t> image, const ProgramFile& file)
{
    // The length is checked before copying, so an oversized file leaves the image unchanged.
    if (std::uint64_t(file.length()) > image.size()) {
        platform::messageBox(QStringLiteral("bin文件大小超出范围！"), QStringLiteral("错误！"));
        return LoadWrongLength;
    }
    if (file.length() == 0)
        return LoadWrongLength;
    // Bytes past the file's length keep their earlier contents; TENXChip zeroes the image before
    // calling this.
    std::ranges::copy(file.bytes, image.begin());
    return LoadOk;
}

ProgramFileReach HexOrBinaryReach(const QString& suffix, std::size_t imageBytes)
{
    if (suffix == QLatin1String("hex"))
        return ProgramFileReach::RecordFile();
    // Any suffix other than hex or bin reaches 0 bytes.
    return ProgramFileReach::Whole(suffix == QLatin1String("bin") ? qint64(imageBytes) : 0);
}
