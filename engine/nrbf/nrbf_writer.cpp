/*
 * Serialises a ClassObject in one forward pass: Write emits the records in stream order through a
 * ByteWriter, which appends to a single growing buffer. Member types and member values go out in
 * two separate walks over the same list, and a value carries no name, so both walks must keep the
 * order of the names. Names and texts are copied as they are, without any check.
 */
#include "engine/nrbf/nrbf_writer.h"

#include "engine/nrbf/nrbf_format.h"

#include <string_view>
#include <type_traits>

namespace engine::nrbf {
namespace {

using format::BinaryType;
using format::PrimitiveType;
using format::RecordType;

// The ids the .NET formatter gives a lone object: itself 1, its library 2, its strings from 3.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstStringId = 3;

class ByteWriter {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void Record(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // Lowest byte first whatever the host's byte order: 258 goes out as 02 01 00 00.
    void U32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            U8(static_cast<std::uint8_t>(v >> shift));
        }
    }
    void F32(float v) { U32(__builtin_bit_cast(std::uint32_t, v)); }

    // A LengthPrefixedString: byte count in 7-bit groups, low group first, then the UTF-8 bytes.
    void String(std::string_view s) {
        // A length of 300 gives AC 02: the low seven bits (2C) with the continue bit set, then 300
        // >> 7 = 2. An empty string is a single 0 byte.
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }

    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

template <class T> constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return PrimitiveType::Boolean;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return PrimitiveType::Int32;
    } else {
        // A new alternative in Value stops the build here instead of being written as a Single.
        static_assert(std::is_same_v<T, float>);
        return PrimitiveType::Single;
    }
}

void WriteMemberTypes(ByteWriter& out, const ClassObject& object) {
    for (const Member& m : object.members) {
        out.U8(static_cast<std::uint8_t>(
            std::holds_alternative<String>(m.value) ? BinaryType::String : BinaryType::Primitive));
    }
    // Additional infos: one primitive type per Primitive member; String members have none.
    for (const Member& m : object.members) {
        std::visit(
            [&]<class T>(const T&) {
                if constexpr (!std::is_same_v<T, String>) {
                    out.U8(static_cast<std::uint8_t>(PrimitiveOf<T>()));
                }
            },
            m.value);
    }
}

void WriteMemberValues(ByteWriter& out, const ClassObject& object) {
    // Counts up only for strings that are present: "a", null, "b" get id 3, no id and id 4.
    std::int32_t nextStringId = kFirstStringId;
    for (const Member& m : object.members) {
        std::visit(
            [&]<class T>(const T& v) {
                if constexpr (std::is_same_v<T, bool>) {
                    out.U8(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    out.I32(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    out.F32(v);
                } else if (v) {
                    out.Record(RecordType::BinaryObjectString);
                    out.I32(nextStringId++);
                    out.String(*v);
                } else {
                    out.Record(RecordType::ObjectNull);
                }
            },
            m.value);
    }
}

} // namespace

std::vector<std::uint8_t> Write(const ClassObject& object) {
    ByteWriter out;
    out.Record(RecordType::SerializedStreamHeader);
    out.I32(kRootId);
    out.I32(kHeaderId);
    out.I32(format::kMajorVersion);
    out.I32(format::kMinorVersion);

    out.Record(RecordType::BinaryLibrary);
    out.I32(kLibraryId);
    out.String(object.libraryName);

    out.Record(RecordType::ClassWithMembersAndTypes);
    out.I32(kRootId);
    out.String(object.className);
    // This count tells a reader how many names, types and values follow, so all three loops must
    // cover every member.
    out.I32(static_cast<std::int32_t>(object.members.size()));
    for (const Member& m : object.members) {
        out.String(m.name);
    }
    WriteMemberTypes(out, object);
    // Closes the class record after the type infos and must equal the id given in the
    // BinaryLibrary record, which ties the class to its library.
    out.I32(kLibraryId);
    WriteMemberValues(out, object);

    out.Record(RecordType::MessageEnd);
    return out.Take();
}

} // namespace engine::nrbf
