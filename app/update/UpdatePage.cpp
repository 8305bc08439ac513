/*
 * Extracts the release link from the download page's HTML and compares version texts of the form
 * "V1.3.03 build009". ParseDownloadLink scans anchor marks. CompareVersionStrings splits both
 * texts through versionParts, which reads major, minor and patch with digitsAt and the build with
 * buildNumber.
 */
#include "app/update/UpdatePage.h"

namespace {

const QString kProductName = QStringLiteral("MorvikGang-4");
const QString kOpeningMark = QStringLiteral("<a href=\"");
const QString kClosingMark = QStringLiteral("\">");
constexpr int kBuildDigits = 8;
// Eighteen nines stay below 2^64 (about 1.8e19), so toULongLong cannot overflow.
constexpr int kMostBuildDigits = 18;  // fits a 64-bit number

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The decimal value of the digits among the n characters from i on, up to
// the first other character; 0 when there is none.
int digitsAt(const QString& text, qsizetype i, int n)
{
    int value = 0;
    for (qsizetype k = i; i >= 0 && k < i + n && k < text.size() && isDigit(text.at(k)); ++k)
        value = value * 10 + (text.at(k).unicode() - u'0');
    return value;
}

qulonglong buildNumber(const QString& text)
{
    const qsizetype at = text.indexOf(QLatin1String("build"));
    if (at < 0)
        return 0;
    QString digits;
    for (qsizetype k = at + 5; k < text.size() && isDigit(text.at(k)) && digits.size() < kMostBuildDigits; ++k)
        digits.append(text.at(k));
    // Right-padding makes builds compare like fractions: "build009" becomes 00900000 = 900000,
    // while "build9" becomes 90000000, which is larger.
    while (digits.size() < kBuildDigits)
        digits.append(QLatin1Char('0'));
    return digits.toULongLong();
}

struct VersionParts {
    int major = 0;
    int minor = 0;
    int patch = 0;
    qulonglong build = 0;
};

VersionParts versionParts(QString text)
{
    // Without a 'V', indexOf gives -1, so the whole text is kept.
    text = text.mid(text.indexOf(QLatin1Char('V')) + 1);
    VersionParts parts;
    // Major and minor read one digit, patch two: "1.3.03 build009" gives 1, 3 and 3, and "1.12"
    // gives minor 1.
    parts.major = digitsAt(text, 0, 1);
    const qsizetype m = text.indexOf(QLatin1Char('.'));
    if (m >= 0) {
        parts.minor = digitsAt(text, m + 1, 1);
        const qsizetype q = text.indexOf(QLatin1Char('.'), m + 1);
        if (q >= 0)
            parts.patch = digitsAt(text, q + 1, 2);
    }
    parts.build = buildNumber(text);
    return parts;
}

}  // namespace

int ParseDownloadLink(const QString& page, DownloadLink& found)
{
    qsizetype p = 0;
    qsizetype a = 0;
    qsizetype e = 0;
    for (;;) {
        a = page.indexOf(kOpeningMark, p);
        if (a < 0)
            return 1;
        e = page.indexOf(kClosingMark, a);
        if (e < 0)
            return 1;
        // The product name is sought in the href address between the two marks, not in the
        // anchor's text; the next search starts at this link's closing mark.
        if (page.mid(a, e - a).contains(kProductName))
            break;
        p = e;
    }
    const qsizetype linkStart = a + kOpeningMark.size();
    const QString link = page.mid(linkStart, e - linkStart);
    const QString fileName = link.mid(link.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype v = fileName.indexOf(QLatin1Char('V'));
    const qsizetype rar = fileName.indexOf(QLatin1String(".rar"), v);
    if (v < 0 || rar < 0)
        return 1;
    // For a file name "pkg_V1.4.01 build002.rar" the version is "V1.4.01 build002".
    found = {link, fileName, fileName.mid(v, rar - v)};
    return 0;
}

int CompareVersionStrings(const QString& current, const QString& candidate)
{
    const VersionParts now = versionParts(current);
    const VersionParts next = versionParts(candidate);
    for (const auto& [mine, theirs] : {std::pair{now.major, next.major}, std::pair{now.minor, next.minor},
                                       std::pair{now.patch, next.patch}}) {
        // The first part that differs decides; only when all three match does the build number
        // decide, and it must be strictly greater.
        if (theirs != mine)
            return theirs > mine ? 0 : 1;
    }
    return next.build > now.build ? 0 : 1;
}
