/*
 * Carries out the desktop calls with Qt widgets and the freedesktop command-line tools. Message
 * boxes and file dialogs open over the active window and block until answered, while documents and
 * programs start as detached processes. Local helpers translate the program's button and icon
 * enums into Qt's, and a clicked Qt button back into an answer. Before xdg-open runs, xdg-mime is
 * asked for a default application, so a file type with no registered viewer counts as a failure.
 */
#include "QtDesktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>

namespace platform {

namespace {

// Any value outside the listed cases falls back to a single OK button.
QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// MessageIcon::Error maps to the Critical icon, and unknown values show no icon.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Upper bound, in milliseconds, on waiting for the xdg-mime query before treating the type as
// having no viewer.
constexpr int kViewerQueryTimeoutMs = 3000;

// The desktop file of the application the desktop opens `mimeType` with; empty when none.
QString defaultViewer(const QString& mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // A timeout, a crash or a nonzero exit all count as no default application; kill stops a query
    // still running after the timeout.
    if (!query.waitForFinished(kViewerQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit
        || query.exitCode() != 0) {
        query.kill();
        return {};
    }
    // trimmed removes surrounding whitespace such as the line end after the printed name.
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

// exec returns the clicked standard button's value; Ok and any button not listed become
// MessageAnswer::Ok.
MessageAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    default: return MessageAnswer::Ok;
    }
}

}  // namespace

MessageAnswer QtDesktop::showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                                     MessageIcon icon)
{
    // With no active window the box has no parent; exec blocks until a button closes it.
    QMessageBox box(boxIcon(icon), caption, text, standardButtons(buttons), QApplication::activeWindow());
    return answerOf(box.exec());
}

QString QtDesktop::openFileName(const QString& title, const QString& filter, const QString& directory)
{
    // The filters' descriptions are shown without their any-case patterns, here and when saving.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, directory, filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

QString QtDesktop::saveFileName(const QString& title, const QString& filter, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggestedPath, filter, nullptr,
                                        QFileDialog::HideNameFilterDetails);
}

bool QtDesktop::openDocument(const QString& path)
{
    // The checks short-circuit in order: a missing file never runs xdg-mime, and xdg-open starts
    // only when a viewer exists. True means xdg-open was started, not that the document opened.
    return QFileInfo::exists(path) && !defaultViewer(QMimeDatabase().mimeTypeForFile(path).name()).isEmpty()
        && QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

bool QtDesktop::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

}  // namespace platform
