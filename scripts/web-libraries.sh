#!/usr/bin/env bash
# The libraries of the browser build, from Debian's own source packages, built for emscripten
# into one prefix. Sourced by scripts/web.sh, which keys its cache on this file and on the
# versions below, so a change to a recipe or a Debian update rebuilds them; nothing else does.
#
# Each line: the source package, the installed -dev package whose version is used (the desktop
# build links the same version), the function that builds it, and "optional" for a library the
# game can do without (its source not fetched: scripts/web.sh says so and goes on).
web_libraries=(
    "zlib zlib1g-dev build_zlib"
    "libpng1.6 libpng-dev build_libpng"
    "freetype libfreetype-dev build_freetype"
    "libsdl2 libsdl2-dev build_sdl2"
    "libsdl2-image libsdl2-image-dev build_sdl2_image"
    "libsdl2-ttf libsdl2-ttf-dev build_sdl2_ttf"
    "libsdl2-mixer libsdl2-mixer-dev build_sdl2_mixer"
    "box2d libbox2d-dev build_box2d"
    "utf8proc libutf8proc-dev build_utf8proc"
    "libunibreak libunibreak-dev build_unibreak optional"
)

# Every CMake-built library: static, release, installed into the prefix, finding what is
# already there first.
web_cmake() {
    local src=$1
    shift
    emcmake cmake -S "$src" -B "$src/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$src/web-configure.log"
    cmake --build "$src/web-build" --parallel "$jobs" >"$src/web-build.log"
    cmake --install "$src/web-build" >/dev/null
}

# A static library's pkg-config file, for the libraries whose static builds install none.
write_pc() {
    local name=$1 version=$2 requires=$3 libs=$4
    mkdir -p "$prefix/lib/pkgconfig"
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name, built for emscripten
Version: $version
Requires: $requires
Libs: $libs
Cflags: -I\${includedir}/SDL2
EOF
}

# zlib's CMake build does not take emscripten's toolchain; its own configure does.
build_zlib() {
    (cd "$1" && emconfigure ./configure --static --prefix="$prefix" >web-configure.log &&
        emmake make -j"$jobs" install >web-build.log)
}

# The engine decodes its pictures with libpng, over the zlib above.
build_libpng() {
    web_cmake "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
}

# TrueType outlines only: no bzip2, PNG glyphs, HarfBuzz or Brotli.
build_freetype() {
    web_cmake "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
}

# Without threads (see the README's browser section); CMake's configure is much shorter than
# the autotools one.
build_sdl2() {
    web_cmake "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

# PNG through the bundled stb_image; no other format, so neither libpng nor zlib is linked.
build_sdl2_image() {
    web_cmake "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
        -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
        -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
        -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
        -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
    write_pc SDL2_image "$2" sdl2 "\${libdir}/libSDL2_image.a"
}

# Over the freetype built above, without HarfBuzz.
build_sdl2_ttf() {
    web_cmake "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
    write_pc SDL2_ttf "$2" sdl2 "\${libdir}/libSDL2_ttf.a \${libdir}/libfreetype.a \${libdir}/libz.a"
}

# WAV and Ogg Vorbis (through the bundled stb_vorbis) only: the content holds nothing else.
build_sdl2_mixer() {
    web_cmake "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
    write_pc SDL2_mixer "$2" sdl2 "\${libdir}/libSDL2_mixer.a"
}

build_box2d() {
    web_cmake "$1" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
}

build_utf8proc() {
    web_cmake "$1" -DUTF8PROC_INSTALL=ON -DUTF8PROC_ENABLE_TESTING=OFF
}

build_unibreak() {
    (cd "$1" && emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared \
        --enable-static --prefix="$prefix" >web-configure.log &&
        emmake make -j"$jobs" install >web-build.log)
}
