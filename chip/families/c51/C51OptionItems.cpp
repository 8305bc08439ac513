/*
 * Defines the option item tables of the table-driven 8051 chips. Each item names a field, the
 * option byte it sits in, the bit mask and the list of named values. Every table lives in
 * function-local static storage, so the returned spans, and the data pointers the class rows keep,
 * stay valid for the whole program. Items share choice lists where the names match.
 */
#include "C51OptionItems.h"

#include <vector>

namespace {

// N comes from the array, so the item's choice count always matches its list.
template <std::size_t N>
OptionItem Item(const char* name, int index, std::uint32_t mask, const OptionChoice (&choices)[N])
{
    return {QString::fromUtf8(name), 1, int(N), index, mask, choices};
}

// The two tables differ only in polarity: in kDisableEnable value 0 means Disable, in
// kEnableDisable it means Enable.
const OptionChoice kDisableEnable[] = {{"Disable", 0}, {"Enable", 1}};
const OptionChoice kEnableDisable[] = {{"Enable", 0}, {"Disable", 1}};

// VQ20A02 and VQ19A06 share their rows but keep a table each.
std::span<const OptionItem> Vq20A02Rows()
{
    static const OptionChoice kReset[] = {{"P52 as RESET, low active", 0}, {"P52 as I/O", 1}};
    static const OptionChoice kHxt[] = {{"12MHz", 0}, {"4MHz", 1}};
    static const OptionItem kItems[] = {
        Item("Protect", 0, 0x01, kEnableDisable),
        Item("RESET Pin", 0, 0x10, kReset),
        Item("HXT Freq Select", 0, 0x80, kHxt),
    };
    return kItems;
}

}  // namespace

std::span<const OptionItem> Kel8F3116OptionItems()
{
    static const OptionChoice kBorVoltage[] = {{"4.2V", 0}, {"3.7V", 1}, {"2.5V", 2}, {"2.1V", 3}};
    static const OptionChoice kPorDelay[] = {{"No delay", 0}, {"16ms", 1}, {"64ms", 2}, {"128ms", 3}};
    // Mask 0xC0 allows four values but only 1 to 3 are listed; the same holds for the XTAL list of
    // VQ19A08.
    static const OptionChoice kOsc[] = {{"XOSC", 1}, {"HRC", 2}, {"HRC, software configurable", 3}};
    // A single choice over the whole of byte 1; ResetImage of Chip_Kel8F3116 writes the same 0xBF
    // there.
    static const OptionChoice kXtal[] = {{"HS mode", 0xBF}};
    static const OptionChoice kFilter[] = {{"None", 0}, {"100us", 1}, {"150us", 2}, {"200us", 3}};
    static const OptionChoice kRst[] = {{"P00 as I/O", 0}, {"P00 as RST", 1}};
    // Shared by the four IAP region items, one two-bit field each; value 1 has no entry.
    static const OptionChoice kIap[] = {{"IAP write/erase prohibited, MOVC prohibited", 0},
                                        {"IAP write/erase prohibited, MOVC permitted", 2},
                                        {"IAP write/erase permitted, MOVC permitted", 3}};
    // The items use bytes 0 to 3 of the five option bytes the row requires, and no item uses byte
    // 4.
    static const OptionItem kItems[] = {
        Item("BOR voltage", 0, 0x03, kBorVoltage),
        Item("BOR", 0, 0x04, kDisableEnable),
        Item("WDT", 0, 0x08, kDisableEnable),
        Item("POR delay", 0, 0x30, kPorDelay),
        Item("OSC", 0, 0xC0, kOsc),
        Item("XTAL mode", 1, 0xFF, kXtal),
        Item("BOR filter", 2, 0x03, kFilter),
        Item("POR filter", 2, 0x0C, kFilter),
        Item("RST", 2, 0x20, kRst),
        Item("CCM", 2, 0x40, kDisableEnable),
        Item("Debug mode", 2, 0x80, kEnableDisable),
        Item("IAP PR0 0000H~0FFFH", 3, 0x03, kIap),
        Item("IAP PR1 1000H~1FFFH", 3, 0x0C, kIap),
        Item("IAP PR2 2000H~2FFFH", 3, 0x30, kIap),
        Item("IAP PR3 3000H~3FFFH", 3, 0xC0, kIap),
    };
    return kItems;
}

