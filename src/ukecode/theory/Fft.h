#pragma once

// A complex radix-2 fast Fourier transform of one size, with its twiddles and its bit-reversal
// table made once. Pure code on the standard library alone.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ukecode {

class Fft {
public:
    // size: a power of two, at least 4.
    explicit Fft(std::size_t size);

    std::size_t size() const { return size_; }
    // Where sample i goes when the input is written in the bit-reversed order transformReordered
    // takes (i < size()).
    std::size_t reversed(std::size_t i) const { return reversed_[i]; }
    // exp(-2 pi i k / size()), for k < size() / 2.
    double twiddleRe(std::size_t k) const { return twiddleRe_[size_ / 2 - 1 + k]; }
    double twiddleIm(std::size_t k) const { return twiddleIm_[size_ / 2 - 1 + k]; }

    // The forward transform in place, of size() values in split real and imaginary parts whose
    // input the caller wrote in bit-reversed order (see reversed); the output is in natural order.
    void transformReordered(double* re, double* im) const;
    // The same of input in natural order.
    void transform(std::vector<double>& re, std::vector<double>& im) const;

private:
    std::size_t size_;
    std::vector<double> twiddleRe_, twiddleIm_;
    std::vector<std::uint32_t> reversed_;
};

}  // namespace ukecode
