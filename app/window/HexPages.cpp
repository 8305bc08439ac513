/*
 * Makes the hex page's text edit an overwrite editor by filtering the events of the edit and of
 * its viewport. Keys, clicks and focus changes are caught and turned into single-digit
 * replacements and caret fixes, with FixCaret choosing each position from the document's block
 * texts. The read-only state is set from outside; while it is set, digit keys are swallowed but
 * the caret still moves. Losing the focus emits editFocusLost so that the owner can read the text
 * back.
 */
#include "app/window/HexPages.h"

#include "resources/ControlIds.h"
#include "app/window/HexPageText.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

bool isHexDigitKey(int key)
{
    // Qt gives the same key codes for A–F with or without shift, so lower-case typing matches too;
    // typeDigit receives the upper-case character.
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_F);
}

QStringList blockTexts(const QTextDocument* document)
{
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

}  // namespace

HexPage::HexPage(int editId, QWidget* parent) : QWidget(parent), m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName(QString::number(editId));
    // Pages start read-only; the owner switches both pages together.
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setAcceptDrops(false);
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Key and focus events arrive at the edit itself, while mouse events arrive at its viewport,
    // so both need the filter.
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
}

bool HexPage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Keys typed here belong to the page before the window's accelerators.
        if (watched == m_edit) {
            // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing
            // a shortcut, and returning true keeps the edit from handling the override itself.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_edit)
            return handleKey(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // No middle-button paste and no word selection.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || event->type() == QEvent::MouseButtonDblClick)
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_edit->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && !m_forwardingRelease) {
            m_forwardingRelease = true;  // let the edit place the caret first
            QCoreApplication::sendEvent(watched, event);
            m_forwardingRelease = false;
            QTextCursor cursor = m_edit->textCursor();
            // A drag selection collapses to its end before the caret is fixed rightwards.
            cursor.setPosition(cursor.selectionEnd());
            m_edit->setTextCursor(cursor);
            FixEditCaret(+1);
            return true;
        }
        break;
    case QEvent::FocusIn:
        // A click places the caret itself; after the window is activated again or a
        // popup closes, the caret stays where the user left it.
        if (watched == m_edit) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Any other reason, such as Tab, puts the caret back on the first digit.
            if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
                && reason != Qt::PopupFocusReason)
                PutCaretOnFirstDigit();
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_edit)
            emit editFocusLost();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool HexPage::handleKey(QKeyEvent* event)
{
    // On an empty line, such as in an empty document, every key is swallowed.
    if (m_edit->textCursor().block().text().isEmpty())
        return true;
    const int key = event->key();
    // Up and Down go to the edit's own handling, and the caret is not fixed after them.
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return false;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        m_edit->moveCursor(key == Qt::Key_Left ? QTextCursor::Left : QTextCursor::Right);
        FixEditCaret(key == Qt::Key_Left ? -1 : +1);
        return true;
    }
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Keypad digits and digits with Ctrl, Alt or Meta are ignored. Every other key except Up and
    // Down is consumed without reaching the edit, so Backspace, Delete, Enter and Home never
    // change the text or the caret.
    if (isHexDigitKey(key) && !keypad && plain && !m_edit->isReadOnly())
        typeDigit(event->text().isEmpty() ? QChar(key) : event->text().toUpper().at(0));
    return true;
}

// The typed digit replaces the digit at the caret; a caret in a label or on a
// blank first goes on to the next digit. The last line's closing blank has none.
void HexPage::typeDigit(QChar digit)
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();  // a shift-arrow selection is not replaced, only the digit at the caret
    m_edit->setTextCursor(cursor);
    // One rightward fix is tried; if the caret still does not stand on a digit, as at the very end
    // of the text, nothing is typed.
    if (!IsValueDigitAt(cursor.block().text(), cursor.positionInBlock())) {
        FixEditCaret(+1);
        cursor = m_edit->textCursor();
        if (!IsValueDigitAt(cursor.block().text(), cursor.positionInBlock()))
            return;
    }
    // Deleting before inserting keeps the line's length, so the layout of labels and blanks never
    // shifts.
    cursor.deleteChar();
    cursor.insertText(QString(digit));
    m_edit->setTextCursor(cursor);
    FixEditCaret(+1);
}

void HexPage::FixEditCaret(int direction)
{
    QTextCursor cursor = m_edit->textCursor();
    const CaretPlace place =
        FixCaret(blockTexts(m_edit->document()), cursor.blockNumber(), cursor.positionInBlock(), direction);
    const QTextBlock block = m_edit->document()->findBlockByNumber(place.line);
    // block.length() counts the block's separator, so the bound lets the caret reach the end of
    // the line text but not go past it.
    cursor.setPosition(block.position() + qBound(0, place.position, block.length() - 1));
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void HexPage::ShowText(const QString& text)
{
    // The blocker keeps the edit's signals from firing while the text is replaced.
    const QSignalBlocker blocker(m_edit);
    m_edit->setPlainText(text);
    PutCaretOnFirstDigit();
}

void HexPage::PutCaretOnFirstDigit()
{
    m_edit->moveCursor(QTextCursor::Start);
    FixEditCaret(+1);
}

COptionDlg::COptionDlg(QWidget* parent) : HexPage(IDC_OPTION_TEXT, parent) {}

CEepromDlg::CEepromDlg(QWidget* parent) : HexPage(IDC_DATA_TEXT, parent) {}
