#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

QMutex g_mutex;
std::optional<Settings> g_settings;

using IniValues = QHash<QString, QString>;

// "Section/Key" to value.
IniValues readIniValues(const QByteArray& text)
{
    IniValues values;
    QString section;
    for (const QByteArray& rawLine : text.split('\n')) {
        const qsizetype comment = rawLine.indexOf(';');
        const QString line = QString::fromUtf8(comment < 0 ? rawLine : rawLine.left(comment)).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        if (equals < 0 || key.isEmpty())
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2).trimmed();
        values.insert(section + u'/' + key, value);
    }
    return values;
}

// Accepts decimal and 0x-prefixed hexadecimal text.
std::optional<uint> readNumber(const IniValues& file, const QString& key)
{
    const auto found = file.constFind(key);
    if (found == file.constEnd())
        return std::nullopt;
    bool ok = false;
    const uint value = found->toUInt(&ok, 0);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

// Exactly 32 hexadecimal digits.
void readBlock(const IniValues& file, const QString& key, std::array<std::uint8_t, 16>& block)
{
    const QByteArray text = file.value(key).toLatin1();
    const QByteArray bytes = QByteArray::fromHex(text);
    if (text.size() != 32 || bytes.size() != 16 || bytes.toHex().compare(text, Qt::CaseInsensitive) != 0)
        return;
    std::copy(bytes.begin(), bytes.end(), block.begin());
}

Settings readFile()
{
    QFile file(settingsFilePath());
    if (file.size() > kMaxSettingsFileBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return ReadSettingsText(file.readAll());
}

}  // namespace

const char kUsbVendorIdKey[] = "Programmer/UsbVendorId";

Settings ReadSettingsText(const QByteArray& text)
{
    Settings result;
    const IniValues file = readIniValues(text);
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
    if (const auto simulator = file.constFind(QStringLiteral("Programmer/Simulator")); simulator != file.constEnd())
        result.useSimulator = QVariant(*simulator).toBool();
    result.updateServerUrl = file.value(QStringLiteral("Update/ServerUrl"));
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
