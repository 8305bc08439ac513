/*
 * Exercises the update check against a loopback HTTP server. It covers the helpers that pick the
 * download link out of a page, compare version strings and resolve an archive link against the
 * server, the calls that fetch the page and save an archive, and the whole check as the main
 * window runs it. Table-driven tests pair each _data function with a QFETCH body. The window tests
 * store the server URL and long timeouts through runCheck, queue the scripted desktop's answers,
 * then pump the event queue once so the queued check and its dialogs run.
 */
#include "MainWindowFixture.h"

#include "app/update/UpdatePage.h"
#include "app/update/UpdateServer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QElapsedTimer>

namespace {

// The wanted archive is the third link. The first is not a .rar, and the second is a .rar with a V
// version but another name. The "after other links" row expects neither to be taken, even though
// the second carries the higher version.
const QByteArray kPage = "<html><body>"
                         "<a href=\"/news.html\">新闻</a>"
                         "<a href=\"/files/OtherTool V9.9.99 build999.rar\">其他</a>"
                         "<a href=\"/files/MorvikGang-4 V1.3.04 build001.rar\">下载</a>"
                         "</body></html>";
// Contains spaces; the loopback server is keyed on this exact path, and the window test expects it
// requested verbatim right after the page.
const QString kArchivePath = QStringLiteral("/files/MorvikGang-4 V1.3.04 build001.rar");
// Only ever compared byte for byte with what was saved.
const QByteArray kArchive = "Rar!\x1A\x07\x00 archive bytes";
// The question the window shows; its middle line is the version parsed from kPage, set between
// CRLF breaks.
const QString kNewRelease = QStringLiteral("检测到新版本软件\r\nV1.3.04 build001\r\n是否下载？");
const QString kFirmwareOffer = QStringLiteral("检测到新版本固件，是否更新？");

// A request that should succeed gets the suite's long limit: its waits end at
// the answer, however late the network thread starts.
constexpr UpdateServerTimeouts kLongTimeouts{kTestReadTimeoutMs, kTestReadTimeoutMs};

// An absent or unreadable file gives an empty array, so a comparison with kArchive fails instead
// of aborting the test.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestWebUpdate : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, so window globals set by one test do not reach
    // the next.
    void init() { ResetWindowGlobals(); }

    // Result 0 means a link was found and 1 that none was; on 1 the three fields stay empty as a
    // default DownloadLink leaves them. link keeps the href as written, fileName is its last path
    // segment, and version runs from the V up to the .rar.
    void parseDownloadLink_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("version");

