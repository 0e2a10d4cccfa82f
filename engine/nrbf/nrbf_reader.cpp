// Design note.
// Needs: read back the one object that Write (or the .NET binary formatter) stored, from a file
// that may be truncated, corrupted or hostile.
// Assumption: the stream is what the formatter emits for a single object of a user class with
// Boolean, Int32, Single and String members: SerializationHeader, BinaryLibrary,
// ClassWithMembersAndTypes with the member values inline (a String as BinaryObjectString or
// ObjectNull, or as MemberReference to a BinaryObjectString written later), MessageEnd. Every
// other record (system classes, ClassWithId repeats, arrays, nested objects, method calls) is
// refused rather than skipped, so nothing the stream names is ever looked up or created.
// Algorithm: one forward pass over the records with a bounds-checked cursor; ids are collected
// as they appear and checked for uniqueness; references are resolved after MessageEnd.
// Data: every length is checked against the bytes left before anything is allocated, and the
// input itself is capped at kMaxStreamBytes, so memory stays proportional to the input.

#include "engine/nrbf/nrbf_reader.h"

#include "engine/nrbf/nrbf_format.h"

#include <map>
#include <set>
#include <string_view>

namespace engine::nrbf {
namespace {

using format::BinaryType;
using format::PrimitiveType;
using format::RecordType;

// Thrown inside the reader only; Read turns it into an error text.
struct Refusal {
    std::string what;
};

[[noreturn]] void Refuse(std::string what) {
    throw Refusal{std::move(what)};
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Offset() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return m_bytes[m_pos++];
    }

    std::int32_t I32(std::string_view what) {
        Need(4, what);
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            v |= static_cast<std::uint32_t>(m_bytes[m_pos++]) << (8 * k);
        }
        return static_cast<std::int32_t>(v);
    }

    float F32(std::string_view what) {
        return __builtin_bit_cast(float, static_cast<std::uint32_t>(I32(what)));
    }

    bool Bool(std::string_view what) {
        const std::uint8_t b = U8(what);
        if (b > 1) {
            Refuse(std::string(what) + " is not a Boolean (byte " + std::to_string(b) + ")");
        }
        return b == 1;
    }

    // A LengthPrefixedString: its byte count in at most five 7-bit groups (at most 2^31 - 1).
    std::string String(std::string_view what) {
        const std::size_t start = m_pos;
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            const std::uint8_t b = U8(what);
            if (group == 4 && b > 0x07) {
                Refuse(std::string(what) + ": bad length prefix at byte " + std::to_string(start));
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) {
                break;
            }
        }
        if (length > Remaining()) {
            Refuse(std::string(what) + ": length " + std::to_string(length) +
                   " runs past the end of the stream");
        }
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        m_pos += length;
        if (!IsValidUtf8(s)) {
            Refuse(std::string(what) + " is not valid UTF-8");
        }
        return s;
    }

private:
    void Need(std::size_t n, std::string_view what) const {
        if (Remaining() < n) {
            Refuse("stream ends inside " + std::string(what));
        }
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// A String member that points at a BinaryObjectString later in the stream.
struct PendingReference {
    std::size_t member;
    std::int32_t id;
};

class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : m_in(bytes) {}

    ClassObject ReadAll() {
        ReadHeader();
        while (true) {
            const auto offset = m_in.Offset();
            const auto type = static_cast<RecordType>(m_in.U8("record type"));
            if (type == RecordType::MessageEnd) {
                break;
            }
            switch (type) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                break;
            case RecordType::ClassWithMembersAndTypes:
                ReadClass();
                break;
            case RecordType::BinaryObjectString:
                ReadLooseString();
                break;
            default:
                Refuse("unexpected record type " + std::to_string(static_cast<int>(type)) +
                       " at byte " + std::to_string(offset));
            }
        }
        if (m_in.Remaining() != 0) {
            Refuse(std::to_string(m_in.Remaining()) + " stray bytes after MessageEnd");
        }
        if (!m_object) {
            Refuse("stream holds no class object");
        }
        ResolveReferences();
        return std::move(*m_object);
    }

