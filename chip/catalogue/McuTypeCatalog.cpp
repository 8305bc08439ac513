#include "McuTypeCatalog.h"

#include "platform/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdint>

McuTypeCatalog g_McuTypeCatalog;
int g_nMcuTypeCount = 0;
QString g_strMcuTypeXmlPath;
QDomDocument g_McuTypeXmlDoc;
QByteArray g_McuTypeXmlText;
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

const QString kRootName = QStringLiteral("MCU_TypeSetting");

// Path of the load in progress, named in its messages.
QString g_strLoadPath;
// Set by the first failure of a load, so that the steps after it stay silent.
bool g_bLoadFailed = false;

void ClearCatalogue()
{
    g_McuTypeCatalog.clear();
    g_nMcuTypeCount = 0;
    g_McuTypeXmlDoc = QDomDocument();
    g_McuTypeXmlText.clear();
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

// The first MCU_TypeSetting element in document order.
QDomElement CatalogueRoot()
{
    const QDomNodeList roots = g_McuTypeXmlDoc.elementsByTagName(kRootName);
    return roots.isEmpty() ? QDomElement() : roots.item(0).toElement();
}

QDomElement RootOrFail()
{
    const QDomElement root = CatalogueRoot();
    if (root.isNull())
        FailCatalogue(QStringLiteral("文件中没有%1元素。").arg(kRootName));
    return root;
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
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FailCatalogue(QStringLiteral("文件读取失败：%1").arg(file.errorString()));
        return;
    }
    ParseMcuTypeXml(content, path);
}

void ParseMcuTypeXml(const QByteArray& content, const QString& sourceName)
{
    ClearCatalogue();
    g_strLoadPath = sourceName;
    g_bLoadFailed = false;

    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(content, &error, &line, &column)) {
        FailCatalogue(QStringLiteral("XML格式错误（第%1行第%2列）：%3").arg(line).arg(column).arg(error));
        return;
    }
    g_McuTypeXmlDoc = document;
    g_McuTypeXmlText = content;
}

void ReadMcuTypeList()
{
    if (g_bLoadFailed)
        return;
    const QDomElement root = RootOrFail();
    if (root.isNull())
        return;

    // Every child node is a row and must be an element (white space forms no nodes).
    int total = 0;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement()) {
            FailCatalogue(QStringLiteral("%1的第%2个子节点不是元素。").arg(kRootName).arg(total + 1));
            return;
        }
        ++total;
    }

    // The rows that will be read must hold every field, checked here so that a
    // failing load shows a single message.
    const int rows = std::min(total, McuTypeCatalog::kMaxRows);
    QDomElement row = root.firstChildElement();
    for (int i = 0; i < rows; ++i, row = row.nextSiblingElement()) {
        for (const FieldElement& field : kFieldElements) {
            const QString name = QString::fromUtf16(field.name);
            if (row.firstChildElement(name).isNull()) {
                FailCatalogue(MissingFieldReason(i, name));
                return;
            }
        }
    }

    g_nMcuTypeCount = rows;
    if (total > McuTypeCatalog::kMaxRows) {
        platform::messageBox(QStringLiteral("芯片型号列表文件：\n%1\n含有%2个型号，超过%3个，只使用前%3个型号。")
                                 .arg(g_strLoadPath, QString::number(total),
                                      QString::number(McuTypeCatalog::kMaxRows)),
                             QStringLiteral("提示！"));
    }
}

void ReadMcuTypeField(const QString& elementName, int fieldNumber)
{
    if (g_bLoadFailed)
        return;
    const QDomElement root = RootOrFail();
    if (root.isNull())
        return;

    QDomElement row = root.firstChildElement();
    for (int i = 0; i < g_nMcuTypeCount; ++i, row = row.nextSiblingElement()) {
        const QDomElement element = row.firstChildElement(elementName);
        if (element.isNull()) {
            FailCatalogue(MissingFieldReason(i, elementName));
            return;
        }
        g_McuTypeCatalog.setText(fieldNumber, i, element.text());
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

QDomElement McuTypeRowElement(int row)
{
    if (row < 0 || row >= g_nMcuTypeCount)
        return {};
    QDomElement element = CatalogueRoot().firstChildElement();
    for (int i = 0; i < row && !element.isNull(); ++i)
        element = element.nextSiblingElement();
    return element;
}
