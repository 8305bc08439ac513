/*
 * Wraps OpenSSL's AES-128-CBC for project areas and provides a chained XOR scramble with its
 * inverse. FromSettings gathers the key, IV and scramble start from the program settings.
 */
#include "app/project/ProjectCipher.h"

#include "platform/Settings.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

constexpr std::size_t kBlockBytes = 16;

bool RunCbc(std::span<std::uint8_t> area, const ProjectSecrets& secrets, bool encrypt)
{
    // Rounded down to whole blocks: for example, 37 bytes give 32, and the last 5 stay untouched.
    const std::size_t length = area.size() / kBlockBytes * kBlockBytes;
    if (length == 0)
        return true;
    // EVP_CipherUpdate takes an int length.
    if (length > std::size_t(INT_MAX))
        return false;
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    // Padding is off, so the output length must equal the input length, which the check after the
    // final call enforces.
    if (!context
        || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, secrets.key.data(), secrets.iv.data(),
                             encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return false;
    // Worked on a copy, so that a failure leaves the area as it was.
    std::vector<std::uint8_t> result(length + kBlockBytes);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), result.data(), &written, area.data(), int(length)) != 1
        || EVP_CipherFinal_ex(context.get(), result.data() + written, &finalWritten) != 1
        || std::size_t(written) + std::size_t(finalWritten) != length)
        return false;
    // Only reached when every step succeeded.
    std::copy_n(result.begin(), length, area.begin());
    return true;
}

}  // namespace

ProjectSecrets ProjectSecrets::FromSettings()
{
    const platform::Settings settings = platform::settings();
    return {settings.projectCipherKey, settings.projectCipherIv, settings.projectScrambleStart};
}

bool AesEncryptCbc(std::span<std::uint8_t> area, const ProjectSecrets& secrets)
{
    return RunCbc(area, secrets, true);
}

bool AesDecryptCbc(std::span<std::uint8_t> area, const ProjectSecrets& secrets)
{
    return RunCbc(area, secrets, false);
}

void ScrambleProgram(std::span<std::uint8_t> area, std::uint8_t start)
{
    std::uint8_t previous = start;
    for (std::uint8_t& byte : area) {
        byte ^= previous;
        // Chained on the output byte: start 0x05 with bytes 01 02 gives 04 06.
        previous = byte;
    }
}

void UnscrambleProgram(std::span<std::uint8_t> area, std::uint8_t start)
{
    std::uint8_t previous = start;
    for (std::uint8_t& byte : area) {
        const std::uint8_t stored = byte;
        byte ^= previous;
        // Chained on the stored byte, not the result: 04 06 with start 0x05 gives back 01 02.
        previous = stored;
    }
}
