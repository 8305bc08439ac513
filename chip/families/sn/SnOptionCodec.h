#pragma once

#include <cstdint>

class Csn_configDlg;
class QString;

// Entries of the Fcpu list 1082 and how they map onto W0.
enum class SnFcpuList {
    Five,   // Fhosc/1..Fhosc/16: bits 4-2, the last entry written as 7
    Eight,  // Fhosc/32..Fhosc/128 appended: bits 4-2 are the index
    Three,  // Fhosc/4, Fhosc/8, Fhosc/16: bits 3-2, the last entry written as 3
};

// How one SN class sets up and reads the option dialog.
struct SnDialogVariant {
    const char* portPinText;  // text of radio 1121
    bool lvdMax;              // list 1086 keeps "LVD_MAX" (the index is the value)
    bool ihrc16mForRtc;       // list 1084 shows "IHRC_16M" in place of "IHRC_RTC"
    SnFcpuList fcpu;
    bool lowPower = false;    // check box 1080 "Low_Power": W0 bit 14, 0 when checked
    bool p5Sink = false;      // list 1087 with its label 1176: W1 bit 12
    bool bigDrive = false;    // 1080 "P54 Big Drive" (W0 bit 15), 1130 "P53 Big Drive" (W0 bit 14);
                              // Security checked when W0 bit 1 is 1
};

// The fields all SN classes share. toDialog: words (the working copies, taken
// from the image by the caller) into the dialog's controls; otherwise the
// controls into the working copies.
void SnOptionCodec(Csn_configDlg& dialog, bool toDialog, std::uint16_t& w0, std::uint16_t& w1);

// The class's own controls, once when the dialog opens.
void FillSnOptionEntries(Csn_configDlg& dialog, const SnDialogVariant& variant, const QString& model);
// The class's own fields: mode 1 words into controls, mode 0 controls into words.
void ExchangeSnVariantFields(Csn_configDlg& dialog, const SnDialogVariant& variant, int mode, std::uint16_t& w0,
                             std::uint16_t& w1);

// "FFFF W1 FA5A W0", as the four words would be written.
QString SnOptionWordsText(std::uint16_t w0, std::uint16_t w1);
