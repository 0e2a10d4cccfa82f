/*
 * Maps resource paths to files through an index that is built when first needed. SetRoot and
 * SetNameHook only mark the index as stale, and the next Find rebuilds it under the same lock.
 * Indexed files and requested paths both go through KeyOf, which is what makes them match. Read
 * gets its file from Find and loads it after the lock is released.
 */
#include "engine/scene/resource_store.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <utf8proc.h>

namespace engine {

std::string CaseFold(std::string_view text) {
    utf8proc_uint8_t* folded = nullptr;
    const auto options =
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &folded, options);
    // A negative length is an error code, with no folded text to use.
    if (length < 0) {
        return std::string(text);
    }
    std::string result(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
    // utf8proc allocates the result with malloc, so it is released with free.
    std::free(folded);
    return result;
}

void ResourceStore::SetRoot(std::filesystem::path root) {
    const std::lock_guard guard(m_lock);
    m_root = std::move(root);
    m_indexed = false;
}

void ResourceStore::SetNameHook(NameHook hook) {
    const std::lock_guard guard(m_lock);
    m_hook = std::move(hook);
    m_indexed = false;
}

std::string ResourceStore::Key(std::string_view path) const {
    // The mutex is not recursive: code that already holds it must call KeyOf, as this function
    // would lock again.
    const std::lock_guard guard(m_lock);
    return KeyOf(path);
}

std::string ResourceStore::KeyOf(std::string_view path) const {
    std::string folded = CaseFold(path);
    return m_hook ? m_hook(folded) : folded;
}

void ResourceStore::BuildIndex() const {
    m_index.clear();
    // Set before the folder is checked, so a missing root leaves an empty index that is not
    // scanned again until the root or hook is set.
    m_indexed = true;
    std::error_code error;
    if (m_root.empty() || !std::filesystem::is_directory(m_root, error)) {
        return;
    }
    // The error_code forms end the scan on a failure instead of throwing; files indexed so far
    // stay.
    for (auto it = std::filesystem::recursive_directory_iterator(m_root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        std::filesystem::path relative = it->path().lexically_relative(m_root);
        std::string extension = relative.extension().string();
        relative.replace_extension();
        // Without a hook, "Sounds/Blop.OGG" is stored under "sounds/blop" with extension ".ogg".
        // Files that differ only in extension share one entry.
        m_index[KeyOf(relative.generic_string())].emplace_back(CaseFold(extension), it->path());
    }
}

std::optional<std::filesystem::path>
ResourceStore::Find(std::string_view path, std::span<const std::string_view> extensions) const {
    const std::lock_guard guard(m_lock);
    if (!m_indexed) {
        BuildIndex();
    }
    auto entry = m_index.find(KeyOf(path));
    if (entry == m_index.end()) {
        return std::nullopt;
    }
    // The caller's order decides, not the order of the scan: for {".png", ".jpg"} the .png wins
    // even if the .jpg was indexed first. Stored extensions are case-folded, so wanted ones must
    // be too.
    for (std::string_view wanted : extensions) {
        for (const auto& [extension, file] : entry->second) {
            if (extension == wanted) {
                return file;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<unsigned char>>
ResourceStore::Read(std::string_view path, std::span<const std::string_view> extensions) const {
    auto file = Find(path, extensions);
    if (!file) {
        return std::nullopt;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*file, error);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > kMaxResourceBytes) {
        return std::nullopt;
    }
    // Read at the size the file gives, in one go: no buffer grown byte by byte to twice that.
    std::ifstream in(*file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps only the bytes that were really read, in case the file got shorter or did not open.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (in.bad() || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace engine
