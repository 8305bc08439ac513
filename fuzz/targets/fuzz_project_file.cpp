// Project files: read, deciphered when protected, matched against the
// catalogue, and copied into each candidate's chip; then saved from that chip
// and read back, which must give an intact CRC and the same images.
// Input: one byte, bit 0: the protected type; then the file's bytes.

#include "fuzz/support/FuzzSupport.h"

#include "app/project/ProjectFileFormat.h"
#include "app/project/ProjectModels.h"
#include "chip/core/BaseChip.h"

#include <vector>

namespace {

// Two rows share their type codes (the old tag offers both), two have the
// scrambled program area, two have option and data areas.
const std::vector<fuzz::ModelRow> kModels = {
    {"C5120A", 20, 1, 8, 16, 4, 8},
    {"C5120B", 20, 1, 8, 64, 4, 8},
    {"C5120C", 20, 2, 8, 48, 2},
    {"RL1001", 18, 1, 8, 16},
    {"RL1002", 18, 2, 8, 16},
    {"VQ1302", 51, 1, 8, 32},
};

std::unique_ptr<BaseChip> EmptyChip(int row)
{
    std::unique_ptr<BaseChip> chip = fuzz::BuildCatalogueChip(row);
    chip->ResetImage();
    return chip;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    fuzz::ReadCatalogueOf(kModels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    fuzz::InputReader input(data, size);
    const bool protectedType = (input.take<std::uint8_t>() & 1) != 0;
    const ProjectSecrets secrets = ProjectSecrets::FromSettings();

    ProjectFile file = ReadProjectFile(input.rest());
    const QList<int> rows = FindProjectCandidates(file);
    if (rows.size() != g_ProjectModelCandidates.size())
        fuzz::Violated("each candidate row has its model name");
    if (file.check != ProjectFileCheck::Ok) {
        if (!rows.isEmpty())
            fuzz::Violated("a file that is not read whole has no candidate");
        return 0;
    }
    if (protectedType && !DecipherProgramArea(file, secrets))
        fuzz::Violated("the program area deciphers");

    for (int row : rows) {
        const std::unique_ptr<BaseChip> opened = EmptyChip(row);
        CopyProjectAreas(file, *opened, secrets);
        const BuiltProjectFile saved = BuildProjectFile(*opened, protectedType, secrets);
        if (!saved.error.isEmpty())
            fuzz::Violated("an opened project saves");
        ProjectFile again = ReadProjectFile(saved.bytes);
        if (again.check != ProjectFileCheck::Ok || !again.crcIntact)
            fuzz::Violated("a saved project reads back with an intact CRC");
        if (protectedType && !DecipherProgramArea(again, secrets))
            fuzz::Violated("the saved program area deciphers");

        const std::unique_ptr<BaseChip> reopened = EmptyChip(row);
        CopyProjectAreas(again, *reopened, secrets);
        if (!fuzz::Same(std::as_const(*reopened).ProgramImage(), fuzz::Copy(std::as_const(*opened).ProgramImage()))
            || !fuzz::Same(reopened->GetOptionBuffer(), fuzz::Copy(opened->GetOptionBuffer()))
            || !fuzz::Same(std::as_const(*reopened).DataImage(), fuzz::Copy(std::as_const(*opened).DataImage())))
            fuzz::Violated("a saved project reads back into the images it was saved from");
    }
    return 0;
}
