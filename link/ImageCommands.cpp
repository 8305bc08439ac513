/*
 * Builds the programming-class requests for the rolling-code settings and for deleting a stored
 * image in g_OutReport, exchanges each with WriteReport and ReadReport, and checks the reply.
 * FirmwareBuildOf reads a hexadecimal build number out of the version text.
 */
#include "ImageCommands.h"

#include "protocol/ByteFields.h"
#include "HidDevice.h"
#include "protocol/ImageProtocol.h"

#include "chip/core/ChipSettings.h"

#include <algorithm>

using namespace bytefields;

namespace {

void SetRequest(std::uint8_t code)
{
    g_OutReport.fill(0);
    g_OutReport[1] = protocol::kClassProgramming;
    g_OutReport[2] = code;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Both replies are awaited for the read time-out of the settings; a time-out
// is a communication failure (-2), for the deletion a failed deletion.

TransferResult SendRollingCodeSettings(const RollingCodeSettings& rollingCode)
{
    if (!g_HidDevice.isOpen())
        return TransferResult::CommunicationFailure;
    SetRequest(protocol::kCodeRollingCode);  // bytes 23..30 and 34..64 are 0
    g_OutReport[3] = protocol::kRollingCodeParameter;
    g_OutReport[4] = rollingCode.m_nUnitCount;
    putBe16(g_OutReport, 5, rollingCode.m_nAddress);
    for (int i = 0; i < 4; ++i) {
        putBe16(g_OutReport, 7 + 2 * i, rollingCode.m_StartUnits[i]);
        putBe16(g_OutReport, 15 + 2 * i, rollingCode.m_EndUnits[i]);
    }
    g_OutReport[31] = std::uint8_t(rollingCode.m_nIncrement);
    // The address's upper two bytes follow at 32 and 33, high byte first.
    g_OutReport[32] = std::uint8_t(rollingCode.m_nAddress >> 24);
    g_OutReport[33] = std::uint8_t(rollingCode.m_nAddress >> 16);
    if (!WriteReport() || !ReadReport())
        return TransferResult::CommunicationFailure;
    // A reply other than the rolling-code code of the programming reply class is Mismatch, not a
    // communication failure.
    const bool acknowledged = g_InReport[1] == protocol::replyClass(protocol::kClassProgramming)
                              && g_InReport[2] == protocol::kCodeRollingCode;
    return acknowledged ? TransferResult::Success : TransferResult::Mismatch;
}

bool DeleteStoredImage(std::uint8_t imageNumber)
{
    SetRequest(protocol::kCodeDeleteImage);  // bytes 4..63 are 0
    g_OutReport[3] = imageNumber;
    if (!WriteReport() || !ReadReport())
        return false;
    // Confirmed only when the reply holds kDeletedReply byte for byte at kDeletedReplyOffset.
    return std::equal(std::begin(protocol::kDeletedReply), std::end(protocol::kDeletedReply),
                      g_InReport.begin() + protocol::kDeletedReplyOffset);
}

std::uint64_t FirmwareBuildOf(const VersionText& versionText)
{
    constexpr int kFirst = 7;
    std::uint64_t build = 0;
    // For the characters "301" from index 7 on: 3, then 3*16+0 = 48, then 48*16+1 = 769, that is
    // 0x301. A zero byte or any other non-hex character ends the number, and no digit at all gives
    // 0.
    for (int i = kFirst; i < int(versionText.size()); ++i) {
        const int digit = HexDigit(versionText[i]);
        if (digit < 0)
            break;
        build = build * 16 + std::uint64_t(digit);
    }
    return build;
}
