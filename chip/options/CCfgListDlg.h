#pragma once

#include "OptionCodec.h"
#include "platform/TemplateDialog.h"

#include <array>
#include <cstdint>
#include <span>

class QComboBox;
class QTableWidget;

// The table-driven option editor: one row per item of the current chip's
// option item table, the choice column edited in place through a drop-down
// box. It edits a working copy of the chip's option units; the chip's
// OnOptionEntryChange encodes each pick into it and the chip's EditOptions
// writes it back on OK.
class CCfgListDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kItemListId = 1500;
    static constexpr int kChoiceBoxId = 1501;
    static constexpr int kCaptionId = 1083;
    static constexpr int kOptionTextId = 1395;

    explicit CCfgListDlg(QWidget* parent = nullptr);

    // The row the choice box edits; -1 before the first click on a row.
    int CurrentRow() const { return m_nCurrentRow; }
    // The entry selected in the choice box; -1 for none.
    int SelectedChoice() const;

    // The whole working copy, and the part of it loaded from the chip.
    std::span<std::uint8_t> WorkBytes() { return m_abWorkBytes; }
    std::span<const std::uint8_t> LoadedBytes() const;
    int LoadedUnits() const { return m_nLoadedUnits; }

    // Hex text of the first `count` units of `bytes` into edit 1395.
    void ShowOptionText(int count, std::span<const std::uint8_t> bytes);

    // The list control 1500 and the choice box 1501, made at initialisation.
    QTableWidget* ItemList() const { return m_listItems; }
    QComboBox* ChoiceBox() const { return m_comboChoice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateItemList();
    void FitListToItems(int itemCount);
    void FillRows();
    void OnClickList(int row);
    void OnScrollList();
    void CommitCell();
    void PlaceChoiceBox();

    QComboBox* m_comboChoice;
    QTableWidget* m_listItems;
    std::array<std::uint8_t, kOptionWorkBytes> m_abWorkBytes{};
    int m_nLoadedUnits = 0;
    int m_nUnitBytes = 0;
    bool m_bComboShown = false;
    int m_nCurrentRow = -1;
};
