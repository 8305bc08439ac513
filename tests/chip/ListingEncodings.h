/*
 * Turns one listing text into the bytes of each form a listing file may take, so a loader can be
 * fed identical content in every encoding. text is taken by value, so replace changes only this
 * copy.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

// The same listing text in the encodings a listing file may come in.
enum class ListingEncoding { Latin1Lf, Latin1CrLf, Latin1Cr, Utf8Bom, Utf16LeBom, Utf16BeBom };

inline QByteArray EncodeListing(QString text, ListingEncoding encoding)
{
    switch (encoding) {
    case ListingEncoding::Latin1Lf:
        return text.toLatin1();
    case ListingEncoding::Latin1CrLf:
        return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toLatin1();
    case ListingEncoding::Latin1Cr:
        return text.replace(QStringLiteral("\n"), QStringLiteral("\r")).toLatin1();
    case ListingEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case ListingEncoding::Utf16LeBom:
        // The little-endian UTF-16 form also turns each LF into CRLF; the big-endian form keeps
        // LF, and each UTF form starts with its byte-order mark.
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    case ListingEncoding::Utf16BeBom:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE)(text);
    }
    return {};
}
