// U83 listing assembler: time per line of a listing of labels on lines of
// their own at 5,000 and 40,000 lines (the cost of a line must not grow with
// the lines before it), and the time of a listing whose every code line
// expands a long #DEFINE chain against as many plain code lines.
#include "BenchClock.h"

#include "chip/loaders/listing/U83ListingAssembler.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

constexpr int kProgramWords = 4096;
constexpr int kRuns = 5;

// The ';' line, then `lines` lines of blanks and "L:".
QByteArray LabelListing(int lines)
{
    QByteArray text = ";\n";
    for (int i = 0; i < lines; ++i)
        text += QByteArray(20, ' ') + "L:\n";
    return text;
}

// `lines` code lines of "MOVIA operand", after the #DEFINE lines of `defines`.
QByteArray CodeListing(int lines, const QByteArray& defines, const char* operand)
{
    QByteArray text = "U83 ASSEMBLER\n;\n" + defines;
    for (int i = 0; i < lines; ++i)
        text += QString::asprintf("%04X 3100 %5d     MOVIA %s\n", i % kProgramWords, i % 100000, operand).toLatin1();
    return text;
}

// A0 is the number 1, Ak the text A(k-1)+A(k-1): "A11" takes 4095 terms.
QByteArray DefineChain()
{
    QByteArray text = QByteArray(20, ' ') + "#DEFINE A0 1\n";
    for (int i = 1; i <= 11; ++i)
        text += QByteArray(20, ' ') + QString::asprintf("#DEFINE A%d A%d+A%d\n", i, i - 1, i - 1).toLatin1();
    return text;
}

double AssembleMs(const QByteArray& listing)
{
    std::vector<std::uint8_t> program(2 * kProgramWords);
    return bench::bestOf(kRuns, [&] { return bench::threadCpuMs([&] { AssembleListingFile(listing, program); }); });
}

}  // namespace

int main()
{
    const double shortUs = 1000.0 * AssembleMs(LabelListing(5000)) / 5000;
    const double longUs = 1000.0 * AssembleMs(LabelListing(40000)) / 40000;
    bench::report("label line of 40,000", longUs, "us", shortUs, "label line of 5,000", "ratio <= 1.5");

    constexpr int kCodeLines = 36000;
    const double chainMs = AssembleMs(CodeListing(kCodeLines, DefineChain(), "A11"));
    const double plainMs = AssembleMs(CodeListing(kCodeLines, DefineChain(), "1"));
    bench::report("36,000 lines of MOVIA A11", chainMs, "ms", plainMs, "36,000 lines of MOVIA 1", "bounded");
    return 0;
}
