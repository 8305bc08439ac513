/*
 * Routes every Desktop call through one front object that runs it on the UI thread against the
 * installed desktop. That desktop is the Qt one, or a replacement set by setDesktop. messageBox
 * supplies the default caption before passing through the same front.
 */
#include "Desktop.h"

#include "QtDesktop.h"
#include "UiThread.h"

#include <QCoreApplication>

#include <atomic>

namespace platform {

namespace {

// Null means the Qt desktop is in use.
std::atomic<Desktop*> g_replacement = nullptr;

// The installed desktop, used on the UI thread only.
Desktop& installed()
{
    // Built on first use, which happens inside a UI-thread call. It is kept even while a
    // replacement is installed.
    static QtDesktop qtDesktop;
    Desktop* replacement = g_replacement;
    return replacement ? *replacement : qtDesktop;
}

// Hands every call to the installed desktop on the UI thread.
class UiThreadDesktop : public Desktop {
public:
    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon) override
    {
        // Each method first sets its result to what a call that never runs must give: Cancel, an
        // empty path or false. A stopped worker's call is not carried out, so that value is
        // returned. The lambda writes into the result by reference while the caller waits.
        MessageAnswer answer = MessageAnswer::Cancel;
        runOnUiThread(nullptr, [&] { answer = installed().showMessage(text, caption, buttons, icon); });
        return answer;
    }

    QString openFileName(const QString& title, const QString& filter, const QString& directory) override
    {
        QString path;
        runOnUiThread(nullptr, [&] { path = installed().openFileName(title, filter, directory); });
        return path;
    }

    QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) override
    {
        QString path;
        runOnUiThread(nullptr, [&] { path = installed().saveFileName(title, filter, suggestedPath); });
        return path;
    }

    bool openDocument(const QString& path) override
    {
        bool opened = false;
        runOnUiThread(nullptr, [&] { opened = installed().openDocument(path); });
        return opened;
    }

    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        bool started = false;
        runOnUiThread(nullptr, [&] { started = installed().startProgram(program, arguments); });
        return started;
    }
};

}  // namespace

Desktop& desktop()
{
    static UiThreadDesktop front;
    return front;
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
