/*
 * Turns a status record into the lines of the programmer information list and fills that list. In
 * bootloader mode only the two version lines appear. Otherwise checksums, the rolling-code
 * settings and the success count follow.
 */
#include "StatusView.h"

#include "resources/ControlIds.h"

#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"

namespace {

// The rolling-code value of four units: 16-bit digits for 16-bit words,
// else 8-bit digits.
QString rollValue(const char* label, const std::array<std::uint32_t, 4>& units, bool wideUnits)
{
    // Unit 3 is the most significant. Each unit is masked to 16 bits, so the units {0x1234,
    // 0x5678, 0, 0} give 0x56781234.
    if (wideUnits) {
        std::uint64_t value = 0;
        for (int unit = 3; unit >= 0; --unit)
            value = value << 16 | (units[unit] & 0xFFFF);
        return QString::asprintf("%s0x%llX", label, static_cast<unsigned long long>(value));
    }
    std::uint32_t value = 0;
    // Narrow units are not masked: {0x12, 0x34, 0x56, 0x78} gives 0x78563412, and a unit above
    // 0xFF adds into the next byte.
    for (int unit = 3; unit >= 0; --unit)
        value = value * 256 + units[unit];
    return QString::asprintf("%s0x%X", label, value);
}

}  // namespace

QStringList ProgrammerStatusLines(const ProgrammerStatus& status, bool bootloaderMode)
{
    QStringList lines;
    lines << QStringLiteral("硬件版本：") + DottedVersion(status.m_nHardwareVersion);
    lines << QStringLiteral("固件版本：") + FixedText(status.m_szVersionText);
    if (bootloaderMode)
        return lines;

    lines << QStringLiteral("MCU名称：") + FixedText(status.m_szImageModel);
    lines << QStringLiteral("MCU封装：") + FixedText(status.m_szImagePackage);
    lines << QString::asprintf("程序校验和：0x%04X", status.m_nImageProgramSum);
    // The reply decoding does not set these sizes, and a zero size leaves its checksum line out.
    if (status.m_nImageOptionSize != 0)
        lines << QString::asprintf("选项校验和：0x%04X", status.m_nImageOptionSum);
    if (status.m_nImageEepromSize != 0)
        lines << QString::asprintf("数据校验和：0x%04X", status.m_nImageDataSum);

    if (status.m_nRollUnitCount == 0) {
        lines << QStringLiteral("滚动码：关");
    } else {
        lines << QString::asprintf("滚动码：开    首地址：0x%04X", status.m_nRollAddress);
        // The increment is an int8_t promoted to int, so a negative increment prints with its
        // sign, such as -1.
        lines << QString::asprintf("地址个数：%d    增量：%d", status.m_nRollUnitCount, status.m_nRollIncrement);
        // Only an instruction width of 16 selects 16-bit units; any other width, 0 included, gives
        // 8-bit units.
        const bool wideUnits = status.m_nImageInsWidth == 16;
        lines << rollValue("滚动码初始值：", status.m_RollStartUnits, wideUnits);
        lines << rollValue("滚动码当前值：", status.m_RollCurrentUnits, wideUnits);
        lines << rollValue("滚动码结束值：", status.m_RollEndUnits, wideUnits);
    }
    lines << QString::asprintf("当前烧录成功计数：%d", int(status.m_nSuccessCount));
    return lines;
}

void ShowProgrammerStatus(platform::Controls& controls)
{
    controls.setFont(IDC_PROGRAMMER_INFO, platform::makeFont(QStringLiteral("幼圆"), 15, 500));
    controls.clearList(IDC_PROGRAMMER_INFO);
    // Reads a snapshot copy of the shared record together with the global bootloader flag.
    const QStringList lines = ProgrammerStatusLines(CurrentProgrammerStatus(), g_bBootloaderMode);
    for (const QString& line : lines)
        controls.addLine(IDC_PROGRAMMER_INFO, line);
}
