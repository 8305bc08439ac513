#include "app/window/CbenchhostApp.h"

#include <QApplication>
#include <QNetworkProxyFactory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The update check goes through the proxy the system is set up with.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    CbenchhostApp app;
    app.InitInstance();
    return 0;
}
