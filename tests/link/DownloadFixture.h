#pragma once

#include "LinkFixture.h"

#include "chip/catalogue/FootprintList.h"
#include "chip/core/BaseChip.h"
#include "chip/core/ChipFactory.h"
#include "chip/core/ChipSettings.h"
#include "link/DownloadTransfer.h"
#include "protocol/ImageProtocol.h"
#include "link/TransferLock.h"
#include "tests/support/CatalogueRow.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>

// Writes `bytes` into `into` from `at` on.
inline void Put(QByteArray& into, int at, std::initializer_list<int> bytes)
{
    for (const int byte : bytes)
        into[at++] = char(byte);
}

inline void Put(QByteArray& into, int at, const QByteArray& bytes)
{
    into.replace(at, bytes.size(), bytes);
}

inline QByteArray Bytes(std::span<const std::uint8_t> bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Settings records and the package list back to their start.
inline void ResetDownloadSettings()
{
    g_OfflineSettings = OfflineSettings{};
    g_RollingCode = RollingCodeSettings{};
    g_nPackageIndex = -1;
    g_FootprintList.clear();
}

// A linked simulated programmer and a chip of family 20 (plain 8051, byte
// sums) whose images hold known bytes: program 1, 2, ..., option 10 20 30
// (when it has three bytes), data all 02.
class DownloadFixture : public LinkFixture {
public:
    explicit DownloadFixture(CatalogueRow row = {.model = QStringLiteral("VQ20TEST"), .family = 20, .subtype = 1,
                                                 .width = 8, .rom = 100, .option = 3, .eeprom = 70},
                             std::uint16_t hardwareVersion = 200)
    {
        ResetDownloadSettings();
        sim::SimState simState = state();
        simState.hardwareVersion = hardwareVersion;
        setState(simState);
        start();
        SelectCatalogueRow(row);
        g_bMcuSelected = true;
        CreateChipForSelectedType(controls);
        for (std::size_t i = 0; i < g_pChip->ProgramImage().size(); ++i)
            g_pChip->ProgramImage()[i] = std::uint8_t(i + 1);
        const std::uint8_t option[] = {0x10, 0x20, 0x30};
        for (std::size_t i = 0; i < g_pChip->OptionImage().size(); ++i)
            g_pChip->OptionImage()[i] = option[i % 3];
        std::ranges::fill(g_pChip->DataImage(), 0x02);
        programmer->clearTrace();
        controls = platform::MemoryControls{};
    }

    ~DownloadFixture() { g_pChip.reset(); }

    DownloadSnapshot snapshot(int mode = 0)
    {
        QString refusal;
        std::optional<DownloadSnapshot> taken = TakeDownloadSnapshot(*g_pChip, mode, QStringLiteral("a.hex"), refusal);
        [&] { QVERIFY2(taken, qPrintable(refusal)); }();
        return taken ? *taken : DownloadSnapshot{};
    }

    // Runs `exchanges` holding the transfer lock.
    template <class Exchanges>
    static auto exchange(Exchanges exchanges)
    {
        const TransferGuard transfer(TransferGuard::Mode::Try);
        return exchanges();
    }

    // Runs the download on this thread, under the transfer lock as a worker
    // would, and its closing once the lock is free; message boxes go to the
    // scripted desktop.
    void download(int mode = 0)
    {
        const DownloadSnapshot taken = snapshot(mode);
        const TransferEnding closing =
            exchange([&] { return RunDownload(controls, taken, [this] { link->OnQueryProgrammerStatus(); }); });
        closing();
    }

    // The requests written since the chip was made, 65 bytes each.
    QList<QByteArray> requests() const { return programmer->requests(); }

    // The command bytes (class, code) of each request that opens an exchange.
    static QByteArray Command(std::uint8_t code) { return QByteArray("\xF5", 1) + char(code); }
};
