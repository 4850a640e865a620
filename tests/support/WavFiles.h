#pragma once

// WAV files for the tests of what reads recordings: a header of any format (sizes as declared or as
// they truly are), samples of a sine or of silence, and files far longer than the bytes written
// (sparse files), made at once.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace wavfiles {

struct WavSpec {
    std::uint16_t format = 1;  // 1 integer PCM, 3 float, 0xFFFE extensible (integer PCM inside)
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::optional<std::uint32_t> declaredBytes;  // the data chunk's size field (default: the true size)
};

inline void putLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The file up to the first byte of audio, for dataBytes of it.
inline std::string header(const WavSpec& spec, std::uint64_t dataBytes) {
    const std::uint32_t declared = spec.declaredBytes.value_or(static_cast<std::uint32_t>(dataBytes));
    const bool extensible = spec.format == 0xFFFE;
    std::string out = "RIFF";
    putLittle(out, (extensible ? 60 : 36) + std::uint64_t{declared}, 4);
    out += "WAVEfmt ";
    putLittle(out, extensible ? 40 : 16, 4);
    putLittle(out, spec.format, 2);
    putLittle(out, spec.channels, 2);
    putLittle(out, spec.rate, 4);
    putLittle(out, std::uint64_t{spec.rate} * spec.channels * spec.bits / 8, 4);
    putLittle(out, spec.channels * spec.bits / 8, 2);
    putLittle(out, spec.bits, 2);
    if (extensible) {
        putLittle(out, 22, 2);
        putLittle(out, spec.bits, 2);
        putLittle(out, 0, 4);
        putLittle(out, 1, 2);  // the sub-format's first two bytes: integer PCM
        out += std::string(14, '\0');
    }
    out += "LIST";  // a chunk the readers skip
    putLittle(out, 3, 4);
    out += std::string("abc\0", 4);
    out += "data";
    putLittle(out, declared, 4);
    return out;
}

// Every channel of each frame holds the value (full scale 1).
inline std::string samples(const WavSpec& spec, const std::vector<double>& mono) {
    std::string out;
    for (const double v : mono) {
        for (int c = 0; c < spec.channels; ++c) {
            if (spec.format == 3 && spec.bits == 32) {
                std::uint32_t bits = 0;
                const auto f = static_cast<float>(v);
                std::memcpy(&bits, &f, sizeof bits);
                putLittle(out, bits, 4);
            } else if (spec.format == 3) {
                std::uint64_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                putLittle(out, bits, 8);
            } else if (spec.bits == 8) {
                out.push_back(static_cast<char>(std::lround(128 + v * 127)));
            } else {
                const double full = std::exp2(spec.bits - 1) - 1;
                putLittle(out, static_cast<std::uint64_t>(std::llround(v * full)), spec.bits / 8);
            }
        }
    }
    return out;
}

inline std::string wav(const WavSpec& spec, const std::vector<double>& mono) {
    const std::string audio = samples(spec, mono);
    return header(spec, audio.size()) + audio;
}

inline std::vector<double> sine(double hz, double seconds, std::uint32_t rate, double amplitude = 0.5) {
    std::vector<double> out(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    return out;
}

inline void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A header and dataBytes of silence that are never written (the file system keeps a hole).
inline void writeSparse(const std::filesystem::path& file, const WavSpec& spec, std::uint64_t dataBytes) {
    const std::string head = header(spec, dataBytes);
    write(file, head);
    std::filesystem::resize_file(file, head.size() + dataBytes);
}

// Ten hours of silence, made sparse: at 44.1 kHz in 16 bits, 3.2 GB, beyond what a 32-bit int
// holds. Node's file system under WebAssembly makes no file over 2 GiB, so there it is ten hours at
// 1 kHz in 8 bits (36 MB) instead.
struct SparseRecording {
    WavSpec spec;
    std::uint64_t bytes;
};
#ifdef __EMSCRIPTEN__
inline const SparseRecording TEN_HOURS{{.rate = 1000, .bits = 8}, std::uint64_t{10} * 3600 * 1000};
#else
inline const SparseRecording TEN_HOURS{{}, std::uint64_t{10} * 3600 * 44100 * 2};
#endif

}  // namespace wavfiles
