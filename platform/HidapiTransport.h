#pragma once

#include "HidTransport.h"

namespace platform {

// HID devices through hidapi's hidraw back end.
class HidapiTransport : public HidTransport {
public:
    HidapiTransport();

    QStringList enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidHandle> open(const QString& path) override;
};

}  // namespace platform
