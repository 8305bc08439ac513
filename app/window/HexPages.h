#pragma once

#include <QWidget>

class QPlainTextEdit;
class QKeyEvent;

// A page of the option/data tab: one hexadecimal text edit filling the page.
// While writable it is an overwrite editor that keeps the text's layout: only
// hexadecimal digits can be typed, each replaces the digit at the caret, and
// the caret never rests in an address label or on a blank; after a new text
// and when the edit gets the focus it stands on the first digit.
class HexPage : public QWidget {
    Q_OBJECT
public:
    HexPage(int editId, QWidget* parent);

    QPlainTextEdit* edit() const { return m_edit; }
    // Shows a rendered text, with the caret on its first digit.
    void ShowText(const QString& text);

signals:
    // The edit lost the focus: its text is to be read back into the image.
    void editFocusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void typeDigit(QChar digit);
    void FixEditCaret(int direction);
    void PutCaretOnFirstDigit();

    QPlainTextEdit* m_edit;
    bool m_forwardingRelease = false;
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
