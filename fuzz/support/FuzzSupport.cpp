/*
 * Supporting code for fuzz targets: a controls sink, one-time environment setup, a catalogue built
 * from rows and read through the real reader, a crash on a broken rule, and a default libFuzzer
 * input length. InitialiseEnvironment must run before ForgetMessages, which uses the desktop it
 * creates.
 */
#include "FuzzSupport.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/ChipClassTable.h"
#include "platform/ScriptedDesktop.h"
#include "platform/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

namespace {

platform::ScriptedDesktop* g_desktop = nullptr;

}  // namespace

void DiscardingControls::setListRows(int, int rowCount, std::function<QString(int)> rowText)
{
    if (rowCount <= 0)
        return;
    // Only the two ends are formatted, which is enough to catch reads past the image without
    // formatting every row.
    rowText(0);
    rowText(rowCount - 1);
}

void InitialiseEnvironment()
{
    if (g_desktop)
        return;
    g_desktop = new platform::ScriptedDesktop;  // lives for the whole run
    platform::setSettings(platform::Settings{});
}

void ForgetMessages()
{
    g_desktop->clear();
}

void ReadCatalogueOf(const std::vector<ModelRow>& rows)
{
    QString xml = QStringLiteral("<MCU_TypeSetting>");
    for (const ModelRow& row : rows) {
        // The model string fills both the chip name and the model. Writer board, packaging and
        // third class are always 0.
        xml += QStringLiteral("<MCU_Type><MCU_ChipName>%1</MCU_ChipName><MCU_Model>%1</MCU_Model>"
                              "<MCU_Class>%2</MCU_Class><MCU_SubClass>%3</MCU_SubClass>"
                              "<MCU_InsWidth>%4</MCU_InsWidth><ROM_Size>%5</ROM_Size>"
                              "<Option_Size>%6</Option_Size><EEPROM_Size>%7</EEPROM_Size>"
                              "<Writer_Boarde>0</Writer_Boarde><Packaging_Num>0</Packaging_Num>"
                              "<MCU_ThirdClass>0</MCU_ThirdClass></MCU_Type>")
                   .arg(QString::fromLatin1(row.model))
                   .arg(row.family)
                   .arg(row.subtype)
                   .arg(row.width)
                   .arg(row.rom)
                   .arg(row.option)
                   .arg(row.eeprom);
    }
    xml += QStringLiteral("</MCU_TypeSetting>");
    ReadMcuTypeCatalog(xml.toUtf8(), QStringLiteral("fuzz catalogue"));
    // A count other than the number of rows given means the reader dropped or added a row.
    if (g_nMcuTypeCount != int(rows.size()))
        Violated("the target's own catalogue is read whole");
}

std::unique_ptr<BaseChip> BuildCatalogueChip(int row)
{
    std::unique_ptr<BaseChip> chip = BuildChipForCatalogueRow(row);
    if (!chip)
        Violated("every model of the target's catalogue is built");
    return chip;
}

void Violated(const char* rule)
{
    std::fprintf(stderr, "rule broken: %s\n", rule);
    std::abort();
}

void AllowInputsUpTo(int* argc, char*** argv, std::size_t bytes)
{
    // Static so that the new argv and its flag string outlive this call.
    static std::vector<char*> arguments;
    static std::string flag;
    const std::string_view name = "-max_len=";
    for (int i = 1; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).starts_with(name))
            return;
    }
    flag = std::string(name) + std::to_string(bytes);
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(flag.data());
    // The trailing null keeps argv[argc] null, as the argv convention requires; argc grows only by
    // the flag.
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
}

}  // namespace fuzz
