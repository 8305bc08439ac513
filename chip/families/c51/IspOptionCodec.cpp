#include "IspOptionCodec.h"

namespace {

std::uint8_t WithBit(std::uint8_t byte, std::uint8_t bit, bool set)
{
    return set ? std::uint8_t(byte | bit) : std::uint8_t(byte & ~bit);
}

}  // namespace

IspOptionFields DecodeIspOptions(IspOptionBytes bytes)
{
    return {
        .ispProtect = (bytes.isp & kIspProtectBit) != 0,
        .ispArea = bytes.isp & kIspAreaMask,
        .userCodeProtect = (bytes.protect & kUserCodeProtectBit) != 0,
        .hardLock = (bytes.protect & kHardLockBit) != 0,
        .strongDrive = (bytes.protect & kStrongDriveBit) != 0,
        .resetEnable = (bytes.protect & kResetEnableBit) != 0,
    };
}

IspOptionBytes EncodeIspOptions(const IspOptionFields& fields, IspOptionBytes bytes, bool withStrongDrive)
{
    std::uint8_t isp = WithBit(bytes.isp, kIspProtectBit, fields.ispProtect);
    if (fields.ispArea >= 0 && fields.ispArea <= kIspAreaMask)
        isp = std::uint8_t((isp & ~kIspAreaMask) | fields.ispArea);

    std::uint8_t protect = bytes.protect;
    protect = WithBit(protect, kUserCodeProtectBit, fields.userCodeProtect);
    protect = WithBit(protect, kHardLockBit, fields.hardLock);
    protect = WithBit(protect, kResetEnableBit, fields.resetEnable);
    if (withStrongDrive)
        protect = WithBit(protect, kStrongDriveBit, fields.strongDrive);
    return {isp, protect};
}

QString IspOptionBytesText(IspOptionBytes bytes)
{
    return QString::asprintf("%02X %02X ", bytes.isp, bytes.protect);
}
