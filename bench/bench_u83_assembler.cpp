// U83 listing assembler: time per line at 5,000 and at 40,000 lines of labels
// on lines of their own, and at 5,000 and at 36,000 code lines that each use a
// #DEFINE chain of depth 11 (the cost of a line must not grow with the lines
// before it), and that chain against plain operands. Every listing is
// assembled once and its code checked before it is timed.
#include "BenchClock.h"

#include "chip/loaders/listing/U83ListingAssembler.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kProgramWords = 4096;
constexpr int kRuns = 5;

// `lines` lines of blanks and "L:", then one code line that jumps to L.
QByteArray LabelListing(int lines)
{
    QByteArray text = ";\n";
    for (int i = 0; i < lines; ++i)
        text += QByteArray(20, ' ') + "L:\n";
    return text + "0000 1800     1     GOTO L\n";
}

// A0 is the number 1, Ak the text A(k-1)+A(k-1): A11 is a sum of 2048 ones.
QByteArray DefineChain()
{
    QByteArray text = QByteArray(20, ' ') + "#DEFINE A0 1\n";
    for (int i = 1; i <= 11; ++i)
        text += QByteArray(20, ' ') + QString::asprintf("#DEFINE A%d A%d+A%d\n", i, i - 1, i - 1).toLatin1();
    return text;
}

// The #DEFINE chain, then `lines` code lines of "MOVIA operand".
QByteArray CodeListing(int lines, const char* operand)
{
    QByteArray text = "U83 ASSEMBLER\n;\n" + DefineChain();
    for (int i = 0; i < lines; ++i)
        text += QString::asprintf("%04X 3100 %5d     MOVIA %s\n", i % kProgramWords, i % 100000, operand).toLatin1();
    return text;
}

// The best thread CPU time of assembling `listing`, in milliseconds; ends the
// bench when the listing is refused or its first word is not `word0`.
double AssembleMs(const char* what, const QByteArray& listing, std::uint16_t word0)
{
    std::vector<std::uint8_t> program(2 * kProgramWords);
    const bool ok = AssembleListingFile(listing, program);
    const unsigned got = program[0] | program[1] << 8;
    if (!ok || got != word0) {
        std::fprintf(stderr, "%s: %s, word 0 is 0x%04X, not 0x%04X\n", what, ok ? "assembled" : "refused", got,
                     unsigned(word0));
        std::exit(1);
    }
    return bench::bestOf(kRuns, [&] { return bench::threadCpuMs([&] { AssembleListingFile(listing, program); }); });
}

// Microseconds a line.
double PerLineUs(double ms, int lines)
{
    return 1000.0 * ms / lines;
}

}  // namespace

int main()
{
    const double labelShortUs = PerLineUs(AssembleMs("5,000 label lines", LabelListing(5000), 0x1800), 5000);
    const double labelLongUs = PerLineUs(AssembleMs("40,000 label lines", LabelListing(40000), 0x1800), 40000);
    bench::report("label line of 40,000", labelLongUs, "us", labelShortUs, "label line of 5,000", "ratio <= 1.5");

    // 2047 = 0x7FF, of which MOVIA keeps the low 8 bits.
    const double chainShortUs = PerLineUs(AssembleMs("5,000 chain lines", CodeListing(5000, "A11-1"), 0x31FF), 5000);
    const double chainLongUs = PerLineUs(AssembleMs("36,000 chain lines", CodeListing(36000, "A11-1"), 0x31FF), 36000);
    const double plainLongUs = PerLineUs(AssembleMs("36,000 plain lines", CodeListing(36000, "7FFH"), 0x31FF), 36000);
    bench::report("MOVIA A11-1 line of 36,000", chainLongUs, "us", chainShortUs, "MOVIA A11-1 line of 5,000",
                  "ratio <= 1.5");
    bench::report("MOVIA A11-1 line of 36,000", chainLongUs, "us", plainLongUs, "MOVIA 7FFH line of 36,000",
                  "ratio <= 2");
    return 0;
}