std::span<const OptionItem> Vq17A83OptionItems()
{
    static const OptionChoice kSecurity[] = {{"Protect", 0}, {"unProtect", 1}};
    static const OptionChoice kRsts[] = {{"Pin RESET enable", 0}, {"Pin RESET disable", 1}};
    static const OptionChoice kLdos[] = {{"Power Saving mode when IDLE", 0}, {"always Power Saving mode", 1}};
    // Byte 27 is the last of the 28 option bytes the VQ17A83 row requires.
    static const OptionItem kItems[] = {
        Item("Security", 20, 0x01, kSecurity),
        Item("RSTS", 27, 0x80, kRsts),
        Item("LDOS", 27, 0x40, kLdos),
    };
    return kItems;
}

std::span<const OptionItem> Vq19A08OptionItems()
{
    static const OptionChoice kReset[] = {{"P52 as RESET", 0}, {"P52 as I/O", 1}};
    static const OptionChoice kXtal[] = {{"4MHz", 1}, {"12MHz", 2}, {"16MHz", 3}};
    static const OptionItem kItems[] = {
        Item("PROTECT", 0, 0x01, kEnableDisable),
        Item("RESET", 0, 0x10, kReset),
        Item("XTAL", 0, 0xC0, kXtal),
    };
    return kItems;
}

std::span<const OptionItem> Vq20A02OptionItems()
{
    return Vq20A02Rows();
}

std::span<const OptionItem> Vq19A06OptionItems()
{
    // Copies the VQ20A02 items once into a vector of its own, so the two spans point at distinct
    // storage with equal contents.
    static const std::vector<OptionItem> kItems(Vq20A02Rows().begin(), Vq20A02Rows().end());
    return kItems;
}

std::span<const OptionItem> Vq20A49OptionItems()
{
    static const OptionChoice kReset[] = {{"P15 as RESET Pin", 0}, {"P15 as I/O", 1}};
    static const OptionItem kItems[] = {
        Item("READ PROTECT", 0, 0x01, kEnableDisable),
        Item("RESET", 0, 0x10, kReset),
    };
    return kItems;
}

std::span<const OptionItem> Vq20A03OptionItems()
{
    static const OptionChoice kProtect[] = {{"Protect", 0}, {"unProtect", 1}};
    static const OptionChoice kReset[] = {{"Pin RESET enable", 0}, {"Pin RESET disable", 1}};
    // Eight levels fill the three bits of mask 0x38.
    static const OptionChoice kLvr[] = {{"LVR 2.5V", 0}, {"LVR 2.7V", 1}, {"LVR 3.0V", 2}, {"LVR 3.2V", 3},
                                        {"LVR 3.5V", 4}, {"LVR 3.7V", 5}, {"LVR 4.0V", 6}, {"LVR 4.2V", 7}};
    static const OptionChoice kMovc[] = {{"Lock", 0}, {"unLock", 1}};
    static const OptionChoice kFrc[] = {{"8.294MHz", 0}, {"16.588MHz", 1}};
    // All items index byte 15, the last of the 16 option bytes the VQ20A03 row reserves from
    // 0x7FF0.
    static const OptionItem kItems[] = {
        Item("PROTECT", 15, 0x80, kProtect),
        Item("XRSTEN", 15, 0x40, kReset),
        Item("LVRE", 15, 0x38, kLvr),
        Item("MOVC LOCK", 15, 0x02, kMovc),
        Item("FRCPSC", 15, 0x01, kFrc),
    };
    return kItems;
}

std::span<const OptionItem> Vq19A84OptionItems()
{
    static const OptionChoice kRsts[] = {{"P32 as RESET", 0}, {"P32 as I/O", 1}};
    static const OptionItem kItems[] = {
        Item("PROTECT", 0, 0x01, kEnableDisable),
        Item("RSTS", 0, 0x40, kRsts),
    };
    return kItems;
}

std::span<const OptionItem> Vq1521OptionItems()
{
    // Same byte and masks as Vq19A84OptionItems; only the reset pin's name differs.
    static const OptionChoice kRsts[] = {{"P15 as RESET", 0}, {"P15 as I/O", 1}};
    static const OptionItem kItems[] = {
        Item("PROTECT", 0, 0x01, kEnableDisable),
        Item("RSTS", 0, 0x40, kRsts),
    };
    return kItems;
}
