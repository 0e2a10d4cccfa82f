#include "engine/draw/png_row_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace engine {

struct PngRowReader::State {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[160] = {};

    ~State() {
        if (png != nullptr) {
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
        }
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

namespace {

using State = PngRowReader::State;

// libpng's errors end in a jump back to the call that set it; the message is kept for the
// caller, and warnings are dropped as the texture decoder's simplified reader drops them.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* state = static_cast<State*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Each of these holds only plain values between its setjmp and libpng's calls, so the jump
// skips no destructor.
bool ReadHeader(State& state) {
    if (setjmp(png_jmpbuf(state.png)) != 0) {
        return false;
    }
    png_init_io(state.png, state.file);
    png_read_info(state.png, state.info);
    return true;
}

bool ExpandToRgba(State& state) {
    if (setjmp(png_jmpbuf(state.png)) != 0) {
        return false;
    }
    png_set_filler(state.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(state.png, state.info);
    return png_get_rowbytes(state.png, state.info) ==
           static_cast<png_size_t>(png_get_image_width(state.png, state.info)) * 4;
}

bool ReadOneRow(State& state, png_bytep row) {
    if (setjmp(png_jmpbuf(state.png)) != 0) {
        return false;
    }
    png_read_row(state.png, row, nullptr);
    return true;
}

// The texture decoder reads every file as sRGB RGBA: a file that is sRGB (marked so, or with no
// colour space at all) and has no transparent colour gives the same bytes read row by row with
// a filler alpha. libpng marks a file's sRGB chunk as its gamma and chromaticities too.
const char* WhyNotTaken(const State& state) {
    if (png_get_bit_depth(state.png, state.info) != 8 ||
        png_get_color_type(state.png, state.info) != PNG_COLOR_TYPE_RGB) {
        return "not 8-bit RGB";
    }
    if (png_get_interlace_type(state.png, state.info) != PNG_INTERLACE_NONE) {
        return "interlaced";
    }
    if (png_get_valid(state.png, state.info, PNG_INFO_tRNS) != 0) {
        return "it has a transparent colour";
    }
    const bool sRgb = png_get_valid(state.png, state.info, PNG_INFO_sRGB) != 0;
    if (png_get_valid(state.png, state.info, PNG_INFO_iCCP) != 0 ||
        (!sRgb && png_get_valid(state.png, state.info, PNG_INFO_gAMA | PNG_INFO_cHRM) != 0)) {
        return "it has a colour space of its own";
    }
    return nullptr;
}

} // namespace

PngRowReader::PngRowReader(std::unique_ptr<State> state, int width, int height)
    : m_state(std::move(state)), m_width(width), m_height(height) {}

std::optional<PngRowReader> PngRowReader::Open(const std::filesystem::path& file,
                                               std::string& refusal) {
    auto state = std::make_unique<State>();
    state->file = std::fopen(file.c_str(), "rb");
    if (state->file == nullptr) {
        refusal = "cannot open it";
        return std::nullopt;
    }
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), OnError, OnWarning);
    state->info = state->png != nullptr ? png_create_info_struct(state->png) : nullptr;
    if (state->info == nullptr) {
        refusal = "no memory for its reader";
        return std::nullopt;
    }
    if (!ReadHeader(*state)) {
        refusal = state->message;
        return std::nullopt;
    }
    if (const char* why = WhyNotTaken(*state)) {
        refusal = why;
        return std::nullopt;
    }
    if (!ExpandToRgba(*state)) {
        refusal = state->message[0] != '\0' ? state->message : "its rows are not RGBA";
        return std::nullopt;
    }
    const auto width = static_cast<int>(png_get_image_width(state->png, state->info));
    const auto height = static_cast<int>(png_get_image_height(state->png, state->info));
    return PngRowReader(std::move(state), width, height);
}

PngRowReader::~PngRowReader() = default;
PngRowReader::PngRowReader(PngRowReader&&) noexcept = default;
PngRowReader& PngRowReader::operator=(PngRowReader&&) noexcept = default;

bool PngRowReader::ReadRow(std::span<Pixel> row) {
    static_assert(sizeof(Pixel) == 4, "a pixel is four bytes, R G B A");
    if (m_rowsRead >= m_height || static_cast<int>(row.size()) < m_width) {
        m_error = "no row left to read";
        return false;
    }
    if (!ReadOneRow(*m_state, reinterpret_cast<png_bytep>(row.data()))) {
        m_error = m_state->message;
        return false;
    }
    ++m_rowsRead;
    return true;
}

} // namespace engine
