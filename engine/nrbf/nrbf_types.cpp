/*
 * Looks up an object's member by linear scan in stream order; with duplicate names the first one
 * wins.
 */
#include "engine/nrbf/nrbf_types.h"

#include <algorithm>

namespace engine::nrbf {

const Member* ClassObject::Find(std::string_view name) const {
    const auto it = std::find_if(members.begin(), members.end(),
                                 [&](const Member& m) { return m.name == name; });
    return it == members.end() ? nullptr : &*it;
}

} // namespace engine::nrbf
