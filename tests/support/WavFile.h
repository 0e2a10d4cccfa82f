#pragma once
// PCM WAV files of a known length, written by the tests that play sounds.

#include <cstdint>
#include <string_view>
#include <vector>

namespace test_support {

/// Appends value as width little-endian bytes; wider than 8 bytes pads with zeros.
inline void PutLittle(std::vector<unsigned char>& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        out.push_back(i < 8 ? static_cast<unsigned char>((value >> (8 * i)) & 0xff) : 0);
    }
}

inline void PutTag(std::vector<unsigned char>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

/// A PCM WAV of a quiet square wave.
inline std::vector<unsigned char> Wav(double seconds, int rate = 8000, int channels = 1,
                                      int bits = 16) {
    const int frameBytes = channels * bits / 8;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(frameBytes);
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    PutLittle(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, static_cast<std::uint64_t>(channels), 2);
    PutLittle(out, static_cast<std::uint64_t>(rate), 4);
    PutLittle(out, static_cast<std::uint64_t>(rate * frameBytes), 4);
    PutLittle(out, static_cast<std::uint64_t>(frameBytes), 2);
    PutLittle(out, static_cast<std::uint64_t>(bits), 2);
    PutTag(out, "data");
    PutLittle(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes; ++i) {
        out.push_back((i / 64) % 2 ? 0x10 : 0xf0);
    }
    return out;
}

} // namespace test_support
