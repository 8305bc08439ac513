#pragma once

#include "platform/ScriptedDesktop.h"

#include "tests/support/CatalogueRow.h"

#include <QtTest>

// A table of catalogue rows and whether the chip factory builds a chip for
// each: AddFactoryTableColumns in the _data function, CheckFactoryTableRow in
// the test function.
inline void AddFactoryTableColumns()
{
    QTest::addColumn<CatalogueRow>("row");
    QTest::addColumn<bool>("built");
}

// The current row built as the factory builds it: a chip and no message box,
// or no chip and exactly one message box.
inline void CheckFactoryTableRow()
{
    QFETCH(CatalogueRow, row);
    QFETCH(bool, built);
    platform::ScriptedDesktop desktop;
    QCOMPARE(BuildChipForRow(row) != nullptr, built);
    QCOMPARE(desktop.messages().size(), built ? 0 : 1);
}
