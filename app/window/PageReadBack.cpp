/*
 * Sends a page's text to ParseHexPageText: option text goes to OptionPageBuffer, read as words
 * when m_nInsWidth is 9 or more, and data text goes to DataImage as bytes.
 */
#include "app/window/PageReadBack.h"

#include "app/window/HexPageText.h"

#include "chip/core/BaseChip.h"

bool ReadPageText(BaseChip& chip, HexPageKind page, const QString& text)
{
    if (page == HexPageKind::Option)
        return ParseHexPageText(text, chip.m_nInsWidth >= 9, chip.OptionPageBuffer());
    return ParseHexPageText(text, false, chip.DataImage());
}
