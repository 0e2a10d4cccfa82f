#pragma once
// Writes one object as a complete MS-NRBF stream, the way the .NET binary formatter lays out a
// single object of a user class.

#include "engine/nrbf/nrbf_types.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

/// The stream for object: SerializationHeader (root id 1, header id -1, version 1.0),
/// BinaryLibrary (id 2), ClassWithMembersAndTypes (id 1), the member values (each String as a
/// BinaryObjectString with ids from 3 up, or ObjectNull) and MessageEnd.
/// @warning member names must be distinct and every text valid UTF-8, or the reader rejects it.
[[nodiscard]] std::vector<std::uint8_t> Write(const ClassObject& object);

} // namespace engine::nrbf
