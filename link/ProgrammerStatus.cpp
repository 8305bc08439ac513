/*
 * Decodes the programmer's multi-report status reply into a ProgrammerStatus record and keeps the
 * last record for every thread. DecodeStatusReply reads both reports through ReplyReader, picks a
 * decoding by the identity bytes, and asks its callback for the version text when the reply has no
 * version number. The class codes and sizes that the reply lacks come from the catalogue through
 * FindCatalogueModel and FillImageTypeFromCatalogue. The accessors copy the whole record under one
 * mutex, so a reader gets the old record or the new one, never a mix.
 */
#include "ProgrammerStatus.h"

#include "chip/catalogue/McuTypeCatalog.h"

#include <algorithm>
#include <cstring>
#include <mutex>

std::atomic<int> g_nFoundModelIndex{-1};

namespace {

std::mutex g_statusMutex;
ProgrammerStatus g_ProgrammerStatus;

// Reads the collected reply by report byte numbers: report 1 bytes 1..64,
// then report 2 bytes 1..64.
class ReplyReader {
public:
    // Byte numbers count from 1 within each report: for report 0, byte(1) is reply[0]; for report
    // 1 the base is 63, so byte(17) is reply[80].
    explicit ReplyReader(const ReportBuffer& reply, int report = 0) : m_reply(reply), m_base(report * 64 - 1) {}

    std::uint8_t byte(int index) const { return m_reply[m_base + index]; }
    // Big-endian from the first byte number; le16 and le32 read the same bytes the other way
    // round, so 0x12 0x34 gives 0x1234 here and 0x3412 there.
    std::uint16_t be16(int index) const { return std::uint16_t(byte(index) << 8 | byte(index + 1)); }
    std::uint32_t be32(int index) const { return std::uint32_t(be16(index)) << 16 | be16(index + 2); }
    std::uint16_t le16(int index) const { return std::uint16_t(byte(index + 1) << 8 | byte(index)); }
    std::uint32_t le32(int index) const { return std::uint32_t(le16(index + 2)) << 16 | le16(index); }

    template <std::size_t N, class T>
    void copy(int index, std::array<T, N>& destination) const
    {
        std::memcpy(destination.data(), m_reply.data() + m_base + index, N);
    }

private:
    const ReportBuffer& m_reply;
    int m_base;
};

template <std::size_t N>
void setText(std::array<char, N>& field, const QString& text)
{
    // The field is zero-filled first, so a shorter text ends in a zero; a text of N or more
    // characters is cut to N and has no terminator.
    field.fill(0);
    const QByteArray bytes = text.left(int(N)).toLatin1();
    std::memcpy(field.data(), bytes.constData(), std::size_t(bytes.size()));
}

void insertAt(QString& text, int index, QChar c)
{
    // Clamping appends the character when the text is too short: DottedVersion(5) gives "5." and
    // then "5..".
    text.insert(std::min(index, int(text.size())), c);
}

ProgrammerIdentity identityOf(const ReplyReader& first)
{
    // A zero first identity byte means no identity was sent; otherwise the bytes are compared with
    // the two known identities, and any other identity is taken as the current firmware.
    if (first.byte(protocol::kIdentityOffset) == 0)
        return ProgrammerIdentity::None;
    std::array<char, protocol::kIdentityLength> identity;
    first.copy(protocol::kIdentityOffset, identity);
    if (std::memcmp(identity.data(), protocol::kIdentityOlder, identity.size()) == 0)
        return ProgrammerIdentity::Older;
    if (std::memcmp(identity.data(), protocol::kIdentityBootloader, identity.size()) == 0)
        return ProgrammerIdentity::Bootloader;
    return ProgrammerIdentity::Current;
}

void decodeOlder(const ReplyReader& first, ProgrammerStatus& status)
{
    status.m_nHardwareVersion = first.be16(20);
    first.copy(28, status.m_szImageModel);
    status.m_nImageProgramSum = first.be16(56);
    status.m_nImageOptionSum = first.be16(58);
}

void decodeVersions(const ReplyReader& first, ProgrammerStatus& status)
{
    status.m_nHardwareVersion = first.be16(20);
    status.m_nFirmwareVersion = first.be32(22);
    first.copy(26, status.m_abDeviceInfo);
}

// The first report's numbers are big-endian and the second's little-endian. Each 16-bit rolling
// unit is widened into a 32-bit element; the start, end, current and extra units begin at bytes
// 23, 31, 39 and 51, two bytes apart.
void decodeImage(const ReplyReader& first, const ReplyReader& second, ProgrammerStatus& status)
{
    first.copy(38, status.m_szImageModel);
    status.m_nImageClass = first.byte(52);
    status.m_nImageSubClass = first.byte(53);
    status.m_wImageFlags = first.be16(54);
    status.m_nImageProgramSum = first.be16(56);
    status.m_nImageOptionSum = first.be16(58);
    status.m_nImageDataSum = first.be16(60);
    status.m_nImageThirdClass = first.byte(62);

    second.copy(1, status.m_szImagePackage);
    status.m_nRollUnitCount = second.byte(17);
    status.m_nRollIncrement = std::int8_t(second.byte(18));
    status.m_nRollAddress = second.le32(19);
    for (int unit = 0; unit < 4; ++unit) {
        status.m_RollStartUnits[unit] = second.le16(23 + 2 * unit);
        status.m_RollEndUnits[unit] = second.le16(31 + 2 * unit);
        status.m_RollCurrentUnits[unit] = second.le16(39 + 2 * unit);
        status.m_awImageExtra[unit] = second.le16(51 + 2 * unit);
    }
    status.m_nSuccessCount = second.le32(47);
}

}  // namespace

