#pragma once

#include <array>
#include <cstdint>
#include <span>

// The key, initialisation vector and scramble start value of project files.
struct ProjectSecrets {
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 16> iv{};
    std::uint8_t scrambleStart = 0;

    // The values of the program's settings.
    static ProjectSecrets FromSettings();
};

// AES-128-CBC without padding over the whole 16-byte blocks at the start of
// `area`, in place; a last partial block stays as it is. False when the cipher
// library fails, and `area` is then unchanged.
bool AesEncryptCbc(std::span<std::uint8_t> area, const ProjectSecrets& secrets);
bool AesDecryptCbc(std::span<std::uint8_t> area, const ProjectSecrets& secrets);

// Chained XOR of the program area: c[0] = p[0] ^ start, c[i] = p[i] ^ c[i-1].
void ScrambleProgram(std::span<std::uint8_t> area, std::uint8_t start);
// Its inverse: p[0] = c[0] ^ start, p[i] = c[i] ^ c[i-1].
void UnscrambleProgram(std::span<std::uint8_t> area, std::uint8_t start);
