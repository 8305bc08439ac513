// The settings file: its INI text read into the settings, whose values must
// stay in their ranges whatever the text holds.

#include "fuzz/support/FuzzSupport.h"

#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir* g_folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    g_folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A new name for every input: the INI reader caches files by name.
    static quint64 inputNumber = 0;
    const QString path = g_folder->filePath(QStringLiteral("settings-%1.ini").arg(++inputNumber));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        fuzz::Violated("the input could not be written to the temporary folder");
    file.close();
    const platform::Settings defaults;
    const platform::Settings read = platform::ReadSettingsFile(path);
    QFile::remove(path);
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
