#pragma once
// Reads one object back from an MS-NRBF stream. The reader decodes only the records that the .NET
// binary formatter emits for a single object of a user class whose members are Boolean, Int32,
// Single or String; it never loads or instantiates anything the stream names.

#include "engine/nrbf/nrbf_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine::nrbf {

/// Streams longer than this are rejected before any decoding.
inline constexpr std::size_t kMaxStreamBytes = 1 << 20;

/// Classes with more members than this are rejected.
inline constexpr std::size_t kMaxMembers = 256;

/// The outcome of Read: the object, or a one-line reason why the stream was refused.
struct ReadResult {
    std::optional<ClassObject> object; ///< set when the stream was read completely
    std::string error;                 ///< empty on success, otherwise what was wrong and where

    /// True when object holds the decoded object.
    explicit operator bool() const { return object.has_value(); }
};

/// Decodes bytes as a stream holding exactly one class object (the root) and nothing after its
/// MessageEnd; object and library ids are taken from the stream.
[[nodiscard]] ReadResult Read(std::span<const std::uint8_t> bytes);

} // namespace engine::nrbf
