// The catalogue: read from the input, then every row's chip built as the
// factory builds it, its images listed and summed (the data page's text is
// fuzz_page_text's).

#include "fuzz/support/FuzzSupport.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipClassTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    ReadMcuTypeCatalog(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz"));
    if (g_nMcuTypeCount < 0 || g_nMcuTypeCount > McuTypeCatalog::kMaxRows)
        fuzz::Violated("the catalogue holds 0 to 128 rows");

    fuzz::DiscardingControls window;
    for (int row = 0; row < g_nMcuTypeCount; ++row) {
        const std::unique_ptr<BaseChip> chip = BuildChipForCatalogueRow(row);
        if (!chip)
            continue;
        if (chip->ProgramImage().size() > 0x40000)
            fuzz::Violated("no program image above 256 KiB");
        chip->ResetImage();
        chip->ShowProgram(window, false);
        chip->RefreshChecksums(window, false);
        chip->GetImageCrc32();
        chip->GetProgramWordSum();
        chip->GetOptionWordSum();
    }
    return 0;
}
