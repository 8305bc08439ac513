/*
 * Records the selected catalogue row's three class codes as one-byte tags of the loaded data; a
 * code above 255 keeps only its low byte.
 */
#include "LoadedDataType.h"

#include "chip/catalogue/McuTypeCatalog.h"

std::uint8_t g_nDataClass = 0;
std::uint8_t g_nDataSubClass = 0;
std::uint8_t g_nDataThirdClass = 0;

void RecordLoadedDataType()
{
    g_nDataClass = std::uint8_t(SelectedMcuNumber(MCU_Class));
    g_nDataSubClass = std::uint8_t(SelectedMcuNumber(MCU_SubClass));
    g_nDataThirdClass = std::uint8_t(SelectedMcuNumber(MCU_ThirdClass));
}
