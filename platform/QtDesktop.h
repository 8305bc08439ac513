/*
 * Declares the Desktop implementation that shows real Qt message boxes and file dialogs and starts
 * processes; ScriptedDesktop overrides the same five calls with scripted answers.
 */
#pragma once

#include "Desktop.h"

namespace platform {

class QtDesktop : public Desktop {
public:
    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    QString openFileName(const QString& title, const QString& filter, const QString& directory) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) override;
    bool openDocument(const QString& path) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
};

}  // namespace platform
