#pragma once

#include <QString>
#include <QStringList>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

// Message boxes, file dialogs and the shell, behind one interface so tests can
// answer them from a script and read back what the user would have seen.
// Implementations run on the UI thread; desktop() hands them calls from any
// thread.
class Desktop {
public:
    virtual ~Desktop() = default;

    // `caption` is never empty here: see messageBox() below.
    virtual MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                                      MessageIcon icon) = 0;
    // Empty when the user cancelled.
    virtual QString openFileName(const QString& title, const QString& filter, const QString& directory) = 0;
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) = 0;

    // Opens a document with the desktop's viewer for its type; false when the
    // document is missing, no viewer is registered or the viewer cannot start.
    virtual bool openDocument(const QString& path) = 0;
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};

// The desktop in use, the Qt one unless a test installed another, callable
// from any thread: a worker's call runs on the UI thread while the worker
// waits. A worker whose stop was requested (UiThread.h) gets no box or dialog:
// boxes answer Cancel, file dialogs are cancelled, the shell fails.
Desktop& desktop();
void setDesktop(Desktop* replacement);  // nullptr restores the Qt one

// A box without a caption of its own shows the application's name. Any thread.
MessageAnswer messageBox(const QString& text, const QString& caption = {},
                         MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None);

}  // namespace platform
