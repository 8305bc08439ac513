#include "McuTypeCatalog.h"

#include "FootprintList.h"

#include "platform/CappedFileRead.h"
#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

McuTypeCatalog g_McuTypeCatalog;
int g_nMcuTypeCount = 0;
QString g_strMcuTypeXmlPath;
std::atomic<int> g_nMcuIndex{0};
std::atomic<bool> g_bMcuSelected{false};

namespace {

struct FieldElement {
    const char16_t* name;
    int field;
};

// The eleven field elements in their reading order.
constexpr std::array<FieldElement, McuTypeCatalog::kTableCount> kFieldElements{{
    {u"MCU_ChipName", MCU_ChipName},
    {u"MCU_Model", MCU_Model},
    {u"MCU_Class", MCU_Class},
    {u"MCU_SubClass", MCU_SubClass},
    {u"MCU_InsWidth", MCU_InsWidth},
    {u"ROM_Size", ROM_Size},
    {u"Option_Size", Option_Size},
    {u"EEPROM_Size", EEPROM_Size},
    {u"Writer_Boarde", Writer_Boarde},
    {u"Packaging_Num", Packaging_Num},
    {u"MCU_ThirdClass", MCU_ThirdClass},
}};

constexpr QStringView kRootName = u"MCU_TypeSetting";
constexpr QStringView kFootprintName = u"Footprint";

int FieldElementIndex(QStringView name)
{
    for (std::size_t i = 0; i < kFieldElements.size(); ++i)
        if (name == QStringView(kFieldElements[i].name))
            return int(i);
    return -1;
}

// What one pass over the file keeps of a row: the text of the first element
// of each field name (null when the row has none) and its packages.
struct RowTexts {
    std::array<QString, McuTypeCatalog::kTableCount> fields;
    FootprintList packages;
};

// The file as the reading steps after the parse see it.
struct ParsedCatalogue {
    bool hasRoot = false;
    int rowCount = 0;          // element children of the root
    int nonElementNode = 0;    // position (from 1) of the first child node that is no element, 0 for none
    std::vector<RowTexts> rows;  // the first kMaxRows rows
};

ParsedCatalogue g_parsed;

// Path of the load in progress, named in its messages.
QString g_strLoadPath;
// Set by the first failure of a load, so that the steps after it stay silent.
bool g_bLoadFailed = false;

void ClearCatalogue()
{
    g_McuTypeCatalog.clear();
    g_nMcuTypeCount = 0;
    g_parsed = ParsedCatalogue();
}

void FailCatalogue(const QString& reason)
{
    ClearCatalogue();
    g_bLoadFailed = true;
    platform::messageBox(QStringLiteral("无法读取芯片型号列表文件：\n%1\n%2\n型号列表为空。").arg(g_strLoadPath, reason),
                         QStringLiteral("错误！"));
}

QString MissingFieldReason(int row, const QString& elementName)
{
    return QStringLiteral("第%1个型号缺少%2元素。").arg(row + 1).arg(elementName);
}

bool RootOrFail()
{
    if (!g_parsed.hasRoot)
        FailCatalogue(QStringLiteral("文件中没有%1元素。").arg(kRootName));
    return g_parsed.hasRoot;
}

// A text node as the document keeps it: white space alone between elements
// forms no node, a CDATA section always does.
bool IsTextNode(const QXmlStreamReader& reader)
{
    return reader.isCDATA() || !reader.isWhitespace();
}

// The text content of the element the reader starts: its text and CDATA
// nodes and those of its descendants, in order. Leaves the reader at its end.
QString ElementText(QXmlStreamReader& reader)
{
    QString text;
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (IsTextNode(reader))
                text += reader.text();
            break;
        default:
            break;
        }
    }
    return text;
}

// The values of an element's attributes, in their order.
QStringList AttributeValues(const QXmlStreamAttributes& attributes)
{
    QStringList values;
    for (const QXmlStreamAttribute& attribute : attributes)
        values.append(attribute.value().toString());
    return values;
}

