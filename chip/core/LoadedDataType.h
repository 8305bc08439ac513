#pragma once

#include <cstdint>

// Type codes of the data held in the images: family code, subtype and third
// class, each as one byte.
extern std::uint8_t g_nDataClass;
extern std::uint8_t g_nDataSubClass;
extern std::uint8_t g_nDataThirdClass;

// Records the selected catalogue row's codes as the type of the loaded data.
void RecordLoadedDataType();
