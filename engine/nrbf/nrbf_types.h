#pragma once
// The values one object of an MS-NRBF stream carries, as the reader hands them out and the writer
// takes them in. Only the member kinds our save file needs are modelled.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

/// A String member: its UTF-8 text, or none for a null reference.
using String = std::optional<std::string>;

/// The value of one member: a Boolean, Int32 or Single primitive, or a String.
using Value = std::variant<bool, std::int32_t, float, String>;

/// One named member of an object.
struct Member {
    std::string name; ///< member name as the stream spells it (case-sensitive)
    Value value;      ///< its value; the alternative held decides the member's type in the stream
};

/// One object of a class with its members in stream order.
struct ClassObject {
    std::string className;       ///< class name, e.g. "gameDataSerialize"
    std::string libraryName;     ///< name of the library (assembly) that defines the class
    std::vector<Member> members; ///< members in the order they are written

    /// The member called name, or nullptr; names are compared exactly.
    [[nodiscard]] const Member* Find(std::string_view name) const;
};

} // namespace engine::nrbf
