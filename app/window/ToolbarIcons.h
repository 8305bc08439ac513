#pragma once

#include <QIcon>

// The toolbar's small images, one per command.
QIcon ToolbarIcon(int command);

// The window's icon: a chip in a socket.
QIcon ApplicationIcon();
