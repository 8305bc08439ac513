/*
 * Control identifiers shared by the family's dialog layouts, its field tables and the shared
 * dialog base.
 */
#pragma once

// Control identifiers of the three option dialogs of the family.
namespace elandlg {
// OnInitDialog writes the selected model's text followed by "  Option" here.
inline constexpr int Caption = 1083;
// SetOptionText writes the five-word hex line to this label.
inline constexpr int OptionText = 1077;
// All three dialogs pass this one Cancel id to dispatchEdits.
inline constexpr int Cancel = 1097;

// The list dialog.
inline constexpr int Protected = 1084;
inline constexpr int Nre = 1085;
inline constexpr int Nrhl = 1086;
inline constexpr int Enwdt = 1087;
inline constexpr int ResetEnable = 1231;
inline constexpr int ResetLevel = 1236;
inline constexpr int Clks = 1237;
inline constexpr int WakeClock = 1238;
inline constexpr int RcOut = 1239;
inline constexpr int Oscillator = 1240;
inline constexpr int IrcFrequency = 1242;
inline constexpr int WdtPrescaler = 1244;
inline constexpr int Hlp = 1246;
inline constexpr int Sfs = 1248;
inline constexpr int PackageType = 1250;
inline constexpr int CustomerId = 1252;
inline constexpr int ListOk = 1208;

// Both button dialogs.
inline constexpr int Protect = 1078;
// Both button dialogs' field tables use these two ids through ProtectCheck and InvertedBit, so
// each layout must give its check boxes these numbers.
inline constexpr int EnwdtCheck = 1079;

// The 468 dialog: first radios of its groups.
inline constexpr int MainOscillator = 1140;  // 1140..1142
inline constexpr int SubOscillator = 1143;   // 1143, 1144
inline constexpr int JumpCycles = 1145;      // 1145, 1146
inline constexpr int Hlfs468 = 1147;         // 1147, 1148
inline constexpr int Hlp468 = 1149;          // 1149, 1150
inline constexpr int Ok468 = 1151;

// The 520 dialog: first radios of its groups.
inline constexpr int TypeSelection = 1152;      // 1152, 1153, 1155
inline constexpr int OscillatorType = 1156;     // 1156..1163
inline constexpr int LvrVoltage = 1164;         // 1164..1167
inline constexpr int Hlfs520 = 1168;            // 1168, 1169
inline constexpr int Hlp520 = 1170;             // 1170, 1171
inline constexpr int CrystalFrequency = 1172;   // 1172..1175
inline constexpr int ResetPin = 1177;           // 1177, 1178
inline constexpr int Ok520 = 1179;
}  // namespace elandlg
