#pragma once
// Builds MS-NRBF streams byte by byte, so tests can make the variants the .NET formatter may
// write and the damaged files a reader must refuse.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

class StreamBuilder {
public:
    StreamBuilder& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    StreamBuilder& I32(std::int32_t v) {
        for (int k = 0; k < 4; ++k) {
            U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        }
        return *this;
    }
    StreamBuilder& F32(float v) { return I32(std::bit_cast<std::int32_t>(v)); }
    StreamBuilder& Bytes(std::initializer_list<std::uint8_t> list) {
        bytes.insert(bytes.end(), list);
        return *this;
    }
    // A length-prefixed string with the shortest 7-bit length prefix.
    StreamBuilder& Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        for (; n >= 0x80; n >>= 7) {
            U8(static_cast<std::uint8_t>(n | 0x80));
        }
        U8(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }

    StreamBuilder& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    StreamBuilder& Library(std::int32_t id, std::string_view name) {
        return U8(12).I32(id).Str(name);
    }
    StreamBuilder& End() { return U8(11); }

    std::vector<std::uint8_t> bytes;
};

// Record numbers and type codes, named as the format names them.
namespace nrbf_code {
inline constexpr std::uint8_t kClassWithMembersAndTypes = 5;
inline constexpr std::uint8_t kSystemClassWithMembersAndTypes = 4;
inline constexpr std::uint8_t kBinaryObjectString = 6;
inline constexpr std::uint8_t kMemberReference = 9;
inline constexpr std::uint8_t kObjectNull = 10;
inline constexpr std::uint8_t kPrimitive = 0;
inline constexpr std::uint8_t kString = 1;
inline constexpr std::uint8_t kBoolean = 1;
inline constexpr std::uint8_t kInt32 = 8;
inline constexpr std::uint8_t kSingle = 11;
inline constexpr std::uint8_t kDouble = 6;
} // namespace nrbf_code
