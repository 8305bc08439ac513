/*
 * Qt Test cases for the two option editors. CCfgListDlg shows a table of option items and opens a
 * drop-down box over the choice cell. CConfigDlg shows an entry list with either a choice list or
 * bit check boxes. Each test installs a test chip as `g_pChip` through `MakeChip`, and the dialogs
 * call back into it through FillOptionEntries and OnOptionEntryChange. The chips log the mode of
 * every OnOptionEntryChange call, so the tests can check when a choice is encoded. Modal runs go
 * through `RunModal`, which acts on the dialog from a zero-delay timer inside its event loop, and
 * `cleanup` drops the chip after every test.
 */
#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/options/CCfgListDlg.h"
#include "chip/options/CConfigDlg.h"
#include "chip/options/ItemTableOptions.h"
#include "chip/options/OptionCodec.h"
#include "platform/MemoryControls.h"

#include "tests/support/CatalogueRow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// Each choice pairs a label with the field value it stands for. For PROTECT (mask 0x01) on byte
// 0xC1 the field is 1, so the cell shows "Disable".
const OptionChoice kEnable[] = {{"Enable", 0}, {"Disable", 1}};
// The OSC mask 0xC0 on byte 0xC1 gives field 3, "HRC, software configurable". Field 0 has no
// choice here, which cfgListCellWithoutChoice relies on.
const OptionChoice kOsc[] = {{"XOSC", 1}, {"HRC", 2}, {"HRC, software configurable", 3}};
// The LVR mask 0x18 on byte 0x48 gives 0x08, field 1, so the cell shows "LVR 2.7V".
const OptionChoice kLvr[] = {{"LVR 2.5V", 0}, {"LVR 2.7V", 1}, {"LVR 3.0V", 2}, {"LVR 3.2V", 3}};
// The RESET mask 0x40 on byte 0x48 gives field 1, "P52 as I/O".
const OptionChoice kReset[] = {{"P52 as RESET", 0}, {"P52 as I/O", 1}};
// Used with the 16-bit mask 0x3000, where word 0x2FFF gives field 2, "Mode 2".
const OptionChoice kMode[] = {{"Mode 0", 0}, {"Mode 1", 1}, {"Mode 2", 2}, {"Mode 3", 3}};

// Rows 0..4 lie in units 0..2; row 5 in unit 5, outside three loaded units.
const OptionItem kByteItems[] = {
    {"PROTECT", 1, 2, 0, 0x01, kEnable},
    {"OSC", 1, 3, 0, 0xC0, kOsc},
    {"LVR", 1, 4, 1, 0x18, kLvr},
    {"RESET", 1, 2, 1, 0x40, kReset},
    {"Debug mode", 1, 2, 2, 0x80, kEnable},
    {"Far", 1, 2, 5, 0x01, kEnable},
};
// Unit 0 of a 16-bit row is the little-endian word of the first two image bytes, so bytes FF 2F
// read as 0x2FFF.
const OptionItem kWordItems[] = {{"Mode", 1, 4, 0, 0x3000, kMode}};
// Unit 150 lies beyond the 128 units the working copy keeps, so this item never shows or changes a
// value.
const OptionItem kFarItem[] = {{"Far", 1, 2, 150, 0x01, kEnable}};

// Makes a catalogue row of the test model current. `width` is the unit width in bits, `rom` the
// program image size, and `option` the option unit count. 8 or 16 bits give byte or word units,
// and rom 0x100 gives a 256-byte program image.
void SelectRow(int width, int rom, int option)
{
    SelectCatalogueRow({.model = QStringLiteral("VQ-TEST"), .width = width, .rom = rom, .option = option});
}

// A chip edited through the item-table editor; it records the modes it is
// called with.
class ItemChip : public BaseChip {
public:
    // Only the pointer and count are kept, so `items` must outlive the chip. That is why
    // cfgListGrowsWithItsRows keeps its vector static.
    explicit ItemChip(std::span<const OptionItem> items)
        : BaseChip(0)
    {
        m_pOptionItems = items.data();
        m_nOptionItemCount = int(items.size());
    }
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadNothing; }
    // Delegates the whole modal edit, including the write-back on OK, to the item-table editor.
    void EditOptions(platform::Controls& window) override { EditItemTableOptions(*this, window); }
    // Counts calls so a test can check that the dialog fills its entries exactly once when it is
    // built.
    void FillOptionEntries(QDialog*) override { ++fillCalls; }
    // Logs each mode before handing the change to the shared item-table handling. The tests see
    // mode 0 for every pick, even one that changes no loaded unit.
    void OnOptionEntryChange(QDialog* dialog, int mode) override
    {
        modes.append(mode);
        ApplyItemTableChoice(*this, dialog, mode);
    }

    int fillCalls = 0;
    QList<int> modes;
};

