#include "Settings.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <optional>

namespace platform {

namespace {

QMutex g_mutex;
std::optional<Settings> g_settings;

// Accepts decimal and 0x-prefixed hexadecimal text.
std::optional<uint> readNumber(const QSettings& file, const QString& key)
{
    if (!file.contains(key))
        return std::nullopt;
    bool ok = false;
    const uint value = file.value(key).toString().trimmed().toUInt(&ok, 0);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

Settings readFile()
{
    Settings result;
    const QSettings file(settingsFilePath(), QSettings::IniFormat);
    if (const auto vendor = readNumber(file, QLatin1String(kUsbVendorIdKey)); vendor && *vendor <= 0xFFFF) {
        if (*vendor == 0)
            result.usbVendorIdRefused = true;
        else
            result.usbVendorId = std::uint16_t(*vendor);
    }
    if (const auto timeout = readNumber(file, QStringLiteral("Programmer/ReadTimeoutMs")); timeout && *timeout > 0
        && *timeout <= 60000)
        result.hidReadTimeoutMs = int(*timeout);
    if (const auto start = readNumber(file, QStringLiteral("Chips/IrScrambleStart")); start && *start <= 0xFF)
        result.irScrambleStart = std::uint8_t(*start);
    result.useSimulator = file.value(QStringLiteral("Programmer/Simulator"), result.useSimulator).toBool();
    return result;
}

}  // namespace

const char kUsbVendorIdKey[] = "Programmer/UsbVendorId";

QString settingsFilePath()
{
    return QDir::current().filePath(QStringLiteral("benchhost.ini"));
}

Settings settings()
{
    QMutexLocker lock(&g_mutex);
    if (!g_settings)
        g_settings = readFile();
    return *g_settings;
}

void reloadSettings()
{
    const Settings fresh = readFile();
    QMutexLocker lock(&g_mutex);
    g_settings = fresh;
}

void setSettings(const Settings& replacement)
{
    QMutexLocker lock(&g_mutex);
    g_settings = replacement;
}

}  // namespace platform
