#pragma once

#include "ElanOptionCodec.h"
#include "platform/TemplateDialog.h"

// What the three option dialogs of the family share: the caption line, the
// option-words text, OK and Cancel, and the exchange of choice fields with
// their lists, check boxes and radio groups. Every change the user makes
// hands the controls to the chip that opened the dialog (SyncWithChip(false)).
class ElanOptionDialog : public platform::TemplateDialog {
    Q_OBJECT
public:
    // Field to control (decode) or control to field (encode).
    void ExchangeChoice(const ElanChoiceField& field, ElanWords& words, bool toDialog);
    void Exchange(const std::vector<ElanChoiceField>& fields, ElanWords& words, bool toDialog);
    void SetOptionText(const QString& text);

protected:
    ElanOptionDialog(const platform::DialogLayout& layout, int okId, QWidget* parent);

    // Caption line from the selected catalogue row, then the chip fills the
    // controls. The most derived constructor calls it.
    void OnInitDialog();
    virtual void SyncWithChip(bool toDialog) = 0;

private:
    void OnControlChange(int id) override;
};
