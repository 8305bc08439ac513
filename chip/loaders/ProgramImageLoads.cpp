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
    window.clearList(IDC_PROGRAM_LIST);
    window.clearList(IDC_OPTION_WORD_LIST);
}

LoadResult LoadBinaryImage(std::span<std::uint8_t> image, const QByteArray& bytes)
{
    if (std::size_t(bytes.size()) > image.size()) {
        platform::messageBox(QStringLiteral("bin文件大小超出范围！"), QStringLiteral("错误！"));
        return LoadWrongLength;
    }
    if (bytes.isEmpty())
        return LoadWrongLength;
    std::ranges::copy(bytes, image.begin());
    return LoadOk;
}
