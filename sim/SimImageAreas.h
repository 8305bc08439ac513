#pragma once

#include <QByteArray>

namespace sim {

// The program, option and data areas of the image the programmer holds, as a
// chip read-back returns them; bytes past an area's end read as 0xFF.
struct SimImageAreas {
    QByteArray program;
    QByteArray option;
    QByteArray data;
};

}  // namespace sim
