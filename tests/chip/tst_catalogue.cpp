/*
 * Tests the chip-type catalogue: decimal parsing by DecimalToInt, loading MCU_TYPEDATA.xml from a
 * directory or from bytes in memory, and the shared globals this fills (g_McuTypeCatalog's text
 * table, g_nMcuTypeCount, the per-row packages and the stored path). Synthetic catalogues are
 * built with RowXml and CatalogueXml, where every field's text encodes its field index and row
 * number, so a value landing in the wrong cell is caught. The failure tests first load a good
 * catalogue, then check that any failure leaves the catalogue empty and records exactly one
 * message on a ScriptedDesktop. The last group checks the shipped catalogue against per-family
 * coverage, size and format rules.
 */
#include "chip/catalogue/FootprintList.h"
#include "chip/catalogue/McuTypeCatalog.h"
#include "platform/ScriptedDesktop.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

using platform::ScriptedDesktop;

namespace {

// Pairs each element name with its field index. RowXml writes the elements in this order, and the
// tests walk the same list to check every column, so a name added here is written into and checked
// for every row.
const QList<std::pair<QString, int>> kFields = {
    {"MCU_ChipName", MCU_ChipName}, {"MCU_Model", MCU_Model},         {"MCU_Class", MCU_Class},
    {"MCU_SubClass", MCU_SubClass}, {"MCU_InsWidth", MCU_InsWidth},   {"ROM_Size", ROM_Size},
    {"Option_Size", Option_Size},   {"EEPROM_Size", EEPROM_Size},     {"Writer_Boarde", Writer_Boarde},
    {"Packaging_Num", Packaging_Num}, {"MCU_ThirdClass", MCU_ThirdClass},
};

// One catalogue row; its field texts are derived from the model name and the
// row's number n, so that every field of every row differs. The field named
// `omit` is left out.
QString RowXml(const QString& model, int n, const QString& omit = {})
{
    QString row = QStringLiteral("  <MCU_Type id=\"%1\">\n").arg(n);
    for (const auto& [name, field] : kFields) {
        if (name == omit)
            continue;
        // The model column gets the given name; every other field gets field*1000+n as text. For
        // example, a field with index 5 in row 2 reads "5002". Texts stay distinct as long as n
        // stays below 1000, and the tests use at most 200 rows.
        const QString text = field == MCU_Model ? model : QStringLiteral("%1").arg(field * 1000 + n);
        row += QStringLiteral("    <%1>%2</%1>\n").arg(name, text);
    }
    // Every row gets one SOP8 footprint with the information text "8,1,8" and one extra attribute.
    // packagesOfTheRows swaps this element out with a regular expression, so it must stay the
    // row's only Footprint and sit on one line.
    row += QStringLiteral("    <Footprint name=\"SOP8\" note1=\"n\">8,1,8</Footprint>\n  </MCU_Type>\n");
    return row;
}

QString CatalogueXml(const QString& rows)
{
    // Wraps the rows in the MCU_TypeSetting root after an XML declaration. Each row text must
    // already end in a newline.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MCU_TypeSetting>\n%1</MCU_TypeSetting>\n")
        .arg(rows);
}

QString Rows(int count)
{
    // Models are M0, M1, … and each row number equals its index, so ExpectedText(field, row)
    // predicts every cell of the result.
    QString rows;
    for (int i = 0; i < count; ++i)
        rows += RowXml(QStringLiteral("M%1").arg(i), i);
    return rows;
}

QString ExpectedText(int field, int row)
{
    // Must match the formula in RowXml, because it is the expected value for every numeric cell.
    return QStringLiteral("%1").arg(field * 1000 + row);
}

// The catalogue counts as empty only if the count is 0, row 0 has no packages, and every listed
// field is blank in every row up to kMaxRows. The failure tests use this to prove that rows from
// an earlier load were discarded.
bool CatalogueIsEmpty()
{
    if (g_nMcuTypeCount != 0 || McuTypePackages(0))
        return false;
    for (const auto& [name, field] : kFields)
        for (int row = 0; row < McuTypeCatalog::kMaxRows; ++row)
            if (!g_McuTypeCatalog.text(field, row).isEmpty())
                return false;
    return true;
}

// A temporary directory, with MCU_TYPEDATA.xml holding content unless withFile is false.
class CatalogueDir {
public:
    // With withFile false the directory exists but holds no file, which gives the missing-file
    // case. With empty content an empty file is still created. If the open fails, nothing is
    // written and no error is raised.
    explicit CatalogueDir(const QByteArray& content, bool withFile = true)
    {
        QFile file(filePath());
        if (withFile && file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    QString path() const { return m_dir.path(); }
    QString filePath() const { return m_dir.filePath("MCU_TYPEDATA.xml"); }

private:
    // QTemporaryDir deletes the directory and file when it is destroyed. The object must therefore
    // live until the load has finished.
    QTemporaryDir m_dir;
};

void LoadShippedCatalogue()
{
    // QStringLiteral requires RESOURCES_DIR to expand to a string literal.
    LoadMcuTypeCatalog(QStringLiteral(RESOURCES_DIR));
}

}  // namespace

// QtTest runs each private slot as a test. For slots with a _data companion, it runs them once per
// data row.
class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, and before each data row. Every test therefore starts from
    // an empty catalogue with the selection cleared, whatever the previous test loaded.
    void init() { ResetMcuTypeCatalog(); }

