/*
 * Encodes a surface as PNG into a string through a custom SDL stream, then writes the string to
 * disk in one go, so a failed encoding leaves an existing file untouched.
 */
#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

namespace platform::sdl {

namespace {

// A write-only stream that appends to a string.
SDL_RWops* openMemoryWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the string, which must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // Only telling the position is needed (whence SEEK_CUR with offset 0).
        if (whence != RW_SEEK_CUR) return -1;
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not the number of bytes.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool savePngFile(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface) return false;
    std::string png;
    SDL_RWops* rw = openMemoryWriter(png);
    // The 1 makes SDL_image close the stream, and the close callback frees it, so rw must not be
    // used afterwards.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0 || png.empty()) return false;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    // Each result is kept separately so that a failed write still reaches fclose; chained with &&
    // it would leak the handle.
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    return written && flushed && closed;
}

}  // namespace platform::sdl
