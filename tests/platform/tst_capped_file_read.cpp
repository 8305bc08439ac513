/*
 * Checks ReadFileUpTo with a 16-byte limit on temporary files of 0, 15, 16 and 17 bytes. Up to the
 * limit the whole file is read; past it the result is TooLarge and the buffer ends empty. The
 * buffer starts with other bytes, so each row shows it is replaced, not appended to.
 */
#include "platform/CappedFileRead.h"

#include <QTemporaryFile>
#include <QtTest>

class TestCappedFileRead : public QObject {
    Q_OBJECT

private slots:
    void readsUpToTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("bytesRead");
        QTest::newRow("empty") << 0 << int(CappedRead::Read) << 0;
        QTest::newRow("one byte under") << 15 << int(CappedRead::Read) << 15;
        QTest::newRow("at the limit") << 16 << int(CappedRead::Read) << 16;
        QTest::newRow("one byte over") << 17 << int(CappedRead::TooLarge) << 0;
    }

    void readsUpToTheLimit()
    {
        QFETCH(int, size);
        QFETCH(int, result);
        QFETCH(int, bytesRead);
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(QByteArray(size, 'x')), qint64(size));
        QVERIFY(file.seek(0));
        QByteArray bytes("left over");
        QCOMPARE(int(ReadFileUpTo(file, 16, bytes)), result);
        QCOMPARE(bytes, QByteArray(bytesRead, 'x'));
    }
};

QTEST_MAIN(TestCappedFileRead)
#include "tst_capped_file_read.moc"
