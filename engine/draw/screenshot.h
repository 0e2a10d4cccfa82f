#pragma once
// Screenshots as PNG files, private to the renderer: the output surface as it stands, or a
// picture drawn afresh into a target of its own size (the canvas of a window of another size).

#include "engine/draw/sdl_handles.h"

#include <filesystem>
#include <functional>

namespace engine {

/// Writes surface to file as an RGBA PNG (libpng); false when it cannot.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file);
/// Makes a target of width x height, runs draw with it as the render target, reads it back and
/// writes it to file as a PNG; the output is the render target again afterwards. False when any
/// step fails.
bool DrawToPng(SDL_Renderer* renderer, int width, int height, const std::function<void()>& draw,
               const std::filesystem::path& file);

} // namespace engine
