/*
 * Supplies the window's images without any image files. Toolbar commands are mapped to the current
 * Qt style's standard pixmaps through a table built once. The application icon is painted in code
 * as a dark chip body with four grey pins on each side on a 32-pixel transparent pixmap.
 */
#include "app/window/ToolbarIcons.h"

#include "resources/ControlIds.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

QIcon ToolbarIcon(int command)
{
    static const QHash<int, QStyle::StandardPixmap> images = {
        {ID_OPEN_FILE, QStyle::SP_DialogOpenButton},
        {ID_OPEN_PROJECT, QStyle::SP_DirOpenIcon},
        {ID_SAVE_PROJECT, QStyle::SP_DialogSaveButton},
        {ID_OPTIONS, QStyle::SP_FileDialogDetailedView},
        {ID_ROLLING_CODE, QStyle::SP_BrowserReload},
        {ID_DOWNLOAD, QStyle::SP_ArrowDown},
        {ID_UPLOAD, QStyle::SP_ArrowUp},
        {ID_READ_CHIP, QStyle::SP_DriveHDIcon},
        {ID_FIRMWARE_UPDATE, QStyle::SP_ComputerIcon},
        {ID_VERSION, QStyle::SP_MessageBoxInformation},
        {ID_DELETE_PROGRAM, QStyle::SP_TrashIcon},
    };
    // A command missing from the table gets SP_CustomBase, a value that no entry uses.
    const QStyle::StandardPixmap image = images.value(command, QStyle::SP_CustomBase);
    QStyle* style = QApplication::style();
    // At scale 1 a 16-pixel toolbar draws the style's 16-pixel image alone, and
    // taking just that one spares decoding the image in every size.
    if (qApp->devicePixelRatio() <= 1.0)
        return QIcon(style->standardPixmap(image));
    return style->standardIcon(image);
}

QIcon ApplicationIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 160, 160), 2));
    // Four pin pairs, 5 pixels apart, run down the sides at y = 8, 13, 18 and 23. They span x 3–8
    // on the left and x 24–29 on the right, so each pin overlaps the body's edge.
    for (int i = 0; i < 4; ++i) {
        const int y = 8 + i * 5;
        painter.drawLine(3, y, 8, y);
        painter.drawLine(24, y, 29, y);
    }
    // The pen is removed so that the body and the dot are filled with no outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 48));
    painter.drawRoundedRect(QRectF(7, 4, 18, 24), 2, 2);
    painter.setBrush(QColor(20, 100, 155));
    // A small dot near the body's top-left corner.
    painter.drawEllipse(QPointF(12, 9), 2, 2);
    return QIcon(pixmap);
}
