#pragma once

#include "FlOptionCodec.h"
#include "platform/TemplateDialog.h"

class BaseChip;

// Option dialog of E53_Series: option words 0 and 1 in lists, check boxes
// and radio pairs. The chip's OnOptionEntryChange fills it when it opens
// and encodes every change into g_wFlOptionWord0 and 1.
class Cfl_configDlg final : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTitle = 1083;
    static constexpr int kOptionText = 1077;
    static constexpr int kSecurity = 1078;
    static constexpr int kWdt = 1079;
    static constexpr int kSchmitt = 1080;
    static constexpr int kOscillator = 1082;
    static constexpr int kLowVoltage = 1084;
    static constexpr int kIrcMode = 1085;
    static constexpr int kPwrtWdt = 1086;
    static constexpr int kInstructionPeriod = 1087;
    static constexpr int kIob4Pin = 1088;        // pair 1088, 1089
    static constexpr int kIob3Pin = 1090;        // pair 1090, 1091
    static constexpr int kPowerMode = 1092;      // pair 1092, 1093
    static constexpr int kReadPort = 1094;       // pair 1094, 1095
    static constexpr int kIob3OpenDrain = 1232;  // pair 1232, 1233
    static constexpr int kWord1Bit11 = 1231;
    static constexpr int kOk = 1096;
    static constexpr int kCancel = 1097;

    explicit Cfl_configDlg(BaseChip& chip, QWidget* parent = nullptr);

    // The fields the lists, check boxes and radio pairs show.
    E53OptionFields Fields() const;
    void SetFields(const E53OptionFields& fields);
    void SetOptionText(const QString& text);

private:
    void OnControlChange(int id) override;

    BaseChip& m_chip;
};
