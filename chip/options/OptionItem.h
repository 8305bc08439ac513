#pragma once

#include <QString>

#include <cstdint>

// One entry of an option item's choice list.
struct OptionChoice {
    QString m_strLabel;
    std::uint8_t m_nValue;  // field value, before the shift into the item's mask
};

// One row of a chip's option item table: a field of one option unit and the
// choices it can take. Tables are static and shared; lists may be shared too.
struct OptionItem {
    QString m_strName;
    int m_nKind;                    // always 1 (a list of choices)
    int m_nChoiceCount;             // entries in m_pChoices
    int m_nIndex;                   // option unit that holds the field
    std::uint32_t m_nMask;          // the field's bits in that unit, contiguous
    const OptionChoice* m_pChoices;
};