    void decimalToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addRow("plain") << "1024" << 1024;
        // Only decimal digits are read. Reading stops at the 'x', so "0x10" gives the 0 read so
        // far.
        QTest::addRow("hexadecimal prefix reads 0") << "0x10" << 0;
        QTest::addRow("leading blank") << " 12" << 12;
        QTest::addRow("leading tab and newline") << "\t\n7" << 7;
        QTest::addRow("empty") << "" << 0;
        QTest::addRow("no digits") << "abc" << 0;
        QTest::addRow("sign alone") << "-" << 0;
        // A sign counts only when a digit follows it directly. A blank after the sign makes the
        // whole text read as 0.
        QTest::addRow("blank after the sign") << "- 5" << 0;
        QTest::addRow("negative") << "-5" << -5;
        QTest::addRow("plus sign") << "+8" << 8;
        QTest::addRow("stops at the first other character") << "12abc3" << 12;
        QTest::addRow("int32 maximum") << "2147483647" << INT_MAX;
        // Values outside the int range clamp to INT_MAX or INT_MIN instead of wrapping. The
        // 26-digit rows show that clamping holds however far past the limit the digits go.
        QTest::addRow("one above clamps") << "2147483648" << INT_MAX;
        QTest::addRow("int32 minimum") << "-2147483648" << INT_MIN;
        QTest::addRow("one below clamps") << "-2147483649" << INT_MIN;
        QTest::addRow("long digit run clamps") << "99999999999999999999999999" << INT_MAX;
        QTest::addRow("long negative run clamps") << "-99999999999999999999999999" << INT_MIN;
    }

