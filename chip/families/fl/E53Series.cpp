/*
 * The E53 series class, which also takes every FL subtype no other row claims: it locks by option
 * word 1, blanks every option word to 0x1FFF, reads .ftc and headed .bin files and edits words 0
 * and 1 in Cfl_configDlg. OnOptionEntryChange fills that dialog and encodes its changes into
 * g_wFlOptionWord0 and 1, which RunOptionWordDialog writes into option bytes 0 to 3 on OK.
 */
#include "E53Series.h"

#include "Cfl_configDlg.h"
#include "FlOptionCodec.h"
#include "FlOptionWords.h"
#include "chip/core/WorkbenchState.h"

#include <QApplication>

StepFlags E53_Series::GetStepFlags()
{
    return StepsLockedByWord1();
}

void E53_Series::ResetImage()
{
    FillBlankPattern(0x1FFF);
}

FlFileKind E53_Series::ProgramFileKind(const QString& suffix) const
{
    if (suffix == QLatin1String("ftc"))
        return FlFileKind::Binary(kFtcForm);
    if (suffix == QLatin1String("bin"))
        return FlFileKind::Binary(kHeadedBinForm);
    return {};
}

void E53_Series::EditOptions(platform::Controls& window)
{
    Cfl_configDlg dialog(*this, QApplication::activeWindow());
    RunOptionWordDialog(dialog, window);
}

void E53_Series::OnOptionEntryChange(QDialog* dialog, int mode)
{
    // Any other dialog returns at once, leaving the globals and the option text untouched.
    auto* options = qobject_cast<Cfl_configDlg*>(dialog);
    if (!options)
        return;
    // Seeded from the globals, so an encode keeps the bits that earlier changes set and that no
    // field covers.
    FlOptionWords words{g_wFlOptionWord0, g_wFlOptionWord1};
    // Mode 1 reloads from option bytes 0 to 3 and drops any uncommitted global values; every other
    // mode encodes.
    if (mode == 1) {
        words = OptionWords();
        options->SetFields(DecodeE53Options(words));
    } else {
        words = EncodeE53Options(options->Fields(), words);
    }
    g_wFlOptionWord0 = words.word0;
    g_wFlOptionWord1 = words.word1;
    options->SetOptionText(E53OptionWordsText(words, GetOptionBuffer()));
}

std::uint32_t E53_Series::GetProgramChecksum()
{
    if (g_bReadFromChip == 1 && IsProtectedByE53Rule())
        return StoredChecksum(kE53ChecksumHigh, kE53ChecksumLow);
    return FLChip::GetProgramChecksum();
}

std::uint32_t E53_Series::GetOptionChecksum()
{
    return std::uint32_t(OptionByte(0)) + OptionByte(1) + OptionByte(2) + OptionByte(3);
}

void E53_Series::ShowProgramChecksum(platform::Controls& window, bool afterRead)
{
    ShowProgramChecksumByE53Rule(window, afterRead);
}
