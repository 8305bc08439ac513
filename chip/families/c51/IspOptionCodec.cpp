/*
 * Converts the two ISP option bytes to and from IspOptionFields, and formats them as hex text.
 * Encoding starts from the caller's current bytes and changes only bits that have a field, so
 * kBlankListingBit and any other bit pass through unchanged; decoding ignores them too.
 */
#include "IspOptionCodec.h"

#include "chip/options/BitField.h"

IspOptionFields DecodeIspOptions(IspOptionBytes bytes)
{
    return {
        .ispProtect = (bytes.isp & kIspProtectBit) != 0,
        .ispArea = int(FieldOf(bytes.isp, kIspAreaMask)),
        .userCodeProtect = (bytes.protect & kUserCodeProtectBit) != 0,
        .hardLock = (bytes.protect & kHardLockBit) != 0,
        .strongDrive = (bytes.protect & kStrongDriveBit) != 0,
        .resetEnable = (bytes.protect & kResetEnableBit) != 0,
    };
}

IspOptionBytes EncodeIspOptions(const IspOptionFields& fields, IspOptionBytes bytes, bool withStrongDrive)
{
    std::uint8_t isp = WithFlag(bytes.isp, kIspProtectBit, fields.ispProtect);
    // An area of -1, the value for an unchecked radio group, fails this test and leaves the area
    // bits as they were.
    if (fields.ispArea >= 0 && fields.ispArea <= kIspAreaMask)
        isp = WithField(isp, kIspAreaMask, unsigned(fields.ispArea));

    std::uint8_t protect = bytes.protect;
    protect = WithFlag(protect, kUserCodeProtectBit, fields.userCodeProtect);
    protect = WithFlag(protect, kHardLockBit, fields.hardLock);
    protect = WithFlag(protect, kResetEnableBit, fields.resetEnable);
    // Without the check box the strong-drive bit keeps its old value, whatever fields.strongDrive
    // holds.
    if (withStrongDrive)
        protect = WithFlag(protect, kStrongDriveBit, fields.strongDrive);
    return {isp, protect};
}

QString IspOptionBytesText(IspOptionBytes bytes)
{
    // For example isp 0x07 and protect 0x81 give "07 81 ", with the trailing space.
    return QString::asprintf("%02X %02X ", bytes.isp, bytes.protect);
}
