/*
 * Tests the hex pages that show images as lines of an address label followed by byte or word
 * groups. ParseHexPageText reads such text back into an image, and FixCaret moves a caret off
 * labels and blanks onto a hex digit in a given direction. The widget tests drive COptionDlg and
 * CEepromDlg with real key, mouse and focus events and check that a digit overwrites the one under
 * the caret, that the caret only rests on digits, that other keys are swallowed and that losing
 * focus emits editFocusLost so the owner can read the text back.
 */
#include "app/window/HexPageText.h"
#include "app/window/HexPages.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <vector>

using Bytes = std::vector<std::uint8_t>;
// Lets the std::vector image type be a test data column.
Q_DECLARE_METATYPE(Bytes)

class TestHexPages : public QObject {
    Q_OBJECT
private slots:
    void parsesTextBackIntoImage_data();
    void parsesTextBackIntoImage();
    void fixesCaret_data();
    void fixesCaret();
    void typedDigitsOverwrite();
    void typedDigitNeverLandsInLabelOrBlank_data();
    void typedDigitNeverLandsInLabelOrBlank();
    void shownTextPutsCaretOnFirstDigit();
    void focusInPutsCaretOnFirstDigit();
    void clickInLabelGoesToFirstDigit();
    void mouseSelectionCollapsesToItsEnd();
    void clickIntoScrolledPageKeepsItsPlace();
    void selectionIsNotOverwritten();
    void otherKeysAreSwallowed_data();
    void otherKeysAreSwallowed();
    void arrowsSkipLabelsAndBlanks();
    void readOnlyPageTakesNoDigits();
    void focusLossAsksForReadBack();
};

void TestHexPages::parsesTextBackIntoImage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("words");
    QTest::addColumn<int>("size");
    QTest::addColumn<Bytes>("expected");

    // Each parse starts from an image filled with 0xEE, so bytes the text does not write stay
    // 0xEE.
    QTest::newRow("bytes") << "00H: 01 02 03 " << false << 4 << Bytes{1, 2, 3, 0xEE};
    // Four-digit groups are words stored low byte first: 1234 becomes 34 12.
    QTest::newRow("word low byte first") << "00H: 1234 ABCD " << true << 4 << Bytes{0x34, 0x12, 0xCD, 0xAB};
    QTest::newRow("second line from byte 16")
        << "00H: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n10H: 5A " << false << 18
        << Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x5A, 0xEE};
    // Labels are not read: each line writes from 16 times its line index, so the 1000H line still
    // lands at byte 16.
    QTest::newRow("four-digit labels") << QString("0000H: 11 \r\n") + QString("1000H: 22 ") << false << 18
                                       << Bytes{0x11, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                                0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0x22, 0xEE};
    // Groups past the image's end are dropped, not written out of range.
    QTest::newRow("nothing past the image") << "00H: 01 02 03 04 05 " << false << 2 << Bytes{1, 2};
    // A trailing single digit is not a complete group, so byte 1 keeps 0xEE.
    QTest::newRow("odd digit left alone") << "00H: 01 2" << false << 2 << Bytes{1, 0xEE};
    // A group with a non-hex digit is skipped but still takes its place: 33 lands at byte 1.
    QTest::newRow("non-hex group skipped") << "00H: 0G 33 " << false << 2 << Bytes{0xEE, 0x33};
    QTest::newRow("empty first line writes nothing") << "\r\n00H: 01 " << false << 2 << Bytes{0xEE, 0xEE};
    // Plain \n splits lines as \r\n does: the second line starts at byte 16.
    QTest::newRow("plain line feeds") << "00H: 01 \n01H: 02 " << false << 17
                                      << Bytes{1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                               0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 2};
}

void TestHexPages::parsesTextBackIntoImage()
{
    QFETCH(QString, text);
    QFETCH(bool, words);
    QFETCH(int, size);
    QFETCH(Bytes, expected);
    Bytes image(size, 0xEE);
    ParseHexPageText(text, words, image);
    QCOMPARE(image, expected);
}

