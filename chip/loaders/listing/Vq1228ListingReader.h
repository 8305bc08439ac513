#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

// Reads a VQ1228 assembler listing: the code address from the LOC column,
// the mnemonic from the SOURCE column and the operand values, already
// evaluated, from the VALUE column; each code word is stored little-endian
// at its word address. 0 when the listing was read, -1 when a line was
// rejected or the listing has no section at all (no header line and no
// file-start marker); after -1 the image may hold the words stored before
// (the caller drops them).
int LoadListingFile(const QByteArray& listing, std::span<std::uint8_t> program);

// The reader's state within one listing: the section and the columns of the
// last header line.
class Vq1228ListingReader {
public:
    explicit Vq1228ListingReader(std::span<std::uint8_t> program) : m_program(program) {}

    // 0 when the line was used or skipped, -1 when it is wrong.
    int ParseListingLine(QStringView line);
    bool SawSection() const { return m_bSawSection; }

private:
    int ParseHeaderLine(QStringView line);
    int ParseCodeLine(QStringView line, std::uint32_t loc);

    const std::span<std::uint8_t> m_program;
    bool m_bInListingSection = false;
    bool m_bSawSection = false;
    bool m_bHaveColumns = false;
    qsizetype m_nLineColumn = 0;
    qsizetype m_nValueColumn = 0;
    qsizetype m_nSourceColumn = 0;
};
