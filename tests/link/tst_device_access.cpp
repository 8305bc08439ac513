/*
 * Checks how settings are parsed from benchhost.ini in the current directory, and how
 * CreateDeviceAccess chooses between the hidapi and udev pair and the simulator. Each test runs
 * from a temporary directory made current in init and restored in cleanup. The settings file is
 * deleted first, so a row without text sees the defaults. The settingsFile rows show that values
 * which cannot be read or are out of range fall back to the defaults, that the last key in
 * [Programmer] wins, and that a file over 1 MiB is ignored.
 */
#include "app/window/DeviceChoice.h"
#include "platform/HidapiTransport.h"
#include "platform/Settings.h"
#include "platform/UdevDeviceNotifier.h"
#include "sim/SimBus.h"
#include "sim/SimNotifier.h"
#include "sim/SimProgrammer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDeviceAccess : public QObject {
    Q_OBJECT

private:
    // One directory serves the whole test object; init removes the settings file from it before
    // each row.
    QTemporaryDir m_directory;
    QString m_previousDirectory;

    void writeSettings(const QByteArray& text)
    {
        QFile file(QDir(m_directory.path()).filePath(QStringLiteral("benchhost.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void init()
    {
        m_previousDirectory = QDir::currentPath();
        QDir::setCurrent(m_directory.path());
        QFile::remove(QStringLiteral("benchhost.ini"));
    }

    void cleanup() { QDir::setCurrent(m_previousDirectory); }

    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<bool>("simulator");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<bool>("vendorRefused");
        // Defaults: vendor 0x1209, no simulator, a 2000 ms read time-out.
        QTest::newRow("no file") << QByteArray() << 0x1209 << false << 2000 << false;
        QTest::newRow("hexadecimal vendor")
            << QByteArray("[Programmer]\nUsbVendorId=0x1234\nSimulator=true\nReadTimeoutMs=500\n") << 0x1234 << true
            << 500 << false;
        QTest::newRow("decimal vendor") << QByteArray("[Programmer]\nUsbVendorId=4660\nSimulator=1\n") << 0x1234
                                        << true << 2000 << false;
        // 0x12345 does not fit 16 bits and "soon" is not a number, so both keep their defaults.
        QTest::newRow("unreadable values")
            << QByteArray("[Programmer]\nUsbVendorId=0x12345\nSimulator=false\nReadTimeoutMs=soon\n") << 0x1209
            << false << 2000 << false;
        QTest::newRow("time-out out of range") << QByteArray("[Programmer]\nReadTimeoutMs=0\n") << 0x1209 << false
                                               << 2000 << false;
        // Vendor id 0 would match any vendor's device.
        QTest::newRow("vendor 0") << QByteArray("[Programmer]\nUsbVendorId=0\n") << 0x1209 << false << 2000 << true;
        QTest::newRow("vendor 0x0000") << QByteArray("[Programmer]\nUsbVendorId=0x0000\n") << 0x1209 << false << 2000
                                       << true;
        // Leading comments, spaces around the key and the "=", trailing ";" comments, quoted
        // numbers and CRLF endings are all accepted.
        QTest::newRow("comments, blanks and CRLF")
            << QByteArray("# workbench\r\n[Programmer]\r\n  UsbVendorId = 0x1234   ; the vendor\r\n\r\n"
                          "ReadTimeoutMs=\"700\"\r\nSimulator=true;\r\n")
            << 0x1234 << true << 700 << false;
        // Keys before any section or in other sections, [Programmer2] included, are ignored; of
        // the two ReadTimeoutMs keys the later one wins.
        QTest::newRow("keys of other sections and before any")
            << QByteArray("UsbVendorId=0x1111\n[Chips]\nUsbVendorId=0x2222\n[Programmer]\nReadTimeoutMs=900\n"
                          "ReadTimeoutMs=800\n[Programmer2]\nSimulator=true\n")
            << 0x1209 << false << 800 << false;
        // A larger file is not read: the defaults hold.
        QTest::newRow("past 1 MiB") << QByteArray("[Programmer]\nUsbVendorId=0x1234\nSimulator=true\n").leftJustified(
                                           1024 * 1024 + 1, '\n')
                                    << 0x1209 << false << 2000 << false;
    }

    void settingsFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, vendorId);
        QFETCH(bool, simulator);
        QFETCH(int, timeout);
        QFETCH(bool, vendorRefused);
        // An empty row writes no file, so reloadSettings finds none.
        if (!text.isEmpty())
            writeSettings(text);
        platform::reloadSettings();
        const platform::Settings settings = platform::settings();
        QCOMPARE(int(settings.usbVendorId), vendorId);
        QCOMPARE(settings.useSimulator, simulator);
        QCOMPARE(settings.hidReadTimeoutMs, timeout);
        QCOMPARE(settings.usbVendorIdRefused, vendorRefused);
    }

    void theSettingsChooseTheDevices()
    {
        platform::Settings settings;
        settings.usbVendorId = 0x4321;
        // Without the simulator flag the hidapi transport and the udev notifier are built.
        const DeviceAccess usb = CreateDeviceAccess(settings);
        QVERIFY(dynamic_cast<platform::HidapiTransport*>(usb.transport.get()));
        QVERIFY(dynamic_cast<platform::UdevDeviceNotifier*>(usb.notifier.get()));
        QVERIFY(!dynamic_cast<sim::SimTransport*>(usb.transport.get()));

        settings.useSimulator = true;
        const DeviceAccess simulated = CreateDeviceAccess(settings);
        QVERIFY(dynamic_cast<sim::SimNotifier*>(simulated.notifier.get()));
        QVERIFY(dynamic_cast<sim::SimTransport*>(simulated.transport.get()));
        // The simulated programmer is attached from the start, with the vendor id of the settings.
        QCOMPARE(simulated.transport->enumerate(0x4321, 0x0001).size(), 1);
        QVERIFY(simulated.transport->open(simulated.transport->enumerate(0x4321, 0x0001).first()));
    }

    // Runs against the real system: opening a missing hidraw path must fail, and the notifier may
    // or may not start, but isActive must agree with what start returned.
    void usbWithoutProgrammer()
    {
        platform::HidapiTransport transport;
        QVERIFY(!transport.open(QStringLiteral("/dev/no-such-hidraw")));
        platform::UdevDeviceNotifier notifier;
        const bool started = notifier.start(0x1209, 0x0001);
        QCOMPARE(notifier.isActive(), started);
    }
};

QTEST_GUILESS_MAIN(TestDeviceAccess)
#include "tst_device_access.moc"
