/*
 * Loads a whole WAV file into memory, walks its chunks and turns the first usable data chunk into
 * one channel of floats. The format chunk has to come before the data chunk, because it says how
 * the bytes are to be decoded. Nothing is thrown for a bad file: failures are reported through the
 * error text, which callers must test before using the samples.
 */
#include "cli/WavInput.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace cli {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Starts at the last byte, the most significant one, so 0x44 0xAC gives 0xAC44 = 44100. The result
// holds at most four bytes.
std::uint32_t little(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// One sample of the given format as a value in [-1, 1].
float decode(const unsigned char* bytes, int bits, bool isFloat) {
    if (isFloat) {
        float value = 0;
        // Copied bytewise because a sample may start at an address that is not aligned for a
        // float.
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
    // about 0.99.
    if (bits == 8) return (static_cast<float>(bytes[0]) - 128) / 128;
    const std::uint32_t raw = little(bytes, bits / 8);
    const int shift = 32 - bits;
    // Moves the sample's sign bit to the top and back. For 24 bits the shift is 8, so 0xFFFFFF
    // becomes -1 and not 16777215.
    const auto value = static_cast<std::int32_t>(raw << shift) >> shift;  // sign-extended
    return static_cast<float>(static_cast<double>(value) /
                              static_cast<double>(std::int64_t{1} << (bits - 1)));
}

}  // namespace

MonoRecording readMonoWav(const std::string& path) {
    MonoRecording recording;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        recording.error = "cannot open " + path;
        return recording;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    // The size test comes first, so the comparisons never read past the end of a tiny file.
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        recording.error = path + " is not a WAV file";
        return recording;
    }
    int channels = 0, bits = 0;
    std::uint16_t format = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= data.size()) {
        const std::size_t size = little(&data[at + 4], 4);
        const std::size_t body = at + 8;
        if (size > data.size() - body) break;  // a chunk cut short: read what is whole
        if (std::memcmp(&data[at], "fmt ", 4) == 0 && size >= 16) {
            format = static_cast<std::uint16_t>(little(&data[body], 2));
            channels = static_cast<int>(little(&data[body + 2], 2));
            recording.sampleRate = little(&data[body + 4], 4);
            bits = static_cast<int>(little(&data[body + 14], 2));
            // The extensible layout keeps the real format code in the first two bytes of its
            // sub-format field, at offset 24, hence the need for 26 bytes.
            if (format == FORMAT_EXTENSIBLE && size >= 26)
                format = static_cast<std::uint16_t>(little(&data[body + 24], 2));
            haveFormat = true;
        } else if (std::memcmp(&data[at], "data", 4) == 0) {
            if (!haveFormat) break;
            const bool isFloat = format == FORMAT_FLOAT && bits == 32;
            const bool isInteger =
                format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            // Also keeps the divisor below from being zero.
            if ((!isFloat && !isInteger) || channels < 1 || recording.sampleRate <= 0) {
                recording.error = path + ": only integer PCM of 8 to 32 bits and 32-bit float are read";
                return recording;
            }
            const std::size_t frameBytes =
                static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
            // Drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames.
            const std::size_t frames = size / frameBytes;
            recording.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += decode(&data[body + f * frameBytes + static_cast<std::size_t>(c * bits / 8)], bits,
                                  isFloat);
                // The average, unlike the sum, stays within full scale when all channels are loud.
                recording.samples[f] = sum / static_cast<float>(channels);
            }
            return recording;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    recording.error = path + " has no readable audio data";
    return recording;
}

}  // namespace cli
