#pragma once

#include "chip/core/BaseChip.h"
#include "platform/Controls.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace fuzz {

// Controls that keep nothing. A list given by rows formats its first and
// last rows, so a row formatter that reads past its image is caught.
class DiscardingControls : public platform::Controls {
public:
    void setText(int, const QString&) override {}
    QString text(int) const override { return {}; }
    void clearList(int) override {}
    void addLine(int, const QString&) override {}
    void setListRows(int, int rowCount, std::function<QString(int)> rowText) override;
    int lineCount(int) const override { return 0; }
    void selectLine(int, int) override {}
    int selectedLine(int) const override { return -1; }
    void setEnabled(int, bool) override {}
    void setVisible(int, bool) override {}
    void setChecked(int, bool) override {}
    bool isChecked(int) const override { return false; }
    void postProgress(int, int, int, const QString&) override {}
    void setFont(int, const QFont&) override {}
    void appendStatusLine(const QString&) override {}
    void enableToolbarCommand(int, bool) override {}
    void enableMenuCommand(int, bool) override {}
};

// Once per process: message boxes answered with their first button and not
// shown, file dialogs cancelled, default settings (no file is read).
void InitialiseEnvironment();
// Forgets the message boxes of the previous input.
void ForgetMessages();

// One catalogue row of a target's own catalogue.
struct ModelRow {
    const char* model;
    int family;
    int subtype;
    int width;
    int rom;
    int option = 0;
    int eeprom = 0;
};

// Reads a catalogue of these rows through the catalogue's reader.
void ReadCatalogueOf(const std::vector<ModelRow>& rows);
// The chip of row `row` of that catalogue; every row is built.
std::unique_ptr<BaseChip> BuildCatalogueChip(int row);

// Takes fixed-size values from the front of the input, zero once it is used up.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    template <class T>
    T take()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        const std::size_t n = std::min(sizeof(T), m_size - m_offset);
        std::memcpy(&value, m_data + m_offset, n);
        m_offset += n;
        return value;
    }

    // Everything not taken yet.
    QByteArray rest() const
    {
        return QByteArray(reinterpret_cast<const char*>(m_data + m_offset), qsizetype(m_size - m_offset));
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

// Stops the run with a crash report: the input broke a rule the code promises.
[[noreturn]] void Violated(const char* rule);

// A copy of an image, to check later that a refused load left it unchanged.
using Bytes = std::vector<std::uint8_t>;

inline Bytes Copy(std::span<const std::uint8_t> image)
{
    return Bytes(image.begin(), image.end());
}

// memcmp rather than a loop: comparisons in loops are traced, and images are large.
inline bool Same(std::span<const std::uint8_t> image, const Bytes& copy)
{
    return image.size() == copy.size() && (copy.empty() || std::memcmp(image.data(), copy.data(), copy.size()) == 0);
}

// For LLVMFuzzerInitialize: lets inputs grow to `bytes` (libFuzzer's
// -max_len) unless the command line sets a length itself.
void AllowInputsUpTo(int* argc, char*** argv, std::size_t bytes);

}  // namespace fuzz
