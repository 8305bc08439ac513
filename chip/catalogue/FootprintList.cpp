#include "FootprintList.h"

#include "McuTypeCatalog.h"

#include <QXmlStreamReader>

#include <algorithm>

FootprintList g_FootprintList;

namespace {

const QString kRootName = QStringLiteral("MCU_TypeSetting");
const QString kFootprintName = QStringLiteral("Footprint");
const QString kCapacitorNote = QStringLiteral("\r\n注意：使用机台烧录时，需靠近芯片电源地之间加104电容！");

// Moves the reader to the start of the first root element; false when none.
bool FindRoot(QXmlStreamReader& reader)
{
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == kRootName)
            return true;
    }
    return false;
}

// Moves the reader from its root to the start of the root's child element
// `row`; false when there are fewer children.
bool FindRow(QXmlStreamReader& reader, int row)
{
    for (int index = 0; reader.readNextStartElement(); ++index) {
        if (index == row)
            return true;
        reader.skipCurrentElement();
    }
    return false;
}

void AddFootprint(FootprintList& list, QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString info = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    if (attributes.isEmpty() || list.count() >= FootprintList::kMaxPackages)
        return;
    const int room = FootprintList::kMaxNoteLines - int(list.m_NoteLines.size());
    const int notes = std::min(int(attributes.size()) - 1, room);
    list.m_PackageNames.append(attributes.at(0).value().toString());
    list.m_InfoTexts.append(info);
    list.m_NoteLineCounts.append(notes);
    for (int i = 1; i <= notes; ++i)
        list.m_NoteLines.append(attributes.at(i).value().toString());
}

}  // namespace

void FootprintList::clear()
{
    m_PackageNames.clear();
    m_InfoTexts.clear();
    m_NoteLines.clear();
    m_NoteLineCounts.clear();
}

QString FootprintList::NotesText(int p) const
{
    if (p < 0 || p >= count())
        return {};
    int first = 0;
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
    g_FootprintList.clear();
    const int row = g_nMcuIndex.load();
    if (row < 0 || row >= g_nMcuTypeCount || g_McuTypeXmlText.isEmpty())
        return;
    QXmlStreamReader reader(g_McuTypeXmlText);
    if (!FindRoot(reader) || !FindRow(reader, row))
        return;
    while (reader.readNextStartElement()) {
        if (reader.name() == kFootprintName)
            AddFootprint(g_FootprintList, reader);
        else
            reader.skipCurrentElement();
    }
}
