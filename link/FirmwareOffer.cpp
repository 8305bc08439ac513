/*
 * Offers newer firmware only when three things hold: the programmer's version exceeds 2100000, a
 * version reader is given and returns a strictly higher number, and the user presses OK.
 */
#include "FirmwareOffer.h"

#include "platform/Desktop.h"

namespace {

constexpr std::uint32_t kFirmwareOfferMinimum = 2100000;

}  // namespace

bool FirmwareOfferAccepted(std::uint32_t programmerVersion, const std::function<std::uint32_t()>& localFirmwareVersion)
{
    if (programmerVersion <= kFirmwareOfferMinimum || !localFirmwareVersion)
        return false;
    if (localFirmwareVersion() <= programmerVersion)
        return false;
    return platform::messageBox(QStringLiteral("检测到新版本固件，是否更新？"), QStringLiteral("提示"),
                                platform::MessageButtons::OkCancel)
           == platform::MessageAnswer::Ok;
}
