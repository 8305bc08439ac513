#pragma once

#include "FlOptionCodec.h"
#include "platform/TemplateDialog.h"

class BaseChip;

// Option dialog of U83_Series: option words 0 and 1 in two check boxes and
// five lists. The chip's OnOptionEntryChange fills it when it opens and
// encodes every change into g_wFlOptionWord0 and 1.
class Cfl1123_configDlg final : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTitle = 1076;
    static constexpr int kOptionText = 1180;
    static constexpr int kProtected = 1078;
    static constexpr int kEnableWdt = 1079;
    static constexpr int kPorTime = 1084;
    static constexpr int kCpuClock = 1085;
    static constexpr int kWdtTime = 1086;
    static constexpr int kXoutClock = 1087;
    static constexpr int kVbus = 1231;
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    explicit Cfl1123_configDlg(BaseChip& chip, QWidget* parent = nullptr);

    // The fields the check boxes and lists show.
    U83OptionFields Fields() const;
    void SetFields(const U83OptionFields& fields);
    void SetOptionText(const QString& text);

private:
    void OnControlChange(int id) override;

    BaseChip& m_chip;
};
