#pragma once
// Reading a PNG picture one row at a time, as RGBA32, for stretching a picture while it decodes
// (software_stretch.h) instead of holding all of it. Only files whose rows mean the same bytes
// as the texture decoder's are taken: 8-bit RGB, not interlaced, sRGB (marked so or unmarked),
// with no transparent colour (the cooked backgrounds). Others keep the whole decoding.
// Touches the file and libpng only: runs on a decoder thread.

#include "engine/scene/color.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

/// An open PNG file whose rows are read from the top, once each.
class PngRowReader {
public:
    /// Opens file and reads its header; nothing, with the reason in refusal, when it cannot be
    /// read or is not a file this reader takes (see above).
    static std::optional<PngRowReader> Open(const std::filesystem::path& file,
                                            std::string& refusal);
    ~PngRowReader();
    PngRowReader(PngRowReader&&) noexcept;
    PngRowReader& operator=(PngRowReader&&) noexcept;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Reads the next row into row (Width pixels, alpha 255); false, with the reason kept in
    /// Error, when the file is damaged or every row has been read.
    bool ReadRow(std::span<Pixel> row);
    const std::string& Error() const { return m_error; }

    struct State; // libpng's reader; private to the reader's file

private:
    PngRowReader(std::unique_ptr<State> state, int width, int height);

    std::unique_ptr<State> m_state;
    int m_width = 0;
    int m_height = 0;
    int m_rowsRead = 0;
    std::string m_error;
};

} // namespace engine