    void decimalToInt()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(DecimalToInt(text), expected);
    }

    void threeRowsInFileOrder()
    {
        ScriptedDesktop desktop;
        // Three rows, so the test can check that rows keep file order and that row 3, one past the
        // count, stays empty.
        const CatalogueDir dir(CatalogueXml(RowXml("Alpha", 0) + RowXml("Beta", 1) + RowXml("Gamma", 2)).toUtf8());
        LoadMcuTypeCatalog(dir.path());

        QVERIFY(desktop.messages().isEmpty());
        // The loader joins the directory with "/MCU_TYPEDATA.xml" and keeps the result in
        // g_strMcuTypeXmlPath.
        QCOMPARE(g_strMcuTypeXmlPath, dir.path() + "/MCU_TYPEDATA.xml");
        QCOMPARE(g_nMcuTypeCount, 3);
        const QStringList models{"Alpha", "Beta", "Gamma"};
        for (int row = 0; row < 3; ++row) {
            for (const auto& [name, field] : kFields) {
                const QString expected = field == MCU_Model ? models[row] : ExpectedText(field, row);
                QCOMPARE(g_McuTypeCatalog.text(field, row), expected);
            }
        }
        QVERIFY(g_McuTypeCatalog.text(MCU_Model, 3).isEmpty());

        // g_nMcuIndex picks the row that the Selected* helpers read. Row 1 is Beta, so the
        // ROM_Size number parsed from its text is ROM_Size*1000+1.
        g_nMcuIndex = 1;
        QCOMPARE(SelectedMcuText(MCU_Model), QString("Beta"));
        QCOMPARE(SelectedMcuNumber(ROM_Size), ROM_Size * 1000 + 1);
        QCOMPARE(McuNumber(MCU_Class, 2), MCU_Class * 1000 + 2);
        QVERIFY(McuTypePackages(2));
        QCOMPARE(McuTypePackages(2)->m_PackageNames, QStringList{"SOP8"});
        QCOMPARE(McuTypePackages(2)->m_InfoTexts, QStringList{"8,1,8"});
        // Both a row past the count and a negative row give a null package pointer, not an empty
        // list.
        QVERIFY(!McuTypePackages(3));
        QVERIFY(!McuTypePackages(-1));
    }

    // The catalogue is found however long the current directory's path is.
    void currentDirectoryOfAnyLength()
    {
        QTemporaryDir base;
        QString path = base.path();
        // Appends path components until the path is longer than 300 characters.
        while (path.size() <= 300)
            path += QStringLiteral("/directory-of-a-long-path");
        QVERIFY(QDir().mkpath(path));
        QFile file(path + QStringLiteral("/MCU_TYPEDATA.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(CatalogueXml(RowXml("Deep", 0)).toUtf8());
        file.close();
        const QString previous = QDir::currentPath();
        // Changes the whole process's current directory. It is restored right after the load and
        // before any check, because a failing QCOMPARE returns from the test and would otherwise
        // leave later tests in this directory.
        QVERIFY(QDir::setCurrent(path));
        ScriptedDesktop desktop;

        const QString directory = GetWorkingDirectory();
        LoadMcuTypeCatalog(directory);
        QDir::setCurrent(previous);

        // Compared with the canonical form, because GetWorkingDirectory returns the resolved path,
        // which can differ from the temporary directory's own text when that sits behind a
        // symbolic link.
        QCOMPARE(directory, QDir(path).canonicalPath());
        QVERIFY(directory.size() > 300);
        QCOMPARE(desktop.messageTexts(), QStringList());
        QCOMPARE(g_nMcuTypeCount, 1);
        QCOMPARE(g_McuTypeCatalog.text(MCU_Model, 0), QStringLiteral("Deep"));
    }

    void unreadableContentInMemory()
    {
        ScriptedDesktop desktop;
        // The second argument stands in for the file path in the message and in
        // g_strMcuTypeXmlPath. The root is never closed, so parsing fails. The single message
        // starts with the heading, then the label, then the XML-error reason.
        ReadMcuTypeCatalog("<MCU_TypeSetting><MCU_Type>", QStringLiteral("in memory"));

        QCOMPARE(g_nMcuTypeCount, 0);
        QCOMPARE(desktop.messages().size(), 1);
        QVERIFY(desktop.messageTexts().first().startsWith(QStringLiteral("无法读取芯片型号列表文件：\nin memory\nXML格式错误")));
    }

    void readableVariants_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("romText");

        const QString row = RowXml("A", 0);
        QTest::addRow("root below another document element")
            << "<Doc><Other/>" + CatalogueXml(row).section('\n', 1) + "</Doc>" << 1 << ExpectedText(ROM_Size, 0);
        QTest::addRow("comment and instruction outside the root")
            << "<?xml version=\"1.0\"?><!-- list --><?tool x?>\n<MCU_TypeSetting>" + row + "</MCU_TypeSetting>" << 1
            << ExpectedText(ROM_Size, 0);
        // The inserted ROM_Size comes before the row's own one, so reading "77" shows that the
        // first matching child wins.
        QTest::addRow("first of two equal fields counts")
            << CatalogueXml(QString(row).replace("<ROM_Size>", "<ROM_Size>77</ROM_Size><ROM_Size>")) << 1 << "77";
        QTest::addRow("field text kept as written")
            << CatalogueXml(QString(row).replace(ExpectedText(ROM_Size, 0), " 12")) << 1 << " 12";
        QTest::addRow("empty field") << CatalogueXml(QString(row).replace(ExpectedText(ROM_Size, 0), "")) << 1 << "";
        // Only the root's name is checked. Its element children count as rows whatever they are
        // called.
        QTest::addRow("rows of another element name count") << CatalogueXml(QString(row).replace("<MCU_Type ", "<Chip ").replace("</MCU_Type>", "</Chip>"))
                                                             << 1 << ExpectedText(ROM_Size, 0);
        QTest::addRow("empty root") << CatalogueXml("") << 0 << "";
        // Text of nested elements is joined in document order. The text made only of a blank
        // before <a> is dropped, while " 3" keeps its blank, which gives "12 3".
        QTest::addRow("text of nested elements, white space alone between them dropped")
            << CatalogueXml(QString(row).replace(ExpectedText(ROM_Size, 0), " <a>1<b>2</b></a> 3")) << 1 << "12 3";
        QTest::addRow("CDATA kept whole")
            << CatalogueXml(QString(row).replace(ExpectedText(ROM_Size, 0), "<![CDATA[ <7> ]]>")) << 1 << " <7> ";
        // x:ROM_Size comes first with text 5, yet the plain ROM_Size is still read. Element names
        // are matched as written, prefix included.
        QTest::addRow("a prefixed name is another element")
            << CatalogueXml(QString(row).replace("<ROM_Size>", "<x:ROM_Size>5</x:ROM_Size><ROM_Size>")) << 1
            << ExpectedText(ROM_Size, 0);
    }

    void readableVariants()
    {
        QFETCH(QString, xml);
        QFETCH(int, count);
        QFETCH(QString, romText);
        ScriptedDesktop desktop;
        ReadMcuTypeCatalog(xml.toUtf8(), QStringLiteral("catalogue"));

        // A readable catalogue records no message, and the label becomes the stored path.
        QCOMPARE(desktop.messageTexts(), QStringList());
        QCOMPARE(g_strMcuTypeXmlPath, QStringLiteral("catalogue"));
        QCOMPARE(g_nMcuTypeCount, count);
        QCOMPARE(g_McuTypeCatalog.text(ROM_Size, 0), romText);
    }

    // The packages come from the same reading as the rows, by the same rules.
    void packagesOfTheRows_data()
    {
        QTest::addColumn<QString>("footprints");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("infos");
        QTest::addColumn<QStringList>("notes");
        // The first attribute gives the package name whatever it is called (here z). Every later
        // attribute value becomes a note line in file order. DIP8 has only its name, so the notes
        // are n1 and n2 from the first footprint alone.
        QTest::addRow("attributes in file order")
            << "<Footprint z=\"SOP8\" a=\"n1\" m=\"n2\">8,1</Footprint><Footprint name=\"DIP8\">8,2</Footprint>"
            << QStringList{"SOP8", "DIP8"} << QStringList{"8,1", "8,2"} << QStringList{"n1", "n2"};
        // An attribute with an undeclared prefix is still taken as a note, and reading does not
        // fail.
        QTest::addRow("attribute with an undeclared prefix")
            << "<Footprint name=\"SOP8\" x:note=\"n1\">1</Footprint><Footprint name=\"DIP8\">2</Footprint>"
            << QStringList{"SOP8", "DIP8"} << QStringList{"1", "2"} << QStringList{"n1"};
        QTest::addRow("prefixed element is no package")
            << "<x:Footprint name=\"SOP8\">1</x:Footprint><Footprint name=\"DIP8\">2</Footprint>"
            << QStringList{"DIP8"} << QStringList{"2"} << QStringList{};
        // The leading blank is text made only of white space and is dropped. "1," from the nested
        // element and "2" from the CDATA join into "1,2".
        QTest::addRow("information of nested text and CDATA")
            << "<Footprint name=\"SOP8\"> <i>1,</i><![CDATA[2]]></Footprint>" << QStringList{"SOP8"}
            << QStringList{"1,2"} << QStringList{};
    }

    void packagesOfTheRows()
    {
        QFETCH(QString, footprints);
        QFETCH(QStringList, names);
        QFETCH(QStringList, infos);
        QFETCH(QStringList, notes);
        ScriptedDesktop desktop;
        // Replaces row 1's single default footprint with this case's footprints. Row 0 keeps SOP8,
        // so the test shows that LoadFootprints follows g_nMcuIndex rather than reading row 0.
        const QString row = QString(RowXml("A", 1)).replace(QRegularExpression("<Footprint .*</Footprint>"), footprints);
        ReadMcuTypeCatalog(CatalogueXml(RowXml("Z", 0) + row).toUtf8(), QStringLiteral("catalogue"));

        QCOMPARE(desktop.messageTexts(), QStringList());
        QCOMPARE(g_nMcuTypeCount, 2);
        g_nMcuIndex = 1;
        // Copies the selected row's packages into g_FootprintList, which is what the checks below
        // read.
        LoadFootprints();
        QCOMPARE(g_FootprintList.m_PackageNames, names);
        QCOMPARE(g_FootprintList.m_InfoTexts, infos);
        QCOMPARE(g_FootprintList.m_NoteLines, notes);
    }

    // A file up to the cap is read; a larger one is refused before it is read whole.
    void sizeCap_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("count");
        QTest::addRow("at the cap") << kMaxMcuTypeXmlBytes << 1;
        QTest::addRow("one byte above") << kMaxMcuTypeXmlBytes + 1 << 0;
    }

    void sizeCap()
    {
        QFETCH(qint64, size);
        QFETCH(int, count);
        // Pins the cap to 4 MiB, which is also the limit written in the rejection message.
        QCOMPARE(kMaxMcuTypeXmlBytes, qint64(4 * 1024 * 1024));
        ScriptedDesktop desktop;
        // Pads the file to exactly size bytes with a comment after the root, which is valid XML,
        // so only the size decides the outcome. The "<!--" is 4 bytes and the "-->" is 3. For
        // example, if content holds 600 bytes including "<!--", then size-603 spaces plus "-->"
        // make size bytes.
        QByteArray content = CatalogueXml(RowXml("A", 0)).toUtf8() + "<!--";
        content += QByteArray(size - content.size() - 3, ' ') + "-->";
        QCOMPARE(qint64(content.size()), size);
        const CatalogueDir dir(content);
        LoadMcuTypeCatalog(dir.path());

        QCOMPARE(g_nMcuTypeCount, count);
        if (count == 1) {
            QCOMPARE(desktop.messageTexts(), QStringList());
            return;
        }
        // The rejected file leaves an empty catalogue and one message: heading, file path, the
        // size reason, then a final line about the empty list.
        QVERIFY(CatalogueIsEmpty());
        QCOMPARE(desktop.messageTexts(),
                 QStringList{QStringLiteral("无法读取芯片型号列表文件：\n%1\n文件超过4 MB，不是型号列表。\n型号列表为空。")
                                 .arg(dir.filePath())});
    }

    void unreadableCatalogueIsEmpty_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");

        const QString row = RowXml("A", 0);
        QTest::addRow("missing file") << false << QByteArray() << "文件不存在";
        QTest::addRow("empty file") << true << QByteArray() << "XML格式错误";
        // Removing every </MCU_Type> leaves tags unclosed, so the content is not well-formed XML.
        QTest::addRow("not well-formed") << true << CatalogueXml(row).remove("</MCU_Type>").toUtf8() << "XML格式错误";
        QTest::addRow("no MCU_TypeSetting") << true << QByteArray("<Catalogue>") + row.toUtf8() + "</Catalogue>"
                                            << "没有MCU_TypeSetting";
        // Any child of the root that is not an element fails the whole load, whether comment,
        // processing instruction, non-blank text or CDATA. The reason names the child's position
        // counting from 1, while the blank text between rows is not counted.
        QTest::addRow("comment between rows")
            << true << CatalogueXml(row + "  <!-- more -->\n" + RowXml("B", 1)).toUtf8() << "第2个子节点不是元素";
        QTest::addRow("processing instruction between rows")
            << true << CatalogueXml(row + "  <?note x?>\n" + RowXml("B", 1)).toUtf8() << "第2个子节点不是元素";
        QTest::addRow("text between rows") << true << CatalogueXml(row + "  stray\n" + RowXml("B", 1)).toUtf8()
                                            << "第2个子节点不是元素";
        QTest::addRow("CDATA before the rows") << true << CatalogueXml("<![CDATA[x]]>" + row).toUtf8() << "第1个子节点不是元素";
        // A row missing any listed field fails the whole load. The reason names that row's
        // position, counting from 1, and the missing element.
        QTest::addRow("second row lacks Writer_Boarde")
            << true << CatalogueXml(row + RowXml("B", 1, "Writer_Boarde")).toUtf8() << "第2个型号缺少Writer_Boarde元素";
        QTest::addRow("first row lacks MCU_ThirdClass")
            << true << CatalogueXml(RowXml("A", 0, "MCU_ThirdClass") + RowXml("B", 1)).toUtf8()
            << "第1个型号缺少MCU_ThirdClass元素";
    }

    void unreadableCatalogueIsEmpty()
    {
        QFETCH(bool, withFile);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        ScriptedDesktop desktop;

        // A good catalogue first, so that the failure has rows to discard.
        const CatalogueDir good(CatalogueXml(Rows(2)).toUtf8());
        LoadMcuTypeCatalog(good.path());
        QCOMPARE(g_nMcuTypeCount, 2);

        // Loaded into a second directory so that the message can be checked to name the bad file's
        // path, not the good one.
        const CatalogueDir bad(content, withFile);
        LoadMcuTypeCatalog(bad.path());

        QVERIFY(CatalogueIsEmpty());
        QCOMPARE(desktop.messages().size(), 1);
        const ScriptedDesktop::Message& message = desktop.messages().first();
        // Failures use this caption. The row-limit notice in rowLimit uses a different caption.
        QCOMPARE(message.caption, QString("错误！"));
        QVERIFY2(message.text.contains(bad.filePath()), qPrintable(message.text));
        QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    }

    void directoryInPlaceOfTheFile()
    {
        ScriptedDesktop desktop;
        QTemporaryDir dir;
        // A directory named like the catalogue file is refused with a reason of its own rather
        // than being reported as unreadable XML.
        QVERIFY(QDir(dir.path()).mkdir("MCU_TYPEDATA.xml"));
        LoadMcuTypeCatalog(dir.path());
        QVERIFY(CatalogueIsEmpty());
        QCOMPARE(desktop.messages().size(), 1);
        QVERIFY(desktop.messages().first().text.contains("不是文件"));
    }

    void failingFieldStepDiscardsEarlierFields()
    {
        ScriptedDesktop desktop;
        const CatalogueDir dir(CatalogueXml(Rows(3)).toUtf8());
        // Runs the load's steps one at a time: parse the file, count the rows, then fill one
        // column per ReadMcuTypeField call.
        LoadMcuTypeXml(dir.filePath());
        ReadMcuTypeList();
        ReadMcuTypeField("MCU_Model", MCU_Model);
        QCOMPARE(g_McuTypeCatalog.text(MCU_Model, 2), QString("M2"));
        // The element name and the target field are passed separately. A name no row has fails at
        // row 1, clears the MCU_Model column filled just before, and names the element in the
        // message.
        ReadMcuTypeField("MCU_Price", ROM_Size);
        // A step after the failure fills nothing and adds no second message, so the later
        // CatalogueIsEmpty check and the message count hold.
        ReadMcuTypeField("Option_Size", Option_Size);

        QVERIFY(CatalogueIsEmpty());
        QCOMPARE(desktop.messages().size(), 1);
        QVERIFY(desktop.messages().first().text.contains("第1个型号缺少MCU_Price元素"));
    }

    // A count set by hand past the rows read fails the field step as a missing element.
    void fieldStepPastTheRowsRead()
    {
        ScriptedDesktop desktop;
        const CatalogueDir dir(CatalogueXml(Rows(2)).toUtf8());
        LoadMcuTypeXml(dir.filePath());
        ReadMcuTypeList();
        // A count raised past the two rows read makes row 3 look like a row without the element.
        g_nMcuTypeCount = 3;
        ReadMcuTypeField("MCU_Model", MCU_Model);

        QVERIFY(CatalogueIsEmpty());
        QCOMPARE(desktop.messages().size(), 1);
        QVERIFY(desktop.messages().first().text.contains("第3个型号缺少MCU_Model元素"));
    }

    void fieldWithoutTableStoresNothing()
    {
        ScriptedDesktop desktop;
        const CatalogueDir dir(CatalogueXml(Rows(2)).toUtf8());
        LoadMcuTypeXml(dir.filePath());
        ReadMcuTypeList();
        // Field indices 0, 11 and 13 have no column. Reading into them stores nothing and raises
        // no message, and the row count from ReadMcuTypeList stays 2.
        for (int field : {0, 11, 13})
            ReadMcuTypeField("MCU_Model", field);

        QVERIFY(desktop.messages().isEmpty());
        QCOMPARE(g_nMcuTypeCount, 2);
        // text() returns an empty string for indices outside the table, including -1, rather than
        // failing.
        for (int field = -1; field <= 13; ++field)
            QVERIFY(g_McuTypeCatalog.text(field, 0).isEmpty());
    }

    void rowLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("message");
        QTest::addRow("127 rows") << 127 << 127 << false;
        QTest::addRow("exactly 128 rows are read whole") << 128 << 128 << false;
        // Beyond 128 rows only the first 128 are kept. One notice is shown and loading does not
        // fail.
        QTest::addRow("129 rows: the first 128") << 129 << 128 << true;
        QTest::addRow("200 rows: the first 128") << 200 << 128 << true;
    }

    void rowLimit()
    {
        QFETCH(int, rows);
        QFETCH(int, count);
        QFETCH(bool, message);
        ScriptedDesktop desktop;
        const CatalogueDir dir(CatalogueXml(Rows(rows)).toUtf8());
        LoadMcuTypeCatalog(dir.path());

        QCOMPARE(g_nMcuTypeCount, count);
        // The last kept row is complete in both its first-listed and last-listed fields, and it
        // has packages while the next row has none.
        QCOMPARE(g_McuTypeCatalog.text(MCU_Model, count - 1), QStringLiteral("M%1").arg(count - 1));
        QCOMPARE(g_McuTypeCatalog.text(MCU_ThirdClass, count - 1), ExpectedText(MCU_ThirdClass, count - 1));
        QVERIFY(McuTypePackages(count - 1));
        QVERIFY(!McuTypePackages(count));
        QCOMPARE(desktop.messages().size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(desktop.messages().first().caption, QString("提示！"));
            QVERIFY(desktop.messages().first().text.contains("只使用前128个型号"));
        }
    }

    void tooManyRowsWithAMissingFieldShowsOneBox()
    {
        ScriptedDesktop desktop;
        // The first of 131 rows lacks EEPROM_Size. The error outweighs the row limit: one box with
        // the error caption, and no rows are kept.
        const CatalogueDir dir(CatalogueXml(RowXml("A", 0, "EEPROM_Size") + Rows(130)).toUtf8());
        LoadMcuTypeCatalog(dir.path());

        QVERIFY(CatalogueIsEmpty());
        QCOMPARE(desktop.messages().size(), 1);
        QCOMPARE(desktop.messages().first().caption, QString("错误！"));
    }

    void resetReturnsToTheStartState()
    {
        ScriptedDesktop desktop;
        const CatalogueDir dir(CatalogueXml(Rows(2)).toUtf8());
        LoadMcuTypeCatalog(dir.path());
        // The selection is set by hand so the reset can be seen to clear it. g_nMcuIndex is read
        // with load() below.
        g_nMcuIndex = 1;
        g_bMcuSelected = true;

        ResetMcuTypeCatalog();
        QVERIFY(CatalogueIsEmpty());
        QVERIFY(g_strMcuTypeXmlPath.isEmpty());
        QCOMPARE(g_nMcuIndex.load(), 0);
        QVERIFY(!g_bMcuSelected);
    }

    void shippedCatalogueLoadsSilently()
    {
        ScriptedDesktop desktop;
        // The shipped catalogue must load with no message at all, and that includes the row-limit
        // notice.
        LoadShippedCatalogue();
        QCOMPARE(desktop.messageTexts(), QStringList());
        QVERIFY(g_nMcuTypeCount > 0);
        QVERIFY(g_nMcuTypeCount <= McuTypeCatalog::kMaxRows);
    }

    // Every family code and every subtype with a chip class of its own has a
    // row; -1 stands for a subtype that falls to the family's default class.
    void shippedCatalogueCoversEveryClass_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QList<int>>("subtypes");
        QTest::addRow("10 SN") << 10 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13};
        QTest::addRow("11 FL") << 11 << QList<int>{2, 5, 6, 7, 1, 3, 4};
        QTest::addRow("12 HT") << 12 << QList<int>{3, 4, 11, 13, 14, 15, 16, 17, 18, 19, -1};
        QTest::addRow("13 SAM") << 13 << QList<int>{1, 2, -1};
        QTest::addRow("14 ABOV") << 14 << QList<int>{-1};
        QTest::addRow("15 CMS") << 15 << QList<int>{1};
        QTest::addRow("16 ELAN") << 16 << QList<int>{1, 2, 3, 4, 5, -1};
        QTest::addRow("17 IR") << 17 << QList<int>{1, 2, -1};
        QTest::addRow("18 RL") << 18 << QList<int>{1, 2, 3, 4};
        QTest::addRow("19 TENX") << 19 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, -1};
        QTest::addRow("20 8051") << 20 << QList<int>{-1};
        QTest::addRow("32 8051") << 32 << QList<int>{-1};
        QTest::addRow("51 8051") << 51 << QList<int>{2,  3,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                     15, 16, 17, 18, 19, 20, 21, 22, 99, -1};
        QTest::addRow("100 24Cxx") << 100 << QList<int>{1, -1};
    }

    void shippedCatalogueCoversEveryClass()
    {
        QFETCH(int, family);
        QFETCH(QList<int>, subtypes);
        ScriptedDesktop desktop;
        LoadShippedCatalogue();

        // Collects the subtypes present in the family's rows.
        std::set<int> present;
        for (int row = 0; row < g_nMcuTypeCount; ++row)
            if (McuNumber(MCU_Class, row) == family)
                present.insert(McuNumber(MCU_SubClass, row));
        for (int subtype : subtypes) {
            if (subtype >= 0) {
                QVERIFY2(present.count(subtype), qPrintable(QString("subtype %1 missing").arg(subtype)));
                continue;
            }
            // own also holds -1, which no listed subtype matches. A row of the family whose
            // subtype is not listed counts as the default row. For family 13 with 1 and 2 listed,
            // a row with subtype 0 would pass.
            const std::set<int> own(subtypes.begin(), subtypes.end());
            const bool defaultRow =
                std::any_of(present.begin(), present.end(), [&](int s) { return own.count(s) == 0; });
            QVERIFY2(defaultRow, "no row for the family's default class");
        }
    }

    // Sizes never smaller than what the family's classes read: program and
    // option bytes (size times bytes per word), data bytes, word widths.
    void shippedCatalogueSizesFitTheClasses_data()
    {
        QTest::addColumn<int>("family");
        // The minimum columns are in bytes. Program and option sizes are compared after scaling by
        // the bytes per word.
        QTest::addColumn<QList<int>>("subtypes");  // empty: every subtype
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("minProgramBytes");
        QTest::addColumn<int>("minOptionBytes");
        QTest::addColumn<int>("minDataBytes");
        using L = QList<int>;
        QTest::addRow("SN option block") << 10 << L{} << 16 << 16 << 8 << 0 << 0;
        QTest::addRow("VQ19A01 1024 words, 16 option words") << 10 << L{12} << 16 << 16 << 2048 << 32 << 0;
        QTest::addRow("FL E53 and VQ1228 five option words") << 11 << L{1, 3, 4, 7} << 13 << 14 << 2 << 10 << 0;
        QTest::addRow("FL U83 two option words") << 11 << L{2, 5} << 13 << 14 << 2 << 4 << 0;
        QTest::addRow("FL VQ17A04 six option words") << 11 << L{6} << 13 << 14 << 2 << 12 << 0;
        QTest::addRow("HT 32 option words") << 12 << L{} << 9 << 16 << 2 << 64 << 0;
        QTest::addRow("HT VQ1520 words up to 0xFFF") << 12 << L{11} << 9 << 16 << 0x2000 << 64 << 0;
        QTest::addRow("HT VQ1618 64 data bytes") << 12 << L{19} << 9 << 16 << 2 << 64 << 64;
        QTest::addRow("SAM byte 63") << 13 << L{} << 8 << 16 << 64 << 0 << 0;
        QTest::addRow("ABOV two option bytes, 8 KB") << 14 << L{} << 8 << 8 << 0x2000 << 2 << 0;
        QTest::addRow("CMS option bytes 0..7") << 15 << L{} << 14 << 14 << 2 << 8 << 0;
        QTest::addRow("ELAN five option words") << 16 << L{} << 13 << 13 << 2 << 10 << 0;
        QTest::addRow("IR 1024 program bytes") << 17 << L{} << 8 << 8 << 1024 << 0 << 0;
        QTest::addRow("TENX 16-word option window") << 19 << L{} << 14 << 16 << 2 << 32 << 0;
        QTest::addRow("8051 byte-wide") << 20 << L{} << 8 << 8 << 1 << 0 << 0;
        QTest::addRow("VQ21503 byte-wide") << 32 << L{} << 8 << 8 << 1 << 0 << 0;
        QTest::addRow("VQ1527 and VQ1619 32 option bytes")
            << 51 << L{2, 3, 6, 16, 17, 18} << 8 << 8 << 1 << 32 << 0;
        QTest::addRow("VQ1620 and VQ21A01 lock byte 0x8F") << 51 << L{7, 20} << 8 << 8 << 0x90 << 0 << 0;
        QTest::addRow("in-program byte 0x7FFF") << 51 << L{8, 12, 14} << 8 << 8 << 0x8000 << 0 << 0;
        QTest::addRow("VQ17A83 option bytes 20 and 27") << 51 << L{9} << 8 << 8 << 1 << 28 << 0;
        QTest::addRow("TX3729 option byte 3, bytes 0x1FF0..0x1FFF") << 51 << L{10} << 8 << 8 << 0x2000 << 4 << 0;
        QTest::addRow("Kel8F3116 option bytes 0..4, IAP to 0x3FFF") << 51 << L{11} << 8 << 8 << 0x4000 << 5 << 0;
        QTest::addRow("VQ19A08 byte 0xFFFF") << 51 << L{13} << 8 << 8 << 0x10000 << 0 << 0;
        QTest::addRow("VQ19A06 checksum at 0x1FFC") << 51 << L{15} << 8 << 8 << 0x2000 << 0 << 0;
        QTest::addRow("VQ20A02 and VQ20A49 checksum at 0x3FFC") << 51 << L{19, 21, 99} << 8 << 8 << 0x4000 << 0 << 0;
        QTest::addRow("24Cxx byte-wide") << 100 << L{} << 8 << 8 << 128 << 0 << 0;
    }

    void shippedCatalogueSizesFitTheClasses()
    {
        QFETCH(int, family);
        QFETCH(QList<int>, subtypes);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        QFETCH(int, minProgramBytes);
        QFETCH(int, minOptionBytes);
        QFETCH(int, minDataBytes);
        ScriptedDesktop desktop;
        LoadShippedCatalogue();

        int checked = 0;
        for (int row = 0; row < g_nMcuTypeCount; ++row) {
            if (McuNumber(MCU_Class, row) != family)
                continue;
            // An empty list means every row of the family is checked. Otherwise only rows whose
            // subtype is in the list are checked.
            if (!subtypes.isEmpty() && !subtypes.contains(McuNumber(MCU_SubClass, row)))
                continue;
            ++checked;
            const QString model = g_McuTypeCatalog.text(MCU_Model, row);
            const int width = McuNumber(MCU_InsWidth, row);
            // Bytes per word, rounded up. Widths 13, 14 and 16 give 2, width 9 gives 2, and width
            // 8 gives 1. For example, ROM_Size 1024 at width 14 gives 2048 program bytes.
            const int wordBytes = (width + 7) / 8;
            QVERIFY2(width >= minWidth && width <= maxWidth, qPrintable(model));
            QVERIFY2(McuNumber(ROM_Size, row) * wordBytes >= minProgramBytes, qPrintable(model));
            QVERIFY2(McuNumber(Option_Size, row) * wordBytes >= minOptionBytes, qPrintable(model));
            QVERIFY2(McuNumber(EEPROM_Size, row) >= minDataBytes, qPrintable(model));
        }
        // Fails if the family and subtype filter matched no row, so a case cannot pass by checking
        // nothing.
        QVERIFY(checked > 0);
    }

    void shippedCatalogueRowsAreConsistent()
    {
        ScriptedDesktop desktop;
        LoadShippedCatalogue();

        QStringList models;
        for (int row = 0; row < g_nMcuTypeCount; ++row) {
            const QString model = g_McuTypeCatalog.text(MCU_Model, row);
            // The programmer takes 14 bytes of 8-bit text.
            QVERIFY2(!model.isEmpty() && model.size() <= 14, qPrintable(model));
            // Only printable ASCII is allowed, from '!' to '~', with space excluded.
            for (QChar c : model)
                QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7F, qPrintable(model));
            // A prefix search by stored name must not land on an earlier row.
            for (const QString& earlier : models)
                QVERIFY2(!earlier.startsWith(model), qPrintable(model + " is a prefix of " + earlier));
            models << model;

            // Numeric fields are plain decimal texts.
            for (const auto& [name, field] : kFields) {
                if (field == MCU_Model || field == MCU_ChipName)
                    continue;
                const QString text = g_McuTypeCatalog.text(field, row);
                // A text passes only if it reads back to itself. "012", " 12", "+12" and
                // out-of-range values all fail, because the printed number differs from the stored
                // text.
                QVERIFY2(QString::number(DecimalToInt(text)) == text, qPrintable(model + " " + name));
            }

            const FootprintList* packages = McuTypePackages(row);
            QVERIFY(packages);
            const int footprints = packages->count();
            for (int p = 0; p < footprints; ++p) {
                QVERIFY2(!packages->m_PackageNames[p].isEmpty(), qPrintable(model));
                const QStringList numbers = packages->m_InfoTexts[p].split(',');
                // Each footprint's information holds exactly 16 comma-separated numbers, each from
                // 0 to 255.
                QCOMPARE(numbers.size(), 16);
                for (const QString& number : numbers) {
                    bool ok = false;
                    const int value = number.toInt(&ok);
                    QVERIFY2(ok && value >= 0 && value <= 255, qPrintable(model + " " + packages->m_InfoTexts[p]));
                }
            }
            QVERIFY2(footprints >= 1 && footprints <= 3, qPrintable(model));
            // The Packaging_Num field must equal the number of Footprint elements read for the
            // row.
            QCOMPARE(McuNumber(Packaging_Num, row), footprints);
        }
    }
};

// Runs the tests under a QCoreApplication. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
