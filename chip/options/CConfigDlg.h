#pragma once

#include "platform/TemplateDialog.h"

#include <QStringList>

#include <cstdint>
#include <span>

class QItemSelection;
class QListWidget;

// The entry-list option editor: the current chip fills the list of its
// option entries; selecting an entry lets the chip show either the entry's
// choices or the bit check boxes it uses. The working copy belongs to the
// chip, which is told of every user change through OnOptionEntryChange.
class CConfigDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kEntryListId = 1391;
    static constexpr int kChoiceListId = 1392;
    static constexpr int kCaptionId = 1393;
    static constexpr int kEntryNameId = 1394;
    static constexpr int kOptionTextId = 1395;
    // Check box and label of bit b (0..7): 1382 - b and 1390 - b.
    static constexpr int BitCheckId(int bit) { return 1382 - bit; }
    static constexpr int BitLabelId(int bit) { return 1390 - bit; }

    explicit CConfigDlg(QWidget* parent = nullptr);

    // Entry list 1391.
    void AddEntry(const QString& name);
    int SelectedEntry() const;  // -1 for none
    QString EntryName(int entry) const;

    // The controls of the selected entry, shown by the chip. Filling them
    // never counts as a user change.
    void ShowEntryName(const QString& name);
    void ShowChoices(const QStringList& labels, int selected);
    int SelectedChoice() const;  // -1 for none
    void ShowBit(int bit, bool checked);
    bool IsBitChecked(int bit) const;
    // The same by check box (1375..1382), for entries whose boxes are not
    // those of their bit numbers; the box's label is box + 8.
    void ShowBox(int box, bool checked);
    bool IsBoxChecked(int box) const;

    // Hex text of the chip's m_nOptionSize units of `bytes` into edit 1395.
    void ShowOptionText(std::span<const std::uint8_t> bytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnControlChange(int id) override;
    QListWidget* List(int id) const;
    void OnSelChangeEntryList(const QItemSelection& deselected);
    void OnChoiceSelectionChanged();
    void OnChoiceClicked();

    bool m_bFilling = false;  // the chip or the dialog is filling controls
    int m_nChoiceAtPress = -1;  // the choice selected when a button went down on list 1392
};
