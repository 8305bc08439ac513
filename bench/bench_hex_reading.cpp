// Intel HEX reading: a 46 MB file of 16-byte records over 16 MiB of addresses,
// read into a 256 KiB image as the chips do, against objcopy converting the
// same file to binary in a process of its own, started after the reading.
#include "BenchClock.h"

#include "chip/loaders/RecordFile.h"
#include "chip/loaders/RecordReaders.h"
#include "platform/ScriptedDesktop.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

namespace {

// Three runs each; 16 MiB of data addresses, read into a 256 KiB image.
constexpr int kRuns = 3;
constexpr std::uint32_t kDataBytes = 16u << 20;
constexpr std::size_t kImageBytes = 256 * 1024;

// Builds one Intel HEX line: ':' then count, 16-bit address, type, data and checksum as upper-case
// hex pairs, ended by '\n'.
QByteArray hexRecord(std::uint8_t type, std::uint16_t address, const std::uint8_t* data, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray line;
    line.reserve(12 + 2 * count);
    std::uint32_t sum = count + (address >> 8) + (address & 0xFF) + type;
    const auto put = [&](std::uint8_t byte) {
        line += digits[byte >> 4];
        line += digits[byte & 15];
    };
    line += ':';
    put(std::uint8_t(count));
    put(std::uint8_t(address >> 8));
    put(std::uint8_t(address));
    put(type);
    for (int i = 0; i < count; ++i) {
        put(data[i]);
        sum += data[i];
    }
    // The checksum is the low byte of the negated sum. For example, the end record has count 0,
    // address 0 and type 1, so the sum is 1 and the line is ":00000001FF".
    put(std::uint8_t(-sum));
    line += '\n';
    return line;
}

QByteArray makeHexFile()
{
    QByteArray text;
    // Each 16-byte data line is 44 characters. 1048576 of them make 46137344 bytes, plus 256
    // address records of 16 bytes and the end record, all below the 47 MiB reserved.
    text.reserve(47 << 20);
    std::uint8_t data[16];
    for (std::uint32_t address = 0; address < kDataBytes; address += 16) {
        // Every 64 KiB starts with a type-04 record holding the upper 16 address bits. For
        // example, address 0x120000 gets the bytes 0x00 and 0x12.
        if (address % 0x10000 == 0) {
            const std::uint8_t upper[2] = {std::uint8_t(address >> 24), std::uint8_t(address >> 16)};
            text += hexRecord(0x04, 0, upper, 2);
        }
        for (int i = 0; i < 16; ++i)
            data[i] = std::uint8_t(address * 13 + i * 29);
        text += hexRecord(0x00, std::uint16_t(address), data, 16);
    }
    text += hexRecord(0x01, 0, nullptr, 0);
    return text;
}

// Runs `program` to its end; true when it exited with 0.
bool runProgram(const QString& program, const QStringList& arguments)
{
    // All texts are built before any pointer is taken, so no later push_back moves the buffers
    // that argv points into.
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // argv[0] serves as the path, which is why the absolute path from findExecutable is passed.
    // The child inherits this process's environment.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A wait cut short by a signal is retried, and any other error counts as failure.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    platform::ScriptedDesktop desktop;
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (objcopy.isEmpty())
        qFatal("objcopy not found (binutils)");
    QTemporaryDir directory;
    const QString hexPath = directory.filePath(QStringLiteral("image.hex"));
    const QString binPath = directory.filePath(QStringLiteral("image.bin"));
    {
        QFile file(hexPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(makeHexFile()) < 0)
            qFatal("cannot write %s", qPrintable(hexPath));
    }
    const double megabytes = double(QFile(hexPath).size()) / 1e6;

    // Filled with 0xFF once and reused by every run, since each run writes the same bytes.
    std::vector<std::uint8_t> image(kImageBytes, 0xFF);
    const double readerMs = bench::bestOf(kRuns, [&] {
        return bench::wallMs([&] {
            QFile file(hexPath);
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(hexPath));
            const QByteArray text = file.readAll();
            const int code = ReadRecordLines(text, [&](std::string_view line, int lineNumber) {
                // The reader gets the image size and an address limit of 4 GiB. The test requires
                // it to accept the whole 16 MiB file even though only the first 256 KiB fit the
                // image.
                return ReadHexRecord(image.data(), image.size(), line, 0x100000000ULL, lineNumber);
            });
            // Ending short of the end record, or any message box, counts as a refusal.
            if (code != RecordEnd || !desktop.messages().isEmpty())
                qFatal("the reader refused the file");
        });
    });

    // The reference runs after the in-process figures and without QProcess,
    // whose start changes how fast this process reads afterwards.
    const double objcopyMs = bench::bestOf(kRuns, [&] {
        return bench::wallMs([&] {
            if (!runProgram(objcopy, {"-I", "ihex", "-O", "binary", hexPath, binPath}))
                qFatal("objcopy failed");
        });
    });

    std::printf("Intel HEX reading of %.1f MB (best of %d; speed is the inverse of time)\n", megabytes, kRuns);
    bench::report("reader, file to image", readerMs, "ms", objcopyMs, "objcopy -I ihex -O binary", "");
    // Values above 1.0 mean the reader beat objcopy, since speed is the inverse of the best time.
    std::printf("%-34s %10.2f x objcopy's speed   goal >= 1.0\n", "reader speed", objcopyMs / readerMs);
    return 0;
}
