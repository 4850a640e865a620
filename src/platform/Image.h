#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DisplayObject.h"

struct SDL_Surface;

namespace platform {

// An image file with its "@2x" and "@4x" variants, shared by name. Names are relative to the resource
// folder unless absolute. The size is the base file's pixel size in content units; when only a
// variant exists the size is the variant's divided by its factor. A PNG's size is read from its
// header, and only the variant that is drawn is decoded, once, when it is first drawn. A missing
// file is logged once and gives a size of 0 by 0 (or the size the caller asked for).
class ImageSource {
public:
    // Shared sources by name (cached for the process; see clearImageCache).
    static std::shared_ptr<ImageSource> get(const std::string& file);

    ~ImageSource();
    ImageSource(const ImageSource&) = delete;
    ImageSource& operator=(const ImageSource&) = delete;

    const std::string& file() const { return file_; }
    bool isLoaded() const { return loaded_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t uniqueId() const { return uniqueId_; }
    // How many of its files have been read and decoded so far (each at most once).
    int decodedFiles() const;
    // Frees the decoded pixels of the variant of that factor (a renderer that has copied them into
    // a texture); the file's bytes stay, so they are decoded again, without reading the file, if
    // the pixels are ever wanted again.
    void releasePixels(int factor) const;
    // True while a file that may still arrive is missing (a browser page fetching it): the
    // variant drawn may change at the next draw.
    bool awaitsFiles() const;

    // The pixels of the variant that suits the scale (for the renderer); null when nothing loaded.
    // factor receives the variant's factor (1, 2 or 4).
    SDL_Surface* surfaceFor(double contentScale, int& factor) const;

private:
    explicit ImageSource(std::string file);
    struct Variant;

    std::string file_;
    bool loaded_ = false;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t uniqueId_ = 0;
    std::vector<std::unique_ptr<Variant>> variants_;  // base, @2x, @4x when present
};

// The suffix of the image variant for a content scale factor: "@4x" from 2.1, "@2x" from 1.1, else "".
std::string_view imageSuffixForScale(double contentScale);
// "img/a.png" with "@2x" gives "img/a@2x.png".
std::string withImageSuffix(std::string_view file, std::string_view suffix);
// How many images have been drawn from a wanted file that arrived after a smaller one stood in.
int imagesSwitchedToArrivedFiles();
// Frees every cached image (tests that rewrite image files).
void clearImageCache();

// An image from a file, drawn at its natural size or at a size given in content units. The file
// drawn is the variant that suits the output's pixels per content unit (imageSuffixForScale): in a
// headless run that is the device's content scale; in a window, the window's actual scale, so a
// small window does not draw from needlessly large files. tint multiplies the image's colours
// (none by default).
class Image : public DisplayObject {
public:
    explicit Image(const std::string& file);
    Image(const std::string& file, double width, double height);

    const std::string& file() const;
    bool isLoaded() const { return source_->isLoaded(); }

    void setSize(double width, double height);
    double width() const override { return w_; }
    double height() const override { return h_; }
    Bounds localBounds() const override { return anchoredBox(w_, h_); }

    const std::optional<Color>& tint() const { return tint_; }
    void setTint(std::optional<Color> tint);

    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;
    const DisplayObject* findCover(RenderContext& context, const Transform& parent,
                                   double parentAlpha) const override;

private:
    std::shared_ptr<ImageSource> source_;
    double w_, h_;
    std::optional<Color> tint_;
};

// A sheet of frames cut from one image file. Frames are numbered from 1; their rectangles are in the
// base file's pixels (variants scale them by their factor).
class ImageSheet {
public:
    struct Frame {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::string name;  // optional
    };

    // Cells of frameWidth by frameHeight, row by row from the top left, count frames.
    static std::shared_ptr<ImageSheet> grid(const std::string& file, int frameWidth, int frameHeight,
                                            int count);
    static std::shared_ptr<ImageSheet> withFrames(const std::string& file, std::vector<Frame> frames);

    const std::shared_ptr<ImageSource>& source() const { return source_; }
    bool isLoaded() const { return source_->isLoaded(); }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    // number from 1 to frameCount().
    const Frame& frame(int number) const { return frames_.at(static_cast<std::size_t>(number - 1)); }
    std::optional<int> frameNumber(std::string_view name) const;

private:
    ImageSheet(std::shared_ptr<ImageSource> source, std::vector<Frame> frames);
    std::shared_ptr<ImageSource> source_;
    std::vector<Frame> frames_;
};

// One frame of a sheet, drawn at the frame's size (or a given size).
class SheetImage : public DisplayObject {
public:
    // An out-of-range frame is logged and shows nothing.
    SheetImage(std::shared_ptr<ImageSheet> sheet, int frame);
    SheetImage(std::shared_ptr<ImageSheet> sheet, int frame, double width, double height);

    const std::shared_ptr<ImageSheet>& sheet() const { return sheet_; }
    int frame() const { return frame_; }
    // Keeps a size given at construction, else takes the new frame's size.
    void setFrame(int frame);

    void setSize(double width, double height);
    double width() const override { return w_; }
    double height() const override { return h_; }
    Bounds localBounds() const override { return anchoredBox(w_, h_); }

    const std::optional<Color>& tint() const { return tint_; }
    void setTint(std::optional<Color> tint);

    void draw(RenderContext& context, const Transform& parent, double parentAlpha) const override;

private:
    bool validFrame(int frame) const;
    std::shared_ptr<ImageSheet> sheet_;
    int frame_;
    bool sized_ = false;
    double w_ = 0, h_ = 0;
    std::optional<Color> tint_;
};

}  // namespace platform
