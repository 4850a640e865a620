#include "platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Log.h"

namespace platform {

struct ImageSource::Variant {
    int factor = 1;
    std::string path;
    bool tried = false;
    SDL_Surface* surface = nullptr;
    std::vector<char> bytes;  // the file as read, kept to decode again after release()

    // A file that is missing but may still arrive (a page fetching it) is looked for again at the
    // next draw; any other file is read, or found missing, once.
    SDL_Surface* load() {
        if (surface) return surface;
        if (!bytes.empty()) return surface = decode();  // its pixels were released
        if (tried) return nullptr;
        std::ifstream in(path, std::ios::binary);
        if (in) {
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            surface = decode();
            if (!surface) bytes.clear();
            tried = true;
        } else if (hostResourceArriving(path)) {
            awaited = true;
        } else {
            tried = true;
        }
        return surface;
    }
    SDL_Surface* decode() const {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) return nullptr;
        const std::size_t dot = path.find_last_of('.');
        const std::string type = dot == std::string::npos ? "" : path.substr(dot + 1);
        SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, type.c_str());
        if (!raw) return nullptr;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        return converted;
    }
    // Frees the decoded pixels and keeps the file's bytes, which are decoded again if wanted.
    void release() {
        if (!surface || bytes.empty()) return;
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    // Frees the pixels and the bytes; the file is read again if it is ever wanted again.
    void drop() {
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        bytes.clear();
        bytes.shrink_to_fit();
        tried = false;
    }
    bool awaited = false;  // was missing while it could still arrive
};

namespace {

std::uint64_t nextImageId = 1;
int switchedImages = 0;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The pixel size a PNG file declares in its header (its first chunk, IHDR), read without decoding
// the image; nothing when the file is missing or is not a PNG.
std::optional<PixelSize> pngHeaderSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    unsigned char h[24];
    const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fclose(f);
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || std::memcmp(h, SIGNATURE, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto big = [&](int at) {
        return (static_cast<std::uint32_t>(h[at]) << 24) | (static_cast<std::uint32_t>(h[at + 1]) << 16) |
               (static_cast<std::uint32_t>(h[at + 2]) << 8) | static_cast<std::uint32_t>(h[at + 3]);
    };
    const std::uint32_t w = big(16), ht = big(20);
    if (w == 0 || ht == 0 || w > 1'000'000 || ht > 1'000'000) return std::nullopt;
    return PixelSize{static_cast<int>(w), static_cast<int>(ht)};
}

std::unordered_map<std::string, std::shared_ptr<ImageSource>>& imageCache() {
    static std::unordered_map<std::string, std::shared_ptr<ImageSource>> cache;
    return cache;
}

std::string resolveResource(const std::string& file) {
    std::filesystem::path p(file);
    if (p.is_absolute()) return p.string();
    return (folderPath(Folder::Resource) / p).string();
}

}  // namespace

std::string_view imageSuffixForScale(double contentScale) {
    if (contentScale >= 2.1) return "@4x";
    if (contentScale >= 1.1) return "@2x";
    return "";
}

std::string withImageSuffix(std::string_view file, std::string_view suffix) {
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    const bool hasExtension =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    std::string out(file.substr(0, hasExtension ? dot : file.size()));
    out += suffix;
    if (hasExtension) out += file.substr(dot);
    return out;
}

int imagesSwitchedToArrivedFiles() {
    return switchedImages;
}

void clearImageCache() {
    imageCache().clear();
}

std::shared_ptr<ImageSource> ImageSource::get(const std::string& file) {
    const std::string path = resolveResource(file);
    auto& cache = imageCache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<ImageSource> source(new ImageSource(file));
    cache.emplace(path, source);
    return source;
}

ImageSource::ImageSource(std::string file) : file_(std::move(file)), uniqueId_(nextImageId++) {
    const std::string path = resolveResource(file_);
    for (int factor : {1, 2, 4}) {
        auto v = std::make_unique<Variant>();
        v->factor = factor;
        v->path = factor == 1 ? path : withImageSuffix(path, factor == 2 ? "@2x" : "@4x");
        variants_.push_back(std::move(v));
    }
    // The size comes from the base file, or from the first variant that exists. A PNG's header
    // gives it without decoding, so only the variant that is drawn is ever decoded, when it is
    // first drawn; other files are decoded here (and the pixels kept for drawing).
    for (auto& v : variants_) {
        if (const std::optional<PixelSize> size = pngHeaderSize(v->path)) {
            width_ = size->width / v->factor;
            height_ = size->height / v->factor;
            loaded_ = true;
            break;
        }
        if (SDL_Surface* s = v->load()) {
            width_ = s->w / v->factor;
            height_ = s->h / v->factor;
            loaded_ = true;
            break;
        }
    }
    if (!loaded_) log("ERROR - image not found: " + file_);
}

int ImageSource::decodedFiles() const {
    int n = 0;
    for (const auto& v : variants_) n += v->surface != nullptr || !v->bytes.empty();
    return n;
}

