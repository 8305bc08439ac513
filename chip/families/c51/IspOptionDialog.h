#pragma once

#include "IspOptionCodec.h"
#include "platform/TemplateDialog.h"

#include <array>

// Control identifiers of the ISP option dialogs.
namespace ispdlg {
inline constexpr int Title = 1083;
inline constexpr int OptionWordsLabel = 1076;
inline constexpr int OptionText = 1077;
inline constexpr int UserCodeProtect = 1078;
inline constexpr int ResetEnable = 1079;
inline constexpr int HardLock = 1080;
inline constexpr int IspAreaGroup = 1081;
inline constexpr int Cancel1527 = 1097;
inline constexpr int IspProtect = 1130;
inline constexpr int StrongDrive = 1181;
inline constexpr int OkButton1527 = 1208;
inline constexpr int IspArea1527 = 1216;  // radios 1216..1219
inline constexpr int IspArea1619 = 1253;  // radios 1253..1256
inline constexpr int OkButton1619 = 1257;
inline constexpr int Cancel1619 = 1258;
}  // namespace ispdlg

// What tells the two dialogs' templates apart.
struct IspDialogLayout {
    int ispAreaFirstId;
    std::array<const char*, 4> ispAreaTexts;
    int okId;
    int cancelId;
    bool strongDrive;  // has check box 1181
};

// The part the two ISP option dialogs share: the switch check boxes, the ISP
// area radios, the option bytes text, OK and Cancel. A click on a switch or
// an ISP area radio hands the controls to the chip (SyncWithChip(false)).
class IspOptionDialog : public platform::TemplateDialog {
    Q_OBJECT
public:
    // The fields the controls show; the strong drive only where check box 1181 is.
    IspOptionFields Fields() const;
    void SetFields(const IspOptionFields& fields);
    void SetOptionText(const QString& text);

protected:
    IspOptionDialog(const IspDialogLayout& layout, QWidget* parent);

    // Title from the selected catalogue row, then the chip fills the controls.
    // The most derived constructor calls it.
    void OnInitDialog();
    // The chip's exchange with this dialog.
    virtual void SyncWithChip(bool toDialog) = 0;

private:
    void OnControlChange(int id) override;

    const IspDialogLayout m_layout;
};
