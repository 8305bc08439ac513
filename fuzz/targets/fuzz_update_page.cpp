// The update check's page: the release link, its archive address on the
// server, and the version comparison, whose answers must be consistent.
// Input: a version text up to the first line end, then the page (UTF-8).

#include "fuzz/support/FuzzSupport.h"

#include "app/update/UpdatePage.h"
#include "app/update/UpdateServer.h"

#include <QUrl>

namespace {

// No two versions are each newer than the other, and none is newer than itself.
void CheckOrder(const QString& a, const QString& b)
{
    if (CompareVersionStrings(a, b) == 0 && CompareVersionStrings(b, a) == 0)
        fuzz::Violated("no two versions are each newer than the other");
    if (CompareVersionStrings(a, a) == 0)
        fuzz::Violated("no version is newer than itself");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString version = QString::fromUtf8(input.left(lineEnd < 0 ? input.size() : lineEnd));
    const QString page = lineEnd < 0 ? QString() : QString::fromUtf8(input.mid(lineEnd + 1));
    CheckOrder(version, page.left(64));

    DownloadLink found;
    if (ParseDownloadLink(page, found) != 0)
        return 0;
    if (!found.version.startsWith(QLatin1Char('V')) || !found.link.endsWith(found.fileName)
        || !found.fileName.contains(found.version + QLatin1String(".rar")))
        fuzz::Violated("the version is the file name's part from a V up to .rar");
    CheckOrder(version, found.version);

    const QUrl server(QStringLiteral("http://updates.example.com:8080/site/"));
    const QUrl archive = ArchiveUrl(server, found.link);
    if (!archive.isEmpty()
        && (archive.scheme() != server.scheme() || archive.host() != server.host() || archive.port() != server.port()
            || !archive.userInfo().isEmpty()))
        fuzz::Violated("the archive is fetched from the update server only");
    return 0;
}
