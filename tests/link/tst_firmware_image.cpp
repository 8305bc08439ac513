/*
 * Checks how ReadLocalFirmwareVersion searches a directory for lower-case .hex files in name
 * order. It loads the first complete firmware image into g_FirmwareImage and sets
 * g_nFirmwareFileVersion and g_strNewFirmwareVersion from that file. It returns 1 when an image is
 * found, -1 when there is no file to search, and -2 when files exist but none is accepted.
 * FirmwareDirectory copies the chosen fixture files into a temporary directory, and
 * resetFirmwareGlobals restores the blank state before each test.
 */
#include "chip/loaders/RecordReaders.h"
#include "link/FirmwareImage.h"
#include "platform/ScriptedDesktop.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kFixtures = QStringLiteral(FIXTURES_DIR "/firmware");

// A directory holding copies of the named fixture files.
class FirmwareDirectory {
public:
    explicit FirmwareDirectory(const QStringList& files)
    {
        // The copies keep their fixture names, because the search order follows those names.
        for (const QString& name : files)
            QFile::copy(kFixtures + u'/' + name, m_directory.filePath(name));
    }
    QDir dir() const { return QDir(m_directory.path()); }

private:
    QTemporaryDir m_directory;
};

void resetFirmwareGlobals()
{
    // 0xFF is the blank value, so addresses that nothing wrote read back as 0xFF.
    g_FirmwareImage.fill(0xFF);
    g_nFirmwareFileVersion = 0;
    g_strNewFirmwareVersion.clear();
}

}  // namespace

class TestFirmwareImage : public QObject {
    Q_OBJECT
private slots:
    void init() { resetFirmwareGlobals(); }

