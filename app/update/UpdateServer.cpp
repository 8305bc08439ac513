/*
 * Talks to the update server: it fetches the download page, checks that an archive link stays on
 * the same server, and downloads the archive into a save file. Each request gets its own
 * QNetworkAccessManager and a reply owned by a unique_ptr. waitForReply runs a local event loop
 * that holds back user input until the reply finishes. Both fetches go through serverRoot, so only
 * the scheme, host and port of the configured address are used.
 */
#include "app/update/UpdateServer.h"

#include "platform/SaveFileCommit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QUrl serverRoot(const QUrl& base)
{
    QUrl root = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    root.setPath(QStringLiteral("/"));
    return root;
}

// The agent name of the page request.
const QString kPageAgent = QStringLiteral("Microsoft Internet Explorer");

QNetworkRequest makeRequest(const QUrl& url, int timeoutMs, const QString& agent)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, agent);
    request.setTransferTimeout(timeoutMs);
    return request;
}

// Runs the reply to its end; `onData` sees the body as it arrives.
template <class OnData>
void waitForReply(QNetworkReply* reply, OnData&& onData)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [reply, &onData] { onData(reply->readAll()); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The handlers are connected first and the finished state is checked after, so a reply that
    // already ended is not waited on forever; the final readAll collects any bytes still buffered.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    onData(reply->readAll());
}

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isConnectionError(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError
           || error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::NetworkSessionFailedError
           || error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::ProxyConnectionRefusedError
           || error == QNetworkReply::ProxyNotFoundError;
}

}  // namespace

int FetchDownloadPage(const QUrl& base, QString& page, int timeoutMs)
{
    if (!isWebAddress(base))
        return FetchPageBadAddress;
    const QUrl pageUrl = serverRoot(base).resolved(QUrl(QStringLiteral("/download.html")));
    QNetworkAccessManager network;
    // Declared after the manager, so the reply is destroyed first, before the manager that parents
    // it.
    const std::unique_ptr<QNetworkReply> reply(network.get(makeRequest(pageUrl, timeoutMs, kPageAgent)));
    QByteArray body;
    bool tooLarge = false;
    waitForReply(reply.get(), [&](const QByteArray& bytes) {
        if (tooLarge)
            return;
        // With 1,000,000 bytes held and a 60,000-byte chunk arriving, the total of 1,060,000
        // passes the 1,048,576 limit: the body is dropped, the request aborted and every later
        // chunk ignored.
        if (body.size() + bytes.size() > kMaxDownloadPageBytes) {
            tooLarge = true;
            body.clear();
            reply->abort();
            return;
        }
        body += bytes;
    });

    if (tooLarge)
        return FetchPageTooLarge;
    // The HTTP status is tested before the network error, so a 404, which also sets an error,
    // reports FetchPageFailed; without a status attribute httpStatus gives 0.
    if (httpStatus(reply.get()) >= 400)
        return FetchPageFailed;
    if (reply->error() != QNetworkReply::NoError)
        return isConnectionError(reply->error()) ? FetchPageNoConnection : FetchPageFailed;
    if (body.isEmpty())
        return FetchPageEmpty;
    page = QString::fromUtf8(body);
    return FetchPageOk;
}

QUrl ArchiveUrl(const QUrl& base, const QString& link)
{
    if (!isWebAddress(base))
        return {};
    const QUrl root = serverRoot(base);
    const QUrl url = root.resolved(QUrl(link.trimmed()));
    if (!isWebAddress(url) || url.scheme() != root.scheme() || url.host() != root.host()
        || url.port() != root.port() || !url.userInfo().isEmpty())
        return {};
    return url;
}

bool DownloadArchive(const QUrl& url, const QString& path, int timeoutMs, QString& error)
{
    // The save file is opened before the request, so an unwritable path fails without any network
    // traffic.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QNetworkAccessManager network;
    const std::unique_ptr<QNetworkReply> reply(
        network.get(makeRequest(url, timeoutMs, QCoreApplication::applicationName())));
    bool written = true;
    waitForReply(reply.get(), [&](const QByteArray& bytes) {
        if (written && !bytes.isEmpty() && file.write(bytes) != bytes.size())
            written = false;
    });
    const int status = httpStatus(reply.get());
    // Network and HTTP failures are reported before a write failure, and after the first short
    // write no later chunk is written; cancelWriting leaves any existing file at the path
    // untouched.
    if (reply->error() != QNetworkReply::NoError || status >= 400) {
        error = status >= 400 ? QStringLiteral("HTTP %1").arg(status) : reply->errorString();
        file.cancelWriting();
        return false;
    }
    if (!written) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // CommitSaveFile returns an empty text on success, which is the success test here.
    error = CommitSaveFile(file);
    return error.isEmpty();
}
