/*
 * Moves the SN option words W0 and W1 between their bit fields and the controls of the
 * Csn_configDlg dialog. FillSnOptionEntries adjusts lists and controls once for a model's
 * SnDialogVariant. SnOptionCodec handles the fields common to every model in both directions, and
 * ExchangeSnVariantFields handles the model-specific ones. The words are passed by reference and
 * changed only through WithField and WithFlag, so bits outside each field keep their values.
 */
#include "SnOptionCodec.h"

#include "Csn_configDlg.h"
#include "chip/options/BitField.h"
#include "platform/WidgetAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QString>

#include <algorithm>

namespace {

using namespace sndlg;

// Deletes the first entry that begins with `text`.
void RemoveEntry(QComboBox* list, const QString& text)
{
    // Blocks the list's signals, so removing an entry fires no selection-change handlers.
    const QSignalBlocker blocker(list);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).startsWith(text)) {
            list->removeItem(i);
            return;
        }
    }
}

void ExchangeFcpu(Csn_configDlg& dialog, SnFcpuList kind, int mode, std::uint16_t& w0)
{
    // A negative index (no selection) leaves W0 unchanged in every write branch below.
    const int index = dialog.choice(Fcpu);
    switch (kind) {
    case SnFcpuList::Five:  // mode 1 is the codec's
        // Indices 0..3 go straight into bits 4-2, and the fifth entry, Fhosc/16, is written as 7;
        // for example, index 4 writes 7.
        if (mode == 0 && index >= 0)
            w0 = WithField(w0, BitsMask(2, 3), index < 4 ? unsigned(index) : 7u);
        break;
    case SnFcpuList::Eight:
        // With eight entries the index equals bits 4-2 in both directions, 0..7.
        if (mode == 1)
            dialog.setChoice(Fcpu, FieldOf(w0, BitsMask(2, 3)));
        else if (index >= 0)
            w0 = WithField(w0, BitsMask(2, 3), unsigned(index));
        break;
    case SnFcpuList::Three:
        // Reading clamps bits 3-2 to 2, so a stored 3 selects the last entry, Fhosc/16; writing
        // maps index 2 back to 3.
        if (mode == 1)
            dialog.setChoice(Fcpu, std::min(int(FieldOf(w0, BitsMask(2, 2))), 2));
        else if (index >= 0)
            w0 = WithField(w0, BitsMask(2, 2), index < 2 ? unsigned(index) : 3u);
        break;
    }
}

}  // namespace

void SnOptionCodec(Csn_configDlg& dialog, bool toDialog, std::uint16_t& w0, std::uint16_t& w1)
{
    if (toDialog) {
        dialog.setChoice(PortPin, FieldOf(w0, BitsMask(12, 1)));
        const int watchDog = FieldOf(w0, BitsMask(8, 4));
        // Watchdog nibble in bits 11-8: 0x5 selects entry 1, 0xA selects entry 2, and any other
        // value selects entry 0.
        dialog.setChoice(WatchDog, watchDog == 0x5 ? 1 : watchDog == 0xA ? 2 : 0);
        dialog.setChoice(HighClk, FieldOf(w0, BitsMask(5, 3)));
        const int fcpu = FieldOf(w0, BitsMask(2, 3));
        // Fcpu is set by text: a value v below 4 gives Fhosc/2^v (3 gives Fhosc/8), and any of
        // 4..7 gives Fhosc/16.
        platform::setWidgetText(dialog.control(Fcpu),
                                fcpu < 4 ? QStringLiteral("Fhosc/%1").arg(1 << fcpu) : QStringLiteral("Fhosc/16"));
        // Security is checked when bit 1 is 0 (inverted sense); the noise filter is checked when
        // bit 0 is 1.
        dialog.setChoice(Security, FieldOf(w0, BitsMask(1, 1)) == 0);
        dialog.setChoice(NoiseFilter, FieldOf(w0, BitsMask(0, 1)) == 1);
        static const char* const kLvd[] = {"LVD_MAX", "LVD_H", "LVD_M", "LVD_L"};
        platform::setWidgetText(dialog.control(Lvd), QString::fromUtf8(kLvd[FieldOf(w1, BitsMask(9, 2))]));
        return;
    }
    // When writing, a list with no selection (-1) leaves its field as it was.
    if (const int resetPin = dialog.choice(PortPin); resetPin >= 0)
        w0 = WithFlag(w0, BitsMask(12, 1), resetPin == 1);
    // kWatchDog is the reverse of the read mapping above: index 1 writes 0x5 and index 2 writes
    // 0xA.
    static const unsigned kWatchDog[] = {0x0, 0x5, 0xA};
    if (const int index = dialog.choice(WatchDog); index >= 0)
        w0 = WithField(w0, BitsMask(8, 4), kWatchDog[index]);
    if (const int index = dialog.choice(HighClk); index >= 0)
        w0 = WithField(w0, BitsMask(5, 3), unsigned(index));
    // Security and noise filter are always written; bit 1 becomes 1 unless the Security box is
    // checked, which keeps the inverted sense.
    w0 = WithFlag(w0, BitsMask(1, 1), dialog.choice(Security) != 1);
    w0 = WithFlag(w0, BitsMask(0, 1), dialog.choice(NoiseFilter) == 1);
    // Writes the raw index; for models without LVD_MAX, ExchangeSnVariantFields writes index + 1
    // instead.
    if (const int index = dialog.choice(Lvd); index >= 0)
        w1 = WithField(w1, BitsMask(9, 2), unsigned(index));
}

