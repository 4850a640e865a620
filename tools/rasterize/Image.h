#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

namespace rasterize {

// A picture in premultiplied RGBA floats (0..1), so that layering, blurring and resampling need no
// special care at transparent edges.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0.0f) {}

    float* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const float* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    bool empty() const { return width == 0 || height == 0; }
};

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// "RRGGBB" or "RRGGBBAA" (an optional leading '#'); false when it is neither.
bool parseColour(const std::string& text, Colour& out);

// Converts any surface (straight alpha) into an Image; SDL_Surface is left untouched.
Image fromSurface(SDL_Surface* surface);

// A new ARGB8888 surface with straight alpha; the caller frees it.
SDL_Surface* toSurface(const Image& image);

// Draws src over dst with its top-left corner at (x, y), at the given opacity.
void drawOver(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);

// Fills the whole image with a colour (straight alpha in, premultiplied stored).
void fill(Image& image, const Colour& colour);

// Keeps the coverage of image but paints it one colour (used for shadows and tinted lettering).
Image silhouette(const Image& image, const Colour& colour);

// Box blur repeated three times (close to a Gaussian of the given radius, in pixels).
void blur(Image& image, int radius);

void flipHorizontal(Image& image);
void flipVertical(Image& image);

// Area-averaging resize, for downscaling thumbnails of the contact sheet.
Image resize(const Image& image, int width, int height);

// The smallest rectangle holding every pixel whose alpha is above the threshold; false if none.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
bool inkBounds(const Image& image, Box& out, float threshold = 0.04f);

// Writes a PNG; false with the reason in error when it cannot.
bool savePng(const Image& image, const std::string& path, std::string& error);

// Reads a PNG (or any format SDL_image decodes); an empty Image when it cannot.
Image loadImage(const std::string& path);

}  // namespace rasterize