void TestHexPages::fixesCaret_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("expectedLine");
    QTest::addColumn<int>("expectedCaret");
    // Lines: "00H: AB CD " and "10H: EF 01 ".
    QTest::newRow("label to first digit") << 0 << 1 << 1 << 0 << 5;
    QTest::newRow("blank skipped right") << 0 << 7 << 1 << 0 << 8;
    QTest::newRow("digit stays") << 0 << 6 << 1 << 0 << 6;
    // The closing blank moving forward goes on to the next line's first digit, 5.
    QTest::newRow("line end to next line") << 0 << 10 << 1 << 1 << 5;
    // The last line has no next line, so its end is pulled back to position 10, before its last
    // character.
    QTest::newRow("last line end stays before last char") << 1 << 11 << 1 << 1 << 10;
    QTest::newRow("blank skipped left") << 0 << 7 << -1 << 0 << 6;
    QTest::newRow("first digit to previous line") << 1 << 4 << -1 << 0 << 9;
    QTest::newRow("first line stays on first digit") << 0 << 4 << -1 << 0 << 5;
    // Any direction other than 1 or -1 leaves line and position as given.
    QTest::newRow("other direction does nothing") << 0 << 1 << 0 << 0 << 1;
}

void TestHexPages::fixesCaret()
{
    QFETCH(int, line);
    QFETCH(int, caret);
    QFETCH(int, direction);
    QFETCH(int, expectedLine);
    QFETCH(int, expectedCaret);
    const CaretPlace place = FixCaret({"00H: AB CD ", "10H: EF 01 "}, line, caret, direction);
    QCOMPARE(place.line, expectedLine);
    QCOMPARE(place.position, expectedCaret);
}

namespace {

struct Page {
    Page()
    {
        // Built the same way before every widget test: two lines with digits at positions 5, 6, 8
        // and 9.
        page.edit()->setPlainText(QStringLiteral("00H: AB CD \r\n10H: EF 01 "));
        // Made editable so typed digits are taken; readOnlyPageTakesNoDigits turns this back off.
        page.edit()->setReadOnly(false);
        page.show();
        // Gives the edit focus so key clicks reach it.
        page.edit()->setFocus();
    }
    void placeCaret(int line, int position)
    {
        QTextCursor cursor = page.edit()->textCursor();
        // The position is counted from the start of the given line, as in FixCaret.
        cursor.setPosition(page.edit()->document()->findBlockByNumber(line).position() + position);
        page.edit()->setTextCursor(cursor);
    }
    int caretLine() const { return page.edit()->textCursor().blockNumber(); }
    int caret() const { return page.edit()->textCursor().positionInBlock(); }
    QString line(int number) const { return page.edit()->document()->findBlockByNumber(number).text(); }

    COptionDlg page{nullptr};
};

}  // namespace

void TestHexPages::typedDigitsOverwrite()
{
    Page page;
    page.placeCaret(0, 5);
    QTest::keyClick(page.page.edit(), Qt::Key_5);
    QCOMPARE(page.line(0), QStringLiteral("00H: 5B CD "));
    // The 5 replaced A in place and the caret moved on one digit.
    QCOMPARE(page.caret(), 6);
    QTest::keyClick(page.page.edit(), Qt::Key_7);
    QCOMPARE(page.line(0), QStringLiteral("00H: 57 CD "));
    // After the group's second digit the caret skips the blank at 7 to the next group's first
    // digit at 8.
    QCOMPARE(page.caret(), 8);
    QTest::keyClicks(page.page.edit(), QStringLiteral("af"));
    QCOMPARE(page.line(0), QStringLiteral("00H: 57 AF "));
    QCOMPARE(page.caretLine(), 1);  // past the line's last digit: the next line's first
    QCOMPARE(page.caret(), 5);
}

