// The settings file: its INI text read into the settings, whose values must
// stay in their ranges whatever the text holds.

#include "fuzz/support/FuzzSupport.h"

#include "platform/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Settings defaults;
    const platform::Settings read =
        platform::ReadSettingsText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (read.usbVendorId == 0)
        fuzz::Violated("vendor id 0, which matches every device, is never used");
    if (read.usbVendorIdRefused && read.usbVendorId != defaults.usbVendorId)
        fuzz::Violated("a refused vendor id leaves the default");
    if (read.hidReadTimeoutMs < 1 || read.hidReadTimeoutMs > 60000)
        fuzz::Violated("the read time-out lies in 1..60000 ms");
    if (read.updateServerUrl != read.updateServerUrl.trimmed())
        fuzz::Violated("the server address is trimmed");
    return 0;
}
