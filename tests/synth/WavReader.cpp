/*
 * Loads the whole file into memory and walks its RIFF chunks, taking the format first and then the
 * samples of the data chunk, where it stops. Any problem returns at once with a fresh result that
 * holds only the error, so half-read format fields never reach the caller.
 */
#include "WavReader.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace synth_test {

namespace {

// The cast to an unsigned byte matters where char is signed: 0xFF would otherwise extend to set
// all the higher bits. The caller must make sure both bytes exist.
std::uint32_t get16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8);
}

// Little-endian: the bytes 44 AC 00 00 give 0xAC44, which is 44100.
std::uint32_t get32(const std::string& b, std::size_t at) {
    return get16(b, at) | (get16(b, at + 2) << 16);
}

WavData failure(const std::string& what) {
    WavData data;
    data.error = what;
    return data;
}

}  // namespace

WavData readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return failure("cannot open " + path);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return failure("not a RIFF/WAVE file");

    WavData data;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compares with the bytes left instead of adding to body, so a huge size cannot overflow;
        // the loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - body) return failure("chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return failure("short fmt chunk");
            if (get16(bytes, body) != 1) return failure("not PCM");
            data.channels = static_cast<int>(get16(bytes, body + 2));
            data.sampleRate = static_cast<int>(get32(bytes, body + 4));
            data.bitsPerSample = static_cast<int>(get16(bytes, body + 14));
            if (data.bitsPerSample != 16 || data.channels < 1) return failure("not 16-bit PCM");
            haveFormat = true;
        } else if (id == "data") {
            // The frame size depends on the channel count, so the format must come first.
            if (!haveFormat) return failure("data before fmt");
            const std::size_t frame = 2 * static_cast<std::size_t>(data.channels);
            // A stereo frame is 4 bytes, so reads fall at 0, 4, 8 and skip the second channel; an
            // incomplete last frame is dropped.
            for (std::size_t i = 0; i + frame <= size; i += frame) {
                // The signed 16-bit cast restores the sign: 0x8000 becomes -32768 and is stored as
                // -1.0.
                const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(get16(bytes, body + i)));
                data.samples.push_back(v / 32768.0);
            }
            return data;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return failure("no data chunk");
}

}  // namespace synth_test
