#pragma once

#include "platform/TemplateDialog.h"

#include <cstdint>

struct RollingCodeSettings;

// Hexadecimal digits (either case) to a number; "" gives 0, other
// characters are skipped. More than 16
// significant digits give the largest value, above every range.
std::uint64_t ParseHexU64(const QString& text);

// The rolling-code settings: on or off, number of units, address, start and
// end values and increment. OK checks them and stores them in g_RollingCode;
// Cancel, Escape and the close box leave it unchanged. Needs a current chip.
class CRollDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int IDC_ENABLE = 1222;
    static constexpr int IDC_DISABLE = 1075;
    static constexpr int IDC_UNITS_1 = 1224;
    static constexpr int IDC_UNITS_2 = 1049;
    static constexpr int IDC_UNITS_3 = 1050;
    static constexpr int IDC_UNITS_4 = 1051;
    static constexpr int IDC_ADDRESS = 1053;
    static constexpr int IDC_ADDRESS_RANGE = 1269;
    static constexpr int IDC_START_VALUE = 1263;
    static constexpr int IDC_START_RANGE = 1266;
    static constexpr int IDC_END_VALUE = 1264;
    static constexpr int IDC_END_RANGE = 1267;
    static constexpr int IDC_INCREMENT = 1070;
    static constexpr int IDC_INFO = 1220;
    static constexpr int IDC_OK = 1073;
    static constexpr int IDC_CANCEL = 1072;

    explicit CRollDlg(QWidget* parent = nullptr);

    // OnInitDialog, then the modal run.
    int DoModal();
    void OnInitDialog();
    void OnOK();
    void OnRollEnable();
    void OnRollDisable();
    void OnRollUnitsRadio(int units);

    // Dialog data.
    int m_nEnableRadio = 1;  // 0 on, 1 off
    int m_nUnitRadio = -1;   // 0..3 for 1..4 units
    QString m_strAddress;
    QString m_strStartValue;
    QString m_strEndValue;
    QString m_strIncrement;
    std::uint64_t m_nUnitMax = 0xFF;
    std::uint64_t m_nValueMax = 0;
    std::uint32_t m_nMinAddress = 0;
    std::uint32_t m_nAddressEnd = 0;

private:
    void ApplyRollEnableState();
    void EnableRollControls(bool enable);
    void UpdateRollUnitCount(int units);
    void UpdateData(bool saveAndValidate);
    void ShowValueRanges();
    int unitBits() const;
    // The checks of OK in their order: the first refusal, or nullptr with
    // `record` filled.
    const char16_t* Validate(RollingCodeSettings& record) const;
};
