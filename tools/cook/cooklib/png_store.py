"""Rewrites a PNG the way the game decodes fastest, pixel for pixel: rows unfiltered, deflated
at the highest level.

rsvg-convert's PNGs filter their rows (mostly Paeth, which a decoder undoes pixel by pixel) and
deflate them at the default level. The game's flat-coloured drawings compress better without
filters, and inflate faster too: the menu's background decodes three times as fast and is a
third smaller. The pixels are read with libpng's simplified reader (what the game decodes
with), through ctypes; the file is written here.
"""
import ctypes
import ctypes.util
import struct
import zlib

_FORMAT_FLAG_ALPHA = 0x01
_FORMAT_FLAG_COLOR = 0x02
_IMAGE_VERSION = 1
_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class _Image(ctypes.Structure):
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32),
                ("width", ctypes.c_uint32), ("height", ctypes.c_uint32),
                ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


def _libpng():
    name = ctypes.util.find_library("png16") or "libpng16.so.16"
    lib = ctypes.CDLL(name)
    lib.png_image_begin_read_from_file.argtypes = [ctypes.POINTER(_Image), ctypes.c_char_p]
    lib.png_image_finish_read.argtypes = [ctypes.POINTER(_Image), ctypes.c_void_p,
                                          ctypes.c_void_p, ctypes.c_int32, ctypes.c_void_p]
    lib.png_image_free.argtypes = [ctypes.POINTER(_Image)]
    return lib


def read_pixels(path):
    """(width, height, channels, rows as bytes) of an 8-bit RGB or RGBA reading of the PNG."""
    lib = _libpng()
    image = _Image(version=_IMAGE_VERSION)
    if not lib.png_image_begin_read_from_file(ctypes.byref(image), str(path).encode()):
        raise RuntimeError(f"{path}: {image.message.decode(errors='replace')}")
    image.format = _FORMAT_FLAG_COLOR | (image.format & _FORMAT_FLAG_ALPHA)
    channels = 4 if image.format & _FORMAT_FLAG_ALPHA else 3
    buffer = ctypes.create_string_buffer(image.width * image.height * channels)
    if not lib.png_image_finish_read(ctypes.byref(image), None, buffer, 0, None):
        message = image.message.decode(errors="replace")
        lib.png_image_free(ctypes.byref(image))
        raise RuntimeError(f"{path}: {message}")
    return image.width, image.height, channels, buffer.raw


def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_unfiltered(path, width, height, channels, pixels):
    stride = width * channels
    rows = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))
    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(_SIGNATURE + _chunk(b"IHDR", header)
                  + _chunk(b"IDAT", zlib.compress(rows, 9)) + _chunk(b"IEND", b""))


def store_for_decoding(path):
    """Rewrites the PNG at path in place, the same pixels unfiltered at the highest level."""
    write_unfiltered(path, *read_pixels(path))
