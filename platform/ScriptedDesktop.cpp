/*
 * Stands in for the desktop in tests. Each dialog call records what it was asked and answers from
 * a queue filled beforehand. The shell calls record the path or program and return one preset
 * result. The constructor and destructor install and remove this object through setDesktop.
 */
#include "ScriptedDesktop.h"

namespace platform {

namespace {

// This is the answer a box gets when none is queued: Yes for yes/no boxes, Retry for retry boxes,
// otherwise Ok.
MessageAnswer firstButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    case MessageButtons::RetryCancel: return MessageAnswer::Retry;
    default: return MessageAnswer::Ok;
    }
}

}  // namespace

ScriptedDesktop::ScriptedDesktop()
{
    setDesktop(this);
}

ScriptedDesktop::~ScriptedDesktop()
{
    setDesktop(nullptr);
}

QStringList ScriptedDesktop::messageTexts() const
{
    QStringList texts;
    for (const Message& message : m_messages)
        texts.append(message.text);
    return texts;
}

void ScriptedDesktop::clear()
{
    m_answers.clear();
    m_fileNames.clear();
    m_messages.clear();
    m_fileDialogTitles.clear();
    m_fileDialogFilters.clear();
    m_documents.clear();
    // m_shellSucceeds is not reset here.
    m_programs.clear();
}

MessageAnswer ScriptedDesktop::showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                                           MessageIcon)
{
    m_messages.append({text, caption, buttons});
    // A queued answer is used whatever buttons the box offers.
    return m_answers.isEmpty() ? firstButton(buttons) : m_answers.dequeue();
}

QString ScriptedDesktop::nextFileName(const QString& title, const QString& filter)
{
    // Titles and filters grow together, so index i of both lists belongs to the same dialog. An
    // empty result stands for a cancelled dialog.
    m_fileDialogTitles.append(title);
    m_fileDialogFilters.append(filter);
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}

QString ScriptedDesktop::openFileName(const QString& title, const QString& filter, const QString&)
{
    return nextFileName(title, filter);
}

QString ScriptedDesktop::saveFileName(const QString& title, const QString& filter, const QString&)
{
    return nextFileName(title, filter);
}

bool ScriptedDesktop::openDocument(const QString& path)
{
    m_documents.append(path);
    // The call is recorded whether or not it is set to succeed.
    return m_shellSucceeds;
}

bool ScriptedDesktop::startProgram(const QString& program, const QStringList&)
{
    m_programs.append(program);
    return m_shellSucceeds;
}

}  // namespace platform
