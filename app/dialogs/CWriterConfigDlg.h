#pragma once

#include "platform/TemplateDialog.h"

#include <cstdint>

// The offline programming settings: count limit, upload and read-out bans,
// beeper, steps, package, image number, mode, channels, voltage and speed.
// The list handlers write the settings at once; OK stores the rest.
class CWriterConfigDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int IDC_LIMIT = 1078;
    static constexpr int IDC_NO_UPLOAD = 1079;
    static constexpr int IDC_NO_READ_OUT = 1080;
    static constexpr int IDC_LIMIT_COUNT = 1396;
    static constexpr int IDC_PACKAGE_LIST = 1399;
    static constexpr int IDC_PACKAGE_NOTES = 1400;
    static constexpr int IDC_FIRST_STEP = 1401;  // 1401..1407: steps bits 1..7
    static constexpr int IDC_IMAGE_NUMBER = 1408;
    static constexpr int IDC_MODE = 1409;
    static constexpr int IDC_CHANNELS = 1410;
    static constexpr int IDC_VOLTAGE = 1411;
    static constexpr int IDC_SPEED = 1412;
    static constexpr int IDC_BEEPER = 1414;

    explicit CWriterConfigDlg(QWidget* parent = nullptr);

    // OnInitDialog, then the modal run. Needs a current chip.
    int DoModal();
    void OnInitDialog();
    void OnOK();
    void OnLimitCheck();
    void OnPackageSelChange();
    void OnImageNumberSelChange();
    void OnModeSelChange();
    void OnChannelSelChange();
    void OnVoltageSelChange();
    void OnSpeedSelChange();

    // Dialog data.
    bool m_bLimit = false;
    bool m_bNoUpload = false;
    bool m_bNoReadOut = false;
    bool m_bBeeper = false;
    std::uint32_t m_nLimitCount = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Members to controls (false) or controls to members (true); false when
    // the limit text is refused, after the message.
    bool UpdateData(bool saveAndValidate);
    int selection(int id) const;
    QString selectedText(int id) const;
    void select(int id, int index);
    void showNotes(int package);
};
