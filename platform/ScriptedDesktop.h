#pragma once

#include "Desktop.h"

#include <QList>
#include <QQueue>

namespace platform {

// A desktop for tests: answers come from queues filled beforehand (a box with
// no queued answer gets its first button, a file dialog with no queued name is
// cancelled) and everything shown is recorded. Installs itself while it lives.
class ScriptedDesktop : public Desktop {
public:
    struct Message {
        QString text;
        QString caption;
        MessageButtons buttons;
    };

    ScriptedDesktop();
    ~ScriptedDesktop() override;

    void queueAnswer(MessageAnswer answer) { m_answers.enqueue(answer); }
    void queueFileName(const QString& path) { m_fileNames.enqueue(path); }
    void setShellSucceeds(bool succeeds) { m_shellSucceeds = succeeds; }

    const QList<Message>& messages() const { return m_messages; }
    QStringList messageTexts() const;
    const QStringList& fileDialogTitles() const { return m_fileDialogTitles; }
    const QStringList& fileDialogFilters() const { return m_fileDialogFilters; }
    const QStringList& openedDocuments() const { return m_documents; }
    const QStringList& startedPrograms() const { return m_programs; }
    void clear();

    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    QString openFileName(const QString& title, const QString& filter, const QString& directory) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) override;
    bool openDocument(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

private:
    QString nextFileName(const QString& title, const QString& filter);

    QQueue<MessageAnswer> m_answers;
    QQueue<QString> m_fileNames;
    QList<Message> m_messages;
    QStringList m_fileDialogTitles;
    QStringList m_fileDialogFilters;
    QStringList m_documents;
    QStringList m_programs;
    bool m_shellSucceeds = true;
};

}  // namespace platform