void TestHexPages::typedDigitNeverLandsInLabelOrBlank_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("caretAfter");
    // Text: "00H: AB CD " and "10H: EF 01 ".
    QTest::newRow("start of the label") << 0 << 0 << "5" << "00H: 5B CD \n10H: EF 01 " << 0 << 6;
    QTest::newRow("on the colon") << 0 << 3 << "5" << "00H: 5B CD \n10H: EF 01 " << 0 << 6;
    QTest::newRow("blank after the label") << 1 << 4 << "5" << "00H: AB CD \n10H: 5F 01 " << 1 << 6;
    QTest::newRow("blank between values") << 0 << 7 << "5" << "00H: AB 5D \n10H: EF 01 " << 0 << 9;
    QTest::newRow("line's closing blank goes on to the next line")
        << 0 << 10 << "5" << "00H: AB CD \n10H: 5F 01 " << 1 << 6;
    // From the last line's closing blank there is no digit ahead, so none of the three digits is
    // written.
    QTest::newRow("last line's closing blank is kept")
        << 1 << 10 << "235" << "00H: AB CD \n10H: EF 01 " << 1 << 10;
    QTest::newRow("end of the last line") << 1 << 11 << "2" << "00H: AB CD \n10H: EF 01 " << 1 << 10;
    // The 2 overwrites the last digit and the caret stops at 10, the last line's end; the 3 then
    // finds no digit and is dropped.
    QTest::newRow("last digit, then nothing more")
        << 1 << 9 << "23" << "00H: AB CD \n10H: EF 02 " << 1 << 10;
}

void TestHexPages::typedDigitNeverLandsInLabelOrBlank()
{
    QFETCH(int, line);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, caretLine);
    QFETCH(int, caretAfter);
    Page page;
    page.placeCaret(line, caret);
    QTest::keyClicks(page.page.edit(), typed);
    QCOMPARE(page.page.edit()->toPlainText(), text);
    QCOMPARE(page.caretLine(), caretLine);
    QCOMPARE(page.caret(), caretAfter);
}

void TestHexPages::shownTextPutsCaretOnFirstDigit()
{
    Page page;
    page.placeCaret(1, 9);
    // ShowText replaces the text and puts the caret on the first digit, here after a three-digit
    // label at position 6, whatever the caret was before.
    page.page.ShowText(QStringLiteral("000H: 11 22 \r\n010H: 33 "));
    QCOMPARE(page.page.edit()->toPlainText(), QStringLiteral("000H: 11 22 \n010H: 33 "));
    QCOMPARE(page.caretLine(), 0);
    QCOMPARE(page.caret(), 6);
    // An empty text has no digit, so the caret stays at 0.
    page.page.ShowText(QString());  // an empty page has no digit
    QCOMPARE(page.caret(), 0);
}

void TestHexPages::focusInPutsCaretOnFirstDigit()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* page = new COptionDlg(&window);
    layout->addWidget(other);
    layout->addWidget(page);
    page->ShowText(QStringLiteral("00H: AB CD \r\n10H: EF 01 "));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTextCursor cursor = page->edit()->textCursor();
    // The caret is put in the label while the page is unfocused, to see focus-in move it.
    cursor.setPosition(0);  // in the label
    page->edit()->setTextCursor(cursor);

    // Focus arrives by Tab from the line edit, as a keyboard user would move it.
    QTest::keyClick(other, Qt::Key_Tab);
    QVERIFY(page->edit()->hasFocus());
    QCOMPARE(page->edit()->textCursor().blockNumber(), 0);
    QCOMPARE(page->edit()->textCursor().positionInBlock(), 5);
}

namespace {

// Viewport point of a character position of the page's text.
QPoint PointOf(const QPlainTextEdit* edit, int line, int position)
{
    QTextCursor cursor(edit->document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + position);
    // Nudged one pixel right of the caret rectangle's centre so the hit lands on the given
    // position and not the one before it.
    return edit->cursorRect(cursor).center() + QPoint(1, 0);
}

}  // namespace

void TestHexPages::clickInLabelGoesToFirstDigit()
{
    Page page;
    page.placeCaret(0, 9);
    QTest::mouseClick(page.page.edit()->viewport(), Qt::LeftButton, {}, PointOf(page.page.edit(), 1, 1));
    QCOMPARE(page.caretLine(), 1);
    QCOMPARE(page.caret(), 5);
    QVERIFY(!page.page.edit()->textCursor().hasSelection());
}

