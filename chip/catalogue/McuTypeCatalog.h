#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>

struct FootprintList;

// Field numbers of the catalogue; 11 has no table.
enum McuField {
    MCU_ChipName = 1,
    MCU_Model = 2,
    MCU_Class = 3,
    MCU_SubClass = 4,
    MCU_InsWidth = 5,
    ROM_Size = 6,
    Option_Size = 7,
    EEPROM_Size = 8,
    Writer_Boarde = 9,
    Packaging_Num = 10,
    MCU_ThirdClass = 12,
};

// One text table of kMaxRows entries per field, holding the texts of the file.
struct McuTypeCatalog {
    static constexpr int kMaxRows = 128;
    static constexpr int kTableCount = 11;

    // Index of the field's table, -1 for a field number without one.
    static int tableIndex(int field);

    // Empty for a field without table or a row outside 0..kMaxRows-1.
    QString text(int field, int row) const;
    // Ignored for a field without table or a row outside 0..kMaxRows-1.
    void setText(int field, int row, const QString& text);
    void clear();

private:
    std::array<std::array<QString, kMaxRows>, kTableCount> m_tables;
};

extern McuTypeCatalog g_McuTypeCatalog;
extern int g_nMcuTypeCount;                 // rows read, 0..128; 0 after any reading failure
extern QString g_strMcuTypeXmlPath;
extern std::atomic<int> g_nMcuIndex;        // selected row
extern std::atomic<bool> g_bMcuSelected;    // a type is selected

// Decimal text to integer: leading white space, optional sign, digits up to
// the first other character; no digits reads 0; clamped to the int32 range.
int DecimalToInt(const QString& text);
int McuNumber(int field, int row);
QString SelectedMcuText(int field);
int SelectedMcuNumber(int field);

// The current directory, whatever its length.
QString GetWorkingDirectory();

// Largest catalogue file read; a larger one is refused with a message naming it.
constexpr qint64 kMaxMcuTypeXmlBytes = 4 * 1024 * 1024;

// The reading steps, in this order. After the first failure the catalogue is
// empty, one message box has been shown, and the steps that follow do nothing
// until the next LoadMcuTypeXml.
void LoadMcuTypeXml(const QString& path);
// The first step over contents already in memory; sourceName is named in the
// messages. Reads the whole document in one pass: the field elements and the
// packages of the first 128 rows are kept, the rest is checked and dropped.
// Namespace prefixes are not resolved: names and attributes count as written.
void ParseMcuTypeXml(const QByteArray& content, const QString& sourceName);
void ReadMcuTypeList();
// elementName is one of the eleven field elements; no other element is kept,
// so any other name reads as missing.
void ReadMcuTypeField(const QString& elementName, int fieldNumber);

// Reads directory + "/MCU_TYPEDATA.xml" with the steps above and all eleven fields.
void LoadMcuTypeCatalog(const QString& directory);
// The same over contents already in memory; sourceName stands for the path.
void ReadMcuTypeCatalog(const QByteArray& content, const QString& sourceName);
// Back to the start state: no rows, no packages, nothing selected.
void ResetMcuTypeCatalog();

// The packages of a row, kept from the file (at most 16, 64 note lines in
// all); null when there is no such row.
const FootprintList* McuTypePackages(int row);
