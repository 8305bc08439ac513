#include "Desktop.h"

#include "QtDesktop.h"

#include <QCoreApplication>

namespace platform {

namespace {

Desktop* g_replacement = nullptr;

}  // namespace

Desktop& desktop()
{
    static QtDesktop qtDesktop;
    return g_replacement ? *g_replacement : qtDesktop;
}

void setDesktop(Desktop* replacement)
{
    g_replacement = replacement;
}

MessageAnswer messageBox(const QString& text, const QString& caption, MessageButtons buttons, MessageIcon icon)
{
    const QString shown = caption.isEmpty() ? QCoreApplication::applicationName() : caption;
    return desktop().showMessage(text, shown, buttons, icon);
}

}  // namespace platform