void ImageSource::releasePixels(int factor) const {
    for (const auto& v : variants_) {
        if (v->factor == factor) v->release();
    }
}

bool ImageSource::awaitsFiles() const {
    for (const auto& v : variants_) {
        if (v->awaited && !v->tried) return true;
    }
    return false;
}

ImageSource::~ImageSource() {
    for (auto& v : variants_) {
        if (v->surface) SDL_FreeSurface(v->surface);
    }
}

SDL_Surface* ImageSource::surfaceFor(double contentScale, int& factor) const {
    if (!loaded_) return nullptr;
    const int want = contentScale >= 2.1 ? 2 : contentScale >= 1.1 ? 1 : 0;
    // The wanted variant, then smaller ones, then larger ones.
    for (int i = want; i >= 0; --i) {
        Variant& v = *variants_[static_cast<std::size_t>(i)];
        const bool waitedFor = v.awaited && !v.tried;
        if (SDL_Surface* s = v.load()) {
            if (waitedFor) {
                // The wanted file has arrived after a smaller one stood in for it: this and later
                // draws use it (at the same size in content units), and the stand-in's pixels go.
                for (int j = 0; j < i; ++j) variants_[static_cast<std::size_t>(j)]->drop();
                ++switchedImages;
            }
            factor = v.factor;
            return s;
        }
    }
    for (int i = want + 1; i < static_cast<int>(variants_.size()); ++i) {
        if (SDL_Surface* s = variants_[static_cast<std::size_t>(i)]->load()) {
            factor = variants_[static_cast<std::size_t>(i)]->factor;
            return s;
        }
    }
    return nullptr;
}

Image::Image(const std::string& file)
    : DisplayObject(DisplayKind::Image),
      source_(ImageSource::get(file)),
      w_(source_->width()),
      h_(source_->height()) {}

Image::Image(const std::string& file, double width, double height)
    : DisplayObject(DisplayKind::Image), source_(ImageSource::get(file)), w_(width), h_(height) {}

const std::string& Image::file() const {
    return source_->file();
}

void Image::setSize(double width, double height) {
    w_ = width;
    h_ = height;
    changed();
}

void Image::setTint(std::optional<Color> tint) {
    tint_ = tint;
    changed();
}

ImageSheet::ImageSheet(std::shared_ptr<ImageSource> source, std::vector<Frame> frames)
    : source_(std::move(source)), frames_(std::move(frames)) {}

std::shared_ptr<ImageSheet> ImageSheet::grid(const std::string& file, int frameWidth, int frameHeight,
                                             int count) {
    auto source = ImageSource::get(file);
    std::vector<Frame> frames;
    if (frameWidth > 0 && frameHeight > 0 && count > 0) {
        const int columns = source->isLoaded() ? std::max(1, source->width() / frameWidth) : count;
        for (int i = 0; i < count; ++i) {
            frames.push_back(
                {(i % columns) * frameWidth, (i / columns) * frameHeight, frameWidth, frameHeight, {}});
        }
    }
    return std::shared_ptr<ImageSheet>(new ImageSheet(std::move(source), std::move(frames)));
}

std::shared_ptr<ImageSheet> ImageSheet::withFrames(const std::string& file, std::vector<Frame> frames) {
    return std::shared_ptr<ImageSheet>(new ImageSheet(ImageSource::get(file), std::move(frames)));
}

std::optional<int> ImageSheet::frameNumber(std::string_view name) const {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (!frames_[i].name.empty() && frames_[i].name == name) return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

SheetImage::SheetImage(std::shared_ptr<ImageSheet> sheet, int frame)
    : DisplayObject(DisplayKind::SheetImage), sheet_(std::move(sheet)), frame_(frame) {
    setFrame(frame);
}

SheetImage::SheetImage(std::shared_ptr<ImageSheet> sheet, int frame, double width, double height)
    : DisplayObject(DisplayKind::SheetImage),
      sheet_(std::move(sheet)),
      frame_(frame),
      sized_(true),
      w_(width),
      h_(height) {
    setFrame(frame);
}

bool SheetImage::validFrame(int frame) const {
    return sheet_ && frame >= 1 && frame <= sheet_->frameCount();
}

void SheetImage::setFrame(int frame) {
    frame_ = frame;
    if (!validFrame(frame)) {
        log("ERROR - image sheet frame " + std::to_string(frame) + " out of range" +
            (sheet_ ? " in " + sheet_->source()->file() : std::string()));
        if (!sized_) w_ = h_ = 0;
    } else if (!sized_) {
        w_ = sheet_->frame(frame).width;
        h_ = sheet_->frame(frame).height;
    }
    changed();
}

void SheetImage::setSize(double width, double height) {
    sized_ = true;
    w_ = width;
    h_ = height;
    changed();
}

void SheetImage::setTint(std::optional<Color> tint) {
    tint_ = tint;
    changed();
}

}  // namespace platform
