/*
 * Decodes a WAV recording into mono floats, a block at a time, from a regular file or from a
 * stream that cannot seek. Opening resets the state, walks the chunks up to the audio data, checks
 * the format and leaves the stream at the first sample, where reading carries on. The bytes left
 * and the frames read so far pass from one read to the next. A failure stores its message and
 * closes the file, after which reads give nothing until the next open.
 */
#include "audiofile/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace audiofile {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::size_t BLOCK_BYTES = 64 * 1024;  // read from the file at a time
constexpr std::uint64_t FORMAT_BYTES = 40;      // the part of a format chunk that is read

// Starts at the last byte, the most significant, and shifts it up as the others follow: 34 12
// gives 0x1234. A count of up to 8 fits the result.
std::uint64_t little(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// One sample of the given format as a value with full scale 1.
float sampleAt(const unsigned char* bytes, int bits, bool isFloat) {
    if (isFloat) {
        // Assembled from little-endian bytes, then taken as the float of the same bits.
        double value = 0;
        if (bits == 32) {
            const auto raw = static_cast<std::uint32_t>(little(bytes, 4));
            float f = 0;
            std::memcpy(&f, &raw, sizeof f);
            value = f;
        } else {
            const std::uint64_t raw = little(bytes, 8);
            std::memcpy(&value, &raw, sizeof value);
        }
        // A NaN or infinity would otherwise spoil the whole frame's sum when the channels are
        // mixed; the clamp also keeps a 64-bit value within what a float can hold.
        if (!std::isfinite(value)) return 0;
        return static_cast<float>(std::clamp(value, -1e6, 1e6));
    }
    // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
    if (bits == 8) return (static_cast<float>(bytes[0]) - 128) / 128;
    const auto raw = static_cast<std::uint32_t>(little(bytes, bits / 8));
    // Moves the sample's sign bit to bit 31 so that the shift back copies it down. For 24 bits the
    // shift is 8: 0xFFFFFF becomes 0xFFFFFF00, then -1.
    const int shift = 32 - bits;
    const auto value = static_cast<std::int32_t>(raw << shift) >> shift;  // sign-extended
    return static_cast<float>(static_cast<double>(value) /
                              static_cast<double>(std::int64_t{1} << (bits - 1)));
}

// Rounds up, so that a length just past a limit does not read as the limit itself: 601 seconds
// gives "11 minutes".
std::string minutes(double seconds) {
    return std::to_string(static_cast<long long>(std::ceil(seconds / 60))) + " minutes";
}

}  // namespace

// Returns false so that a caller can fail and return in one statement. The stored message also
// makes read() return 0.
bool WavReader::fail(std::string why) {
    error_ = std::move(why);
    file_.close();
    return false;
}

bool WavReader::open(const std::string& path) {
    close();
    path_ = path;
    error_.clear();
    format_ = {};
    // Stays empty for anything but a regular file whose size could be read; skip() and
    // readHeader() take that as a stream of unknown length.
    fileBytes_.reset();
    frames_.reset();
    dataLeft_ = framesRead_ = 0;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::is_directory(status)) return fail(path + " is a folder, not a WAV file");
    if (!ec && std::filesystem::is_regular_file(status)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec) fileBytes_ = size;
    }
    file_.open(path, std::ios::binary);
    if (!file_) return fail("cannot open " + path);
    return readHeader();
}

void WavReader::close() {
    file_.close();
    file_.clear();
}

bool WavReader::skip(std::uint64_t bytes) {
    if (fileBytes_) {
        // A failed tellg gives -1, which turns into a huge unsigned value and is refused by the
        // next test. That test also keeps the subtraction from wrapping. The comparison is needed
        // because seeking past the end of a file can succeed.
        const auto at = static_cast<std::uint64_t>(file_.tellg());
        if (at > *fileBytes_ || bytes > *fileBytes_ - at) return false;
        file_.seekg(static_cast<std::streamoff>(bytes), std::ios::cur);
        return static_cast<bool>(file_);
    }
    // A stream cannot seek: read past the bytes in blocks.
    block_.resize(BLOCK_BYTES);
    while (bytes > 0) {
        const auto part = static_cast<std::streamsize>(std::min<std::uint64_t>(bytes, BLOCK_BYTES));
        file_.read(reinterpret_cast<char*>(block_.data()), part);
        if (file_.gcount() != part) return false;
        bytes -= static_cast<std::uint64_t>(part);
    }
    return true;
}

