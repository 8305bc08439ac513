#pragma once

#include <QWidget>

class QPlainTextEdit;

// A page of the option/data tab: one hexadecimal text edit filling the page.
class HexPage : public QWidget {
    Q_OBJECT
public:
    HexPage(int editId, QWidget* parent);

    QPlainTextEdit* edit() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};

// The option page: the option image as hexadecimal text (edit 1275).
class COptionDlg : public HexPage {
    Q_OBJECT
public:
    explicit COptionDlg(QWidget* parent);
};

// The data page: the EEPROM image as hexadecimal text (edit 1277).
class CEepromDlg : public HexPage {
    Q_OBJECT
public:
    explicit CEepromDlg(QWidget* parent);
};