// A chip edited through the entry editor: entry 0 is a choice of bits 5..4
// of option byte 0, entry 1 the check boxes of its bits 0..3.
class EntryChip : public BaseChip {
public:
    EntryChip() : BaseChip(0) {}
    LoadResult LoadProgramFile(platform::Controls&, const ProgramFile&) override { return LoadNothing; }
    void EditOptions(platform::Controls& window) override
    {
        // Runs the entry editor modally; all edits happen in `work` through OnOptionEntryChange.
        CConfigDlg dialog;
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Only an accepted dialog writes back. The working copy replaces the option image, which
        // is then shown in the window, and the checksums are refreshed. Cancel leaves both the
        // image and the window as they were.
        std::copy_n(work.begin(), OptionImage().size(), OptionImage().begin());
        ShowOption(window);
        RefreshChecksums(window, false);
    }
    void FillOptionEntries(QDialog* dialog) override
    {
        // The dialog handed in is always a CConfigDlg here, so the cast result is used without a
        // check.
        auto* editor = qobject_cast<CConfigDlg*>(dialog);
        editor->AddEntry(QStringLiteral("LVR"));
        editor->AddEntry(QStringLiteral("Flags"));
    }
    void OnOptionEntryChange(QDialog* dialog, int mode) override
    {
        modes.append(mode);
        auto* editor = qobject_cast<CConfigDlg*>(dialog);
        const int entry = editor->SelectedEntry();
        // Mode 1 with no entry selected is the call made as the dialog opens. It loads the working
        // copy from the option buffer, as configOpens sees with modes {1} and work[0] 0x10.
        if (mode == 1 && entry < 0) {
            std::copy_n(GetOptionBuffer().begin(), GetOptionBuffer().size(), work.begin());
        } else if (mode == 1) {
            // Mode 1 with an entry selected shows that entry's controls and leaves the bytes
            // unchanged.
            editor->ShowEntryName(editor->EntryName(entry));
            if (entry == 0)
                editor->ShowChoices({"4.3V", "3.8V", "3.2V", "2.7V"}, int(*DecodeField(work[0], 0x30, 1)));
            for (int bit = 0; entry == 1 && bit < 4; ++bit)
                editor->ShowBit(bit, work[0] & (1u << bit));
        } else {
            // Any mode other than 1 encodes the selected control into `work` and redraws the
            // option text.
            if (entry == 0)
                work[0] = std::uint8_t(EncodeField(work[0], 0x30, std::uint32_t(editor->SelectedChoice()), 1));
            for (int bit = 0; entry == 1 && bit < 4; ++bit)
                work[0] = std::uint8_t(EncodeField(work[0], 1u << bit, editor->IsBitChecked(bit), 1));
            editor->ShowOptionText(work);
        }
    }

    // Working copy of the option bytes. It is four bytes long while EntryChip rows use two option
    // units.
    std::array<std::uint8_t, 4> work{};
    QList<int> modes;
};

template <class Chip>
Chip& MakeChip(Chip* chip)
{
    // `g_pChip` takes ownership, and any chip installed before is destroyed here.
    g_pChip.reset(chip);
    return *chip;
}

// An EntryChip of an 8-bit row with two option bytes, the first of them
// `optionBytes`, made the current chip.
EntryChip& MakeEntryChip(std::initializer_list<std::uint8_t> optionBytes)
{
    // Width 8, no program image, two option units. Units not listed in `optionBytes` keep their
    // default, which shows as FF.
    SelectRow(8, 0, 2);
    EntryChip& chip = MakeChip(new EntryChip);
    std::copy(optionBytes.begin(), optionBytes.end(), chip.OptionImage().begin());
    return chip;
}

QString PlainText(QWidget* edit)
{
    // The editor stores lines with '\n'. Converting them lets the expected strings use "\r\n"
    // throughout.
    return qobject_cast<QPlainTextEdit*>(edit)->toPlainText().replace('\n', QStringLiteral("\r\n"));
}

QString Cell(const CCfgListDlg& dialog, int row, int column)
{
    // Column 0 holds the item name and column 1 the label of its current choice, empty when no
    // choice matches.
    return dialog.ItemList()->item(row, column)->text();
}