bool WavReader::readHeader() {
    const auto readExactly = [&](unsigned char* to, std::uint64_t count) {
        file_.read(reinterpret_cast<char*>(to), static_cast<std::streamsize>(count));
        return static_cast<std::uint64_t>(file_.gcount()) == count;
    };
    unsigned char riff[12];
    if (!readExactly(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return fail(path_ + " is not a WAV file");
    }
    // The offset from the start of the file, counted by hand. It is not advanced past the data
    // chunk, so after the loop it is where the samples begin.
    std::uint64_t at = sizeof riff;
    std::uint16_t format = 0;
    bool haveFormat = false;
    std::uint64_t bytes = 0;  // of audio, as the data chunk declares
    for (;;) {
        unsigned char head[8];
        if (!readExactly(head, sizeof head)) return fail(path_ + " has no readable audio data");
        at += sizeof head;
        const std::uint64_t size = little(head + 4, 4);
        const std::uint64_t padded = size + (size & 1);  // chunks are padded to an even length
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char body[FORMAT_BYTES] = {};
            // A 16-byte chunk is read whole; of a 50-byte one, 40 bytes are read and the skip
            // below passes the other 10.
            const std::uint64_t part = std::min(size, FORMAT_BYTES);
            if (size < 16 || !readExactly(body, part)) return fail(path_ + " has no readable audio format");
            format = static_cast<std::uint16_t>(little(body, 2));
            format_.channels = static_cast<int>(little(body + 2, 2));
            format_.sampleRate = static_cast<std::uint32_t>(little(body + 4, 4));
            format_.bits = static_cast<int>(little(body + 14, 2));
            // The extensible form keeps the actual format code in the first two bytes of its
            // sub-format, at offset 24, hence the 26 bytes. A shorter chunk keeps the extensible
            // code and is refused below.
            if (format == FORMAT_EXTENSIBLE && size >= 26)
                format = static_cast<std::uint16_t>(little(body + 24, 2));
            haveFormat = true;
            if (!skip(padded - part)) return fail(path_ + " has no readable audio data");
        } else if (std::memcmp(head, "data", 4) == 0) {
            bytes = size;
            break;
        } else if (!skip(padded)) {
            return fail(path_ + " has no readable audio data");
        }
        at += padded;
    }
    if (!haveFormat) return fail(path_ + " has no audio format before its audio data");
    const int bits = format_.bits;
    format_.isFloat = format == FORMAT_FLOAT && (bits == 32 || bits == 64);
    const bool isInteger = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!format_.isFloat && !isInteger)
        return fail(path_ + ": only integer PCM of 8 to 32 bits and 32- or 64-bit float are read");
    // Zero channels would make the frame size 0, by which the lengths are divided below.
    if (format_.channels < 1) return fail(path_ + " has no channels");
    if (format_.sampleRate < 1 || format_.sampleRate > MAX_SAMPLE_RATE) {
        return fail(path_ + ": a sample rate of " + std::to_string(format_.sampleRate) +
                    " Hz is not read (1 to " + std::to_string(MAX_SAMPLE_RATE) + " Hz are)");
    }
    frameBytes_ = static_cast<std::uint64_t>(format_.channels) * static_cast<std::uint64_t>(bits / 8);
    maxFrames_ = static_cast<std::uint64_t>(MAX_SECONDS * format_.sampleRate);

    // A file that ends before the data chunk's declared end (a recording cut short, or a writer that
    // never came back to fill the size in) holds what is there.
    if (fileBytes_) {
        // With 1000 bytes in the file and samples from offset 44, a larger declared size is cut to
        // 956 bytes: 239 frames of 16-bit stereo. An incomplete last frame is not counted.
        bytes = std::min(bytes, *fileBytes_ > at ? *fileBytes_ - at : 0);
        frames_ = bytes / frameBytes_;
        if (*frames_ > maxFrames_) {
            return fail(path_ + " holds " + minutes(static_cast<double>(*frames_) / format_.sampleRate) +
                        " of audio; recordings of up to " + minutes(MAX_SECONDS) + " are read");
        }
    }
    dataLeft_ = bytes;
    return true;
}

// Appends up to maxFrames frames to out and returns how many. Frames decoded before a failure stay
// in out and are counted, so a short count can mean the end or an error.
std::size_t WavReader::read(std::vector<float>& out, std::size_t maxFrames) {
    if (!error_.empty() || !file_.is_open()) return 0;
    std::size_t done = 0;
    const int bits = format_.bits;
    const auto sampleBytes = static_cast<std::size_t>(bits / 8);
    while (done < maxFrames && dataLeft_ >= frameBytes_) {
        if (framesRead_ >= maxFrames_) {
            // Only a stream of unknown length gets here: the length of a file was checked at open.
            if (file_.peek() != std::char_traits<char>::eof()) {
                fail(path_ + " runs on past " + minutes(MAX_SECONDS) + "; recordings of up to " +
                     minutes(MAX_SECONDS) + " are read");
            }
            break;
        }
        // The smallest of what the caller still wants, what the data holds, what the length limit
        // allows and what fits a block: 16384 frames for 16-bit stereo. A frame larger than a
        // block still counts as one, as zero frames would keep the loop from advancing.
        const std::uint64_t frames =
            std::min({static_cast<std::uint64_t>(maxFrames - done), dataLeft_ / frameBytes_,
                      maxFrames_ - framesRead_, std::max<std::uint64_t>(1, BLOCK_BYTES / frameBytes_)});
        block_.resize(static_cast<std::size_t>(frames * frameBytes_));
        file_.read(reinterpret_cast<char*>(block_.data()), static_cast<std::streamsize>(block_.size()));
        // Whole frames; the bytes of a frame cut off by the end are dropped.
        const auto got = static_cast<std::uint64_t>(file_.gcount()) / frameBytes_;
        const auto channels = static_cast<std::size_t>(format_.channels);
        for (std::uint64_t f = 0; f < got; ++f) {
            const unsigned char* frame = block_.data() + f * frameBytes_;
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += sampleAt(frame + c * sampleBytes, bits, format_.isFloat);
            // The mean of the channels keeps full scale at 1: 0.5 and -0.1 give 0.2.
            out.push_back(sum / static_cast<float>(channels));
        }
        done += static_cast<std::size_t>(got);
        framesRead_ += got;
        if (got < frames) {
            // A short read at the end of the file is a normal finish; bad() marks an input error.
            if (file_.bad()) fail("cannot read " + path_);
            dataLeft_ = 0;  // the file ends here
            break;
        }
        dataLeft_ -= got * frameBytes_;
    }
    return done;
}

}  // namespace audiofile
