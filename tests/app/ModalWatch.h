#pragma once

#include "platform/Desktop.h"
#include "platform/ScriptedDesktop.h"
#include "platform/TemplateDialog.h"
#include "tests/support/DialogDriving.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>

// While it lives, every modal dialog that comes up is answered as a user
// would: `answer` gets it (it is rejected when there is none). Records each
// dialog's title and whether it belongs to the UI thread. A dialog already up
// when the watch begins is left alone; one that an answer leaves open after a
// failed check is rejected.
class ModalWatch {
public:
    using Answer = std::function<void(platform::TemplateDialog&)>;

    explicit ModalWatch(Answer answer = {})
        : m_answer(std::move(answer)),
          m_handled(qobject_cast<platform::TemplateDialog*>(QApplication::activeModalWidget()))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { look(); });
        m_timer.start();
    }

    QStringList titles;
    QList<bool> onUiThread;

private:
    void look()
    {
        auto* dialog = qobject_cast<platform::TemplateDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_handled)
            return;
        m_handled = dialog;
        titles << dialog->windowTitle();
        onUiThread << (dialog->thread() == QCoreApplication::instance()->thread());
        if (m_answer) {
            m_answer(*dialog);
            RejectOpenDialogOnFailure(m_handled);
        } else {
            dialog->reject();
        }
    }

    Answer m_answer;
    QPointer<platform::TemplateDialog> m_handled;
    QTimer m_timer;
};

// Hands every call to `inner` while it lives, after `beforeMessage` ran for
// each message box; `inner` is installed again at its end.
class MessageHook : public platform::Desktop {
public:
    MessageHook(platform::ScriptedDesktop& inner, std::function<void()> beforeMessage)
        : m_inner(inner), m_beforeMessage(std::move(beforeMessage))
    {
        platform::setDesktop(this);
    }
    ~MessageHook() override { platform::setDesktop(&m_inner); }

    platform::MessageAnswer showMessage(const QString& text, const QString& caption,
                                        platform::MessageButtons buttons, platform::MessageIcon icon) override
    {
        m_beforeMessage();
        return m_inner.showMessage(text, caption, buttons, icon);
    }
    QString openFileName(const QString& title, const QString& filter, const QString& directory) override
    {
        return m_inner.openFileName(title, filter, directory);
    }
    QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) override
    {
        return m_inner.saveFileName(title, filter, suggestedPath);
    }
    bool openDocument(const QString& path) override { return m_inner.openDocument(path); }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        return m_inner.startProgram(program, arguments);
    }

private:
    platform::ScriptedDesktop& m_inner;
    std::function<void()> m_beforeMessage;
};