void ReadRow(QXmlStreamReader& reader, RowTexts& row)
{
    while (reader.readNextStartElement()) {
        const QStringView name = reader.qualifiedName();
        if (name == kFootprintName) {
            const QStringList attributes = AttributeValues(reader.attributes());
            row.packages.add(attributes, ElementText(reader));
            continue;
        }
        const int field = FieldElementIndex(name);
        if (field < 0) {
            reader.skipCurrentElement();
            continue;
        }
        QString text = ElementText(reader);
        if (row.fields[field].isNull())
            row.fields[field] = text.isNull() ? QStringLiteral("") : std::move(text);
    }
}

// The root's child nodes, from its start to its end: each element a row.
// Stops keeping rows at the first node that is no element.
void ReadRows(QXmlStreamReader& reader, ParsedCatalogue& parsed)
{
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        bool otherNode = false;
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 1 && parsed.nonElementNode == 0) {
                ++parsed.rowCount;
                if (parsed.rows.size() < std::size_t(McuTypeCatalog::kMaxRows)) {
                    ReadRow(reader, parsed.rows.emplace_back());
                    break;
                }
            }
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            otherNode = IsTextNode(reader);
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            otherNode = true;
            break;
        default:
            break;
        }
        if (otherNode && depth == 1 && parsed.nonElementNode == 0) {
            parsed.nonElementNode = parsed.rowCount + 1;
            parsed.rows.clear();
        }
    }
}

}  // namespace

int McuTypeCatalog::tableIndex(int field)
{
    if (field >= MCU_ChipName && field <= Packaging_Num)
        return field - 1;
    return field == MCU_ThirdClass ? kTableCount - 1 : -1;
}

QString McuTypeCatalog::text(int field, int row) const
{
    const int table = tableIndex(field);
    if (table < 0 || row < 0 || row >= kMaxRows)
        return {};
    return m_tables[table][row];
}

void McuTypeCatalog::setText(int field, int row, const QString& text)
{
    const int table = tableIndex(field);
    if (table < 0 || row < 0 || row >= kMaxRows)
        return;
    m_tables[table][row] = text;
}

void McuTypeCatalog::clear()
{
    for (auto& table : m_tables)
        for (auto& text : table)
            text.clear();
}

int DecimalToInt(const QString& text)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < length && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Saturates just past the int32 range, so long digit runs cannot overflow.
    constexpr std::int64_t kLimit = std::int64_t{INT_MAX} + 1;
    std::int64_t value = 0;
    for (; i < length; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        value = std::min(value * 10 + (c - u'0'), kLimit);
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

int McuNumber(int field, int row)
{
    return DecimalToInt(g_McuTypeCatalog.text(field, row));
}

QString SelectedMcuText(int field)
{
    return g_McuTypeCatalog.text(field, g_nMcuIndex.load());
}

int SelectedMcuNumber(int field)
{
    return DecimalToInt(SelectedMcuText(field));
}

QString GetWorkingDirectory()
{
    return QDir::currentPath();
}

void LoadMcuTypeXml(const QString& path)
{
    ClearCatalogue();
    g_strLoadPath = path;
    g_bLoadFailed = false;

    const QFileInfo info(path);
    if (!info.exists()) {
        FailCatalogue(QStringLiteral("文件不存在。"));
        return;
    }
    if (!info.isFile()) {
        FailCatalogue(QStringLiteral("该路径不是文件。"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FailCatalogue(QStringLiteral("文件无法打开：%1").arg(file.errorString()));
        return;
    }
    QByteArray content;
    switch (ReadFileUpTo(file, kMaxMcuTypeXmlBytes, content)) {
    case CappedRead::Failed:
        FailCatalogue(QStringLiteral("文件读取失败：%1").arg(file.errorString()));
        return;
    case CappedRead::TooLarge:
        FailCatalogue(QStringLiteral("文件超过%1 MB，不是型号列表。").arg(kMaxMcuTypeXmlBytes / (1024 * 1024)));
        return;
    case CappedRead::Read:
        ParseMcuTypeXml(content, path);
        return;
    }
}

void ParseMcuTypeXml(const QByteArray& content, const QString& sourceName)
{
    ClearCatalogue();
    g_strLoadPath = sourceName;
    g_bLoadFailed = false;

    // The whole document is read, so that any fault in it refuses the file.
    ParsedCatalogue parsed;
    QXmlStreamReader reader(content);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && !parsed.hasRoot
            && reader.qualifiedName() == kRootName) {
            parsed.hasRoot = true;
            ReadRows(reader, parsed);
        }
    }
    if (reader.hasError()) {
        FailCatalogue(QStringLiteral("XML格式错误（第%1行第%2列）：%3")
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber())
                          .arg(reader.errorString()));
        return;
    }
    g_parsed = std::move(parsed);
}

