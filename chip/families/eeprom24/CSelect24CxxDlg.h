#pragma once

#include "platform/TemplateDialog.h"

class QComboBox;

// Asks for the size of a 24Cxx device and writes its name and byte count into
// the selected catalogue row (MCU_Model and ROM_Size). OK does nothing until
// a size is chosen; Cancel writes nothing.
class CSelect24CxxDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kSizeListId = 1084;

    explicit CSelect24CxxDlg(QWidget* parent = nullptr);

    QComboBox* SizeList() const { return m_sizeList; }

private:
    void OnOK();

    QComboBox* m_sizeList;
};

// Shows CSelect24CxxDlg modally on the UI thread; a caller on another thread
// waits for it.
void Select24CxxModel();
