// Pictures decoded on many threads at once, as the first thing a program does with SDL: SDL
// must come out of it still knowing the CPU's features (a race there once left it believing
// the CPU had no SSE, and every audio conversion failed for the rest of the run).
//
// The race only shows when nothing touched SDL before the decoders started, so the pictures
// are written by one child process and each round runs in another, fresh one (threadsafe death
// tests re-run this binary). Without the main thread preparing SDL first, three runs of this
// test in four failed at least one round here.

#include "tests/support/TempFolder.h"

#include "engine/draw/sdl_handles.h"
#include "engine/draw/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr int kPictures = 24;
constexpr int kSide = 256;
constexpr int kRounds = 8;
// The children are this binary run again: they find the parent's folder here.
constexpr const char* kFolderVariable = "LO_TEXTURE_THREADS_FOLDER";

std::filesystem::path PictureFile(const std::filesystem::path& folder, int i) {
    return folder / ("p" + std::to_string(i) + ".png");
}

// Noise, so that decoding takes a while; every other picture without an alpha channel (decoded
// as RGB, then converted).
[[noreturn]] void WritePictures(const std::filesystem::path& folder) {
    std::mt19937 noise(7);
    bool written = true;
    for (int i = 0; i < kPictures; ++i) {
        const bool alpha = i % 2 == 1;
        sdl::SurfacePtr s(
            SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, alpha ? 32 : 24,
                                           alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
        auto* bytes = static_cast<unsigned char*>(s->pixels);
        for (int b = 0; b < s->pitch * s->h; ++b) {
            bytes[b] = static_cast<unsigned char>(noise() | 1);
        }
        written = written && IMG_SavePNG(s.get(), PictureFile(folder, i).string().c_str()) == 0;
    }
    std::_Exit(written ? 0 : 1);
}

// Exit 0 when every picture decoded and SDL still converts audio (which needs the CPU's
// features) and, on x86-64 where SSE2 is always there, still reports it.
[[noreturn]] void DecodeAllAtOnceAndCheckSdl(const std::filesystem::path& folder) {
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < kPictures; ++i) {
        textures.push_back(Texture::LoadFile(PictureFile(folder, i)));
        if (textures.back()) {
            textures.back()->Prefetch();
        }
    }
    bool decoded = true;
    for (const auto& texture : textures) {
        decoded = decoded && texture && texture->GetPixel(0, 0).a > 0;
    }
    SDL_AudioCVT conversion;
    const bool converts =
        SDL_BuildAudioCVT(&conversion, AUDIO_S16SYS, 1, 44100, AUDIO_F32SYS, 2, 48000) >= 0;
#if defined(__x86_64__)
    const bool features = SDL_HasSSE2() == SDL_TRUE;
#else
    const bool features = true;
#endif
    std::_Exit(decoded && converts && features ? 0 : 1);
}

TEST(TextureThreads, DecodingManyPicturesAtOnceFirstLeavesSdlKnowingTheCpu) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* given = std::getenv(kFolderVariable);
    std::optional<TempFolder> own;
    if (given == nullptr) {
        own.emplace();
        setenv(kFolderVariable, own->Path().c_str(), 1);
    }
    const std::filesystem::path folder = given != nullptr ? given : own->Path();
    ASSERT_EXIT(WritePictures(folder), ::testing::ExitedWithCode(0), "");
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_EXIT(DecodeAllAtOnceAndCheckSdl(folder), ::testing::ExitedWithCode(0), "")
            << "round " << round;
    }
    unsetenv(kFolderVariable);
}

} // namespace
} // namespace engine