QStringList ComboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void ClickRow(CCfgListDlg& dialog, int row, int column = 0)
{
    QTableWidget* list = dialog.ItemList();
    // The click lands on the cell centre in viewport coordinates, so the row must be scrolled into
    // view.
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

void ClickBelowRows(CCfgListDlg& dialog)
{
    QWidget* viewport = dialog.ItemList()->viewport();
    // A point 4 pixels above the viewport bottom hits no row only while the rows end above it, as
    // the short tables here do.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 4));
}

// Picks entry `index` in the drop-down list of the box, as a user does.
void PickChoice(QComboBox* box, int index)
{
    // Opens the real popup and clicks in it, so the pick arrives through the same signals a user
    // triggers rather than by setting the index.
    box->showPopup();
    QAbstractItemView* view = box->view();
    // On failure this QVERIFY returns from this helper only, and the caller goes on.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
}

void ClickLine(QListWidget* list, int line, Qt::KeyboardModifiers modifiers = {})
{
    // Ctrl as a modifier toggles the line's selection, which the tests use to try to clear a
    // selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(line)).center());
}

void ShowDialog(QDialog& dialog)
{
    dialog.show();
    // Mouse clicks and geometry checks need the window to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// The entry editor on the current chip, shown, with its entry list and choice list.
struct ShownEntryEditor {
    // The dialog is shown before any test clicks in it.
    ShownEntryEditor() { ShowDialog(dialog); }

    CConfigDlg dialog;
    // Declared after `dialog` so the dialog exists when these lookups run in the member
    // initialisers.
    QListWidget* entries = dialog.control<QListWidget>(CConfigDlg::kEntryListId);
    QListWidget* choices = dialog.control<QListWidget>(CConfigDlg::kChoiceListId);
};

// Runs `act` on the modal dialog that `open` starts, then leaves it with
// button `endWith` (1 OK, 2 Cancel).
template <class Dialog>
void RunModal(const std::function<void()>& open, const std::function<void(Dialog&)>& act, int endWith)
{
    // The timer fires inside the modal loop that `open` starts. `open` does not return until the
    // dialog closes, so the captured references stay valid.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // If no dialog of this type is modal, nothing is done.
        if (!dialog)
            return;
        act(*dialog);
        // Clicking the button closes the dialog unless `act` already did.
        if (dialog->isVisible())
            QTest::mouseClick(dialog->control(endWith), Qt::LeftButton);
        // Rejects as a last resort so that exec returns and `open` can finish.
        if (dialog->isVisible())
            dialog->reject();
    });
    open();
}

void SaveScreenshot(QWidget& widget, const char* name)
{
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    // The saved image is only an artefact; the check is only that saving succeeds.
    QVERIFY(widget.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + QLatin1String(name)));
}

}  // namespace

