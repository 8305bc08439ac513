#pragma once

#include "platform/TemplateDialog.h"

class SNChip;

// Control identifiers of the SN option dialog.
namespace sndlg {
inline constexpr int OptionWordsLabel = 1076;
inline constexpr int OptionText = 1077;
inline constexpr int Security = 1078;
inline constexpr int NoiseFilter = 1079;
inline constexpr int LowPower = 1080;  // also "P54 Big Drive"
inline constexpr int FcpuLabel = 1081;
inline constexpr int Fcpu = 1082;
inline constexpr int Caption = 1083;
inline constexpr int HighClk = 1084;
inline constexpr int WatchDog = 1085;
inline constexpr int Lvd = 1086;
inline constexpr int P5Sink = 1087;
inline constexpr int Cancel = 1097;
inline constexpr int HighClkLabel = 1102;
inline constexpr int WatchDogLabel = 1107;
inline constexpr int LvdLabel = 1110;
inline constexpr int ResetPinLabel = 1114;
inline constexpr int ResetPinGroup = 1120;
inline constexpr int PortPin = 1121;  // first radio of the reset pin pair
inline constexpr int Ok = 1122;
inline constexpr int ResetPin = 1123;
inline constexpr int StrongPortDrive = 1130;  // "P53 Big Drive"
inline constexpr int P5SinkLabel = 1176;
}  // namespace sndlg

// Option dialog of the SN family: edits the working copies g_wSnOptionWord0
// and g_wSnOptionWord1 of the chip that opened it, never the image. Every
// change of a control goes to the current chip's OnOptionEntryChange(dialog, 0),
// which reads the controls through choice().
class Csn_configDlg final : public platform::TemplateDialog {
    Q_OBJECT
public:
    explicit Csn_configDlg(SNChip& chip, QWidget* parent = nullptr);

    void setOptionText(const QString& text);

private:
    void OnControlChange(int id) override;
};
