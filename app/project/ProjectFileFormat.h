#pragma once

#include "app/project/ProjectCipher.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

class BaseChip;

// Project files: a 0x7A-byte header, the program, option and data areas, and
// a CRC-16 of everything before it, high byte first. Numbers are big-endian.
inline constexpr int kProjectHeaderBytes = 0x7A;
inline constexpr int kProjectCrcBytes = 2;
// Larger files are refused before they are read.
inline constexpr qint64 kMaxProjectFileBytes = qint64(64) << 20;

inline constexpr char kProjectTagOld[] = "Stelvaronix_100";
inline constexpr char kProjectTag[] = "Stelvaronix_200";

// CRC-16/XMODEM (polynomial 0x1021, start 0, MSB first, no final XOR), bit by bit.
std::uint16_t ProjectCrc16(std::span<const std::uint8_t> bytes);

// The program area of these models is stored under the chained XOR.
bool UsesProgramScramble(int family, int subtype);

// What ReadProjectFile found.
enum class ProjectFileCheck {
    Ok,          // every field and area checked
    UnknownTag,  // a header of a type the program does not know; only the type codes are read
    Malformed,   // too short, or lengths, offsets and size disagree
};

// A project file read from memory, its areas copied out.
struct ProjectFile {
    ProjectFileCheck check = ProjectFileCheck::Malformed;
    QString tag;
    std::uint8_t family = 0;
    std::uint8_t subtype = 0;
    std::uint8_t thirdClass = 0;
    QString model;
    QByteArray program;  // as stored: scrambled or enciphered where the type says so
    QByteArray option;
    QByteArray data;
    bool crcIntact = false;  // the CRC over the whole file is 0
};

// Checks the whole file before anything is taken from it: header and CRC in
// the file, a known tag, the stored lengths against the file's size and the
// stored offsets against the positions the lengths give (offsets hold their
// low 16 bits). The areas are taken at the positions computed from the lengths.
ProjectFile ReadProjectFile(const QByteArray& bytes);

// Deciphers the whole 16-byte blocks of a protected file's program area; false
// when the cipher fails, and the area is then unchanged.
bool DecipherProgramArea(ProjectFile& file, const ProjectSecrets& secrets);

// Copies the areas into the chip's images: the program area (unscrambled for
// the chip's family) up to the shorter of area and image, the option area
// into GetOptionBuffer and the data area likewise. Bytes no area covers keep
// what the images held.
void CopyProjectAreas(const ProjectFile& file, BaseChip& chip, const ProjectSecrets& secrets);

// A project file made from a chip, or why it could not be made.
struct BuiltProjectFile {
    QByteArray bytes;
    QString error;  // empty when `bytes` holds the file
};

// The whole file of the chip's model and images; the program area enciphered
// when `protectedType`. The images are not changed.
BuiltProjectFile BuildProjectFile(BaseChip& chip, bool protectedType, const ProjectSecrets& secrets);
