#pragma once

#include "protocol/Protocol.h"
#include "ReportLayer.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

// What the programmer last reported about itself and its stored image.
// Texts are 8-bit and zero-terminated only when shorter than their field.
struct ProgrammerStatus {
    std::array<char, 16> m_szIdentity{};
    std::array<std::uint8_t, 12> m_abDeviceInfo{};
    std::uint32_t m_nHardwareVersion = 0;
    std::uint32_t m_nFirmwareVersion = 0;  // 0 or 1 for the programmers without a version number
    VersionText m_szVersionText{};
    std::array<char, 14> m_szImageModel{};
    std::uint8_t m_nImageClass = 0;
    std::uint8_t m_nImageSubClass = 0;
    std::uint8_t m_nImageThirdClass = 0;
    std::uint32_t m_nImageRomSize = 0;
    std::uint16_t m_nImageOptionSize = 0;
    std::uint16_t m_nImageEepromSize = 0;
    std::uint8_t m_nImageInsWidth = 0;
    std::array<char, 16> m_szImagePackage{};
    std::uint32_t m_nImageProgramSum = 0;
    std::uint32_t m_nImageOptionSum = 0;
    std::uint32_t m_nImageDataSum = 0;
    std::uint16_t m_wImageFlags = 0;  // bit 8 upload allowed, bit 10 read-out allowed, bit 11 beeper
    std::uint8_t m_nRollUnitCount = 0;
    std::uint32_t m_nRollAddress = 0;
    std::array<std::uint32_t, 4> m_RollStartUnits{};
    std::array<std::uint32_t, 4> m_RollEndUnits{};
    std::array<std::uint32_t, 4> m_RollCurrentUnits{};
    std::int8_t m_nRollIncrement = 0;
    std::uint32_t m_nSuccessCount = 0;
    std::array<std::uint16_t, 4> m_awImageExtra{};
};

constexpr std::uint16_t kImageFlagUploadAllowed = 1u << 8;
constexpr std::uint16_t kImageFlagReadOutAllowed = 1u << 10;

enum class ProgrammerIdentity { None, Older, Bootloader, Current };

// A decoded status reply and what it means beside the record.
struct DecodedStatus {
    ProgrammerIdentity identity = ProgrammerIdentity::None;
    ProgrammerStatus record;
    bool bootloaderMode = false;
    bool rollingCodeAllowed = true;  // false for the older firmware " V2.0"
};

// Decodes a collected status reply (g_StatusReply layout). The programmers
// without identity and with the older one give their version text through
// `queryVersionText`; nullopt when that request failed.
std::optional<DecodedStatus> DecodeStatusReply(const ReportBuffer& reply,
                                               const std::function<bool(VersionText&)>& queryVersionText);

// A fixed-width 8-bit text: up to the first zero byte, at most `width` bytes.
QString FixedText(const char* text, int width);
template <std::size_t N>
QString FixedText(const std::array<char, N>& text)
{
    return FixedText(text.data(), int(N));
}

// The decimal digits of `number` with a point inserted at index 1 and at
// index 3 (appended where the text is shorter): 2100000 gives "2.1.00000".
QString DottedVersion(std::uint32_t number);
// The dotted version with a blank inserted at index 6: 2100000 gives "2.1.00 000".
QString FirmwareVersionText(std::uint32_t number);

// The catalogue row whose model name begins with `model` (ignoring case),
// searched from the second row on and the first row last; -1 when none or
// when `model` is empty.
int FindCatalogueModel(const QString& model);
// Class codes and sizes of catalogue row `row` into the record.
void FillImageTypeFromCatalogue(ProgrammerStatus& status, int row);

// The record of the last successful query, shared with the workers.
ProgrammerStatus CurrentProgrammerStatus();
void SetProgrammerStatus(const ProgrammerStatus& status);

// The MCU list entry found for the stored model by the last query, -1 when none.
extern std::atomic<int> g_nFoundModelIndex;