private:
    void ReadHeader() {
        if (static_cast<RecordType>(m_in.U8("header")) != RecordType::SerializedStreamHeader) {
            Refuse("not an MS-NRBF stream (no SerializationHeader)");
        }
        m_rootId = m_in.I32("header root id");
        m_in.I32("header id"); // Only a remoting call with headers uses it; those are refused.
        const auto major = m_in.I32("header major version");
        const auto minor = m_in.I32("header minor version");
        if (major != format::kMajorVersion || minor != format::kMinorVersion) {
            Refuse("unsupported format version " + std::to_string(major) + "." +
                   std::to_string(minor));
        }
        if (m_rootId == 0) {
            Refuse("header names no root object");
        }
    }

    void ClaimObjectId(std::int32_t id) {
        if (id == 0 || !m_objectIds.insert(id).second) {
            Refuse("object id " + std::to_string(id) + " is zero or used twice");
        }
    }

    void ReadLibrary() {
        const auto id = m_in.I32("library id");
        auto name = m_in.String("library name");
        if (id == 0 || !m_libraries.emplace(id, std::move(name)).second) {
            Refuse("library id " + std::to_string(id) + " is zero or used twice");
        }
    }

    void ReadClass() {
        if (m_object) {
            Refuse("more than one class object in the stream");
        }
        const auto id = m_in.I32("object id");
        ClaimObjectId(id);
        if (id != m_rootId) {
            Refuse("class object " + std::to_string(id) + " is not the root object " +
                   std::to_string(m_rootId));
        }
        ClassObject object;
        object.className = m_in.String("class name");
        const auto count = m_in.I32("member count");
        if (count < 0 || static_cast<std::size_t>(count) > kMaxMembers) {
            Refuse("member count " + std::to_string(count) + " out of bounds");
        }
        // Each member needs at least a one-byte name and a type byte.
        if (static_cast<std::size_t>(count) * 2 > m_in.Remaining()) {
            Refuse("stream ends inside the member list");
        }
        object.members.resize(static_cast<std::size_t>(count));
        std::set<std::string_view> names;
        for (Member& m : object.members) {
            m.name = m_in.String("member name");
            if (!names.insert(m.name).second) {
                Refuse("member " + m.name + " appears twice");
            }
        }
        std::vector<BinaryType> binaryTypes;
        for (const Member& m : object.members) {
            const auto t = static_cast<BinaryType>(m_in.U8("member type"));
            if (t != BinaryType::Primitive && t != BinaryType::String) {
                Refuse("member " + m.name + " has unsupported binary type " +
                       std::to_string(static_cast<int>(t)));
            }
            binaryTypes.push_back(t);
        }
        std::vector<PrimitiveType> primitives(binaryTypes.size());
        for (std::size_t i = 0; i < binaryTypes.size(); ++i) {
            if (binaryTypes[i] == BinaryType::Primitive) {
                primitives[i] = ReadPrimitiveType(object.members[i].name);
            }
        }
        const auto library = m_libraries.find(m_in.I32("library id"));
        if (library == m_libraries.end()) {
            Refuse("class " + object.className + " names a library the stream did not define");
        }
        object.libraryName = library->second;
        for (std::size_t i = 0; i < object.members.size(); ++i) {
            object.members[i].value = binaryTypes[i] == BinaryType::String
                                          ? ReadStringMember(i)
                                          : ReadPrimitive(primitives[i], object.members[i].name);
        }
        m_object = std::move(object);
    }

    PrimitiveType ReadPrimitiveType(const std::string& member) {
        const auto t = static_cast<PrimitiveType>(m_in.U8("primitive type"));
        if (t != PrimitiveType::Boolean && t != PrimitiveType::Int32 &&
            t != PrimitiveType::Single) {
            Refuse("member " + member + " has unsupported primitive type " +
                   std::to_string(static_cast<int>(t)));
        }
        return t;
    }

    Value ReadPrimitive(PrimitiveType t, const std::string& member) {
        switch (t) {
        case PrimitiveType::Boolean:
            return m_in.Bool(member);
        case PrimitiveType::Int32:
            return m_in.I32(member);
        case PrimitiveType::Single:
            break;
        }
        return m_in.F32(member);
    }

    Value ReadStringMember(std::size_t member) {
        const auto offset = m_in.Offset();
        switch (static_cast<RecordType>(m_in.U8("string member"))) {
        case RecordType::BinaryObjectString: {
            ClaimObjectId(m_in.I32("string id"));
            return String{m_in.String("string value")};
        }
        case RecordType::ObjectNull:
            return String{};
        case RecordType::MemberReference:
            m_references.push_back({member, m_in.I32("reference id")});
            return String{};
        default:
            Refuse("string member holds an unexpected record at byte " + std::to_string(offset));
        }
    }

    void ReadLooseString() {
        const auto id = m_in.I32("string id");
        ClaimObjectId(id);
        m_looseStrings.emplace(id, m_in.String("string value"));
    }

    // Every loose string must be the target of a reference, and every reference must find one.
    void ResolveReferences() {
        std::set<std::int32_t> used;
        for (const PendingReference& ref : m_references) {
            const auto it = m_looseStrings.find(ref.id);
            if (it == m_looseStrings.end()) {
                Refuse("reference to object " + std::to_string(ref.id) + " finds no string");
            }
            m_object->members[ref.member].value = String{it->second};
            used.insert(ref.id);
        }
        if (used.size() != m_looseStrings.size()) {
            Refuse("stream holds a string no member refers to");
        }
    }

    Cursor m_in;
    std::int32_t m_rootId = 0;
    std::map<std::int32_t, std::string> m_libraries;
    std::set<std::int32_t> m_objectIds;
    std::map<std::int32_t, std::string> m_looseStrings;
    std::vector<PendingReference> m_references;
    std::optional<ClassObject> m_object;
};

} // namespace

ReadResult Read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxStreamBytes) {
        return {std::nullopt, "stream of " + std::to_string(bytes.size()) + " bytes is too long"};
    }
    try {
        return {StreamReader(bytes).ReadAll(), {}};
    } catch (const Refusal& r) {
        return {std::nullopt, r.what};
    }
}

} // namespace engine::nrbf
