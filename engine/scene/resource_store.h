#pragma once
// The resource store: finds cooked content by a path without extension
// ("Sounds/blop", "Planets/planets2048", "Items/imgitem7").
//
// Names are matched by a key, not byte for byte: the Unicode case-folded path, passed through
// an optional name hook that the game sets (its accent replacements), so a clip stored as
// "jusespiteres" is found for "JÚPITERes" as well. The folder is indexed once, on first use.
// A path with nothing behind it finds nothing; callers go on without the resource. Lookups may
// come from several threads at once (the first scene is built beside the window, which looks
// up its icon), also while the game installs its name hook: the index is guarded by a lock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// Turns a resource path into its lookup key (after case folding).
using NameHook = std::function<std::string(std::string_view)>;

/// Unicode case folding of UTF-8 text (NFC composed); invalid UTF-8 is returned unchanged.
std::string CaseFold(std::string_view text);

/// Why a file that is there cannot serve ("not a font"), or nullopt when it can.
using ResourceCheck = std::function<std::optional<std::string>(const std::filesystem::path&)>;

/// A resource a game cannot start without: its path, the extensions it may have and, for a
/// kind whose damage would go unseen (a font that does not open draws no text), a check of the
/// file; a file that fails it counts as missing.
struct RequiredResource {
    std::string path;                    ///< "Fonts/Andika-Regular"
    std::vector<std::string> extensions; ///< {".ttf", ".otf"}
    ResourceCheck check = {};            ///< none: any file will do
};

/// An index of the files under the content root.
class ResourceStore {
public:
    ResourceStore() = default;
    explicit ResourceStore(std::filesystem::path root) : m_root(std::move(root)) {}

    /// Sets the content folder; the index is rebuilt on next use.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return m_root; }
    /// Sets the hook applied to case-folded names; the index is rebuilt on next use.
    void SetNameHook(NameHook hook);

    /// Output pixels per canvas pixel on the screen the content will be drawn on, for
    /// resources that come in variants by density (pictures, see sprite.h); 1 until set. The
    /// platform sets it before the first scene is built.
    void SetDrawScale(float scale) { m_drawScale = scale; }
    float DrawScale() const { return m_drawScale; }

    /// The lookup key of a resource path.
    std::string Key(std::string_view path) const;
    /// The file for a resource path with one of the given extensions (".png"), in that order of
    /// preference; nullopt when there is none.
    std::optional<std::filesystem::path> Find(std::string_view path,
                                              std::span<const std::string_view> extensions) const;
    /// Files longer than this are not read: no cooked resource comes near it.
    static constexpr std::uintmax_t kMaxResourceBytes = 64 * 1024 * 1024;

    /// Reads a whole file found by Find; nullopt when missing, unreadable, empty or longer
    /// than kMaxResourceBytes.
    std::optional<std::vector<unsigned char>>
    Read(std::string_view path, std::span<const std::string_view> extensions) const;

private:
    void BuildIndex() const;                        // with m_lock held
    std::string KeyOf(std::string_view path) const; // with m_lock held

    std::filesystem::path m_root;
    NameHook m_hook;
    float m_drawScale = 1.0f;
    mutable std::mutex m_lock; // guards the hook and the index
    mutable bool m_indexed = false;
    // key -> (extension, file)
    mutable std::unordered_map<std::string,
                               std::vector<std::pair<std::string, std::filesystem::path>>>
        m_index;
};

} // namespace engine
