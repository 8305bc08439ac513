/*
 * Checks TemplateDialog through Editor, a subclass that fills the combo and list boxes and records
 * each id passed to OnControlChange. TemplateDialog builds a dialog from a DialogLayout of
 * numbered controls. The tests cover OK and Cancel ending exec, which user actions count as
 * changes, and that choices set by the program report nothing. They also cover what choice returns
 * for each control kind after setChoice, including indexes out of range and an unknown id.
 */
#include "platform/TemplateDialog.h"

#include "tests/support/DialogDriving.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

using namespace platform;

namespace {

// Control ids shared by the layout and the tests.
constexpr int kOk = 7;
constexpr int kCancel = 8;
constexpr int kBox = 10;
constexpr int kList = 11;
constexpr int kFirstRadio = 12;
constexpr int kSecondRadio = 13;
constexpr int kLines = 14;
constexpr int kText = 15;

DialogLayout EditorLayout()
{
    using K = ControlKind;
    // Title, size, face and point size, then the controls; the first radio starts a group holding
    // both radios, and OK is the default button.
    return {QStringLiteral("编辑"),
            QSize(200, 120),
            QStringLiteral("宋体"),
            9,
            {
                {kBox, K::CheckBox, QStringLiteral("Box"), {8, 8, 60, 10}},
                {kList, K::ComboBox, QString(), {8, 24, 100, 60}},
                {kFirstRadio, K::RadioButton, QStringLiteral("A"), {8, 44, 40, 10}, GroupStart},
                {kSecondRadio, K::RadioButton, QStringLiteral("B"), {52, 44, 40, 10}},
                {kLines, K::ListBox, QString(), {120, 8, 70, 60}},
                {kText, K::Static, QStringLiteral("Text"), {8, 60, 60, 8}},
                {kOk, K::PushButton, QStringLiteral("确定"), {40, 100, 50, 14}, DefaultButton},
                {kCancel, K::PushButton, QStringLiteral("取消"), {110, 100, 50, 14}},
            }};
}

// An editor that records the changes the dispatch hands it.
class Editor : public TemplateDialog {
public:
    Editor() : TemplateDialog(EditorLayout())
    {
        addChoices(kList, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        addChoices(kLines, {QStringLiteral("x"), QStringLiteral("y")});
        // Ties OK and Cancel to ending the dialog; the tests expect neither to be reported as a
        // change.
        dispatchEdits(kOk, kCancel);
    }

    QList<int> changes;

private:
    // Each reported change appends its control id, so duplicates show repeated actions.
    void OnControlChange(int id) override { changes.append(id); }
};

}  // namespace

class TestTemplateDialog : public QObject {
    Q_OBJECT

private slots:
    void okAndCancelEndTheDialog_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << kOk << int(QDialog::Accepted);
        QTest::newRow("Cancel") << kCancel << int(QDialog::Rejected);
    }

    void okAndCancelEndTheDialog()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        Editor editor;
        // WhenModal runs the click once the dialog is up inside exec.
        WhenModal([button](TemplateDialog& dialog) { ClickControl(dialog.control(button)); });
        QCOMPARE(editor.exec(), result);
        // Ending the dialog is not a change.
        QCOMPARE(editor.changes, QList<int>());
    }

    // Every click of the user is a change, on the checked radio too, and
    // every entry chosen in a combo box, the shown one again included.
    void userActionsAreChanges()
    {
        Editor editor;
        editor.show();
        ClickControl(editor.control(kBox));
        ClickControl(editor.control(kSecondRadio));
        // Clicking the radio that is already checked still counts.
        ClickControl(editor.control(kSecondRadio));
        ChooseEntry(editor.control<QComboBox>(kList), 2);
        ChooseEntry(editor.control<QComboBox>(kList), 2);
        QCOMPARE(editor.changes, QList<int>({kBox, kSecondRadio, kSecondRadio, kList, kList}));
        // Choices after the clicks: box checked (1), second radio of the group (1), third combo
        // entry (2).
        QCOMPARE(editor.choice(kBox), 1);
        QCOMPARE(editor.choice(kFirstRadio), 1);
        QCOMPARE(editor.choice(kList), 2);
        QVERIFY(editor.isVisible());
    }

    // The program's fills and choices report nothing: neither a change nor,
    // for a combo box, a selection change when the user then picks the shown entry.
    void programChoicesAreNoChange()
    {
        Editor editor;
        editor.show();
        QSignalSpy selections(&editor, &TemplateDialog::selectionChanged);
        editor.setChoice(kList, 1);
        editor.setChoice(kLines, 1);
        editor.setChoice(kBox, true);
        // On a radio group's first id, setChoice picks by index within the group.
        editor.setChoice(kFirstRadio, 0);
        QCOMPARE(editor.changes, QList<int>());
        QCOMPARE(selections.count(), 0);

        // The user picking the entry the program already showed counts as a change, yet emits no
        // selectionChanged.
        ChooseEntry(editor.control<QComboBox>(kList), 1);
        QCOMPARE(selections.count(), 0);
        QCOMPARE(editor.changes, QList<int>({kList}));
    }

    // Each row sets one control and reads it back; -1 means nothing chosen, which is what indexes
    // past the end, -1 itself, static text and an unknown id all read.
    void choiceOfEachKind_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("shown");
        QTest::newRow("combo box entry") << kList << 2 << 2;
        QTest::newRow("combo box past the end") << kList << 3 << -1;
        QTest::newRow("combo box none") << kList << -1 << -1;
        QTest::newRow("list box line") << kLines << 1 << 1;
        QTest::newRow("list box past the end") << kLines << 2 << -1;
        QTest::newRow("check box on") << kBox << 1 << 1;
        QTest::newRow("check box off") << kBox << 0 << 0;
        QTest::newRow("second radio") << kFirstRadio << 1 << 1;
        QTest::newRow("no radio") << kFirstRadio << -1 << -1;
        QTest::newRow("radio past the end") << kFirstRadio << 2 << -1;
        QTest::newRow("static text") << kText << 1 << -1;
        QTest::newRow("no such control") << 99 << 1 << -1;
    }

    void choiceOfEachKind()
    {
        QFETCH(int, id);
        QFETCH(int, set);
        QFETCH(int, shown);
        Editor editor;
        // Every row starts from a known state, with the first combo entry, first list line and
        // first radio chosen, so the -1 rows show a choice being cleared.
        editor.setChoice(kList, 0);
        editor.setChoice(kLines, 0);
        editor.setChoice(kFirstRadio, 0);
        editor.setChoice(id, set);
        QCOMPARE(editor.choice(id), shown);
    }
};

QTEST_MAIN(TestTemplateDialog)
#include "tst_template_dialog.moc"
