#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The packages of one catalogue row: names, information texts and note lines.
struct FootprintList {
    static constexpr int kMaxPackages = 16;
    static constexpr int kMaxNoteLines = 64;

    QStringList m_PackageNames;
    QStringList m_InfoTexts;       // one per package
    QStringList m_NoteLines;       // of all packages, in package order
    QList<int> m_NoteLineCounts;   // one per package

    int count() const { return int(m_PackageNames.size()); }
    void clear();
    // A package named by the first of `attributes`, the others its note lines.
    // Nothing without attributes; packages and note lines past the limits are
    // left out.
    void add(const QStringList& attributes, QString info);
    // Note lines of package p, each followed by "\r\n", and the capacitor note
    // for a name beginning with "MSOP"; empty for a position outside the list.
    QString NotesText(int p) const;
};

extern FootprintList g_FootprintList;

// Fills g_FootprintList with the packages of catalogue row g_nMcuIndex, as
// the catalogue kept them from its Footprint elements: the first attribute
// names a package, every further one is a note line, the text is its
// information. Packages beyond 16, note lines beyond 64 in all and elements
// without attributes are left out; without a catalogue or such a row the list
// is empty.
void LoadFootprints();
