/*
 * Keeps the packages of one catalogue row as parallel name, info and per-package note-count lists
 * over one flat note list; LoadFootprints copies the selected row into g_FootprintList or clears
 * it.
 */
#include "FootprintList.h"

#include "McuTypeCatalog.h"

#include <algorithm>

FootprintList g_FootprintList;

namespace {

const QString kCapacitorNote = QStringLiteral("\r\n注意：使用机台烧录时，需靠近芯片电源地之间加104电容！");

}  // namespace

void FootprintList::clear()
{
    m_PackageNames.clear();
    m_InfoTexts.clear();
    m_NoteLines.clear();
    m_NoteLineCounts.clear();
}

void FootprintList::add(const QStringList& attributes, QString info)
{
    if (attributes.isEmpty() || count() >= kMaxPackages)
        return;
    // Notes are capped by the room left under kMaxNoteLines: with 62 lines kept, a package with 5
    // notes keeps 2, and with no room it keeps none.
    const int room = kMaxNoteLines - int(m_NoteLines.size());
    const int notes = std::min(int(attributes.size()) - 1, room);
    m_PackageNames.append(attributes.first());
    m_InfoTexts.append(std::move(info));
    m_NoteLineCounts.append(notes);
    m_NoteLines.append(attributes.mid(1, notes));
}

QString FootprintList::NotesText(int p) const
{
    if (p < 0 || p >= count())
        return {};
    int first = 0;
    // The notes are flat, so a package's first note is the sum of the earlier counts: counts 2 and
    // 3 put package 2 at 5.
    for (int i = 0; i < p; ++i)
        first += m_NoteLineCounts[i];
    QString text;
    for (int i = 0; i < m_NoteLineCounts[p]; ++i)
        text += m_NoteLines[first + i] + QStringLiteral("\r\n");
    if (m_PackageNames[p].left(4) == QStringLiteral("MSOP"))
        text += kCapacitorNote;
    return text;
}

void LoadFootprints()
{
    const FootprintList* packages = McuTypePackages(g_nMcuIndex.load());
    if (packages)
        g_FootprintList = *packages;
    else
        g_FootprintList.clear();
}
