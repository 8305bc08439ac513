/*
 * Checks that QtDesktop::openDocument opens a document only when the file exists, its type query
 * names a viewer and the launcher runs. Each row writes shell scripts named xdg-mime and xdg-open
 * into a temporary folder and makes that folder the whole PATH, which init saves and cleanup
 * restores. The xdg-open script writes its first argument to a file named opened beside itself,
 * and the test reads that file to see what was launched.
 */
#include "platform/QtDesktop.h"
#include "tests/support/EventWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A stand-in for a desktop tool: a shell script in the tools folder.
void WriteTool(const QTemporaryDir& tools, const QString& name, const QByteArray& body)
{
    QFile file(tools.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The shebang line makes the file runnable as a shell script once it has the owner execute
    // bit.
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

}  // namespace

class TestQtDesktop : public QObject {
    Q_OBJECT
private slots:
    void init() { m_path = qgetenv("PATH"); }
    void cleanup() { qputenv("PATH", m_path); }

    void openDocumentNeedsDocumentAndViewer_data();
    void openDocumentNeedsDocumentAndViewer();

private:
    QByteArray m_path;
};

void TestQtDesktop::openDocumentNeedsDocumentAndViewer_data()
{
    QTest::addColumn<bool>("documentExists");
    QTest::addColumn<QByteArray>("viewerQuery");  // body of xdg-mime; empty: no such tool
    QTest::addColumn<bool>("launcher");            // xdg-open exists
    QTest::addColumn<bool>("opened");

    // A query that prints a desktop entry name counts as a registered viewer; the rows expect one
    // that prints nothing or exits non-zero to count as none.
    const QByteArray registered = "echo viewer.desktop";
    QTest::newRow("viewer registered") << true << registered << true << true;
    QTest::newRow("document missing") << false << registered << true << false;
    QTest::newRow("no viewer for the type") << true << QByteArray("exit 0") << true << false;
    QTest::newRow("type query fails") << true << QByteArray("exit 4") << true << false;
    QTest::newRow("no type query tool") << true << QByteArray() << true << false;
    QTest::newRow("launcher does not start") << true << registered << false << false;
}

void TestQtDesktop::openDocumentNeedsDocumentAndViewer()
{
    QFETCH(bool, documentExists);
    QFETCH(QByteArray, viewerQuery);
    QFETCH(bool, launcher);
    QFETCH(bool, opened);
    QTemporaryDir tools;
    QTemporaryDir documents;
    if (!viewerQuery.isEmpty())
        WriteTool(tools, QStringLiteral("xdg-mime"), viewerQuery);
    if (launcher)
        WriteTool(tools, QStringLiteral("xdg-open"), R"(printf '%s' "$1" > "${0%/*}/opened")");
    // A non-ASCII file name, so the path must reach the launcher unchanged.
    const QString document = documents.filePath(QStringLiteral("使用手册.pdf"));
    if (documentExists) {
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // PATH holds only the tools folder, so no xdg tool installed on the system is found.
    qputenv("PATH", QFile::encodeName(tools.path()));

    platform::QtDesktop desktop;
    QCOMPARE(desktop.openDocument(document), opened);
    const QString launched = tools.filePath(QStringLiteral("opened"));
    if (opened) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(launched).size() > 0, kEventWaitMs);
        QFile record(launched);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(record.readAll()), document);
    } else {
        // Gives a launcher that wrongly started 100 ms to write its record before checking that
        // none exists.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(launched));
    }
}

QTEST_MAIN(TestQtDesktop)
#include "tst_qt_desktop.moc"
