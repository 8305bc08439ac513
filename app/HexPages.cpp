/*
 * Builds each page of the option/data tab as one read-only, unwrapped text edit with a vertical
 * scroll bar always shown, filling its page with no margins. The edit's object name is the decimal
 * text of the control id it is given.
 */
#include "HexPages.h"

#include "CommandIds.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

HexPage::HexPage(int editId, QWidget* parent) : QWidget(parent), m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName(QString::number(editId));
    // Starts read-only; OnAllowEdit in the main window switches both pages' edits together.
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
}

COptionDlg::COptionDlg(QWidget* parent) : HexPage(IDC_OPTION_TEXT, parent) {}

CEepromDlg::CEepromDlg(QWidget* parent) : HexPage(IDC_DATA_TEXT, parent) {}
