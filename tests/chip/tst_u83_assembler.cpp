/*
 * Tests the U83 listing assembler from its parts upward: number literals, the TokenTable that
 * evaluates expressions over number, text, macro and instruction symbols, and then whole listings
 * assembled into a little-endian word image. Listings are built as text by Code, Text and
 * ListingText: a title, a ';' line ending the header, then lines whose first 20 columns hold an
 * address or blanks and whose rest is source. Assemble zero-fills an image of 2 * words bytes and
 * passes it to AssembleListingFile, so unwritten words read back as 0 and the image size sets the
 * highest address accepted.
 */
#include "chip/loaders/listing/U83InstructionTable.h"
#include "chip/loaders/listing/U83ListingAssembler.h"
#include "chip/loaders/listing/U83Symbols.h"

#include "ListingEncodings.h"

#include <QtTest>

#include <vector>

namespace {

constexpr int kProgramWords = 64;

// A code line: its address and a code column in the first 20 columns, then the source.
QString Code(int address, const QString& source)
{
    // Address 0x12 gives "0012 2A85   28" padded to 20 columns. The code column always reads 2A85,
    // yet every test expects the word encoded from the source, so the listed code is not what
    // lands in the image.
    return QString::asprintf("%04X 2A85 %4d", address, address + 10).leftJustified(20) + source;
}

// A line without code: blank columns, then the source.
QString Text(const QString& source)
{
    return QString(20, u' ') + source;
}

// A listing: a title, the ';' line that ends the header, then `lines`.
QString ListingText(const QStringList& lines)
{
    return (QStringList{QStringLiteral("U83 ASSEMBLER  V2.1   PAGE 1"), QStringLiteral(";  main.asm")} + lines)
               .join(u'\n')
        + u'\n';
}

struct Assembled {
    bool ok = false;
    std::vector<std::uint8_t> image;

    // Bytes 0x5A, 0x31 read as 0x315A; address must be below the word count.
    int Word(int address) const { return image[2 * address] | (image[2 * address + 1] << 8); }
};

Assembled Assemble(const QByteArray& listing, int words = kProgramWords)
{
    // Starting all zero lets tests expect 0 in words no line writes; the image holds words 16-bit
    // slots, so address words is the first one refused.
    Assembled result{false, std::vector<std::uint8_t>(std::size_t(2 * words), 0x00)};
    result.ok = AssembleListingFile(listing, result.image);
    return result;
}

Assembled Assemble(const QStringList& lines, int words = kProgramWords)
{
    // Latin-1 bytes with LF line ends; encodingsGiveTheSameImage covers the other encodings.
    return Assemble(ListingText(lines).toLatin1(), words);
}

mytoken TextSymbol(const QString& name, const QString& value)
{
    // A text symbol keeps its source text and is evaluated where used; a number symbol carries its
    // value in number.
    return {.name = name, .value = value, .type = mytoken::Text, .number = 0};
}

mytoken NumberSymbol(const QString& name, std::uint32_t number)
{
    return {.name = name, .value = {}, .type = mytoken::Number, .number = number};
}

// A0 is the number 1, Ak the text A(k-1)+A(k-1): Ak is 2^k, a sum of 2^k ones.
QStringList DoublingDefines(int depth)
{
    QStringList lines{Text("#DEFINE A0 1")};
    for (int k = 1; k <= depth; ++k)
        lines << Text(QStringLiteral("#DEFINE A%1 A%2+A%2").arg(k).arg(k - 1));
    return lines;
}

}  // namespace

