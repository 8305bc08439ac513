#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The face to use for a Windows face name: the face itself when installed,
// else the nearest installed one (a CJK face for the Chinese names, a
// fixed-pitch one for the new-style Song face).
QString resolveFontFace(const QString& face);

// A font by face, character cell height in pixels, weight (100..900) and slant.
QFont makeFont(const QString& face, int cellHeight, int weight, bool italic = false);

}  // namespace platform
