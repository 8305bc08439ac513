#pragma once

#include "FLChip.h"

#include <QString>

#include <cstdint>
#include <span>

// The controls of Cfl_configDlg. Lists hold the selected index (-1 for no
// selection), radio pairs the chosen button (0 the first, 1 the second).
struct E53OptionFields {
    int oscillator = -1;         // list 1082, word 0 bits 2..0
    int lowVoltage = -1;         // list 1084, word 0 bits 5..3
    int ircMode = -1;            // list 1085, word 0 bits 7..6
    int pwrtWdt = -1;            // list 1086, word 0 bits 10..8
    int instructionPeriod = -1;  // list 1087, word 1 bits 3..2
    int word1Bit11 = -1;         // list 1231
    bool security = false;       // check 1078, word 1 bits 1 and 10
    bool wdt = false;            // check 1079, word 1 bit 0
    bool schmitt = false;        // check 1080, word 1 bit 6
    int iob4Pin = -1;            // 1088 OSCO / 1089 IOB4, word 0 bit 11
    int iob3Pin = -1;            // 1090 IOB3 / 1091 RSTB, word 0 bit 12
    int powerMode = -1;          // 1092 non-power save / 1093 power save, word 1 bit 4
    int readPort = -1;           // 1094 registers / 1095 pins, word 1 bit 5
    int iob3OpenDrain = -1;      // 1232 enable / 1233 disable, word 1 bit 7

    bool operator==(const E53OptionFields&) const = default;
};

// The controls of Cfl1123_configDlg; lists as above.
struct U83OptionFields {
    bool protect = false;     // check 1078, word 0 bit 0 (0 = protected)
    bool wdt = false;         // check 1079, word 0 bit 12
    int porTime = -1;         // list 1084, word 0 bits 2..1
    int cpuClock = -1;        // list 1085, word 0 bit 3 (index bit 0) and bit 13 (index bit 1)
    int wdtTime = -1;         // list 1086, word 1 bits 1..0
    int xoutClock = -1;       // list 1087, word 1 bits 3..2
    int vbus = -1;            // list 1231, word 1 bit 4

    bool operator==(const U83OptionFields&) const = default;
};

// Decoding shows every field; encoding writes each field in turn into
// `words`, so bits outside the fields keep their values, and a list or
// radio pair without a selection keeps its field's bits.
E53OptionFields DecodeE53Options(FlOptionWords words);
FlOptionWords EncodeE53Options(const E53OptionFields& fields, FlOptionWords words);
U83OptionFields DecodeU83Options(FlOptionWords words);
FlOptionWords EncodeU83Options(const U83OptionFields& fields, FlOptionWords words);

// "%04X " of words 0 and 1, then of option words 2, 3 and 4 as far as `option` holds them.
QString E53OptionWordsText(FlOptionWords words, std::span<const std::uint8_t> option);
// "%04X " of words 0 and 1.
QString U83OptionWordsText(FlOptionWords words);
