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

LoadResult U83_Series::LoadProgramFile(platform::Controls& window, const ProgramFile& file)
{
    return LoadListingOrBinary(window, file, AssembleListingFile, kHeadedBinForm);
}

ProgramFileReach U83_Series::ReachOfProgramFile(const QString& suffix) const
{
    return ListingOrBinaryReach(suffix, kHeadedBinForm);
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
    if (mode == 1) {
        words = OptionWords();
        options->SetFields(DecodeU83Options(words));
    } else {
        words = EncodeU83Options(options->Fields(), words);
    }
    g_wFlOptionWord0 = words.word0;
    g_wFlOptionWord1 = words.word1;
    options->SetOptionText(U83OptionWordsText(words));
}

void U83_Series::ShowProgramChecksum(platform::Controls& window, bool)
{
    window.setText(IDC_PROGRAM_CHECKSUM, ChecksumText(GetProgramWordSum()));
}
