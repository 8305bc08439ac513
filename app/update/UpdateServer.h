#pragma once

#include <QString>
#include <QUrl>

// The web server of the update check, over HTTP. Each request runs to its end
// while the caller waits (the window repaints, user input waits) and is
// aborted when no byte arrives for its time-out.

// How long a request may go without receiving anything.
struct UpdateServerTimeouts {
    int pageMs = 10000;
    int archiveMs = 30000;
};

enum FetchPageResult {
    FetchPageOk = 0,
    FetchPageBadAddress = -1,  // the server's address is not an http or https address
    FetchPageNoConnection = -2,
    FetchPageFailed = -4,      // the request failed, timed out or got a status of 400 or above
    FetchPageEmpty = -6,
    FetchPageTooLarge = -7,    // the body passed kMaxDownloadPageBytes; the request was aborted there
};

// The largest download page read: far above a page of links.
inline constexpr qsizetype kMaxDownloadPageBytes = qsizetype(1) << 20;

// GET "/download.html" of the server at `base`; the body decoded from UTF-8.
int FetchDownloadPage(const QUrl& base, QString& page, int timeoutMs);

// The archive's address: `link` resolved against the server's root. Empty
// unless it stays on the same server.
QUrl ArchiveUrl(const QUrl& base, const QString& link);

// Saves the body of `url` into `path` through a save file: the file is in
// place only when the whole body arrived. False with the reason otherwise.
bool DownloadArchive(const QUrl& url, const QString& path, int timeoutMs, QString& error);
