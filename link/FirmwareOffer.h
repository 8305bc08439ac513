#pragma once

#include <cstdint>
#include <functional>

// Offers a newer firmware image: only for a programmer whose firmware
// version is above 2100000, reads the image's version and, when it is
// higher, asks the user. True when the user agreed.
bool FirmwareOfferAccepted(std::uint32_t programmerVersion, const std::function<std::uint32_t()>& localFirmwareVersion);