class TestU83Assembler : public QObject {
    Q_OBJECT

private slots:
    void numberLiterals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<uint>("value");
        QTest::addRow("decimal") << "42" << true << 42u;
        QTest::addRow("0X hexadecimal") << "0X2A" << true << 0x2Au;
        // The 0X form takes only upper-case hex digits, so "0X1f" is not a number.
        QTest::addRow("lower-case digits") << "0X1f" << false << 0u;
        QTest::addRow("H hexadecimal") << "0FFH" << true << 0xFFu;
        // A trailing H wins over the 0B prefix: 0BH is hex B = 11, while 0B101 is binary 5 and 0B
        // with no digits is 0.
        QTest::addRow("0BH is hexadecimal") << "0BH" << true << 11u;
        QTest::addRow("0B binary") << "0B101" << true << 5u;
        QTest::addRow("0B alone") << "0B" << true << 0u;
        QTest::addRow("0B2") << "0B2" << false << 0u;
        QTest::addRow("D decimal") << "19D" << true << 19u;
        QTest::addRow("B binary") << "1B" << true << 1u;
        // A B suffix allows only the digits 0 and 1, so 12B is refused.
        QTest::addRow("B with a wrong digit") << "12B" << false << 0u;
        QTest::addRow("suffix alone") << "H" << false << 0u;
        QTest::addRow("empty") << "" << false << 0u;
        QTest::addRow("word") << "LOOP" << false << 0u;
        // Only the low 32 bits are kept: 0x123456789 becomes 0x23456789.
        QTest::addRow("wraps at 32 bits") << "0X123456789" << true << 0x23456789u;
    }

    void numberLiterals()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(uint, value);
        // Starts at 7 so the rows expecting 0 show the parser writes 0 when it refuses the text,
        // instead of leaving the variable as it was.
        std::uint32_t parsed = 7;
        QCOMPARE(ParseNumberLiteral(text, parsed), isNumber);
        QCOMPARE(parsed, value);
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("value");
        // Terms combine strictly left to right: 10-3+2 is (10-3)+2 = 9.
        QTest::addRow("left to right") << "10-3+2" << 9u;
        QTest::addRow("sums") << "1+2+0X10" << 19u;
        QTest::addRow("unary minus") << "-1" << 0xFFFFFFFFu;
        QTest::addRow("minus a negative") << "5--2" << 7u;
        // $ is the address passed to EvaluateExpression, 0x12 in every row, so $+2 = 0x14.
        QTest::addRow("current address") << "$+2" << 0x14u;
        QTest::addRow("numeric symbol") << "Y-1" << 3u;
        // X is "Y+1" and counts as one term: 10-X is 10-5 = 5, not 10-Y+1 = 7.
        QTest::addRow("text symbol as a unit") << "10-X" << 5u;
        // H is "$+1" = 0x13, so H+H = 0x26 and 1-H = -0x12 = 0xFFFFFFEE.
        QTest::addRow("address through a text symbol") << "H+H" << 0x26u;
        QTest::addRow("negated text symbol") << "1-H" << 0xFFFFFFEEu;
        // Unknown words, instruction names and empty terms all count 0.
        QTest::addRow("unknown word") << "NOWHERE+1" << 1u;
        QTest::addRow("instruction name") << "NOP" << 0u;
        QTest::addRow("empty") << "" << 0u;
        QTest::addRow("empty last term") << "3+" << 3u;
        QTest::addRow("empty term after minus") << "3-" << 3u;
    }

    void expressions()
    {
        QFETCH(QString, text);
        QFETCH(uint, value);
        TokenTable tokens;
        tokens.Append({.name = "NOP", .value = {}, .type = mytoken::Instruction, .number = 0});
        tokens.Append(NumberSymbol("Y", 4));
        tokens.Append(TextSymbol("X", "Y+1"));
        tokens.Append(TextSymbol("H", "$+1"));
        tokens.Append(NumberSymbol("", 9));  // never an empty term's value
        QCOMPARE(tokens.EvaluateExpression(text, 0x12), std::optional<std::uint32_t>(value));
    }

    void tokensFindTheFirstOfAName()
    {
        TokenTable tokens;
        tokens.Append(NumberSymbol("A", 1));
        tokens.Append(NumberSymbol("A", 2));
        int index = -1;
        // With two tokens named A, FindToken reports the first, index 0, and evaluation uses its
        // 1; lookup is case-sensitive.
        QVERIFY(tokens.FindToken("A", &index));
        QCOMPARE(index, 0);
        QVERIFY(!tokens.FindToken("a"));
        QCOMPARE(tokens.EvaluateExpression(u"A", 0), std::optional<std::uint32_t>(1));
    }

    // A text symbol's value, once worked out, changes with the symbols it names and with the address.
    void valuesFollowTheTable()
    {
        TokenTable tokens;
        const int y = tokens.Append(NumberSymbol("Y", 4));
        tokens.Append(TextSymbol("X", "Y+1"));
        tokens.Append(TextSymbol("V", "X+X+W"));
        tokens.Append(TextSymbol("H", "$+X"));
        // W is not in the table yet and counts 0, so V = 5 + 5 + 0 = 10; H at 0x12 is 0x12 + 5 =
        // 0x17.
        QCOMPARE(tokens.EvaluateExpression(u"V", 0), std::optional<std::uint32_t>(10));
        QCOMPARE(tokens.EvaluateExpression(u"H", 0x12), std::optional<std::uint32_t>(0x17));
        QCOMPARE(tokens.EvaluateExpression(u"H", 0x40), std::optional<std::uint32_t>(0x45));

        tokens.Redefine(y, mytoken::Number, 6);
        // With Y at 6, X is 7: V = 7 + 7 + 0 = 14 and H at 0x40 is 0x47.
        QCOMPARE(tokens.EvaluateExpression(u"V", 0), std::optional<std::uint32_t>(14));
        QCOMPARE(tokens.EvaluateExpression(u"H", 0x40), std::optional<std::uint32_t>(0x47));

        tokens.Append(NumberSymbol("W", 3));  // unknown until now
        // V = 7 + 7 + 3.
        QCOMPARE(tokens.EvaluateExpression(u"V", 0), std::optional<std::uint32_t>(17));

        tokens.Redefine(y, mytoken::Macro, 2);  // a macro name counts 0
        // With Y a macro, X = 0 + 1 = 1, so V = 1 + 1 + 3.
        QCOMPARE(tokens.EvaluateExpression(u"V", 0), std::optional<std::uint32_t>(5));
        QCOMPARE(tokens.EvaluateExpression(u"X", 0), std::optional<std::uint32_t>(1));
    }

    // C0 is "1", Ck the text C(k-1)+1: Ck nests k + 1 texts deep. A value
    // worked out before does not lift the limit; a symbol that refers back to
    // itself never comes within it.
    void nestingLimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("usedBefore");
        QTest::addColumn<std::optional<std::uint32_t>>("value");
        // Ck works out to k + 1, so depth 63 gives 64; depth 64 goes past the limit and gives no
        // value.
        QTest::addRow("63 deep") << 63 << "" << std::optional<std::uint32_t>(64);
        QTest::addRow("64 deep") << 64 << "" << std::optional<std::uint32_t>();
        QTest::addRow("63 deep, a part used before") << 63 << "C40" << std::optional<std::uint32_t>(64);
        QTest::addRow("64 deep, a part used before") << 64 << "C40" << std::optional<std::uint32_t>();
        QTest::addRow("64 deep, used before itself") << 64 << "C64" << std::optional<std::uint32_t>();
    }

    void nestingLimit()
    {
        QFETCH(int, depth);
        QFETCH(QString, usedBefore);
        QFETCH(std::optional<std::uint32_t>, value);
        TokenTable tokens;
        tokens.Append(TextSymbol("C0", "1"));
        for (int k = 1; k <= depth; ++k)
            tokens.Append(TextSymbol(QStringLiteral("C%1").arg(k), QStringLiteral("C%1+1").arg(k - 1)));
        // The result is dropped; only what evaluating usedBefore leaves in the table can matter,
        // and the empty string names no symbol.
        tokens.EvaluateExpression(usedBefore, 0);
        QCOMPARE(tokens.EvaluateExpression(QStringLiteral("C%1").arg(depth), 0), value);
    }

    void selfReferenceIsRefused_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // A is "A+1" directly; "B+1" with B = "A" loops through B; "B+A" loops even though its
        // first term B evaluates to 2.
        QTest::addRow("itself") << "A+1" << "1";
        QTest::addRow("through another") << "B+1" << "A";
        QTest::addRow("after a part that has a value") << "B+A" << "2";
    }

    void selfReferenceIsRefused()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        TokenTable tokens;
        tokens.Append(TextSymbol("A", a));
        tokens.Append(TextSymbol("B", b));
        QCOMPARE(tokens.EvaluateExpression(u"A", 0), std::nullopt);
        // Once A has no value, a sum containing it has none either, even when its other term does.
        QCOMPARE(tokens.EvaluateExpression(u"B+A", 0), std::nullopt);
    }

    // One code line at 0x0012 per instruction form; code = opcode + masked operands.
    void instructionForms_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("code");
        QTest::addRow("no operand") << "CLRWDT" << 0x0001;
        QTest::addRow("RETURN") << "RETURN" << 0x007E;
        // MOVIA puts an 8-bit immediate on 0x3100.
        QTest::addRow("one operand") << "MOVIA 5AH" << 0x315A;
        QTest::addRow("one operand masked") << "IOST 0X1F" << 0x000F;
        // CALL takes 11 bits: 7FFH fits, while 800H masks to 0 and leaves 0x1000.
        QTest::addRow("CALL top address") << "CALL 7FFH" << 0x17FF;
        QTest::addRow("CALL masked") << "CALL 800H" << 0x1000;
        // A bit pair puts the register in the low 7 bits and the bit number in the 3 above: 5 + (3
        // << 7) = 0x185 on 0x2800 gives 0x2985.
        QTest::addRow("bit pair") << "BSR 5,3" << 0x2985;
        // 0FFH masks to 0x7F and 9 to 1, so 0x2C00 + (1 << 7) + 0x7F = 0x2CFF.
        QTest::addRow("bit pair masked") << "BCR 0FFH,9" << 0x2CFF;
        // Register pairs share that layout: 0x10 + (1 << 7) = 0x90 on 0x0300.
        QTest::addRow("register pair") << "MOVR 0X10,1" << 0x0390;
        QTest::addRow("register pair, accumulator") << "DECR 20H,0" << 0x0620;
        // $ is the line's address 0x12, so GOTO gets 0x14.
        QTest::addRow("dollar") << "GOTO $+2" << 0x1814;
        QTest::addRow("character literal") << "MOVIA 'A'" << 0x3141;
        QTest::addRow("lower-case literal keeps its code") << "movia 'a'" << 0x3161;
        // A ';' inside quotes is the operand, not the start of a comment.
        QTest::addRow("quoted semicolon") << "MOVIA ';' ; load" << 0x313B;
        QTest::addRow("left to right") << "MOVIA 10-3+2" << 0x3109;
        // -1 is 0xFFFFFFFF, masked to 0xFF.
        QTest::addRow("minus one") << "MOVIA -1" << 0x31FF;
        QTest::addRow("decimal suffix") << "MOVIA 10D" << 0x310A;
        QTest::addRow("binary suffix") << "MOVIA 101B" << 0x3105;
        QTest::addRow("binary prefix") << "MOVIA 0B11" << 0x3103;
        QTest::addRow("0BH") << "MOVIA 0BH" << 0x310B;
        // 0B2 is not a literal, so it is read as an unknown word and counts 0.
        QTest::addRow("0B2 is a word") << "MOVIA 0B2" << 0x3100;
        QTest::addRow("lower case") << "addar 21h,1" << 0x05A1;
        QTest::addRow("tab in the source") << "MOVIA\t12H" << 0x3112;
        QTest::addRow("line comment") << "MOVIA 1 // MOVIA 2" << 0x3101;
        QTest::addRow("block comment in the line") << "MOVIA /* 7 */ 3" << 0x3103;
    }

    void instructionForms()
    {
        QFETCH(QString, source);
        QFETCH(int, code);
        const Assembled result = Assemble({Code(0x0012, source)});
        QVERIFY(result.ok);
        // Words 0x11 and 0x13 stay 0: each form writes one word, at its line's address.
        QCOMPARE(result.Word(0x12), code);
        QCOMPARE(result.Word(0x11), 0);
        QCOMPARE(result.Word(0x13), 0);
    }

    void symbols()
    {
        // X keeps Y+1 because lookup finds the first token of a name; LED holds a whole
        // register,bit pair as text and passes it on through LAMP.
        const Assembled result = Assemble({
            Text("Y EQU 4"),
            Text("PORT REG 6"),
            Text("#DEFINE X Y+1"),
            Text("#DEFINE X 9"),
            Text("#DEFINE LED 6,2"),
            Text("#DEFINE LAMP LED"),
            Code(0x0000, "MOVIA X"),
            Code(0x0001, "BSR LED"),
            Code(0x0002, "BCR LAMP"),
            Code(0x0003, "LOOP: CLRR PORT"),
            Code(0x0004, "GOTO LOOP"),
            Code(0x0005, "GOTO NEXT"),
            Text("NEXT:"),
            Code(0x0006, "NOP"),
        });
        QVERIFY(result.ok);
        QCOMPARE(result.Word(0), 0x3105);  // X = Y + 1, the second #DEFINE ignored
        QCOMPARE(result.Word(1), 0x2906);  // 6 + (2 << 7)
        QCOMPARE(result.Word(2), 0x2D06);  // through LAMP to LED's pair
        // CLRR 6 is 0x0180 + 6.
        QCOMPARE(result.Word(3), 0x0186);
        // LOOP takes address 3 from its own code line; NEXT, alone on its line, gets 6 from the
        // code line after it.
        QCOMPARE(result.Word(4), 0x1803);
        QCOMPARE(result.Word(5), 0x1806);
    }

    // A label on its own line counts back over the body lines of the macros called after it.
    void macroBodiesCountBeforeALabel()
    {
        // HERE lies between code at 2 and code at 8; its value comes from the code line after it
        // minus the two DELAY body lines, not from the line before it.
        const Assembled result = Assemble({
            Text("DELAY MACRO"),
            Text("  NOP"),
            Text("  NOP"),
            Text("  ENDM"),
            Code(0x0002, "GOTO HERE"),
            Text("HERE:"),
            Text("  DELAY"),
            Code(0x0008, "GOTO END1"),
            Text("END1:"),
        });
        QVERIFY(result.ok);
        QCOMPARE(result.Word(2), 0x1806);  // 8 - 2
        QCOMPARE(result.Word(8), 0x1809);  // a label after the last code line
    }

    // The look-ahead of a label takes the macros as they stand at the label.
    void macroChangesAfterALabel()
    {
        // Seen from A and B, TWO is still a macro, so the line "TWO EQU 7" counts as a call too: A
        // passes three TWO lines and B two. From C on TWO is a number, and the TWO after C adds
        // nothing.
        const Assembled result = Assemble({
            Text("TWO MACRO"),
            Text("  NOP"),
            Text("  NOP"),
            Text("  ENDM"),
            Code(0x0000, "GOTO A"),
            Code(0x0001, "GOTO B"),
            Code(0x0002, "GOTO C"),
            Text("A:"),
            Text("  TWO"),
            Text("B:"),
            Text("TWO EQU 7"),
            Text("C:"),
            Text("  TWO"),
            Code(0x0008, "NOP"),
        });
        QVERIFY(result.ok);
        QCOMPARE(result.Word(0), 0x1802);  // 8 - 3 calls of 2 lines
        QCOMPARE(result.Word(1), 0x1804);  // 8 - 2 calls of 2 lines
        QCOMPARE(result.Word(2), 0x1808);  // TWO is a number by then
    }

    // "ENDM" after a label closes the body; the symbols after it are defined.
    void labelBeforeEndm()
    {
        const Assembled result = Assemble({
            Text("M MACRO"),
            Text("  NOP"),
            Text("X: ENDM"),
            Text("Y EQU 4"),
            Text("PORT REG 6"),
            Text("#DEFINE Z 0X21"),
            Code(0x0000, "MOVIA Y"),
            Code(0x0001, "CLRR PORT"),
            Code(0x0002, "MOVIA Z"),
            Code(0x0003, "GOTO X"),
        });
        QVERIFY(result.ok);
        QCOMPARE(result.Word(0), 0x3104);
        QCOMPARE(result.Word(1), 0x0186);
        QCOMPARE(result.Word(2), 0x3121);
        // X takes address 0 from the code line that follows it.
        QCOMPARE(result.Word(3), 0x1800);
    }

    // A line of blanks before ':' names no label: an empty term stays 0.
    void emptyTermIsZero()
    {
        const Assembled result = Assemble({
            Code(0x0000, "NOP"),
            Text("   :"),
            Code(0x0005, "MOVIA 3+"),
            Code(0x0006, "BSR 1+,+2"),
        });
        QVERIFY(result.ok);
        // 3+ ends in an empty term, so the operand is 3.
        QCOMPARE(result.Word(5), 0x3103);
        // Each half of the pair has an empty term: 1 + (2 << 7) = 0x101 on 0x2800.
        QCOMPARE(result.Word(6), 0x2901);
    }

    // Lines inside a block comment keep only their columns; the text after its end is read.
    void blockCommentAcrossLines()
    {
        const Assembled result = Assemble({
            Code(0x0000, "MOVIA 1 /* start"),
            Text("  GOTO 5"),
            Text("  end */ Z EQU 7"),
            Code(0x0001, "MOVIA Z"),
        });
        QVERIFY(result.ok);
        QCOMPARE(result.Word(0), 0x3101);
        QCOMPARE(result.Word(1), 0x3107);
        QCOMPARE(result.Word(2), 0x0000);
    }

    // The same listing in every encoding and line end gives the same image.
    void encodingsGiveTheSameImage_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addRow("LF") << int(ListingEncoding::Latin1Lf);
        QTest::addRow("CRLF") << int(ListingEncoding::Latin1CrLf);
        QTest::addRow("CR") << int(ListingEncoding::Latin1Cr);
        QTest::addRow("UTF-8") << int(ListingEncoding::Utf8Bom);
        QTest::addRow("UTF-16LE") << int(ListingEncoding::Utf16LeBom);
        QTest::addRow("UTF-16BE") << int(ListingEncoding::Utf16BeBom);
    }

    void encodingsGiveTheSameImage()
    {
        QFETCH(int, encoding);
        const QString text = ListingText({
            Text("K EQU 3"),
            Code(0x0000, "MOVIA 'Z'"),
            Code(0x0001, "BSR K,K ; set"),
            Code(0x0002, "RETIA 0X7F"),
        });
        const Assembled result = Assemble(EncodeListing(text, ListingEncoding(encoding)));
        QVERIFY(result.ok);
        QCOMPARE(result.Word(0), 0x315A);
        // K is 3 for both halves: 3 + (3 << 7) = 0x183 on 0x2800; the text after ';' is dropped.
        QCOMPARE(result.Word(1), 0x2983);
        QCOMPARE(result.Word(2), 0x367F);
        // Only three code lines exist, so word 3 stays 0 in every encoding.
        QCOMPARE(result.Word(3), 0x0000);
    }

    void onlyTheLastLineStartsWithASemicolon()
    {
        // Only the last line starts with ';', so the code line is still in the header and is not
        // assembled: the load succeeds and word 0 stays 0.
        const Assembled result = Assemble(QByteArray("TITLE\n0000 3141      MOVIA 41H\n; end\n"));
        QVERIFY(result.ok);
        QCOMPARE(result.Word(0), 0x0000);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("unknown word before the mnemonic") << QStringList{Code(0, "FOO NOP")};
        QTest::addRow("no mnemonic") << QStringList{Code(0, "5")};
        QTest::addRow("pair operand without a pair") << QStringList{Code(0, "BSR 5")};
        QTest::addRow("pair symbol without a pair") << QStringList{Text("F EQU 5"), Code(0, "BSR F")};
        QTest::addRow("MACRO without a name") << QStringList{Text("MACRO"), Code(0, "NOP")};
        QTest::addRow("ENDM without MACRO") << QStringList{Text("ENDM"), Code(0, "NOP")};
        QTest::addRow("label and ENDM without MACRO") << QStringList{Text("X: ENDM"), Code(0, "NOP")};
        QTest::addRow("MACRO without ENDM") << QStringList{Text("M MACRO"), Text("  NOP"), Text("Y EQU 4"),
                                                           Code(0, "MOVIA Y")};
        // MACRO without ENDM fails whether later lines follow it or it ends the listing.
        QTest::addRow("MACRO without ENDM at the end") << QStringList{Code(0, "NOP"), Text("M MACRO"), Text("  NOP")};
        QTest::addRow("text symbol cycle") << QStringList{Text("#DEFINE A B+1"), Text("#DEFINE B A"),
                                                          Code(0, "MOVIA A")};
        QTest::addRow("text symbol of itself") << QStringList{Text("#DEFINE A A+1"), Code(0, "MOVIA A")};
        QTest::addRow("pair symbol cycle") << QStringList{Text("#DEFINE A B"), Text("#DEFINE B A"),
                                                          Code(0, "BSR A")};
        // Address 64 is one past the 64-word image.
        QTest::addRow("address past the program") << QStringList{Code(kProgramWords, "NOP")};
        QTest::addRow("address inside a block comment")
            << QStringList{Code(0, "NOP /* open"), Code(1, "NOP"), Text("*/")};
    }

    void refusals()
    {
        QFETCH(QStringList, lines);
        QVERIFY(Assemble(lines).ok == false);
        // A valid code line appended at 2 must not rescue the listing, so a refusal does not
        // depend on the faulty line coming last.
        QVERIFY(Assemble(lines + QStringList{Code(2, "NOP")}).ok == false);
    }

    // Every word of the image gets code + step * its address: each line
    // uses a #DEFINE chain of the given depth, however many lines there are.
    // HERE is $+Ak+1, so its value differs from line to line.
    void longListingsOfDefinesLoad_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("operand");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("step");
        // A4 = 16 = 0x10; A11 = 2048, so HERE = $ + 2049, which masks to 1 + address; A20 - 1 =
        // 0xFFFFF masks to 0xFF.
        QTest::addRow("34,000 lines, depth 4") << 4 << 34000 << "A4" << 0x3110 << 0;
        QTest::addRow("36,000 lines, depth 11, the address through a define") << 11 << 36000 << "HERE" << 0x3101 << 1;
        QTest::addRow("a sum of 2^20 ones") << 20 << kProgramWords << "A20-1" << 0x31FF << 0;
    }

    void longListingsOfDefinesLoad()
    {
        QFETCH(int, depth);
        QFETCH(int, lines);
        QFETCH(QString, operand);
        QFETCH(int, code);
        QFETCH(int, step);
        QStringList listing = DoublingDefines(depth);
        listing << Text(QStringLiteral("#DEFINE HERE $+A%1+1").arg(depth));
        // Line i writes address i % 64, so every word is written many times with the same value
        // and all 64 are checked.
        for (int i = 0; i < lines; ++i)
            listing << Code(i % kProgramWords, "MOVIA " + operand);
        const Assembled result = Assemble(listing);
        QVERIFY(result.ok);
        for (int address = 0; address < kProgramWords; ++address)
            QCOMPARE(result.Word(address), code + step * address);
    }

    // The value of a symbol is the one it has when the listing's symbols are all defined.
    void lastDefinitionHoldsForEveryUse()
    {
        const Assembled result = Assemble({
            Text("Y EQU 4"),
            Text("#DEFINE X Y+1"),
            Code(0x0000, "MOVIA X"),
            Text("Y EQU 6"),
            Code(0x0001, "MOVIA X"),
        });
        QVERIFY(result.ok);
        // The later Y EQU 6 holds for the use before it too: X = 6 + 1 = 7 at both addresses,
        // while a second #DEFINE of one name is ignored, as symbols shows.
        QCOMPARE(result.Word(0), 0x3107);
        QCOMPARE(result.Word(1), 0x3107);
    }

    void listingWithoutSemicolonLineIsRefused()
    {
        QVERIFY(!Assemble(QByteArray("0000 3141           MOVIA 41H\n")).ok);
        // Without a ';' line the header never ends, and an empty listing has no such line either;
        // both are refused.
        QVERIFY(!Assemble(QByteArray()).ok);
    }

    void tableRowsAreTheirTokens()
    {
        // Checks the row count and the names at three fixed positions: first, index 15 and last.
        QCOMPARE(g_InstructionTableU83.size(), std::size_t(36));
        QCOMPARE(g_InstructionTableU83[0].Name(), std::string_view("BCR"));
        QCOMPARE(g_InstructionTableU83[15].Name(), std::string_view("DECRSZ"));
        QCOMPARE(g_InstructionTableU83[35].Name(), std::string_view("GOTO"));
    }
};

QTEST_MAIN(TestU83Assembler)
#include "tst_u83_assembler.moc"
