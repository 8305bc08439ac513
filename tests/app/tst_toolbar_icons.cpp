/*
 * Checks that each toolbar command's icon, drawn at 16 pixels, matches the style's standard image
 * pixel for pixel, both enabled and greyed. Each pair is converted to one image format first, so
 * the comparison sees only pixel values.
 */
#include "app/window/ToolbarIcons.h"

#include "resources/ControlIds.h"

#include <QApplication>
#include <QStyle>
#include <QtTest>

// Registering the type lets it serve as a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(QStyle::StandardPixmap)

// The toolbar draws its images at 16 pixels: there each must look as the
// style's standard image does, enabled and greyed.
class TestToolbarIcons : public QObject {
    Q_OBJECT

private slots:
    void drawnAsTheStyleDrawsThem_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStyle::StandardPixmap>("image");
        QTest::newRow("open file") << int(ID_OPEN_FILE) << QStyle::SP_DialogOpenButton;
        QTest::newRow("open project") << int(ID_OPEN_PROJECT) << QStyle::SP_DirOpenIcon;
        QTest::newRow("save project") << int(ID_SAVE_PROJECT) << QStyle::SP_DialogSaveButton;
        QTest::newRow("options") << int(ID_OPTIONS) << QStyle::SP_FileDialogDetailedView;
        // This source image is larger than 16 pixels, yet the scaled result must still match
        // exactly.
        QTest::newRow("rolling code, a 24-pixel image") << int(ID_ROLLING_CODE) << QStyle::SP_BrowserReload;
        QTest::newRow("download") << int(ID_DOWNLOAD) << QStyle::SP_ArrowDown;
        QTest::newRow("upload") << int(ID_UPLOAD) << QStyle::SP_ArrowUp;
        QTest::newRow("read chip") << int(ID_READ_CHIP) << QStyle::SP_DriveHDIcon;
        QTest::newRow("firmware update") << int(ID_FIRMWARE_UPDATE) << QStyle::SP_ComputerIcon;
        QTest::newRow("version, a 32-pixel image") << int(ID_VERSION) << QStyle::SP_MessageBoxInformation;
        QTest::newRow("delete program") << int(ID_DELETE_PROGRAM) << QStyle::SP_TrashIcon;
    }

    void drawnAsTheStyleDrawsThem()
    {
        QFETCH(int, command);
        QFETCH(QStyle::StandardPixmap, image);
        const QIcon icon = ToolbarIcon(command);
        const QIcon standard = QApplication::style()->standardIcon(image);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            // Converting both images to ARGB32 makes QImage equality compare pixels rather than
            // differing formats.
            const QImage drawn = icon.pixmap(16, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            // Checking the size first makes a mismatch in size show up on its own.
            QCOMPARE(drawn.size(), QSize(16, 16));
            QCOMPARE(drawn, standard.pixmap(16, mode).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
};

QTEST_MAIN(TestToolbarIcons)
#include "tst_toolbar_icons.moc"
