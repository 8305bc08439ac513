#include "C51Chip.h"

#include "EepromDataFile.h"
#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"

#include <algorithm>

namespace {

LoadResult ReadHexProgram(std::span<std::uint8_t> image, platform::Controls& window, const QByteArray& text)
{
    const int code = ReadRecordLines(text, [image](std::string_view line, int lineNumber) {
        return ReadHexRecord(image.data(), image.size(), line, image.size(), lineNumber);
    });
    if (code != RecordEnd) {
        window.addLine(IDC_STATUS_LIST, QStringLiteral("打开Hex文件失败："));
        window.addLine(IDC_STATUS_LIST, QStringLiteral("打开Hex文件错误或Hex文件的长度超出了所选芯片的flash范围！"));
        window.clearList(IDC_PROGRAM_LIST);
        window.clearList(IDC_OPTION_WORD_LIST);
        return LoadWrongLength;
    }
    return LoadOk;
}

// The whole file from byte 0; a shorter file leaves the rest of the image blank.
LoadResult ReadBinProgram(std::span<std::uint8_t> image, const QByteArray& bytes)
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

}  // namespace

C51Chip::C51Chip()
    : BaseChip(0)
{
}

LoadResult C51Chip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    const QString suffix = file.suffix();
    const bool hex = suffix == QLatin1String("hex");
    if (!hex && suffix != QLatin1String("bin"))
        return LoadOpenError;

    ClearChecksumFields(window);
    const LoadResult result = hex ? ReadHexProgram(ProgramImage(), window, file.bytes) : ReadBinProgram(ProgramImage(), file.bytes);
    if (result != LoadOk)
        return result;

    ShowProgram(window, false);
    ShowOption(window);
    ShowData(window);
    RefreshChecksums(window, false);
    return LoadOk;
}

LoadResult C51Chip::LoadDataFile(platform::Controls& window)
{
    return LoadEepromDataFile(*this, window);
}

void C51Chip::EditOptions(platform::Controls&) {}
