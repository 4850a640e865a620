/*
 * Builds the complete RIFF/WAVE image in memory, then writes it to disk in one go. The helpers
 * append to the same string as the header text, so the order of the calls is the file layout.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace synth {

namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 is stored as 34 12.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::string writeWav(const std::string& path, const std::vector<double>& samples, int sampleRate) {
    constexpr std::uint16_t BITS = 16;
    constexpr std::uint16_t CHANNELS = 1;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);

    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
    // 100 samples give 236.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, CHANNELS);
    put32(bytes, static_cast<std::uint32_t>(sampleRate));
    put32(bytes, static_cast<std::uint32_t>(sampleRate) * CHANNELS * BITS / 8);
    put16(bytes, CHANNELS * BITS / 8);
    put16(bytes, BITS);
    bytes += "data";
    put32(bytes, dataBytes);
    for (double v : samples) {
        // Scaling by 32767 keeps 1.0 within int16; -1.0 becomes -32767, and 0.5 rounds from
        // 16383.5 to 16384.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }

    // Written beside the target and renamed, so an interrupted build never leaves half a file.
    const std::string temporary = path + ".part";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return "cannot open " + temporary + " for writing";
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) return "cannot write " + temporary;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        return "cannot rename " + temporary + " to " + path;
    return "";
}

}  // namespace synth