std::optional<DecodedStatus> DecodeStatusReply(const ReportBuffer& reply,
                                               const std::function<bool(VersionText&)>& queryVersionText)
{
    const ReplyReader first(reply);
    const ReplyReader second(reply, 1);
    DecodedStatus decoded;
    decoded.identity = identityOf(first);
    ProgrammerStatus& status = decoded.record;
    if (decoded.identity != ProgrammerIdentity::None)
        first.copy(protocol::kIdentityOffset, status.m_szIdentity);

    switch (decoded.identity) {
    case ProgrammerIdentity::None:
        // Without an identity, the hardware version is fixed at 100, which is shown as "1.0.0".
        status.m_nHardwareVersion = 100;
        decoded.bootloaderMode = true;
        if (!queryVersionText(status.m_szVersionText))
            return std::nullopt;
        status.m_nFirmwareVersion = 1;
        break;
    case ProgrammerIdentity::Older:
        decodeOlder(first, status);
        if (!queryVersionText(status.m_szVersionText))
            return std::nullopt;
        // The third character of the version text decides: " V2.1" gives 1, and " V1.9" gives 0.
        // Through int8_t, bytes above 0x7F become negative and also give 0.
        status.m_nFirmwareVersion = std::int8_t(status.m_szVersionText[2]) >= '2' ? 1 : 0;
        decoded.rollingCodeAllowed = !FixedText(status.m_szVersionText).startsWith(QLatin1String(" V2.0"));
        break;
    case ProgrammerIdentity::Bootloader:
        decodeVersions(first, status);
        decoded.bootloaderMode = true;
        setText(status.m_szVersionText, QStringLiteral("Bootloader ") + DottedVersion(status.m_nFirmwareVersion));
        break;
    case ProgrammerIdentity::Current:
        decodeVersions(first, status);
        // This decoding does not set the ROM, option and EEPROM sizes or the instruction width;
        // they stay 0 until FillImageTypeFromCatalogue sets them.
        decodeImage(first, second, status);
        setText(status.m_szVersionText, FirmwareVersionText(status.m_nFirmwareVersion));
        break;
    }
    return decoded;
}

QString FixedText(const char* text, int width)
{
    const char* end = static_cast<const char*>(std::memchr(text, 0, std::size_t(width)));
    return QString::fromLatin1(text, end ? int(end - text) : width);
}

QString DottedVersion(std::uint32_t number)
{
    QString text = QString::number(number);
    insertAt(text, 1, QLatin1Char('.'));
    insertAt(text, 3, QLatin1Char('.'));
    return text;
}

QString FirmwareVersionText(std::uint32_t number)
{
    QString text = DottedVersion(number);
    insertAt(text, 6, QLatin1Char(' '));
    return text;
}

int FindCatalogueModel(const QString& model)
{
    if (model.isEmpty() || g_nMcuTypeCount <= 0)
        return -1;
    // step % count visits rows 1..count-1 and then row 0, and the earlier check on the count keeps
    // it from dividing by zero. The first prefix match wins: with three rows that match in rows 0
    // and 2, the result is 2.
    for (int step = 1; step <= g_nMcuTypeCount; ++step) {
        const int row = step % g_nMcuTypeCount;
        if (g_McuTypeCatalog.text(MCU_Model, row).startsWith(model, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

void FillImageTypeFromCatalogue(ProgrammerStatus& status, int row)
{
    // Each catalogue number is cast to its field's width, so a class above 255 keeps only its low
    // byte.
    status.m_nImageClass = std::uint8_t(McuNumber(MCU_Class, row));
    status.m_nImageSubClass = std::uint8_t(McuNumber(MCU_SubClass, row));
    status.m_nImageThirdClass = std::uint8_t(McuNumber(MCU_ThirdClass, row));
    status.m_nImageRomSize = std::uint32_t(McuNumber(ROM_Size, row));
    status.m_nImageOptionSize = std::uint16_t(McuNumber(Option_Size, row));
    status.m_nImageEepromSize = std::uint16_t(McuNumber(EEPROM_Size, row));
    status.m_nImageInsWidth = std::uint8_t(McuNumber(MCU_InsWidth, row));
}

ProgrammerStatus CurrentProgrammerStatus()
{
    std::lock_guard lock(g_statusMutex);
    // The caller gets a copy, so later SetProgrammerStatus calls do not change a record it already
    // holds.
    return g_ProgrammerStatus;
}

void SetProgrammerStatus(const ProgrammerStatus& status)
{
    std::lock_guard lock(g_statusMutex);
    g_ProgrammerStatus = status;
}
