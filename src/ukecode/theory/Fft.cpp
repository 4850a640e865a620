#include "ukecode/theory/Fft.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace ukecode {

namespace {

// Two doubles operated on at once (GCC's and clang's vector extension: SIMD where the target has
// it, plain code elsewhere); the compilers do not vectorise the butterflies by themselves.
using Pair = double __attribute__((vector_size(16)));
inline Pair load(const double* from) {
    Pair v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
inline void store(double* to, Pair v) {
    std::memcpy(to, &v, sizeof v);
}

}  // namespace

Fft::Fft(std::size_t size) : size_(size) {
    assert(size >= 4 && (size & (size - 1)) == 0);
    // Twiddles of every block length L = 4 ... size one after another, exp(-2 pi i k / L) for
    // k < L / 2 at offset L / 2 - 1.
    twiddleRe_.resize(size_);
    twiddleIm_.resize(size_);
    for (std::size_t half = 1; half < size_; half <<= 1) {
        for (std::size_t k = 0; k < half; ++k) {
            const double angle = -std::numbers::pi * static_cast<double>(k) / static_cast<double>(half);
            twiddleRe_[half - 1 + k] = std::cos(angle);
            twiddleIm_[half - 1 + k] = std::sin(angle);
        }
    }
    int bits = 0;
    while ((std::size_t{1} << bits) < size_) ++bits;
    reversed_.resize(size_);
    for (std::size_t i = 0; i < size_; ++i) {
        std::uint32_t reversed = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b)) reversed |= std::uint32_t{1} << (bits - 1 - b);
        reversed_[i] = reversed;
    }
}

void Fft::transformReordered(double* re, double* im) const {
    const std::size_t n = size_;
    // Radix-2 in place on split real and imaginary parts whose input the caller wrote in
    // bit-reversed order. The first two passes together need no multiplication (their twiddles
    // are 1 and -i); each later pass of block length L reads its twiddles exp(-2 pi i k / L)
    // contiguously from twiddleRe_/twiddleIm_ at offset L / 2 - 1.
    for (std::size_t i = 0; i < n; i += 4) {
        const double b0r = re[i] + re[i + 1], b0i = im[i] + im[i + 1];
        const double b1r = re[i] - re[i + 1], b1i = im[i] - im[i + 1];
        const double b2r = re[i + 2] + re[i + 3], b2i = im[i + 2] + im[i + 3];
        const double b3r = re[i + 2] - re[i + 3], b3i = im[i + 2] - im[i + 3];
        re[i] = b0r + b2r;
        im[i] = b0i + b2i;
        re[i + 2] = b0r - b2r;
        im[i + 2] = b0i - b2i;
        re[i + 1] = b1r + b3i;
        im[i + 1] = b1i - b3r;
        re[i + 3] = b1r - b3i;
        im[i + 3] = b1i + b3r;
    }
    for (std::size_t half = 4; half < n; half <<= 1) {
        const double* wr = twiddleRe_.data() + half - 1;
        const double* wi = twiddleIm_.data() + half - 1;
        for (std::size_t start = 0; start < n; start += 2 * half) {
            double* ar = re + start;
            double* ai = im + start;
            double* br = ar + half;
            double* bi = ai + half;
            for (std::size_t k = 0; k < half; k += 2) {  // half is even from here on
                const Pair twr = load(wr + k), twi = load(wi + k), pr = load(br + k), pi = load(bi + k);
                const Pair qr = load(ar + k), qi = load(ai + k);
                const Pair xr = pr * twr - pi * twi, xi = pr * twi + pi * twr;
                store(br + k, qr - xr);
                store(bi + k, qi - xi);
                store(ar + k, qr + xr);
                store(ai + k, qi + xi);
            }
        }
    }
}

void Fft::transform(std::vector<double>& re, std::vector<double>& im) const {
    for (std::size_t i = 0; i < size_; ++i) {
        const std::size_t j = reversed_[i];
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    transformReordered(re.data(), im.data());
}

}  // namespace ukecode