class TestOptionDialogs : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so each test starts with no chip installed and the previous
    // chip is gone before the static item vector is refilled.
    void cleanup() { g_pChip.reset(); }

    void cfgListOpensOnTheWorkingCopy()
    {
        SelectRow(8, 0, 8);
        ItemChip& chip = MakeChip(new ItemChip(kByteItems));
        // Eight option units but only three loaded, so the dialog's working copy and text cover
        // units 0..2.
        chip.m_nOptionUnits = 3;
        const std::array<std::uint8_t, 8> image{0xC1, 0x48, 0x00, 0xA3, 0xA4, 0x01, 0xA6, 0xA7};
        std::copy(image.begin(), image.end(), chip.OptionImage().begin());

        CCfgListDlg dialog;
        // Construction alone, with no show or exec, is enough to fill the table and the texts.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选项配置"));
        QCOMPARE(dialog.control<QPushButton>(1)->text(), QStringLiteral("确定"));
        QCOMPARE(dialog.control<QPushButton>(2)->text(), QStringLiteral("取消"));
        QVERIFY(dialog.control<QPushButton>(1)->isDefault());
        QCOMPARE(dialog.control<QLabel>(1083)->text(), QStringLiteral("VQ-TEST\r\nOption"));
        // Only the three loaded units appear, with no trailing space after the last byte.
        QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: C1 48 00"));
        QCOMPARE(dialog.LoadedUnits(), 3);
        QCOMPARE(dialog.findChild<QTableWidget*>("1500"), dialog.ItemList());
        QCOMPARE(dialog.findChild<QComboBox*>("1501"), dialog.ChoiceBox());
        QCOMPARE(dialog.ItemList()->horizontalHeaderItem(0)->text(), QStringLiteral("配置名称"));
        QCOMPARE(dialog.ItemList()->horizontalHeaderItem(1)->text(), QStringLiteral("配置选项"));
        QCOMPARE(dialog.ItemList()->rowCount(), 6);
        const QStringList names{"PROTECT", "OSC", "LVR", "RESET", "Debug mode", "Far"};
        // Unit 5 is not loaded, so "Far" shows nothing although the image holds 0x01 there.
        const QStringList labels{"Disable", "HRC, software configurable", "LVR 2.7V", "P52 as I/O", "Enable", ""};
        for (int row = 0; row < 6; ++row) {
            QCOMPARE(Cell(dialog, row, 0), names[row]);
            QCOMPARE(Cell(dialog, row, 1), labels[row]);
        }
        QVERIFY(dialog.ChoiceBox()->isHidden());
        // One fill when the dialog is built, and no entry-change call until the user picks.
        QCOMPARE(chip.fillCalls, 1);
        QVERIFY(chip.modes.isEmpty());
    }

    void cfgListEditsInPlace()
    {
        SelectRow(8, 0, 3);
        ItemChip& chip = MakeChip(new ItemChip(kByteItems));
        const std::array<std::uint8_t, 3> image{0xC1, 0x48, 0x00};
        std::copy(image.begin(), image.end(), chip.OptionImage().begin());
        CCfgListDlg dialog;
        ShowDialog(dialog);
        QComboBox* box = dialog.ChoiceBox();

        // The box opens over the choice cell whichever column was clicked,
        // with the cell's choice selected; opening it changes nothing.
        ClickRow(dialog, 1, 0);
        QVERIFY(box->isVisible());
        const QTableWidget* list = dialog.ItemList();
        const QRect cell = list->visualRect(list->model()->index(1, 1));
        // The box takes the rectangle of column 1 of the clicked row, mapped from viewport to
        // client-area coordinates, even when column 0 was clicked.
        QCOMPARE(box->geometry(), QRect(list->viewport()->mapTo(dialog.clientArea(), cell.topLeft()), cell.size()));
        QCOMPARE(ComboTexts(box), QStringList({"XOSC", "HRC", "HRC, software configurable"}));
        // 0xC1 gives OSC field 3, the third choice, index 2.
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(dialog.CurrentRow(), 1);
        QVERIFY(chip.modes.isEmpty());

        // A pick is encoded at once; the cell follows when the box moves on.
        PickChoice(box, 0);
        QCOMPARE(chip.modes, QList<int>{0});
        // XOSC (1) under mask 0xC0: 0xC1 keeps bit 0 and gets 0x40, giving 0x41.
        QCOMPARE(dialog.WorkBytes()[0], std::uint8_t(0x41));
        QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: 41 48 00"));
        SaveScreenshot(dialog, "cfglist_dialog.png");

        ClickRow(dialog, 3, 1);
        // The cell label is only refreshed once the box leaves the row.
        QCOMPARE(Cell(dialog, 1, 1), QStringLiteral("XOSC"));
        QCOMPARE(dialog.CurrentRow(), 3);
        QCOMPARE(ComboTexts(box), QStringList({"P52 as RESET", "P52 as I/O"}));
        // RESET on 0x48 gives field 1, index 1.
        QCOMPARE(box->currentIndex(), 1);
        const QRect place = box->geometry();

        ClickRow(dialog, 3, 0);
        QVERIFY(box->isVisible());
        // Clicking the row already open keeps the box in place and its index untouched.
        QCOMPARE(box->geometry(), place);
        QCOMPARE(box->currentIndex(), 1);

        ClickBelowRows(dialog);
        QVERIFY(box->isHidden());
        // Leaving all rows hides and empties the box without a new encode.
        QCOMPARE(box->count(), 0);
        QCOMPARE(Cell(dialog, 3, 1), QStringLiteral("P52 as I/O"));
        QCOMPARE(chip.modes, QList<int>{0});
        // The chip's image is still the old value because this dialog is never accepted.
        QCOMPARE(chip.OptionImage()[0], std::uint8_t(0xC1));
    }

    void cfgListChoiceBoxFollowsScrolling()
    {
        SelectRow(8, 0, 3);
        MakeChip(new ItemChip(kByteItems));
        CCfgListDlg dialog;
        ShowDialog(dialog);
        QTableWidget* list = dialog.ItemList();
        // Room for the header and three rows, so scrolling can move row 1 out of view.
        list->resize(list->width(), list->horizontalHeader()->height() + 3 * list->rowHeight(0));
        ClickRow(dialog, 1);
        QVERIFY(dialog.ChoiceBox()->isVisible());

        // Scrolling by two rows pushes row 1 above the viewport, and the box hides with it.
        list->verticalScrollBar()->setValue(2);
        QVERIFY(dialog.ChoiceBox()->isHidden());
        list->verticalScrollBar()->setValue(1);
        // Scrolling back reveals row 1 at the top, and the box returns over its new cell position.
        QVERIFY(dialog.ChoiceBox()->isVisible());
        const QRect cell = list->visualRect(list->model()->index(1, 1));
        QCOMPARE(dialog.ChoiceBox()->geometry().topLeft(), list->viewport()->mapTo(dialog.clientArea(), cell.topLeft()));
    }

    void cfgListCellWithoutChoice()
    {
        SelectRow(8, 0, 3);
        ItemChip& chip = MakeChip(new ItemChip(kByteItems));
        // 0x01 under mask 0xC0 gives field 0, and kOsc has no choice with value 0.
        chip.OptionImage()[0] = 0x01;  // OSC field 0 matches no choice
        CCfgListDlg dialog;
        ShowDialog(dialog);
        QCOMPARE(Cell(dialog, 1, 1), QString());
        ClickRow(dialog, 1);
        // With no matching choice the box opens with nothing selected.
        QCOMPARE(dialog.ChoiceBox()->currentIndex(), -1);
        ClickRow(dialog, 0);
        // Opening and leaving the box without a pick leaves the cell empty and encodes nothing.
        QCOMPARE(Cell(dialog, 1, 1), QString());
        QVERIFY(chip.modes.isEmpty());
    }

    void cfgListWordUnits()
    {
        SelectRow(16, 0, 2);
        ItemChip& chip = MakeChip(new ItemChip(kWordItems));
        // Bytes FF 2F 34 12 form the words 0x2FFF and 0x1234.
        const std::array<std::uint8_t, 4> image{0xFF, 0x2F, 0x34, 0x12};
        std::copy(image.begin(), image.end(), chip.OptionImage().begin());
        platform::MemoryControls window;
        RunModal<CCfgListDlg>(
            [&] { chip.EditOptions(window); },
            [&](CCfgListDlg& dialog) {
                QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: 2FFF 1234 "));
                QCOMPARE(Cell(dialog, 0, 1), QStringLiteral("Mode 2"));
                ClickRow(dialog, 0);
                PickChoice(dialog.ChoiceBox(), 1);
                // Mode 1 under mask 0x3000 turns 0x2FFF into 0x1FFF.
                QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: 1FFF 1234 "));
            },
            1);
        QCOMPARE(chip.modes, QList<int>{0});
        const std::array<std::uint8_t, 4> expected{0xFF, 0x1F, 0x34, 0x12};
        // The word is stored back little-endian as bytes FF 1F.
        QVERIFY(std::equal(expected.begin(), expected.end(), chip.OptionImage().begin()));
        QCOMPARE(window.text(1275), QStringLiteral("00H: 1FFF 1234 "));
    }

    void cfgListOkWritesTheLoadedUnits()
    {
        SelectRow(8, 0, 8);
        ItemChip& chip = MakeChip(new ItemChip(kByteItems));
        chip.m_nOptionUnits = 3;
        const std::array<std::uint8_t, 8> image{0xC1, 0x48, 0x00, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
        std::copy(image.begin(), image.end(), chip.OptionImage().begin());
        platform::MemoryControls window;
        // Sets a window control before the modal run. The checksum texts checked at the end come
        // from this window.
        window.setChecked(1284, true);
        RunModal<CCfgListDlg>(
            [&] { chip.EditOptions(window); },
            [&](CCfgListDlg& dialog) {
                ClickRow(dialog, 1);
                PickChoice(dialog.ChoiceBox(), 0);  // XOSC
                ClickRow(dialog, 4);
                PickChoice(dialog.ChoiceBox(), 1);  // Debug mode: Disable
                ClickRow(dialog, 5);
                PickChoice(dialog.ChoiceBox(), 0);  // unit 5 is not loaded: nothing
                dialog.WorkBytes()[5] = 0x00;       // past the loaded units: never written back
            },
            1);
        // All three picks are reported, including the one on unit 5, which changes nothing.
        QCOMPARE(chip.modes, QList<int>({0, 0, 0}));
        // Unit 0 becomes 0x41, unit 2 gets the Disable bit 0x80, and units 3..7 keep their bytes
        // because only three units were loaded.
        const std::array<std::uint8_t, 8> expected{0x41, 0x48, 0x80, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
        QVERIFY(std::equal(expected.begin(), expected.end(), chip.OptionImage().begin()));
        QCOMPARE(window.text(1275), QStringLiteral("00H: 41 48 80 "));
        QCOMPARE(window.text(1024), QStringLiteral("0x0442"));  // 0x41 + 0x48 + 0x80 + 0xA3 + ... + 0xA7
        QCOMPARE(window.text(1280), QStringLiteral("0x0000"));  // mode 0: the program checksum of no program
    }

    void cfgListCancelWritesNothing()
    {
        SelectRow(8, 0, 3);
        ItemChip& chip = MakeChip(new ItemChip(kByteItems));
        const std::array<std::uint8_t, 3> image{0xC1, 0x48, 0x00};
        std::copy(image.begin(), image.end(), chip.OptionImage().begin());
        platform::MemoryControls window;
        window.setText(1275, QStringLiteral("unchanged"));
        // Same pick as on OK, but ended with Cancel.
        RunModal<CCfgListDlg>(
            [&] { chip.EditOptions(window); },
            [&](CCfgListDlg& dialog) {
                ClickRow(dialog, 1);
                PickChoice(dialog.ChoiceBox(), 0);
                QCOMPARE(dialog.WorkBytes()[0], std::uint8_t(0x41));
            },
            2);
        QCOMPARE(chip.modes, QList<int>{0});
        QVERIFY(std::equal(image.begin(), image.end(), chip.OptionImage().begin()));
        QCOMPARE(window.text(1275), QStringLiteral("unchanged"));
        // Checksums are not refreshed on Cancel, so the field stays empty.
        QCOMPARE(window.text(1024), QString());
    }

    void cfgListWorkingCopyIsBounded()
    {
        SelectRow(8, 0, 200);
        ItemChip& chip = MakeChip(new ItemChip(kFarItem));
        // 0x5A in all 200 units shows which bytes the dialog writes back.
        std::fill(chip.OptionImage().begin(), chip.OptionImage().end(), 0x5A);
        platform::MemoryControls window;
        RunModal<CCfgListDlg>(
            [&] { chip.EditOptions(window); },
            [&](CCfgListDlg& dialog) {
                // 200 option units are capped at 128 in the working copy.
                QCOMPARE(dialog.LoadedUnits(), 128);
                // Seven line breaks mean eight lines, 16 units each.
                QCOMPARE(PlainText(dialog.control(1395)).count(QStringLiteral("\r\n")), 7);
                QCOMPARE(Cell(dialog, 0, 1), QString());
                ClickRow(dialog, 0);
                PickChoice(dialog.ChoiceBox(), 0);
                // Zeroes the whole working copy, yet only its first 128 bytes can reach the image.
                std::fill(dialog.WorkBytes().begin(), dialog.WorkBytes().end(), 0x00);
            },
            1);
        QCOMPARE(chip.modes, QList<int>{0});
        const auto image = chip.OptionImage();
        QVERIFY(std::all_of(image.begin(), image.begin() + 128, [](std::uint8_t b) { return b == 0x00; }));
        QVERIFY(std::all_of(image.begin() + 128, image.end(), [](std::uint8_t b) { return b == 0x5A; }));
    }

    void cfgListUnitsInTheProgramImage()
    {
        // A 256-byte program image and no separate option units. The option byte sits in the
        // program image instead.
        SelectRow(8, 0x100, 0);
        ItemChip& chip = MakeChip(new ItemChip(std::span(kByteItems).first(1)));
        chip.m_bOptionInProgram = true;
        chip.m_nConfigAddress = 0xF0;
        chip.m_nConfigBytes = 1;
        platform::MemoryControls window;
        RunModal<CCfgListDlg>(
            [&] { chip.EditOptions(window); },
            [&](CCfgListDlg& dialog) {
                // The single unit is read from program address 0xF0, which holds FF like the rest
                // of the image.
                QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: FF"));
                ClickRow(dialog, 0);
                PickChoice(dialog.ChoiceBox(), 0);  // PROTECT: Enable
                // PROTECT Enable is field 0, so bit 0 clears: FF becomes FE.
                QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: FE"));
            },
            1);
        const auto program = chip.ProgramImage();
        QCOMPARE(program[0xF0], std::uint8_t(0xFE));
        // Only address 0xF0 changed; the other 255 bytes are still FF.
        QCOMPARE(std::count(program.begin(), program.end(), std::uint8_t(0xFF)), 0xFF);
        // 256 bytes at 16 per line give 16 lines, the last starting at 00F0H.
        QCOMPARE(window.lines(1002).size(), 16);
        QVERIFY(window.lines(1002)[15].startsWith(QStringLiteral("00F0H: FE FF ")));
        QCOMPARE(window.text(1008), QStringLiteral("0xFEFF"));  // 255 x 0xFF + 0xFE
    }

    // 宋体 9 pt: a 499 x 380 client area, 18-pixel rows and a 265-pixel list
    // that shows the header and 13 rows; OK and Cancel at y 340.
    void cfgListGrowsWithItsRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<int>("listHeight");
        QTest::addColumn<int>("buttonTop");
        QTest::newRow("short table keeps the template size") << 3 << 380 << 265 << 340;
        QTest::newRow("table that fills the list") << 13 << 380 << 265 << 340;
        // Past 13 rows the list is 18 pixels for each row plus two more rows: 14 rows give 288 and
        // 24 give 468.
        QTest::newRow("one row more: 16 rows high") << 14 << 403 << 288 << 363;
        QTest::newRow("long table: 26 rows high") << 24 << 583 << 468 << 543;
    }
    void cfgListGrowsWithItsRows()
    {
        QFETCH(int, rows);
        QFETCH(int, clientHeight);
        QFETCH(int, listHeight);
        QFETCH(int, buttonTop);
        // Static because the chip keeps only a pointer into it; it is refilled for each data row.
        static std::vector<OptionItem> items;
        items.assign(std::size_t(rows), OptionItem{"PROTECT", 1, 2, 0, 0x01, kEnable});
        SelectRow(8, 0, 1);
        MakeChip(new ItemChip(items));
        CCfgListDlg dialog;

        QCOMPARE(dialog.ItemList()->rowHeight(0), 18);
        // The client area is always 115 pixels taller than the list, for example 288 + 115 = 403.
        QCOMPARE(dialog.clientArea()->height(), clientHeight);
        QCOMPARE(dialog.ItemList()->geometry(), QRect(10, 65, 479, listHeight));
        // The buttons sit 10 pixels below the list bottom: 65 + 288 + 10 = 363.
        QCOMPARE(dialog.control(1)->geometry(), QRect(303, buttonTop, 86, 28));
        QCOMPARE(dialog.control(2)->geometry(), QRect(401, buttonTop, 86, 28));
        ShowDialog(dialog);
        // Once shown, the dialog's own height equals its client area height.
        QCOMPARE(dialog.height(), clientHeight);
        if (rows == 24)
            SaveScreenshot(dialog, "cfglist_dialog_tall.png");
    }

    void configOpens()
    {
        EntryChip& chip = MakeEntryChip({0x10, 0x05});
        CConfigDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选项配置"));
        // Unlike the table editor's label, here the model and "Option" are separated by a space.
        QCOMPARE(dialog.control<QLabel>(1393)->text(), QStringLiteral("VQ-TEST Option"));
        QCOMPARE(dialog.control<QLabel>(-1)->text(), QStringLiteral("选项值："));
        QCOMPARE(ListTexts(dialog.control<QListWidget>(1391)), QStringList({"LVR", "Flags"}));
        QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: 10 05 "));
        // The one opening call, mode 1 with no entry, has loaded `work` from the image.
        QCOMPARE(chip.modes, QList<int>{1});
        QCOMPARE(chip.work[0], std::uint8_t(0x10));
        for (int id : {1392, 1394})
            QVERIFY(dialog.control(id)->isHidden());
        const platform::DialogBaseUnits& units = dialog.baseUnits();
        for (int bit = 0; bit < 8; ++bit) {
            QVERIFY(dialog.control(CConfigDlg::BitCheckId(bit))->isHidden());
            QVERIFY(dialog.control(CConfigDlg::BitLabelId(bit))->isHidden());
            QCOMPARE(dialog.control<QLabel>(CConfigDlg::BitLabelId(bit))->text(), QString::number(bit));
            // In dialog units, bit 7 sits leftmost at x 110 and each lower bit 16 units to the
            // right, so bit 0 is at 222. Labels are one unit right of their box and 8 units above
            // it.
            QCOMPARE(dialog.control(CConfigDlg::BitCheckId(bit))->geometry(),
                     units.toPixels(QRect(110 + 16 * (7 - bit), 67, 8, 10)));
            QCOMPARE(dialog.control(CConfigDlg::BitLabelId(bit))->geometry(),
                     units.toPixels(QRect(111 + 16 * (7 - bit), 59, 8, 8)));
        }
    }

    void configChoiceEntry()
    {
        EntryChip& chip = MakeEntryChip({0x10, 0x05});
        auto [dialog, entries, choices] = ShownEntryEditor();

        ClickLine(entries, 0);
        // Selecting an entry makes a second mode-1 call, which shows the entry's controls.
        QCOMPARE(chip.modes, QList<int>({1, 1}));
        QVERIFY(dialog.control(1394)->isVisible());
        QCOMPARE(dialog.control<QLabel>(1394)->text(), QStringLiteral("LVR"));
        QVERIFY(choices->isVisible());
        QCOMPARE(ListTexts(choices), QStringList({"4.3V", "3.8V", "3.2V", "2.7V"}));
        // 0x10 gives field 1, so "3.8V" is selected.
        QCOMPARE(dialog.SelectedChoice(), 1);

        ClickLine(choices, 2);
        // Picking choice 2 makes a mode-0 call that encodes 0x20 and redraws the bytes.
        QCOMPARE(chip.modes, QList<int>({1, 1, 0}));
        QCOMPARE(chip.work[0], std::uint8_t(0x20));
        QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: 20 05 "));
        SaveScreenshot(dialog, "config_dialog.png");

        // A click on the choice shown picks it again; the right button picks nothing.
        chip.work[0] = 0x00;
        ClickLine(choices, 2);
        QCOMPARE(chip.modes, QList<int>({1, 1, 0, 0}));
        // Clicking the shown choice re-encodes it, so the cleared byte gets 0x20 again.
        QCOMPARE(chip.work[0], std::uint8_t(0x20));
        QTest::mouseClick(choices->viewport(), Qt::RightButton, {}, choices->visualItemRect(choices->item(2)).center());
        QCOMPARE(chip.modes, QList<int>({1, 1, 0, 0}));

        // The keyboard changes the choice as a click does.
        QTest::keyClick(choices, Qt::Key_Down);
        // Down moves from choice 2 to 3 and encodes 0x30, which adds one more mode-0 call.
        QCOMPARE(chip.work[0], std::uint8_t(0x30));
        // Clearing the selection picks nothing.
        ClickLine(choices, 3, Qt::ControlModifier);
        QCOMPARE(dialog.SelectedChoice(), -1);
        // The Ctrl-click that clears the selection adds no call, so work stays 0x30.
        QCOMPARE(chip.modes, QList<int>({1, 1, 0, 0, 0}));
        QCOMPARE(chip.work[0], std::uint8_t(0x30));
        // Nothing reaches the image until the dialog is accepted.
        QCOMPARE(chip.OptionImage()[0], std::uint8_t(0x10));
    }

    void configBitEntry()
    {
        // 0x15 has bits 0, 2 and 4 set. Only bits 0..3 belong to the Flags entry.
        EntryChip& chip = MakeEntryChip({0x15});
        auto [dialog, entries, choices] = ShownEntryEditor();

        ClickLine(entries, 0);
        ClickLine(entries, 1);
        // The opening call plus one mode-1 call for each selected entry.
        QCOMPARE(chip.modes, QList<int>({1, 1, 1}));
        QVERIFY(choices->isHidden());
        // Switching to the bit entry empties and hides the choice list.
        QCOMPARE(choices->count(), 0);
        QCOMPARE(dialog.control<QLabel>(1394)->text(), QStringLiteral("Flags"));
        for (int bit = 0; bit < 8; ++bit) {
            QCOMPARE(dialog.control(CConfigDlg::BitCheckId(bit))->isVisible(), bit < 4);
            QCOMPARE(dialog.control(CConfigDlg::BitLabelId(bit))->isVisible(), bit < 4);
            QCOMPARE(dialog.IsBitChecked(bit), bit == 0 || bit == 2);
        }
        SaveScreenshot(dialog, "config_dialog_bits.png");

        QTest::mouseClick(dialog.control(CConfigDlg::BitCheckId(1)), Qt::LeftButton);
        QCOMPARE(chip.modes, QList<int>({1, 1, 1, 0}));
        // Checking bit 1 of 0x15 gives 0x17.
        QCOMPARE(chip.work[0], std::uint8_t(0x17));
        // The second unit was never set by MakeEntryChip and shows FF.
        QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: 17 FF "));

        // Back to the choice entry: every check box hides again.
        ClickLine(entries, 0);
        QVERIFY(choices->isVisible());
        // 0x17 has bits 5..4 equal to 01, so choice 1 is selected again.
        QCOMPARE(dialog.SelectedChoice(), 1);
        for (int bit = 0; bit < 8; ++bit)
            QVERIFY(dialog.control(CConfigDlg::BitCheckId(bit))->isHidden());
        QCOMPARE(chip.modes, QList<int>({1, 1, 1, 0, 1}));

        // The keyboard selects entries as a click does.
        QTest::keyClick(entries, Qt::Key_Down);
        // Only the new selection is checked here, not the mode log.
        QCOMPARE(dialog.SelectedEntry(), 1);
        QVERIFY(choices->isHidden());
        QVERIFY(dialog.control(CConfigDlg::BitCheckId(0))->isVisible());
    }

    // Once an entry is selected, no click or key empties the entry list: the
    // entry's controls stay and a choice picked then is encoded.
    void configEntryListKeepsItsSelection_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("click below the entries") << 0;
        QTest::newRow("Ctrl+click on the entry") << 1;
        QTest::newRow("Ctrl+Space") << 2;
    }
    void configEntryListKeepsItsSelection()
    {
        QFETCH(int, way);
        EntryChip& chip = MakeEntryChip({0x10, 0x05});
        auto [dialog, entries, choices] = ShownEntryEditor();
        ClickLine(entries, 0);
        // Each way is an attempt to clear the entry list selection.
        if (way == 0)
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, QPoint(10, entries->viewport()->height() - 4));
        else if (way == 1)
            ClickLine(entries, 0, Qt::ControlModifier);
        else
            QTest::keyClick(entries, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(dialog.SelectedEntry(), 0);
        QVERIFY(choices->isVisible());
        QCOMPARE(dialog.SelectedChoice(), 1);
        // None of the attempts made a new call, so the entry's controls stay as they were.
        QCOMPARE(chip.modes, QList<int>({1, 1}));

        ClickLine(choices, 3);
        QCOMPARE(chip.modes, QList<int>({1, 1, 0}));
        // Choice 3 on 0x10 sets bits 5..4 to 11, giving 0x30.
        QCOMPARE(chip.work[0], std::uint8_t(0x30));
        QCOMPARE(PlainText(dialog.control(1395)), QStringLiteral("00H: 30 05 "));
    }

    void configOkAndCancel_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("OK") << 1;
        QTest::newRow("Cancel") << 2;
    }
    void configOkAndCancel()
    {
        QFETCH(int, button);
        EntryChip& chip = MakeEntryChip({0x10, 0x05});
        platform::MemoryControls window;
        RunModal<CConfigDlg>(
            [&] { chip.EditOptions(window); },
            [&](CConfigDlg& dialog) {
                // 1391 is the entry list and 1392 the choice list, as configOpens shows.
                ClickLine(dialog.control<QListWidget>(1391), 0);
                ClickLine(dialog.control<QListWidget>(1392), 3);
            },
            button);
        // The working copy holds the pick whichever button ends the dialog.
        QCOMPARE(chip.work[0], std::uint8_t(0x30));
        QCOMPARE(chip.OptionImage()[0], std::uint8_t(button == 1 ? 0x30 : 0x10));
        QCOMPARE(chip.OptionImage()[1], std::uint8_t(0x05));
        // Only OK shows the option text in the window; Cancel leaves that control empty.
        QCOMPARE(window.text(1275), button == 1 ? QStringLiteral("00H: 30 05 ") : QString());
    }
};

// Creates the application object that the widgets need and runs every private slot, calling
// cleanup after each one.
QTEST_MAIN(TestOptionDialogs)
#include "tst_option_dialogs.moc"
