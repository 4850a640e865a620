/*
 * Image operations on four floats per pixel, with the colour already multiplied by alpha. Files
 * enter through loadImage and fromSurface, which multiply the colour, and leave through savePng
 * and toSurface, which divide it out again. Everything in between relies on that form, which lets
 * blending, blurring and resizing treat all four channels alike without transparent pixels tinting
 * their neighbours. Failures come back as an empty image, a null surface or false.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace rasterize {

namespace {

// Returns -1 for anything that is not a hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One pass of a running-sum box filter along a line of n pixels spaced `stride` floats apart.
void boxLine(float* data, int n, int stride, int radius, std::vector<float>& scratch) {
    // Results are collected here first, because the sliding window still has to subtract original
    // values that writing in place would have replaced.
    scratch.assign(static_cast<size_t>(n) * 4, 0.0f);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int c = 0; c < 4; ++c) {
        float sum = 0;
        // Sums the window around pixel 0; the loop below then only adds and removes one value per
        // step, so the cost does not grow with the radius.
        for (int i = -radius; i <= radius; ++i) {
            if (i >= 0 && i < n) sum += data[static_cast<size_t>(i) * stride + c];
        }
        for (int i = 0; i < n; ++i) {
            scratch[static_cast<size_t>(i) * 4 + c] = sum * scale;
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0) sum -= data[static_cast<size_t>(out) * stride + c];
            if (in < n) sum += data[static_cast<size_t>(in) * stride + c];
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c)
            data[static_cast<size_t>(i) * stride + c] = scratch[static_cast<size_t>(i) * 4 + c];
    }
}

// Weights of the source pixels that a destination pixel covers when n source pixels map to m.
struct Span {
    // The weight at index k belongs to source pixel first + k.
    int first = 0;
    std::vector<float> weights;
};

// Shrinking weighs each source pixel by the share of the destination pixel it covers. For 3 to 2
// the ratio is 1.5: the first span takes pixels 0 and 1 with weights 0.67 and 0.33, the second
// takes 1 and 2 with 0.33 and 0.67.
std::vector<Span> areaSpans(int n, int m) {
    std::vector<Span> spans(m);
    const double ratio = static_cast<double>(n) / m;
    for (int j = 0; j < m; ++j) {
        double begin = j * ratio;
        double end = (j + 1) * ratio;
        if (ratio < 1.0) {
            // Upscaling: sample linearly between the two nearest source pixels.
            const double centre = (j + 0.5) * ratio - 0.5;
            // For 2 to 4, destination 1 has its centre at 0.25, giving weights 0.75 and 0.25.
            // Destination 0 has its centre at -0.25 and is clamped to pixel 0.
            const int left = std::clamp(static_cast<int>(std::floor(centre)), 0, n - 1);
            const int right = std::min(left + 1, n - 1);
            const float t = static_cast<float>(std::clamp(centre - left, 0.0, 1.0));
            spans[j].first = left;
            spans[j].weights = right == left ? std::vector<float>{1.0f} : std::vector<float>{1.0f - t, t};
            continue;
        }
        const int first = static_cast<int>(std::floor(begin));
        // A pixel that starts exactly at the end is left out, and the minimum guards against
        // rounding past the last one.
        const int last = std::min(n - 1, static_cast<int>(std::ceil(end)) - 1);
        spans[j].first = first;
        for (int i = first; i <= last; ++i) {
            const double overlap = std::min(end, i + 1.0) - std::max(begin, static_cast<double>(i));
            spans[j].weights.push_back(static_cast<float>(overlap / ratio));
        }
    }
    return spans;
}

}  // namespace

// Takes 6 or 8 hex digits with an optional leading '#'. The output is written only on success.
bool parseColour(const std::string& text, Colour& out) {
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha stays 1 when just six digits are given: "#FF8000" yields 1, 0.502, 0, 1.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[i * 2]);
        const int lo = hexDigit(hex[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Image fromSurface(SDL_Surface* surface) {
    // Converting to one known layout first lets the loop below unpack any input format. The caller
    // keeps ownership of the surface passed in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            const Uint32 p = row[x];
            const float a = static_cast<float>((p >> 24) & 0xFF) / 255.0f;
            float* px = image.at(x, y);
            px[0] = static_cast<float>((p >> 16) & 0xFF) / 255.0f * a;
            px[1] = static_cast<float>((p >> 8) & 0xFF) / 255.0f * a;
            px[2] = static_cast<float>(p & 0xFF) / 255.0f * a;
            px[3] = a;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// The caller owns the result and must free it with SDL_FreeSurface.
SDL_Surface* toSurface(const Image& image) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    auto channel = [](float v) {
        return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < image.width; ++x) {
            const float* px = image.at(x, y);
            const float a = px[3];
            // Avoids dividing by zero; a fully transparent pixel has no colour to recover.
            if (a <= 0.0f) {
                row[x] = 0;
                continue;
            }
            // Stored colour 0.25 at alpha 0.5 divides back to 0.5, written as 128.
            row[x] = (channel(a) << 24) | (channel(px[0] / a) << 16) | (channel(px[1] / a) << 8) |
                     channel(px[2] / a);
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

void drawOver(Image& dst, const Image& src, int x, int y, float opacity) {
    // Clips to the destination. A 10-wide source at x = -3 is drawn from its column 3 into columns
    // 0 to 6, and one wholly outside leaves the loops empty.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.width, x + src.width), y1 = std::min(dst.height, y + src.height);
    for (int dy = y0; dy < y1; ++dy) {
        for (int dx = x0; dx < x1; ++dx) {
            const float* s = src.at(dx - x, dy - y);
            float* d = dst.at(dx, dy);
            // Opacity scales colour and alpha alike, which keeps the source in multiplied form.
            const float sa = s[3] * opacity;
            if (sa <= 0.0f) continue;
            const float keep = 1.0f - sa;
            // White at half alpha is stored as 0.5; over opaque black it gives 0.5 + 0 * 0.5 =
            // 0.5, with alpha 0.5 + 1 * 0.5 = 1.
            for (int c = 0; c < 3; ++c) d[c] = s[c] * opacity + d[c] * keep;
            d[3] = sa + d[3] * keep;
        }
    }
}

// Replaces the pixels instead of blending over them.
void fill(Image& image, const Colour& colour) {
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = colour.r * colour.a;
        image.pixels[i + 1] = colour.g * colour.a;
        image.pixels[i + 2] = colour.b * colour.a;
        image.pixels[i + 3] = colour.a;
    }
}

// Keeps only the shape: source colours are ignored and the alpha is scaled by that of the given
// colour.
Image silhouette(const Image& image, const Colour& colour) {
    Image out(image.width, image.height);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        const float a = image.pixels[i + 3] * colour.a;
        out.pixels[i] = colour.r * a;
        out.pixels[i + 1] = colour.g * a;
        out.pixels[i + 2] = colour.b * a;
        out.pixels[i + 3] = a;
    }
    return out;
}

// Three box passes come close to a Gaussian blur and spread ink up to three radii. The image does
// not grow, so whatever spreads past its edge is lost.
void blur(Image& image, int radius) {
    if (radius <= 0 || image.empty()) return;
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < image.height; ++y) boxLine(image.at(0, y), image.width, 4, radius, scratch);
        for (int x = 0; x < image.width; ++x)
            boxLine(image.at(x, 0), image.height, image.width * 4, radius, scratch);
    }
}

void flipHorizontal(Image& image) {
    for (int y = 0; y < image.height; ++y) {
        // Stops at half the width, or the pairs would be swapped back; an odd middle column stays
        // put.
        for (int x = 0; x < image.width / 2; ++x) {
            std::swap_ranges(image.at(x, y), image.at(x, y) + 4, image.at(image.width - 1 - x, y));
        }
    }
}

void flipVertical(Image& image) {
    for (int y = 0; y < image.height / 2; ++y) {
        std::swap_ranges(image.at(0, y), image.at(0, y) + image.width * 4, image.at(0, image.height - 1 - y));
    }
}

// Scales the width first, then the height of that result, which costs far less than weighing a
// whole source rectangle per pixel.
Image resize(const Image& image, int width, int height) {
    if (image.empty() || width <= 0 || height <= 0) return {};
    const auto xs = areaSpans(image.width, width);
    const auto ys = areaSpans(image.height, height);
    Image across(width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* d = across.at(x, y);
            for (size_t k = 0; k < xs[x].weights.size(); ++k) {
                const float* s = image.at(xs[x].first + static_cast<int>(k), y);
                // Adds up in place, so a new Image has to start with zeroed pixels.
                for (int c = 0; c < 4; ++c) d[c] += s[c] * xs[x].weights[k];
            }
        }
    }
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* d = out.at(x, y);
            for (size_t k = 0; k < ys[y].weights.size(); ++k) {
                const float* s = across.at(x, ys[y].first + static_cast<int>(k));
                for (int c = 0; c < 4; ++c) d[c] += s[c] * ys[y].weights[k];
            }
        }
    }
    return out;
}

bool inkBounds(const Image& image, Box& out, float threshold) {
    // Starts inside out, so the first pixel found sets all four sides. Right and bottom are
    // exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)[3] > threshold) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    // No pixel had alpha above the threshold; the caller's box is left as it was.
    if (box.right <= box.left) return false;
    out = box;
    return true;
}

bool savePng(const Image& image, const std::string& path, std::string& error) {
    SDL_Surface* surface = toSurface(image);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    // The message is fetched before the surface is freed, and stays untouched on success.
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

Image loadImage(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    // A file that is missing or cannot be decoded gives an empty image, without an error text.
    if (!surface) return {};
    Image image = fromSurface(surface);
    SDL_FreeSurface(surface);
    return image;
}

}  // namespace rasterize
