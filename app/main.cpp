#include "CbenchhostApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CbenchhostApp app;
    app.InitInstance();
    return 0;
}