    void eachFileAlone_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("result");
        QTest::addColumn<uint>("version");
        QTest::addColumn<QString>("versionText");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("no file") << QStringList() << -1 << 0u << QString() << QStringList();
        // Both the version number and its text form come from the firmware file alone.
        QTest::newRow("firmware") << QStringList{"e_firmware.hex"} << 1 << 2100302u << "2.1.00 302" << QStringList();
        QTest::newRow("a program file") << QStringList{"a_program.hex"} << -2 << 0u << QString() << QStringList();
        QTest::newRow("wrong signature") << QStringList{"d_wrong_signature.hex"} << -2 << 0u << QString()
                                         << QStringList();
        QTest::newRow("no end record") << QStringList{"c_no_end.hex"} << -2 << 0u << QString() << QStringList();
        // A broken record is reported with its line number. The other rejected files are passed
        // over without a message.
        QTest::newRow("bad record") << QStringList{"b_bad_record.hex"} << -2 << 0u << QString()
                                    << QStringList{"第5行：HEX记录校验和错误！"};
    }

    void eachFileAlone()
    {
        QFETCH(QStringList, files);
        QFETCH(int, result);
        QFETCH(uint, version);
        QFETCH(QString, versionText);
        QFETCH(QStringList, messages);
        platform::ScriptedDesktop desktop;
        const FirmwareDirectory directory(files);

        QCOMPARE(ReadLocalFirmwareVersion(directory.dir()), result);
        QCOMPARE(g_nFirmwareFileVersion.load(), version);
        QCOMPARE(g_strNewFirmwareVersion, versionText);
        QCOMPARE(desktop.messageTexts(), messages);
        QCOMPARE(g_nHexBase, 0u);  // as the chips' loaders expect it
    }

    // The files are tried in name order; the program file and the broken
    // ones before the firmware leave nothing in the image.
    void theFirstCompleteImageInNameOrderWins()
    {
        platform::ScriptedDesktop desktop;
        const FirmwareDirectory directory({"a_program.hex", "b_bad_record.hex", "c_no_end.hex",
                                           "d_wrong_signature.hex", "f_firmware_later.hex", "e_firmware.hex"});
        // e_firmware.hex sorts before f_firmware_later.hex, so e's version is read even though f
        // is listed first.
        QCOMPARE(ReadLocalFirmwareVersion(directory.dir()), 1);
        QCOMPARE(g_nFirmwareFileVersion.load(), 2100302u);

        // 0xAA at address 0 and the bytes from 0x8400 come from the accepted firmware. Addresses
        // it does not set stay 0xFF.
        QCOMPARE(g_FirmwareImage[0x0000], std::uint8_t(0xAA));
        QCOMPARE(g_FirmwareImage[0x0010], std::uint8_t(0xFF));  // the program file wrote 0x66 here
        QCOMPARE(g_FirmwareImage[0x8400], std::uint8_t(0x00));
        QCOMPARE(g_FirmwareImage[0x840F], std::uint8_t(0x0F));
        QCOMPARE(g_FirmwareImage[0x8410], std::uint8_t(0xFF));
        // The bytes from 0x1FFF8 hold the version number, and 0x1FFFC to 0x1FFFD hold the
        // signature that the search checks.
        QCOMPARE(g_FirmwareImage[0x1FFF8], std::uint8_t(0x4E));
        QCOMPARE(g_FirmwareImage[0x1FFFC], std::uint8_t(0x15));
        QCOMPARE(g_FirmwareImage[0x1FFFD], std::uint8_t(0x35));
        QCOMPARE(g_FirmwareImage[0x1FFFE], std::uint8_t(0x00));
    }

    void filesPastTheCapAreSkipped_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<uint>("version");
        QTest::addColumn<bool>("named");
        // The cap is 4 MiB, which is 4194304 bytes. A file of exactly that size is read; one byte
        // more and it is skipped with a message naming its path.
        QTest::newRow("4 MiB is read") << qint64(4) * 1024 * 1024 << 1 << 2100302u << false;
        QTest::newRow("one byte more is skipped") << qint64(4) * 1024 * 1024 + 1 << -2 << 0u << true;
    }

    // A firmware file padded with blank lines after its end record.
    void filesPastTheCapAreSkipped()
    {
        QFETCH(qint64, size);
        QFETCH(int, result);
        QFETCH(uint, version);
        QFETCH(bool, named);
        platform::ScriptedDesktop desktop;
        QTemporaryDir directory;
        QFile source(kFixtures + QStringLiteral("/e_firmware.hex"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        // Newlines after the end record grow the file to the wanted size without changing its
        // records.
        text.append(QByteArray(size - text.size(), '\n'));
        const QString path = directory.filePath(QStringLiteral("padded.hex"));
        QFile padded(path);
        QVERIFY(padded.open(QIODevice::WriteOnly));
        QCOMPARE(padded.write(text), size);
        padded.close();

        QCOMPARE(ReadLocalFirmwareVersion(QDir(directory.path())), result);
        QCOMPARE(g_nFirmwareFileVersion.load(), version);
        QCOMPARE(desktop.messageTexts(), named ? QStringList{QStringLiteral("固件文件过大：") + path} : QStringList());
    }

    void aFailedSearchKeepsTheLastImage()
    {
        platform::ScriptedDesktop desktop;
        // A later search that finds no complete image leaves the earlier version and image as they
        // were.
        QCOMPARE(ReadLocalFirmwareVersion(FirmwareDirectory({"e_firmware.hex"}).dir()), 1);
        QCOMPARE(ReadLocalFirmwareVersion(FirmwareDirectory({"d_wrong_signature.hex"}).dir()), -2);
        QCOMPARE(g_nFirmwareFileVersion.load(), 2100302u);
        QCOMPARE(g_FirmwareImage[0x1FFFD], std::uint8_t(0x35));
    }

    // Only lower-case ".hex" files are searched.
    void capitalExtensionsAreNotSearched()
    {
        QTemporaryDir directory;
        QFile::copy(kFixtures + QStringLiteral("/e_firmware.hex"), directory.filePath(QStringLiteral("FIRMWARE.HEX")));
        // An upper-case extension is not searched, so the directory counts as having no file.
        QCOMPARE(ReadLocalFirmwareVersion(QDir(directory.path())), -1);
    }

    void recordsPastTheFlashAreRefused()
    {
        platform::ScriptedDesktop desktop;
        FirmwareImage image;
        // Extended address 0x0802: the record would end past 0x08020000.
        const QByteArray text = ":020000040802F0\n:0100000000FF\n:00000001FF\n";
        // ReadFirmwareHex returns false and shows the flash-range message.
        QVERIFY(!ReadFirmwareHex(text, image));
        QCOMPARE(desktop.messageTexts(), QStringList{"Hex文件的长度超出了所选芯片的flash范围！"});
    }
};

QTEST_MAIN(TestFirmwareImage)
#include "tst_firmware_image.moc"