void TestHexPages::mouseSelectionCollapsesToItsEnd()
{
    Page page;
    QWidget* viewport = page.page.edit()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, PointOf(page.page.edit(), 0, 5));
    // Built by hand so the move event carries the held left button, which makes the edit extend a
    // selection.
    QMouseEvent drag(QEvent::MouseMove, PointOf(page.page.edit(), 1, 6), viewport->mapToGlobal(PointOf(page.page.edit(), 1, 6)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drag);
    QVERIFY(page.page.edit()->textCursor().hasSelection());  // a selection is made while dragging
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, PointOf(page.page.edit(), 1, 6));
    // On release the selection collapses to the caret at its end.
    QVERIFY(!page.page.edit()->textCursor().hasSelection());
    QCOMPARE(page.caretLine(), 1);
    QCOMPARE(page.caret(), 6);
}

void TestHexPages::clickIntoScrolledPageKeepsItsPlace()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* page = new CEepromDlg(&window);
    layout->addWidget(other);
    layout->addWidget(page);
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QString::asprintf("%03XH: 11 22 ", 16 * i);
    page->ShowText(lines.join(QStringLiteral("\r\n")));
    window.resize(300, 150);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QPlainTextEdit* edit = page->edit();
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    // In "260H: 11 22 " position 10 is the second 2, a digit, so the caret should stay where it
    // was clicked.
    const QPoint target = PointOf(edit, 38, 10);  // on the 2 of 22

    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, target);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->textCursor().blockNumber(), 38);
    QCOMPARE(edit->textCursor().positionInBlock(), 10);
}

void TestHexPages::selectionIsNotOverwritten()
{
    Page page;
    page.placeCaret(0, 5);
    QTest::keyClick(page.page.edit(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(page.page.edit(), Qt::Key_5);
    // The selection is not deleted; the digit overwrites the one at the selection's end, E of EF.
    QCOMPARE(page.page.edit()->toPlainText(), QStringLiteral("00H: AB CD \n10H: 5F 01 "));
}

void TestHexPages::otherKeysAreSwallowed_data()
{
    QTest::addColumn<int>("key");
    // Each of these keys neither edits the text nor moves the caret.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("G") << int(Qt::Key_G);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void TestHexPages::otherKeysAreSwallowed()
{
    QFETCH(int, key);
    Page page;
    page.placeCaret(0, 6);
    const QString before = page.page.edit()->toPlainText();
    QTest::keyClick(page.page.edit(), Qt::Key(key));
    QCOMPARE(page.page.edit()->toPlainText(), before);
    QCOMPARE(page.caret(), 6);
}

void TestHexPages::arrowsSkipLabelsAndBlanks()
{
    Page page;
    page.placeCaret(0, 9);  // before the line's last digit
    QTest::keyClick(page.page.edit(), Qt::Key_Right);
    QCOMPARE(page.caretLine(), 1);
    QCOMPARE(page.caret(), 5);
    QTest::keyClick(page.page.edit(), Qt::Key_Left);
    QCOMPARE(page.caretLine(), 0);
    QCOMPARE(page.caret(), 9);
    page.placeCaret(1, 9);
    QTest::keyClick(page.page.edit(), Qt::Key_Right);
    QCOMPARE(page.caret(), 10);  // the last line keeps it before its last character
    page.placeCaret(0, 5);
    // Left from the first line's first digit has nowhere to go, so the caret stays.
    QTest::keyClick(page.page.edit(), Qt::Key_Left);
    QCOMPARE(page.caretLine(), 0);
    QCOMPARE(page.caret(), 5);
}

void TestHexPages::readOnlyPageTakesNoDigits()
{
    Page page;
    page.page.edit()->setReadOnly(true);
    page.placeCaret(0, 5);
    QTest::keyClick(page.page.edit(), Qt::Key_5);
    // A read-only page keeps its text when a digit is typed.
    QCOMPARE(page.line(0), QStringLiteral("00H: AB CD "));
}

void TestHexPages::focusLossAsksForReadBack()
{
    QWidget other;
    Page page;
    QSignalSpy spy(&page.page, &HexPage::editFocusLost);
    // A bare focus-out event sent to the edit emits editFocusLost once, without moving the real
    // focus.
    QFocusEvent focusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(page.page.edit(), &focusOut);
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestHexPages)
#include "tst_hex_pages.moc"
