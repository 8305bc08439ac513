/*
 * Implements the chip base class. A chip reads its catalogue row once, at construction, into
 * constant sizes: the row is the selected one, or a ChipRowScope's row on this thread. It then
 * sizes its program, option and data images from those sizes and fills them with 0xFF. Loads go
 * through LoadProgramBytes and LoadData, which snapshot the images, let the class's reader fill
 * them against staged views, and then either commit the views or restore the snapshots. Checksums
 * are byte or word sums over the images, cut to 16 bits only when shown. The Show methods write
 * the images into the window's controls as hex text.
 */
#include "BaseChip.h"

#include "Crc.h"
#include "ProgramListing.h"
#include "StagedViews.h"
#include "WorkbenchState.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <memory>

// Owning pointer, so assigning a new chip destroys the previous one.
std::unique_ptr<BaseChip> g_pChip;

namespace {

std::uint32_t Low16(std::uint32_t value)
{
    // For example, 0x1ABCD gives 0xABCD, so a sum past 16 bits shows only its low word.
    return value & 0xFFFFu;
}

std::uint32_t SumBytes(std::span<const std::uint8_t> bytes)
{
    // A 32-bit sum of 0xFF bytes first wraps past about 16.8 million bytes.
    std::uint32_t sum = 0;
    for (std::uint8_t byte : bytes)
        sum += byte;
    return sum;
}

// The 16-bit little-endian word at byte offset 2 * index.
std::uint32_t WordAt(std::span<const std::uint8_t> image, std::size_t index)
{
    // Low byte first: bytes 0x34, 0x12 give 0x1234. The caller keeps 2 * index + 1 inside the
    // image, as SumWords does.
    return image[2 * index] | (image[2 * index + 1] << 8);
}

// Sum of the first `words` 16-bit words, as far as the image holds whole words.
std::uint32_t SumWords(std::span<const std::uint8_t> image, int words)
{
    // A negative count reads as 0, and an odd trailing byte is left out: 5 words over a 7-byte
    // image sum 3 words.
    const std::size_t count = std::min<std::size_t>(std::max(words, 0), image.size() / 2);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += WordAt(image, i);
    return sum;
}

// Row that chips under construction read; -1: the selected row.
thread_local int t_constructionRow = -1;

int ConstructionRow()
{
    // Every field the constructor reads comes through here, so while a ChipRowScope lives all
    // fields of one chip come from the same row; without one, each read loads g_nMcuIndex afresh.
    return t_constructionRow >= 0 ? t_constructionRow : g_nMcuIndex.load();
}

QString RowText(int field)
{
    return g_McuTypeCatalog.text(field, ConstructionRow());
}

int RowNumber(int field)
{
    return McuNumber(field, ConstructionRow());
}

std::size_t RoundUpToWord(std::int64_t bytes)
{
    // Rounds up to a multiple of 4: 5 gives 8, 8 stays 8 and 0 stays 0. GetImageCrc32 relies on
    // whole 4-byte words.
    return static_cast<std::size_t>((bytes + 3) / 4 * 4);
}

// Lines of hex text: each starts with label(first unit index), then the units;
// lines are joined by "\r\n".
template <class Label, class Unit>
QString HexLines(std::size_t units, std::size_t perLine, Label label, Unit unit)
{
    QStringList lines;
    // With 20 units at 16 per line there are two lines, labelled 0 and 16, and the second holds 4
    // units; 0 units give an empty string.
    for (std::size_t first = 0; first < units; first += perLine) {
        QString line = label(first);
        for (std::size_t i = first; i < std::min(units, first + perLine); ++i)
            line += unit(i);
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

int ChecksumMode(const platform::Controls& window)
{
    // The radios are tested in order, so when several are checked the lowest one wins.
    for (int mode = 0; mode < 3; ++mode) {
        if (window.isChecked(IDC_MODE_PROGRAM + mode))
            return mode;
    }
    return -1;
}

QString ChecksumText(std::uint32_t value)
{
    // Four uppercase hex digits: 0x12345 shows as "0x2345".
    return QString::asprintf("0x%04X", Low16(value));
}

ChipRowScope::ChipRowScope(int row)
    : m_previous(t_constructionRow)
{
    // A negative row clamps to 0. The outer value was saved, so nested scopes restore it as they
    // end in reverse order.
    t_constructionRow = std::max(row, 0);
}

ChipRowScope::~ChipRowScope()
{
    t_constructionRow = m_previous;
}

// Members initialise in their declaration order. The sizes are declared before the vectors, so
// ProgramByteCount and OptionByteCount already see them. Example: 1024 words of width 14 give 2048
// program bytes, and 3 option words give 6 bytes, padded to 8.
BaseChip::BaseChip(std::uint32_t startAddress)
    : m_strModel(RowText(MCU_Model)),
      m_nClass(RowNumber(MCU_Class)),
      m_nSubClass(RowNumber(MCU_SubClass)),
      m_nThirdClass(RowNumber(MCU_ThirdClass)),
      m_nRomSize(RowNumber(ROM_Size)),
      m_nOptionSize(RowNumber(Option_Size)),
      m_nEepromSize(RowNumber(EEPROM_Size)),
      m_nInsWidth(RowNumber(MCU_InsWidth)),
      m_pProgram(static_cast<std::size_t>(ProgramByteCount()), 0xFF),
      m_pOption(RoundUpToWord(OptionByteCount()), 0xFF),
      m_pData(RoundUpToWord(std::max(m_nEepromSize, 0)), 0xFF),
      m_nOptionUnits(m_nOptionSize),
      m_nStartAddress(startAddress)
{
}

BaseChip::~BaseChip() = default;

int BaseChip::WordBytes(int insWidth)
{
    // Rounds bits up to whole bytes: 8 gives 1, 14 gives 2, 17 gives 3 and 32 gives 4. The 64-bit
    // add cannot overflow at INT_MAX.
    return insWidth < 1 ? 0 : int((std::int64_t(insWidth) + 7) / 8);
}

std::int64_t BaseChip::ImageBytes(int words, int insWidth)
{
    // The product is 64-bit, so a large count cannot overflow int here.
    return std::int64_t(std::max(words, 0)) * WordBytes(insWidth);
}

int BaseChip::ProgramByteCount() const
{
    return static_cast<int>(ImageBytes(m_nRomSize, m_nInsWidth));
}

int BaseChip::OptionByteCount() const
{
    return static_cast<int>(ImageBytes(m_nOptionSize, m_nInsWidth));
}

std::span<std::uint8_t> BaseChip::ProgramImage()
{
    return m_pProgram;
}

std::span<std::uint8_t> BaseChip::OptionImage()
{
    // The vector may hold up to 3 padding bytes past this length; the span leaves them out.
    return std::span(m_pOption).first(OptionByteCount());
}

std::span<std::uint8_t> BaseChip::DataImage()
{
    return std::span(m_pData).first(std::max(m_nEepromSize, 0));
}

std::span<const std::uint8_t> BaseChip::ProgramImage() const
{
    return m_pProgram;
}

std::span<const std::uint8_t> BaseChip::OptionImage() const
{
    return std::span(m_pOption).first(OptionByteCount());
}

std::span<const std::uint8_t> BaseChip::DataImage() const
{
    return std::span(m_pData).first(std::max(m_nEepromSize, 0));
}

void BaseChip::ClearChecksumFields(platform::Controls& window)
{
    // Writes an empty string to each of the seven checksum fields.
    for (int id : {IDC_PROGRAM_CHECKSUM, IDC_OPTION_CHECKSUM, IDC_TOTAL_CHECKSUM, IDC_CHECK_CODE,
                   IDC_DATA_CHECKSUM, IDC_MODE_CHECKSUM, IDC_MODE_CHECK_CODE})
        window.setText(id, QString());
}

StepFlags BaseChip::StepsWithLock(bool locked) const
{
    // Only bit 7 changes: 0x3E gives 0xBE when locked.
    return locked ? StepFlags(m_wSteps | StepLockChip) : StepFlags(m_wSteps & ~StepLockChip);
}

StepFlags BaseChip::GetStepFlags()
{
    return m_wSteps;
}

std::span<std::uint8_t> BaseChip::GetOptionBuffer()
{
    return OptionImage();
}

std::span<std::uint8_t> BaseChip::OptionPageBuffer()
{
    return GetOptionBuffer();
}

void BaseChip::ResetImage() {}

void BaseChip::NormalizeOptionBits() {}

LoadResult BaseChip::LoadDataFile(platform::Controls&)
{
    // With no data reader, LoadData restores the data image and returns this.
    return LoadNothing;
}

namespace {

bool KeepsLoadedImages(LoadResult result)
{
    // LoadWantsDataFile still keeps the images, since the program has loaded and only a data file
    // follows.
    return result == LoadOk || result == LoadWantsDataFile;
}

}  // namespace

ProgramFileReach BaseChip::ReachOfProgramFile(const QString&) const
{
    return ProgramFileReach::RecordFile();
}

LoadResult BaseChip::LoadProgram(platform::Controls& window, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadOpenError;
    // The full size is recorded before the read, so LoadProgramBytes can judge the whole file even
    // when only part of it is read.
    ProgramFile contents{path, {}, file.size()};
    // Nothing is read of a file refused unread.
    const qint64 toRead = std::max<qint64>(ReachOfProgramFile(contents.suffix()).BytesToRead(contents.size), 0);
    contents.bytes = file.read(toRead);
    // A short read counts as unreadable. No image has changed yet.
    if (file.error() != QFileDevice::NoError || contents.bytes.size() != toRead)
        return LoadOpenError;
    return LoadProgramBytes(window, contents);
}

LoadResult BaseChip::LoadProgramBytes(platform::Controls& window, const ProgramFile& file)
{
    const ProgramFileReach reach = ReachOfProgramFile(file.suffix());
    // The reach is computed again here, so contents passed in from memory meet the same limit.
    const qint64 toRead = reach.BytesToRead(file.length());
    if (toRead < 0) {
        // The limit is shown in MB: bytes >> 20 turns 4194304 into 4.
        platform::messageBox(QStringLiteral("程序文件超过%1 MB，无法打开：%2").arg(reach.bytes >> 20).arg(file.path),
                             QStringLiteral("错误！"));
        return LoadNothing;
    }
    // Passes only the first toRead bytes but keeps the full length, which is what LoadProgram
    // would have read.
    const ProgramFile reached{file.path, file.bytes.left(toRead), file.length()};

    // Snapshots taken before the reader runs, because the reader writes straight into the members.
    std::vector<std::uint8_t> program = m_pProgram;
    std::vector<std::uint8_t> option = m_pOption;
    std::vector<std::uint8_t> data = m_pData;

    // The reader draws into this staging layer; the window changes only through Commit or Discard.
    StagedViews views(window);
    const LoadResult result = LoadProgramFile(views, reached);
    if (KeepsLoadedImages(result)) {
        views.Commit();
        return result;
    }
    m_pProgram = std::move(program);
    m_pOption = std::move(option);
    m_pData = std::move(data);
    views.Discard();
    return result;
}

LoadResult BaseChip::LoadData(platform::Controls& window)
{
    // Only the data image is saved. Unlike a program load, only LoadOk commits here, so
    // LoadWantsDataFile restores the data.
    std::vector<std::uint8_t> data = m_pData;
    StagedViews views(window);
    const LoadResult result = LoadDataFile(views);
    if (result == LoadOk) {
        views.Commit();
        return result;
    }
    m_pData = std::move(data);
    views.Discard();
    return result;
}

void BaseChip::FillOptionEntries(QDialog*) {}

void BaseChip::OnOptionEntryChange(QDialog*, int) {}

std::uint32_t BaseChip::GetProgramChecksum()
{
    return SumBytes(ProgramImage());
}

std::uint32_t BaseChip::GetProgramSum()
{
    return SumBytes(ProgramImage());
}

std::uint32_t BaseChip::GetProgramWordSum()
{
    // Word count comes from the ROM size, capped by the image. On an 8-bit chip, bytes 01 02 03 04
    // sum as 0x0201 + 0x0403.
    return SumWords(ProgramImage(), m_nRomSize);
}

std::uint32_t BaseChip::SumOptionBuffer()
{
    const std::span<const std::uint8_t> buffer = GetOptionBuffer();
    // GetOptionBuffer is virtual and may return some other buffer, so the count is capped at its
    // size too.
    return SumBytes(buffer.first(std::min<std::size_t>(buffer.size(), OptionByteCount())));
}

std::uint32_t BaseChip::GetOptionChecksum()
{
    // A chip with no option words reports 0 here; GetOptionSum has no such check.
    return m_nOptionSize == 0 ? 0 : SumOptionBuffer();
}

std::uint32_t BaseChip::GetOptionSum()
{
    return SumOptionBuffer();
}

std::uint32_t BaseChip::GetOptionWordSum()
{
    return SumWords(OptionImage(), m_nOptionSize);
}

std::uint32_t BaseChip::GetCheckCode(bool)
{
    return 0;
}

std::uint32_t BaseChip::GetCheckCode2(int)
{
    return 0;
}

std::uint32_t BaseChip::GetDataChecksum()
{
    return SumBytes(DataImage());
}

std::uint32_t BaseChip::GetDataSum()
{
    return SumBytes(DataImage());
}

// CRC-32 over the program image's whole words, then over the option image
// rounded up to whole words (the padding bytes count).
std::uint32_t BaseChip::GetImageCrc32()
{
    std::uint32_t crc = Crc32Words(0xFFFFFFFFu, m_pProgram.size() / 4, m_pProgram.data());
    // Without option words the CRC covers the program alone.
    if (m_nOptionSize == 0)
        return crc;
    return Crc32Words(crc, m_pOption.size() / 4, m_pOption.data());
}

int BaseChip::ProgramListingRows() const
{
    // Listing units are bytes for 8-bit chips and 2-byte words otherwise.
    const std::size_t held = m_nInsWidth == 8 ? m_pProgram.size() : m_pProgram.size() / 2;
    // Whole 16-unit rows only: 1000 words give 62 rows.
    return int(std::min<std::size_t>(std::max(m_nRomSize, 0), held) / 16);
}

std::function<QString(int)> BaseChip::ProgramListingRowText() const
{
    // The shared copy lets the row function outlive later loads or the chip itself; it shows the
    // image as it was at this call.
    auto image = std::make_shared<const std::vector<std::uint8_t>>(m_pProgram);
    return [image, byteWide = m_nInsWidth == 8](int row) { return ProgramListingRow(*image, byteWide, row); };
}

void BaseChip::ShowProgram(platform::Controls& window, bool)
{
    window.setListRows(IDC_PROGRAM_LIST, ProgramListingRows(), ProgramListingRowText());
}

void BaseChip::ShowOption(platform::Controls& window)
{
    const std::span<const std::uint8_t> image = OptionImage();
    const bool byteWide = m_nInsWidth == 8;
    const std::size_t held = byteWide ? image.size() : image.size() / 2;
    // Capped both by m_nOptionUnits, which a class entry may set, and by what the image holds.
    const std::size_t units = std::min<std::size_t>(std::max(m_nOptionUnits, 0), held);
    // The label is the first unit's index in hex: 16 gives "10H: ".
    const auto label = [](std::size_t first) { return QString::asprintf("%02XH: ", unsigned(first)); };
    const QString text = byteWide
        ? HexLines(units, 16, label, [&](std::size_t i) { return QString::asprintf("%02X ", image[i]); })
        : HexLines(units, 8, label, [&](std::size_t i) { return QString::asprintf("%04X ", WordAt(image, i)); });
    window.setText(IDC_OPTION_TEXT, text);
}

void BaseChip::ShowData(platform::Controls& window)
{
    const std::span<const std::uint8_t> image = DataImage();
    // Label width grows with size: 256 bytes end at "F0H", 4096 at "FF0H", and larger images use 4
    // digits.
    const int digits = image.size() <= 256 ? 2 : image.size() <= 4096 ? 3 : 4;
    const auto label = [digits](std::size_t first) {
        return QStringLiteral("%1H: ").arg(first, digits, 16, QLatin1Char('0')).toUpper();
    };
    const QString text =
        HexLines(image.size(), 16, label, [&](std::size_t i) { return QString::asprintf("%02X ", image[i]); });
    window.setText(IDC_DATA_TEXT, text);
}

void BaseChip::ShowProgramChecksum(platform::Controls& window, bool)
{
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(GetProgramChecksum()));
}

void BaseChip::ShowOptionChecksum(platform::Controls& window)
{
    // Without an option area the field keeps its text, which ClearChecksumFields empties.
    if (m_nOptionSize != 0)
        window.setText(IDC_OPTION_CHECKSUM, ChecksumText(GetOptionChecksum()));
}

void BaseChip::ShowDataChecksum(platform::Controls& window)
{
    if (m_nEepromSize != 0)
        window.setText(IDC_DATA_CHECKSUM, ChecksumText(GetDataChecksum()));
}

void BaseChip::RefreshChecksums(platform::Controls& window, bool afterRead)
{
    QString checksum;
    QString checkCode;
    const int mode = ChecksumMode(window);
    // A chip read-back forces the program-only summary whatever the radios say. When no radio is
    // checked (mode -1), both fields are emptied.
    if (g_bReadFromChip || mode == 0) {
        checksum = ChecksumText(GetProgramChecksum());
        checkCode = ChecksumText(GetCheckCode(false));
    } else if (mode == 1) {
        checksum = ChecksumText(Low16(GetOptionChecksum()) + Low16(GetProgramChecksum()));
        checkCode = ChecksumText(GetCheckCode(true));
    } else if (mode == 2) {
        // Each part is cut to 16 bits, and the total is cut again: 0xFFF0 + 0x0020 shows 0x0010.
        // The check code stays empty in this mode.
        checksum = ChecksumText(Low16(GetDataChecksum()) + Low16(GetOptionChecksum()) + Low16(GetProgramChecksum()));
    }
    window.setText(IDC_MODE_CHECKSUM, checksum);
    window.setText(IDC_MODE_CHECK_CODE, checkCode);

    ShowProgramChecksum(window, afterRead);
    ShowOptionChecksum(window);
    ShowDataChecksum(window);
    ShowOption(window);
}

void BaseChip::ShowImages(platform::Controls& window)
{
    // The views are drawn first, then the checksums.
    ShowProgram(window, false);
    ShowOption(window);
    ShowData(window);
    RefreshChecksums(window, false);
}
