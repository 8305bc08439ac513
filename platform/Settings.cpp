/*
 * Reads the program's INI settings file into a Settings value, checking each number against its
 * range so a bad entry leaves the default. One process-wide copy is kept behind a mutex.
 * settings() reads the file on first use and returns a copy, reloadSettings rereads the file, and
 * setSettings replaces the copy outright.
 */
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

QMutex g_mutex;
// Empty until the first settings() call or a replacement; only accessed while g_mutex is held.
std::optional<Settings> g_settings;

// Accepts decimal and 0x-prefixed hexadecimal text.
std::optional<uint> readNumber(const QSettings& file, const QString& key)
{
    if (!file.contains(key))
        return std::nullopt;
    bool ok = false;
    // Base 0 reads "0x1209" as 4617 as well as plain decimal; text that is not a whole number
    // leaves ok false.
    const uint value = file.value(key).toString().trimmed().toUInt(&ok, 0);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

// Exactly 32 hexadecimal digits.
void readBlock(const QSettings& file, const QString& key, std::array<std::uint8_t, 16>& block)
{
    const QByteArray text = file.value(key).toString().trimmed().toLatin1();
    const QByteArray bytes = QByteArray::fromHex(text);
    // A missing key gives empty text and fails the length check. Comparing the re-encoded bytes
    // with the text rejects characters that fromHex would skip over.
    if (text.size() != 32 || bytes.size() != 16 || bytes.toHex().compare(text, Qt::CaseInsensitive) != 0)
        return;
    std::copy(bytes.begin(), bytes.end(), block.begin());
}

}  // namespace

const char kUsbVendorIdKey[] = "Programmer/UsbVendorId";

Settings ReadSettingsFile(const QString& path)
{
    Settings result;
    // A missing file reports size 0 and reads as empty, so every field keeps its default.
    if (QFileInfo(path).size() > kMaxSettingsFileBytes)
        return result;
    const QSettings file(path, QSettings::IniFormat);
    // Values above 0xFFFF, such as 0x10000, keep the default; 0 is flagged as refused instead of
    // being used.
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
    // Passing the default as the fallback keeps it when the key is missing.
    result.useSimulator = file.value(QStringLiteral("Programmer/Simulator"), result.useSimulator).toBool();
    result.updateServerUrl = file.value(QStringLiteral("Update/ServerUrl")).toString().trimmed();
    readBlock(file, QStringLiteral("Project/CipherKey"), result.projectCipherKey);
    readBlock(file, QStringLiteral("Project/CipherIv"), result.projectCipherIv);
    if (const auto start = readNumber(file, QStringLiteral("Project/ScrambleStart")); start && *start <= 0xFF)
        result.projectScrambleStart = std::uint8_t(*start);
    return result;
}

QString settingsFilePath()
{
    return QDir::current().filePath(QStringLiteral("benchhost.ini"));
}

Settings settings()
{
    QMutexLocker lock(&g_mutex);
    if (!g_settings)
        g_settings = ReadSettingsFile(settingsFilePath());
    return *g_settings;
}

void reloadSettings()
{
    // The file is read before locking, so other threads are not held up by disk access.
    const Settings fresh = ReadSettingsFile(settingsFilePath());
    QMutexLocker lock(&g_mutex);
    g_settings = fresh;
}

void setSettings(const Settings& replacement)
{
    QMutexLocker lock(&g_mutex);
    g_settings = replacement;
}

}  // namespace platform