void FillSnOptionEntries(Csn_configDlg& dialog, const SnDialogVariant& variant, const QString& model)
{
    dialog.control<QLabel>(Caption)->setText(model + QStringLiteral("  Option"));
    dialog.control<QRadioButton>(PortPin)->setText(QString::fromUtf8(variant.portPinText));
    if (!variant.lvdMax)
        RemoveEntry(dialog.control<QComboBox>(Lvd), QStringLiteral("LVD_MAX"));
    // Renames the IHRC_RTC entry in place, so its index, and with it the value in bits 7-5, stays
    // the same.
    if (variant.ihrc16mForRtc) {
        auto* highClk = dialog.control<QComboBox>(HighClk);
        const int rtc = highClk->findText(QStringLiteral("IHRC_RTC"));
        if (rtc >= 0)
            highClk->setItemText(rtc, QStringLiteral("IHRC_16M"));
    }
    auto* fcpu = dialog.control<QComboBox>(Fcpu);
    // Eight appends Fhosc/32..Fhosc/128 as indices 5..7. Three removes only the first entry
    // starting with each prefix, so "Fhosc/1" removes Fhosc/1 and not Fhosc/16, leaving Fhosc/4,
    // Fhosc/8 and Fhosc/16.
    if (variant.fcpu == SnFcpuList::Eight) {
        dialog.addChoices(Fcpu, {QStringLiteral("Fhosc/32"), QStringLiteral("Fhosc/64"), QStringLiteral("Fhosc/128")});
    } else if (variant.fcpu == SnFcpuList::Three) {
        RemoveEntry(fcpu, QStringLiteral("Fhosc/1"));
        RemoveEntry(fcpu, QStringLiteral("Fhosc/2"));
    }
    if (variant.lowPower)
        dialog.control(LowPower)->show();
    if (variant.p5Sink) {
        dialog.control(P5Sink)->show();
        dialog.control(P5SinkLabel)->show();
    }
    // bigDrive reuses the LowPower and StrongPortDrive check boxes under new labels and shows
    // both.
    if (variant.bigDrive) {
        dialog.control<QCheckBox>(LowPower)->setText(QStringLiteral("P54 Big Drive"));
        dialog.control<QCheckBox>(StrongPortDrive)->setText(QStringLiteral("P53 Big Drive"));
        dialog.control(LowPower)->show();
        dialog.control(StrongPortDrive)->show();
    }
}

void ExchangeSnVariantFields(Csn_configDlg& dialog, const SnDialogVariant& variant, int mode, std::uint16_t& w0,
                             std::uint16_t& w1)
{
    ExchangeFcpu(dialog, variant.fcpu, mode, w0);
    // Without LVD_MAX the list starts one step later, so index + 1 is the stored value: index 0
    // writes 1.
    if (mode == 0 && !variant.lvdMax)
        w1 = WithField(w1, BitsMask(9, 2), unsigned(dialog.choice(Lvd) + 1));
    if (variant.lowPower) {
        // Low_Power is checked when bit 14 is 0, and it is written the inverse way.
        if (mode == 1)
            dialog.setChoice(LowPower, FieldOf(w0, BitsMask(14, 1)) == 0);
        else
            w0 = WithFlag(w0, BitsMask(14, 1), dialog.choice(LowPower) != 1);
    }
    if (variant.p5Sink) {
        if (mode == 1)
            dialog.setChoice(P5Sink, FieldOf(w1, BitsMask(12, 1)));
        else if (const int index = dialog.choice(P5Sink); index >= 0)
            w1 = WithFlag(w1, BitsMask(12, 1), index == 1);
    }
    // bigDrive reads and writes bits 15 and 14 and Security bit 1 with 1 meaning checked, the
    // opposite of the Security sense used in SnOptionCodec.
    if (variant.bigDrive) {
        if (mode == 1) {
            dialog.setChoice(LowPower, FieldOf(w0, BitsMask(15, 1)) == 1);
            dialog.setChoice(StrongPortDrive, FieldOf(w0, BitsMask(14, 1)) == 1);
            dialog.setChoice(Security, FieldOf(w0, BitsMask(1, 1)) == 1);
        } else {
            w0 = WithFlag(w0, BitsMask(15, 1), dialog.choice(LowPower) == 1);
            w0 = WithFlag(w0, BitsMask(14, 1), dialog.choice(StrongPortDrive) == 1);
            w0 = WithFlag(w0, BitsMask(1, 1), dialog.choice(Security) == 1);
        }
    }
}

QString SnOptionWordsText(std::uint16_t w0, std::uint16_t w1)
{
    // Prints each word as four hex digits, W1 before W0: w0 0x1234 and w1 0x00FF give "FFFF 00FF
    // FA5A 1234".
    return QString::asprintf("FFFF %04X FA5A %04X", w1, w0);
}
