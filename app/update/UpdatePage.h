#pragma once

#include <QString>

// The release link of the download page and the program's version texts
// ("V1.3.03 build009").

struct DownloadLink {
    QString link;      // the address as written in the page
    QString fileName;  // the link's last path segment
    QString version;   // from the file name's first "V" up to ".rar"
};

// The first link `<a href="...">` whose text contains the product name,
// skipping the links before it; 0 found, 1 not found (also when its file name
// holds no version between a "V" and ".rar").
int ParseDownloadLink(const QString& page, DownloadLink& found);

// 0 when `candidate` is newer than `current`, 1 otherwise (also when equal):
// major, minor and patch, then the build number right-padded with zeros to
// eight digits. Missing parts count as 0.
int CompareVersionStrings(const QString& current, const QString& candidate);