void ReadMcuTypeList()
{
    if (g_bLoadFailed || !RootOrFail())
        return;

    // Every child node is a row and must be an element (white space forms no nodes).
    if (g_parsed.nonElementNode > 0) {
        FailCatalogue(QStringLiteral("%1的第%2个子节点不是元素。").arg(kRootName).arg(g_parsed.nonElementNode));
        return;
    }

    // The rows that will be read must hold every field, checked here so that a
    // failing load shows a single message.
    for (std::size_t i = 0; i < g_parsed.rows.size(); ++i) {
        for (std::size_t field = 0; field < kFieldElements.size(); ++field) {
            if (g_parsed.rows[i].fields[field].isNull()) {
                FailCatalogue(MissingFieldReason(int(i), QString::fromUtf16(kFieldElements[field].name)));
                return;
            }
        }
    }

    g_nMcuTypeCount = int(g_parsed.rows.size());
    if (g_parsed.rowCount > McuTypeCatalog::kMaxRows) {
        platform::messageBox(QStringLiteral("芯片型号列表文件：\n%1\n含有%2个型号，超过%3个，只使用前%3个型号。")
                                 .arg(g_strLoadPath, QString::number(g_parsed.rowCount),
                                      QString::number(McuTypeCatalog::kMaxRows)),
                             QStringLiteral("提示！"));
    }
}

void ReadMcuTypeField(const QString& elementName, int fieldNumber)
{
    if (g_bLoadFailed || !RootOrFail())
        return;

    const int field = FieldElementIndex(elementName);
    for (int i = 0; i < g_nMcuTypeCount; ++i) {
        if (field < 0 || std::size_t(i) >= g_parsed.rows.size()
            || g_parsed.rows[std::size_t(i)].fields[std::size_t(field)].isNull()) {
            FailCatalogue(MissingFieldReason(i, elementName));
            return;
        }
        g_McuTypeCatalog.setText(fieldNumber, i, g_parsed.rows[std::size_t(i)].fields[std::size_t(field)]);
    }
}

namespace {

void ReadAllMcuTypeFields()
{
    ReadMcuTypeList();
    for (const FieldElement& field : kFieldElements)
        ReadMcuTypeField(QString::fromUtf16(field.name), field.field);
}

}  // namespace

void LoadMcuTypeCatalog(const QString& directory)
{
    g_strMcuTypeXmlPath = directory + QStringLiteral("/MCU_TYPEDATA.xml");
    LoadMcuTypeXml(g_strMcuTypeXmlPath);
    ReadAllMcuTypeFields();
}

void ReadMcuTypeCatalog(const QByteArray& content, const QString& sourceName)
{
    g_strMcuTypeXmlPath = sourceName;
    ParseMcuTypeXml(content, sourceName);
    ReadAllMcuTypeFields();
}

void ResetMcuTypeCatalog()
{
    ClearCatalogue();
    g_bLoadFailed = false;
    g_strLoadPath.clear();
    g_strMcuTypeXmlPath.clear();
    g_nMcuIndex = 0;
    g_bMcuSelected = false;
}

const FootprintList* McuTypePackages(int row)
{
    // The count may be set without a reading, as rows filled by hand are.
    if (row < 0 || row >= g_nMcuTypeCount || std::size_t(row) >= g_parsed.rows.size())
        return nullptr;
    return &g_parsed.rows[std::size_t(row)].packages;
}