        QTest::newRow("after other links") << QString::fromUtf8(kPage) << 0 << kArchivePath
                                           << "MorvikGang-4 V1.3.04 build001.rar" << "V1.3.04 build001";
        QTest::newRow("no matching link") << "<a href=\"/a.rar\">a</a><a href=\"/b.rar\">b</a>" << 1 << QString()
                                          << QString() << QString();
        QTest::newRow("no link") << "MorvikGang-4 V1.3.04 build001.rar" << 1 << QString() << QString() << QString();
        // An href whose quote never closes is rejected rather than read to the end of the page.
        QTest::newRow("no closing mark") << "<a href=\"/MorvikGang-4 V1.3.04 build001.rar" << 1 << QString()
                                         << QString() << QString();
        QTest::newRow("link without a folder") << "<a href=\"MorvikGang-4 V1.4.00 build000.rar\">x</a>" << 0
                                               << "MorvikGang-4 V1.4.00 build000.rar"
                                               << "MorvikGang-4 V1.4.00 build000.rar" << "V1.4.00 build000";
        // Only the last segment becomes the file name, so ../ never reaches a save name; the link
        // itself is kept verbatim, and ArchiveUrl's "no climbing" row shows such a link clamped to
        // the root.
        QTest::newRow("a path is never the file name")
            << "<a href=\"/a/../../MorvikGang-4 V2.0.00 build000.rar\">x</a>" << 0
            << "/a/../../MorvikGang-4 V2.0.00 build000.rar" << "MorvikGang-4 V2.0.00 build000.rar"
            << "V2.0.00 build000";
        QTest::newRow("no .rar") << "<a href=\"/MorvikGang-4 V1.3.04 build001.zip\">x</a>" << 1 << QString()
                                 << QString() << QString();
        QTest::newRow("no V") << "<a href=\"/MorvikGang-4 1.3.04 build001.rar\">x</a>" << 1 << QString() << QString()
                              << QString();
        // The first address ends at its closing quote, so the class attribute after it is not read
        // as part of a link.
        QTest::newRow("attributes after the address")
            << "<a href=\"/x.html\" class=\"y\">x</a><a href=\"/MorvikGang-4 V1.3.05 build002.rar\">y</a>" << 0
            << "/MorvikGang-4 V1.3.05 build002.rar" << "MorvikGang-4 V1.3.05 build002.rar" << "V1.3.05 build002";
    }

    void parseDownloadLink()
    {
        QFETCH(QString, page);
        QFETCH(int, result);
        QFETCH(QString, link);
        QFETCH(QString, fileName);
        QFETCH(QString, version);
        DownloadLink found;
        QCOMPARE(ParseDownloadLink(page, found), result);
        QCOMPARE(found.link, link);
        QCOMPARE(found.fileName, fileName);
        QCOMPARE(found.version, version);
    }

    // Result 0 means the candidate is newer than current, 1 that it is not. The rows fit an
    // ordering by text rather than by number: "build99" beats "build100" because '9' sorts after
    // '1'. A missing build suffix or an empty candidate loses, and any candidate beats an empty
    // current version.
    void compareVersionStrings_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<int>("result");

        const QString ours = QStringLiteral("V1.3.03 build009");
        QTest::newRow("patch") << ours << "V1.3.04 build001" << 0;
        QTest::newRow("minor") << ours << "V1.4.00 build000" << 0;
        QTest::newRow("major") << ours << "V2.0.00 build000" << 0;
        QTest::newRow("equal") << ours << "V1.3.03 build009" << 1;
        QTest::newRow("build") << ours << "V1.3.03 build010" << 0;
        QTest::newRow("older minor, higher patch") << ours << "V1.2.09 build999" << 1;
        QTest::newRow("99 beats 100") << "V1.3.03 build100" << "V1.3.03 build99" << 0;
        QTest::newRow("100 loses to 99") << "V1.3.03 build99" << "V1.3.03 build100" << 1;
        QTest::newRow("no build") << ours << "V1.3.03" << 1;
        QTest::newRow("empty") << ours << "" << 1;
        QTest::newRow("from nothing") << "" << "V0.0.00 build001" << 0;
    }

    void compareVersionStrings()
    {
        QFETCH(QString, current);
        QFETCH(QString, candidate);
        QFETCH(int, result);
        QCOMPARE(CompareVersionStrings(current, candidate), result);
    }

    // Links resolve against the server root, not the base path: "files/a b.rar" lands at /files,
    // not /site/files, and ../ cannot climb above the root. An absolute link is accepted only for
    // the same scheme, host and port. Another host, port, a scheme-relative link or a file URL all
    // give an empty QUrl.
    void archiveUrl_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QUrl>("url");

        QTest::newRow("from the root") << "/files/a.rar" << QUrl("http://127.0.0.1:8080/files/a.rar");
        QTest::newRow("relative") << "files/a b.rar" << QUrl("http://127.0.0.1:8080/files/a b.rar");
        QTest::newRow("no climbing") << "../../a.rar" << QUrl("http://127.0.0.1:8080/a.rar");
        QTest::newRow("same server") << "http://127.0.0.1:8080/a.rar" << QUrl("http://127.0.0.1:8080/a.rar");
        QTest::newRow("another server") << "http://other.example/a.rar" << QUrl();
        QTest::newRow("another port") << "http://127.0.0.1:9090/a.rar" << QUrl();
        QTest::newRow("scheme relative") << "//other.example/a.rar" << QUrl();
        QTest::newRow("local file") << "file:///etc/passwd" << QUrl();
    }

    void archiveUrl()
    {
        QFETCH(QString, link);
        QFETCH(QUrl, url);
        QCOMPARE(ArchiveUrl(QUrl("http://127.0.0.1:8080/site/"), link), url);
    }

    // 0 is success, -4 any status other than 200, -6 an empty 200 body, and -7 a body above the 1
    // MiB cap. leftJustified pads kPage with spaces to exactly 1048576 bytes, which passes, and to
    // 1048577, which fails.
    void fetchDownloadPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");

        QTest::newRow("page") << 200 << kPage << 0;
        QTest::newRow("not found") << 404 << QByteArray("missing") << -4;
        QTest::newRow("server error") << 500 << QByteArray() << -4;
        QTest::newRow("no data") << 200 << QByteArray() << -6;
        QTest::newRow("1 MiB page") << 200 << kPage.leftJustified(1024 * 1024, ' ') << 0;
        QTest::newRow("one byte more") << 200 << kPage.leftJustified(1024 * 1024 + 1, ' ') << -7;
    }

    // page is filled only on success and left empty on every failure; each row makes exactly one
    // request, for /download.html, with the fixed user-agent string checked below.
    void fetchDownloadPage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        LoopbackHttpServer server;
        server.setAnswer(QStringLiteral("/download.html"), {status, body});
        QString page;
        QCOMPARE(FetchDownloadPage(server.baseUrl(), page, kTestReadTimeoutMs), result);
        QCOMPARE(page, result == 0 ? QString::fromUtf8(body) : QString());
        QCOMPARE(server.requestedPaths(), QStringList{"/download.html"});
        QCOMPARE(server.userAgents(), QStringList{"Microsoft Internet Explorer"});
    }

    // The silent server never replies, so only the 200 ms limit ends each wait. The fetch reports
    // -4, the same code as an HTTP error, well inside the 5 s bound. The download fails with an
    // error text and creates no file.
    void aServerThatNeverAnswersTimesOut()
    {
        LoopbackHttpServer server;
        server.setSilent(true);
        QString page;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(FetchDownloadPage(server.baseUrl(), page, 200), -4);
        QVERIFY(clock.elapsed() < 5000);
        QString error;
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("a.rar"));
        QVERIFY(!DownloadArchive(server.baseUrl().resolved(QUrl("/a.rar")), path, 200, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void noServerAndNoAddress()
    {
        // The listener closes at the end of the inner block, leaving a local port with nothing
        // listening; connecting there reports -2, while a non-http scheme or an empty URL gives
        // -1.
        quint16 port = 0;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        QString page;
        QCOMPARE(FetchDownloadPage(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), page, kTestReadTimeoutMs), -2);
        QCOMPARE(FetchDownloadPage(QUrl(QStringLiteral("ftp://127.0.0.1/")), page, kTestReadTimeoutMs), -1);
        QCOMPARE(FetchDownloadPage(QUrl(), page, kTestReadTimeoutMs), -1);
    }

    // The second call's 404 must leave the file saved by the first call untouched, with the error
    // text naming the status.
    void aFailedDownloadKeepsTheOldFile()
    {
        LoopbackHttpServer server;
        server.setAnswer(QStringLiteral("/good.rar"), {200, kArchive});
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("a.rar"));
        QString error;
        QVERIFY(DownloadArchive(server.baseUrl().resolved(QUrl("/good.rar")), path, kTestReadTimeoutMs, error));
        QCOMPARE(fileBytes(path), kArchive);

        QVERIFY(!DownloadArchive(server.baseUrl().resolved(QUrl("/missing.rar")), path, kTestReadTimeoutMs, error));
        QCOMPARE(error, QStringLiteral("HTTP 404"));
        QCOMPARE(fileBytes(path), kArchive);
    }

    void anArchivePastTheFileSizeLimitKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("archiveBytes");
        QTest::newRow("4 KiB, held in the save buffer") << 4096;
        QTest::newRow("64 KiB") << 65536;
    }

    // A full disk, made by a file-size limit of 1 KiB.
    void anArchivePastTheFileSizeLimitKeepsTheOldFile()
    {
        QFETCH(int, archiveBytes);
        LoopbackHttpServer server;
        server.setAnswer(QStringLiteral("/big.rar"), {200, QByteArray(archiveBytes, 'R')});
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("a.rar"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kArchive);
        old.close();
        QString error;
        // Starts true so the check after the block passes only if DownloadArchive really returned
        // false.
        bool downloaded = true;
        {
            // Scoped to this block so the reads and the directory listing below run without the
            // limit; active() confirms the download really ran under it.
            const FileSizeLimit limit(1024);
            QVERIFY(limit.active());
            downloaded = DownloadArchive(server.baseUrl().resolved(QUrl("/big.rar")), path, kTestReadTimeoutMs, error);
        }
        QVERIFY(!downloaded);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(path), kArchive);
        // Hidden files are listed too, so no temporary or partial file may remain beside a.rar.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.rar"});
    }

    // The check as the main window runs it after its start.
    void aNewReleaseIsDownloadedIntoTheChosenFile()
    {
        LoopbackHttpServer server;
        server.setAnswer(QStringLiteral("/download.html"), {200, kPage});
        server.setAnswer(kArchivePath, {200, kArchive});
        MainWindowFixture fixture;
        runCheck(fixture, server.baseUrl());

        // The chosen name has no extension; the saved file is expected at that name with .rar
        // appended.
        const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("release"));
        fixture.desktop.queueFileName(chosen);
        // One pass of the event queue runs the queued check, its question and the save dialog
        // answered from the queue.
        QCoreApplication::processEvents();

        QCOMPARE(fixture.desktop.messageTexts(), QStringList({kNewRelease, "下载完成"}));
        QCOMPARE(fixture.desktop.fileDialogFilters(), QStringList{"*.rar (*.rar)"});
        QCOMPARE(fileBytes(chosen + QStringLiteral(".rar")), kArchive);
        QCOMPARE(server.requestedPaths(), QStringList({"/download.html", kArchivePath}));
    }

    void aFailedDownloadIsReported()
    {
        LoopbackHttpServer server;
        // Only the page is served, so the archive request gets a 404 that the window reports.
        server.setAnswer(QStringLiteral("/download.html"), {200, kPage});
        MainWindowFixture fixture;
        runCheck(fixture, server.baseUrl());
        const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("release.rar"));
        fixture.desktop.queueFileName(chosen);
        QCoreApplication::processEvents();

        // The failure message carries the error text after a CRLF, the last message uses the error
        // caption, and nothing is written at the chosen name.
        QCOMPARE(fixture.desktop.messageTexts(), QStringList({kNewRelease, "下载失败！\r\nHTTP 404"}));
        QCOMPARE(fixture.desktop.messages().last().caption, QStringLiteral("错误！"));
        QVERIFY(!QFile::exists(chosen));
    }

    // Cancel in the question still leads to the firmware offer.
    void cancelStillOffersTheFirmware()
    {
        LoopbackHttpServer server;
        server.setAnswer(QStringLiteral("/download.html"), {200, kPage});
        auto programmer = std::make_shared<sim::SimProgrammer>();
        sim::SimState state = programmer->state();
        // This firmware version on the simulated programmer, plus firmware.hex in the window's
        // directory, is the setup under which the window follows the release question with the
        // firmware offer.
        state.firmwareVersion = 2100301;
        programmer->setState(state);
        MainWindowFixture fixture(QStringLiteral(RESOURCES_DIR "/MCU_TYPEDATA.xml"), programmer);
        QFile::copy(QStringLiteral(FIXTURES_DIR "/firmware/e_firmware.hex"),
                    QDir(fixture.directory()).filePath(QStringLiteral("firmware.hex")));
        runCheck(fixture, server.baseUrl());
        // The first Cancel answers the release question and the second the firmware offer; the
        // archive is never requested.
        fixture.desktop.queueAnswer(platform::MessageAnswer::Cancel);
        fixture.desktop.queueAnswer(platform::MessageAnswer::Cancel);
        QCoreApplication::processEvents();

        QCOMPARE(fixture.desktop.messageTexts(), QStringList({kNewRelease, kFirmwareOffer}));
        QCOMPARE(server.requestedPaths(), QStringList{"/download.html"});
    }

    void withoutServerNothingIsAsked()
    {
        LoopbackHttpServer server;
        MainWindowFixture fixture;
        // An empty URL is stored as an empty setting; with it, no request reaches the server and
        // no message is shown.
        runCheck(fixture, QUrl());
        QCoreApplication::processEvents();
        QVERIFY(server.requestedPaths().isEmpty());
        QVERIFY(fixture.desktop.messages().isEmpty());
    }

private:
    // The check runs from the window's event queue, with these settings.
    static void runCheck(MainWindowFixture& fixture, const QUrl& server)
    {
        // Both settings are in place before the caller pumps the event queue, so the queued check
        // sees this URL and the long timeouts.
        platform::Settings settings = platform::settings();
        settings.updateServerUrl = server.toString();
        platform::setSettings(settings);
        fixture.window->setUpdateServerTimeouts(kLongTimeouts);
    }
};

QTEST_MAIN(TestWebUpdate)
#include "tst_web_update.moc"
