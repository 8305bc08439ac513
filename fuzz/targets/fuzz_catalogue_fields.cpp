// One catalogue row whose field texts come from the input, so that the
// numbers meet the factory without the XML syntax in the way. Input: the
// eleven field texts in reading order, one a line (UTF-8); missing ones are
// empty. The row is read through the catalogue's reader and its chip built.

#include "fuzz/support/FuzzSupport.h"

#include "chip/catalogue/McuTypeCatalog.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipClassTable.h"

#include <QXmlStreamWriter>

#include <array>

namespace {

constexpr std::array<const char*, 11> kFieldElements = {
    "MCU_ChipName", "MCU_Model",   "MCU_Class",     "MCU_SubClass",  "MCU_InsWidth",   "ROM_Size",
    "Option_Size",  "EEPROM_Size", "Writer_Boarde", "Packaging_Num", "MCU_ThirdClass",
};

QByteArray CatalogueOfOneRow(const QStringList& texts)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("MCU_TypeSetting"));
    writer.writeStartElement(QStringLiteral("MCU_Type"));
    for (std::size_t i = 0; i < kFieldElements.size(); ++i)
        writer.writeTextElement(QString::fromLatin1(kFieldElements[i]), texts.value(qsizetype(i)));
    writer.writeEndDocument();
    return xml;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ForgetMessages();
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadMcuTypeCatalog(CatalogueOfOneRow(input.split(QLatin1Char('\n'))), QStringLiteral("fuzz"));
    if (g_nMcuTypeCount != 1)
        return 0;  // a text the XML cannot carry

    const std::unique_ptr<BaseChip> chip = BuildChipForCatalogueRow(0);
    if (!chip)
        return 0;
    if (chip->m_nInsWidth < 1 || chip->m_nInsWidth > 32)
        fuzz::Violated("a chip's instruction width is 1 to 32 bits");
    if (chip->ProgramImage().size() > 0x40000)
        fuzz::Violated("no program image above 256 KiB");
    fuzz::DiscardingControls window;
    chip->ResetImage();
    chip->ShowProgram(window, false);
    chip->RefreshChecksums(window, false);
    chip->GetImageCrc32();
    chip->GetProgramWordSum();
    chip->GetOptionWordSum();
    return 0;
}
