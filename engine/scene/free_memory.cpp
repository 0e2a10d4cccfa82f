/*
 * Asks glibc to release free heap pages; elsewhere does nothing.
 */
#include "engine/scene/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace engine
