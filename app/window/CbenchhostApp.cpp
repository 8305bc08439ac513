/*
 * Runs the main window modally; InitInstance returns false once the window closes.
 */
#include "app/window/CbenchhostApp.h"

#include "app/window/CbenchhostDlg.h"

const QString g_strSoftwareVersion = QStringLiteral("V1.3.03 build009");

bool CbenchhostApp::InitInstance()
{
    CbenchhostDlg dialog;
    dialog.DoModal();
    return false;
}
