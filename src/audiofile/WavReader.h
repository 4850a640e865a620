#pragma once

// Reading a recording: RIFF/WAVE files of integer PCM (8, 16, 24 or 32 bits) or float (32 or 64
// bits), any number of channels, mixed down to one channel. The audio is read in blocks, so the
// memory used stays small whatever the file holds, and a file longer than MAX_SECONDS is refused
// with a clear message before its audio is read (a stream of unknown length, once it runs past).

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace audiofile {

inline constexpr double MAX_SECONDS = 600;                 // the longest recording read: ten minutes
inline constexpr std::uint32_t MAX_SAMPLE_RATE = 768'000;  // frames per second

struct WavFormat {
    std::uint32_t sampleRate = 0;  // frames per second, 1 to MAX_SAMPLE_RATE
    int channels = 0;
    int bits = 0;  // per sample
    bool isFloat = false;
};

class WavReader {
public:
    // Opens the file and reads its header up to the audio. False, with error(), when the file cannot
    // be opened, is not a WAV file of a format read here, or holds more than MAX_SECONDS of audio.
    bool open(const std::string& path);
    void close();

    // Why the file could not be opened or read on; empty while all is well. One line.
    const std::string& error() const { return error_; }
    const WavFormat& format() const { return format_; }

    // The frames of audio: as many as the data chunk declares, or fewer when the file ends sooner
    // (a recording cut short is read as far as it goes). Unknown for a stream that cannot tell its
    // length in advance, such as a pipe.
    std::optional<std::uint64_t> frames() const { return frames_; }

    // Appends up to maxFrames frames to out, mixed to one channel with full scale 1 (a sample that is
    // not a finite number counts as silence), and returns how many. 0 at the end of the audio, or
    // after an error: error() then says why (the file could not be read, or a stream ran past
    // MAX_SECONDS).
    std::size_t read(std::vector<float>& out, std::size_t maxFrames);

private:
    bool fail(std::string why);
    bool readHeader();
    bool skip(std::uint64_t bytes);

    std::ifstream file_;
    std::string path_;
    std::string error_;
    WavFormat format_;
    std::optional<std::uint64_t> fileBytes_;  // a regular file's size
    std::optional<std::uint64_t> frames_;
    std::uint64_t frameBytes_ = 0;
    std::uint64_t dataLeft_ = 0;  // bytes of audio not read yet (the declared size for a stream)
    std::uint64_t framesRead_ = 0;
    std::uint64_t maxFrames_ = 0;
    std::vector<unsigned char> block_;
};

}  // namespace audiofile
