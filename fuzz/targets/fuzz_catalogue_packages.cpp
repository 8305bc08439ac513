// The packages of the catalogue: read from the input with the rows in one
// pass, then every row's package list taken as the package dialogs take it,
// and every information text turned into its sixteen bytes.

#include "fuzz/support/FuzzSupport.h"

#include "chip/catalogue/FootprintList.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "link/WriterConfig.h"

namespace {

void CheckPackageInfo(const QString& info)
{
    const PackageInfoBytes bytes = ParsePackageInfo(info);
    const QStringList parts = info.split(u',');
    // Bytes past the last number are zero, and numbers past the sixteenth count for nothing.
    for (qsizetype i = parts.size(); i < qsizetype(bytes.size()); ++i)
        if (bytes[std::size_t(i)] != 0)
            fuzz::Violated("a package information byte past the last number is zero");
    if (ParsePackageInfo(parts.mid(0, 16).join(u',')) != bytes)
        fuzz::Violated("only the first sixteen package information numbers count");
}

void CheckPackages(int row)
{
    g_nMcuIndex = row;
    LoadFootprints();
    const FootprintList& list = g_FootprintList;
    const int count = list.count();
    if (count > FootprintList::kMaxPackages || list.m_InfoTexts.size() != count || list.m_NoteLineCounts.size() != count)
        fuzz::Violated("a package list holds up to 16 packages, one information text and note count each");
    qsizetype lines = 0;
    for (int p = 0; p < count; ++p) {
        if (list.m_NoteLineCounts[p] < 0)
            fuzz::Violated("a note count is not negative");
        lines += list.m_NoteLineCounts[p];
        list.NotesText(p);
        CheckPackageInfo(list.m_InfoTexts[p]);
    }
    if (lines != list.m_NoteLines.size() || lines > FootprintList::kMaxNoteLines)
        fuzz::Violated("the note counts add up to the note lines, at most 64");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    ReadMcuTypeCatalog(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz"));
    // Rows and packages come from the same reading: a row has its list, and nothing else has one.
    for (int row = 0; row < g_nMcuTypeCount; ++row) {
        if (!McuTypePackages(row))
            fuzz::Violated("every row read has its package list");
        CheckPackages(row);
    }
    if (McuTypePackages(g_nMcuTypeCount) || McuTypePackages(-1))
        fuzz::Violated("no package list beyond the rows");
    CheckPackages(g_nMcuTypeCount);
    if (g_FootprintList.count() != 0)
        fuzz::Violated("a position beyond the rows gives an empty package list");
    CheckPackageInfo(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
