/*
 * Implements the SN chip. Its program image ends in an eight-byte option block of four
 * little-endian words, and the option words, security bit, checksums and option display are all
 * read from that block. Loading a `.sn8` file copies everything after its 256-byte header into the
 * image and refuses any other length. The dialog works on g_wSnOptionWord0/1: mode 1 loads them
 * from the block, and EditOptions writes them back only on OK. Both checksums pass through
 * WithFixedBits, which counts the fixed bits and keeps 16 bits.
 */
#include "SNChip.h"

#include "Csn_configDlg.h"
#include "SnOptionCodec.h"
#include "platform/Controls.h"

#include <QApplication>

#include <algorithm>

// These are loaded from the block by the mode-1 call when the dialog opens, and copied back by
// EditOptions when it is accepted.
std::uint16_t g_wSnOptionWord0 = 0;
std::uint16_t g_wSnOptionWord1 = 0;

namespace {

// Characters the four option words take at the end of a listing line.
constexpr int kOptionWordsWidth = 20;

std::uint16_t WordOf(std::uint8_t low, std::uint8_t high)
{
    // Little-endian: low byte 0x5A and high byte 0xFA give 0xFA5A.
    return std::uint16_t(high << 8 | low);
}

}  // namespace

SNChip::SNChip(const SnDialogVariant& variant, SnFixedBits normalized, SnFixedBits counted)
    : BaseChip(0), m_variant(variant), m_normalized(normalized), m_counted(counted)
{
}

std::span<std::uint8_t> SNChip::OptionBlock()
{
    // Takes the last eight bytes; the class rows require the image to hold at least that many.
    return ProgramImage().last(kOptionBlockBytes);
}

std::uint16_t SNChip::OptionWord0()
{
    return WordOf(OptionBlock()[W0Low], OptionBlock()[W0High]);
}

std::uint16_t SNChip::OptionWord1()
{
    return WordOf(OptionBlock()[W1Low], OptionBlock()[W1High]);
}

bool SNChip::SecurityBitSet()
{
    return (OptionBlock()[W0Low] & kSecurityBit) != 0;
}

StepFlags SNChip::GetStepFlags()
{
    // Passes true when bit 0x02 of W0's low byte is clear.
    return StepsWithLock(!SecurityBitSet());
}

std::span<std::uint8_t> SNChip::GetOptionBuffer()
{
    return OptionBlock();
}

void SNChip::ResetImage()
{
    std::ranges::fill(ProgramImage(), 0xFF);
    // Block bytes 4 and 5 hold the marker word 0xFA5A; bytes 0 and 1 stay 0xFFFF from the fill.
    OptionBlock()[MarkerLow] = 0x5A;
    OptionBlock()[MarkerHigh] = 0xFA;
}

void SNChip::NormalizeOptionBits()
{
    const std::span<std::uint8_t> block = OptionBlock();
    // W1's low byte is forced to 0xFF, while the ORs only add bits to the high bytes. With
    // kSnFixedBitsB, a W1 high byte of 0x10 becomes 0xF1.
    block[W1Low] = 0xFF;
    block[W1High] |= m_normalized.w1HighOr;
    block[W0High] |= m_normalized.w0HighOr;
}

LoadResult SNChip::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    ClearChecksumFields(window);
    const std::span<std::uint8_t> program = ProgramImage();
    // Only the exact length is accepted: 256 + 4096 = 4352 for a 4096-byte image. The image is not
    // reset first, so a refused file leaves the earlier image in place.
    if (file.length() != Sn8FileBytes())
        return LoadWrongLength;
    std::copy(file.bytes.begin() + kSn8HeaderBytes, file.bytes.end(), program.begin());
    ShowProgram(window, false);
    RefreshChecksums(window, false);
    return LoadOk;
}

qint64 SNChip::Sn8FileBytes() const
{
    return kSn8HeaderBytes + qint64(ProgramImage().size());
}

ProgramFileReach SNChip::ReachOfProgramFile(const QString&) const
{
    return ProgramFileReach::Whole(Sn8FileBytes());
}

void SNChip::EditOptions(platform::Controls& window)
{
    Csn_configDlg dialog(*this, QApplication::activeWindow());
    // On cancel the block stays untouched, even if the dialog changed the working words.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::span<std::uint8_t> block = OptionBlock();
    block[W0Low] = std::uint8_t(g_wSnOptionWord0);
    block[W0High] = std::uint8_t(g_wSnOptionWord0 >> 8);
    block[W1Low] = std::uint8_t(g_wSnOptionWord1);
    block[W1High] = std::uint8_t(g_wSnOptionWord1 >> 8);
    ShowOption(window);
    RefreshChecksums(window, false);
}

