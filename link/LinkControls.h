#pragma once

// Main-window controls and commands that the programmer link writes.
namespace linkui {

constexpr int kProgressBar = 1005;
constexpr int kMcuList = 1010;
constexpr int kDeviceState = 1014;
constexpr int kProgrammerInfo = 1026;
constexpr int kProgressPercent = 1229;

constexpr int kMenuReadChip = 32820;
constexpr int kMenuUploadData = 32826;

}  // namespace linkui
