/*
 * U83_Series fills its blank image with the 0x3FFF pattern, picks a program file loader by suffix,
 * and runs Cfl1123_configDlg through RunOptionWordDialog. OnOptionEntryChange moves values between
 * the dialog fields and g_wFlOptionWord0/1 in both directions, and refreshes the dialog's option
 * text after every call.
 */
#include "U83Series.h"

#include "Cfl1123_configDlg.h"
#include "FlOptionCodec.h"
#include "FlOptionWords.h"
#include "chip/loaders/listing/U83ListingAssembler.h"
#include "platform/Controls.h"

#include <QApplication>

void U83_Series::ResetImage()
{
    FillBlankPattern(0x3FFF);
}

FlFileKind U83_Series::ProgramFileKind(const QString& suffix) const
{
    if (suffix == QLatin1String("lst"))
        return FlFileKind::Listing(AssembleListingFile);
    if (suffix == QLatin1String("bin"))
        return FlFileKind::Binary(kHeadedBinForm);
    // Any other suffix gives an empty file kind.
    return {};
}

void U83_Series::EditOptions(platform::Controls& window)
{
    Cfl1123_configDlg dialog(*this, QApplication::activeWindow());
    RunOptionWordDialog(dialog, window);
}

void U83_Series::OnOptionEntryChange(QDialog* dialog, int mode)
{
    auto* options = qobject_cast<Cfl1123_configDlg*>(dialog);
    if (!options)
        return;
    FlOptionWords words{g_wFlOptionWord0, g_wFlOptionWord1};
    // Mode 1 loads the words from the chip's option words into the fields; any other mode encodes
    // the fields, using the current global words as the base.
    if (mode == 1) {
        words = OptionWords();
        options->SetFields(DecodeU83Options(words));
    } else {
        words = EncodeU83Options(options->Fields(), words);
    }
    // Both modes write the result back, so the globals always match the text shown below.
    g_wFlOptionWord0 = words.word0;
    g_wFlOptionWord1 = words.word1;
    options->SetOptionText(U83OptionWordsText(words));
}

void U83_Series::ShowProgramChecksum(platform::Controls& window, bool)
{
    // The afterRead flag is ignored.
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(GetProgramWordSum()));
}