void SNChip::FillOptionEntries(QDialog* dialog)
{
    if (auto* sn = qobject_cast<Csn_configDlg*>(dialog))
        FillSnOptionEntries(*sn, m_variant, m_strModel);
}

void SNChip::OnOptionEntryChange(QDialog* dialog, int mode)
{
    auto* sn = qobject_cast<Csn_configDlg*>(dialog);
    if (!sn)
        return;
    // Only mode 1 reloads the working words from the block; other modes keep the globals the
    // dialog has already changed. The codec gets mode == 1 to tell the opening call apart from
    // later changes.
    if (mode == 1) {
        g_wSnOptionWord0 = OptionWord0();
        g_wSnOptionWord1 = OptionWord1();
    }
    SnOptionCodec(*sn, mode == 1, g_wSnOptionWord0, g_wSnOptionWord1);
    ExchangeSnVariantFields(*sn, m_variant, mode, g_wSnOptionWord0, g_wSnOptionWord1);
    // The label shows the words as they stand after the codec and the variant exchange ran.
    sn->setOptionText(SnOptionWordsText(g_wSnOptionWord0, g_wSnOptionWord1));
}

std::uint32_t SNChip::WithFixedBits(std::uint32_t sum)
{
    const std::span<const std::uint8_t> block = OptionBlock();
    // Each term adds what the fixed bits would add to the block's byte: a W1 low byte of 0x3C adds
    // 0xC3 so it counts as 0xFF. The mask keeps 16 bits, so 0x1234A becomes 0x234A.
    sum += 0xFFu - block[W1Low];
    sum += std::uint32_t(block[W1High] | m_counted.w1HighOr) - block[W1High];
    sum += std::uint32_t(block[W0High] | m_counted.w0HighOr) - block[W0High];
    return sum & 0xFFFFu;
}

std::uint32_t SNChip::GetProgramChecksum()
{
    std::uint32_t sum = 0;
    for (std::uint8_t byte : ProgramImage())
        sum += byte;
    return WithFixedBits(sum);
}

std::uint32_t SNChip::GetOddWordChecksum()
{
    const std::span<const std::uint8_t> program = ProgramImage();
    std::uint32_t sum = 0;
    // Visits bytes 2–3, 6–7 and so on, which are words 1, 3, 5 and onward; this includes W1 and W0
    // of the block. A pair cut off at the end adds 0 for the missing byte.
    for (std::size_t i = 2; i < program.size(); i += 4)
        sum += program[i] + (i + 1 < program.size() ? program[i + 1] : 0u);
    return WithFixedBits(sum);
}

void SNChip::ShowProgram(platform::Controls& window, bool)
{
    const int rows = ProgramListingRows();
    // The last line loses the option words only when it ends with the image's last word.
    const bool endsWithBlock = std::int64_t(rows) * 16 * 2 == std::int64_t(ProgramImage().size());
    window.setListRows(IDC_PROGRAM_LIST, rows,
                       [rowText = ProgramListingRowText(), last = rows - 1, endsWithBlock](int row) {
                           QString line = rowText(row);
                           if (row == last && endsWithBlock)
                               line.chop(kOptionWordsWidth);
                           return line;
                       });
    ShowOption(window);
}

QString SNChip::OptionBlockText()
{
    const std::span<const std::uint8_t> block = OptionBlock();
    QString text = QStringLiteral("00H: ");
    // Reads two bytes at a time, so a freshly reset block reads "00H: FFFF FFFF FA5A FFFF ".
    for (std::size_t i = 0; i < kOptionBlockBytes; i += 2)
        text += QString::asprintf("%04X ", WordOf(block[i], block[i + 1]));
    return text;
}

void SNChip::ShowOption(platform::Controls& window)
{
    const QString text = OptionBlockText();
    // Clearing first leaves exactly one line in the list.
    window.clearList(IDC_OPTION_WORD_LIST);
    window.addLine(IDC_OPTION_WORD_LIST, text);
    window.setText(IDC_OPTION_TEXT, text);
}

void SNChip::ShowProgramChecksum(platform::Controls& window, bool)
{
    window.setText(IDC_OPTION_CHECKSUM_LABEL, QStringLiteral("保密区"));
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(GetProgramChecksum()));
    window.setText(IDC_OPTION_CHECKSUM, ChecksumText(GetOddWordChecksum()));
}
