/*
 * Turns drawn RGB frames into a looping animated GIF. capturePalette builds a palette of at most
 * 255 colours from the settings and the model. PaletteMapper turns each frame's RGB pixels into
 * indices into that palette, and centredFrame pads or crops frames to one size. GifWriter writes
 * the header with the palette as the global table, then each frame LZW-compressed through CodeOut,
 * then the trailer in finish. The calls go: the constructor, addFrame once per frame, then finish
 * once.
 */
#include "zel/animation/gif_capture.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include <wx/debug.h>

namespace zel {

namespace {

// Packs the colour into 24 bits, so no key equals 0xffffffff, which Recent uses for an empty slot.
std::uint32_t key(Color c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

struct RgbLess {
    bool operator()(const Color& a, const Color& b) const {
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    }
};

// GIF stores 16-bit numbers low byte first.
void put16(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

// LZW codes of the image data, packed into bytes from the lowest bit and cut into sub-blocks
// of at most 255 bytes.
class CodeOut {
public:
    explicit CodeOut(std::string& out) : out_(out) {}
    // Codes are placed above the bits still pending. Codes are at most 12 bits and fewer than 8
    // bits are left over, so the buffer never holds more than 19 bits.
    void put(unsigned code, int bits) {
        buffer_ |= std::uint32_t{code} << count_;
        count_ += bits;
        while (count_ >= 8) {
            byte(static_cast<std::uint8_t>(buffer_ & 0xff));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    // Ends one image's data: the last partial byte, then the last sub-block with its length byte,
    // then the empty sub-block that closes the data.
    void flush() {
        if (count_ > 0)
            byte(static_cast<std::uint8_t>(buffer_ & 0xff));
        buffer_ = 0;
        count_ = 0;
        if (used_ > 0) {
            out_.push_back(static_cast<char>(used_));
            out_.append(reinterpret_cast<const char*>(block_.data()), used_);
            used_ = 0;
        }
        out_.push_back('\0'); // block terminator
    }

private:
    // A full block is written at once with length 255, so no sub-block exceeds 255 bytes.
    void byte(std::uint8_t b) {
        block_[used_++] = b;
        if (used_ == 255) {
            out_.push_back(static_cast<char>(255));
            out_.append(reinterpret_cast<const char*>(block_.data()), used_);
            used_ = 0;
        }
    }

    std::string& out_;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
    std::array<std::uint8_t, 255> block_{};
    std::size_t used_ = 0;
};

} // namespace

std::vector<Color> capturePalette(const Settings& s, const EditorMesh& model) {
    std::vector<Color> palette{
        s.backgroundColor,  s.vertexNormalColor, s.vertexSelectColor,  s.edgeNormalColor,
        s.edgeSelectColor,  s.dirNormalColor,    s.dirSelectColor,     s.dirUnassignedColor,
        s.originalColor,    s.axesColor,         s.gridColor,          s.pivotColor,
        s.tileInactiveColor, s.tileActiveColor,  s.rulerColor,
    };
    std::set<Color, RgbLess> custom;
    for (const Edge& e : model.edges())
        if (e.color)
            custom.insert(*e.color);
    for (const Dir& d : model.dirs())
        if (d.color)
            custom.insert(*d.color);
    for (const Vertex& v : model.vertices())
        if (v.color)
            custom.insert(*v.color);
    // The set is in RGB order, so the first 240 are the lowest. With the 15 settings colours the
    // palette has at most 255 entries, within the 256 that PaletteMapper and the GIF colour table
    // allow. A custom colour equal to a settings colour is not removed.
    auto end = custom.begin();
    std::advance(end, std::min(custom.size(), MAX_MODEL_COLORS));
    palette.insert(palette.end(), custom.begin(), end);
    return palette;
}

PaletteMapper::PaletteMapper(std::vector<Color> palette) : palette_(std::move(palette)) {
    wxASSERT_MSG(!palette_.empty() && palette_.size() <= 256, "a palette has 1 to 256 colours");
}

std::uint8_t PaletteMapper::nearest(Color c) const {
    std::size_t best = 0;
    // The squared distance is at most 3 × 255² = 195075, so it fits an int. The strict comparison
    // keeps the first of equally near entries.
    int bestDistance = 0x7fffffff;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const int dr = int{c.r} - palette_[i].r;
        const int dg = int{c.g} - palette_[i].g;
        const int db = int{c.b} - palette_[i].b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t PaletteMapper::indexOf(Color c) {
    const std::uint32_t k = key(c);
    // The multiply and the shift by 22 leave a 10-bit slot number, 0 to 1023, one per entry of
    // recent_. A slot remembers only the last colour that landed there.
    Recent& recent = recent_[(k * 2654435761u) >> 22];
    if (recent.key == k)
        return recent.index;
    // try_emplace inserts a placeholder, so nearest runs only for a colour not seen before.
    const auto [at, added] = cache_.try_emplace(k, 0);
    if (added)
        at->second = nearest(c);
    recent = {k, at->second};
    return at->second;
}

void PaletteMapper::map(const unsigned char* rgb, std::size_t pixels, std::uint8_t* out) {
    if (pixels == 0)
        return;
    // The first pixel is mapped before the loop. The loop then only compares each key with the
    // previous one, and looks a colour up only where a run changes.
    std::uint32_t last = key(Color{rgb[0], rgb[1], rgb[2]});
    std::uint8_t lastIndex = indexOf(Color{rgb[0], rgb[1], rgb[2]});
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3) {
        const std::uint32_t k = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
        if (k != last) {
            last = k;
            lastIndex = indexOf(Color{rgb[0], rgb[1], rgb[2]});
        }
        out[i] = lastIndex;
    }
}

IndexedFrame centredFrame(IndexedFrame frame, int width, int height, std::uint8_t fill) {
    if (frame.width == width && frame.height == height)
        return frame;
    IndexedFrame out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, fill);
    // Integer division rounds toward zero. A 7-wide frame in width 10 starts at column 1. A
    // 13-wide frame gives left -1, so columns 0, 11 and 12 fall outside and are dropped.
    const int left = (width - frame.width) / 2;
    const int top = (height - frame.height) / 2;
    for (int y = 0; y < frame.height; ++y) {
        const int ty = y + top;
        if (ty < 0 || ty >= height)
            continue;
        for (int x = 0; x < frame.width; ++x) {
            const int tx = x + left;
            if (tx >= 0 && tx < width)
                out.pixels[static_cast<std::size_t>(ty) * width + tx] =
                    frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
        }
    }
    return out;
}

GifWriter::GifWriter(int width, int height, const std::vector<Color>& palette, int delayMs)
    : width_(width), height_(height), delay_(std::max(delayMs, 0) / 10) {
    out_ = "GIF89a";
    put16(out_, width);
    put16(out_, height);
    out_.push_back(static_cast<char>(0xf7)); // global colour table of 256 entries, 8 bits
    out_.push_back('\0');                    // background colour index
    out_.push_back('\0');                    // no aspect ratio
    // A palette shorter than 256 is padded with default-constructed colours; entries past 256 are
    // ignored.
    for (std::size_t i = 0; i < 256; ++i) {
        const Color c = i < palette.size() ? palette[i] : Color{};
        out_.push_back(static_cast<char>(c.r));
        out_.push_back(static_cast<char>(c.g));
        out_.push_back(static_cast<char>(c.b));
    }
    // Loop for ever.
    out_.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
}

void GifWriter::addFrame(const IndexedFrame& frame) {
    // A frame of any other size has to pass through centredFrame first.
    wxASSERT_MSG(frame.width == width_ && frame.height == height_, "frames of the image's size");
    // Graphic control: no disposal, no transparency, the delay.
    out_.append("\x21\xf9\x04\x00", 4);
    put16(out_, delay_);
    out_.append("\x00\x00", 2);
    // Image descriptor: the whole area, no local colour table.
    out_.push_back(',');
    put16(out_, 0);
    put16(out_, 0);
    put16(out_, width_);
    put16(out_, height_);
    out_.push_back('\0');
    compress(frame.pixels);
}

void GifWriter::compress(const std::vector<std::uint8_t>& pixels) {
    constexpr unsigned CLEAR = 256;
    constexpr unsigned END = 257;
    constexpr unsigned MAX_CODES = 4096;
    // With a minimum code size of 8, codes 0 to 255 are the pixel values, 256 clears and 257 ends.
    // New strings get codes from 258 on, which is why 0 can mark an empty child_ entry.
    out_.push_back(8); // minimum code size

    // Looked up directly (one read a pixel): codes start above END, so 0 means none.
    if (child_.empty()) {
        // The 4096 × 256 entries cover every prefix code and next index. The table is allocated on
        // the first frame and reused by later ones.
        child_.assign(std::size_t{MAX_CODES} << 8, 0);
        childSet_.reserve(MAX_CODES);
    }
    // Resets only the entries recorded in childSet_, instead of the whole table of about a million
    // entries.
    auto clear = [this] {
        for (const std::uint32_t at : childSet_)
            child_[at] = 0;
        childSet_.clear();
    };
    CodeOut out(out_);
    int bits = 9;
    unsigned next = END + 1;
    out.put(CLEAR, bits);
    if (pixels.empty()) {
        out.put(END, bits);
        out.flush();
        return;
    }
    // prefix holds the code of the longest string read so far that the dictionary knows. Each miss
    // outputs it, adds prefix plus pixel as a new code, and restarts from the pixel.
    unsigned prefix = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint8_t k = pixels[i];
        const std::uint32_t entry = (prefix << 8) | k;
        if (const std::uint16_t code = child_[entry]; code != 0) {
            prefix = code;
            continue;
        }
        out.put(prefix, bits);
        if (next < MAX_CODES) {
            // The width grows before a code of 1 << bits is added: when next reaches 512, the
            // following outputs are 10 bits. Codes stop at 4095, so the width never exceeds 12.
            if (next == (1u << bits))
                ++bits;
            child_[entry] = static_cast<std::uint16_t>(next++);
            childSet_.push_back(entry);
        } else {
            // With the table full, a clear code at the current width starts a new dictionary, and
            // the width falls back to 9.
            out.put(CLEAR, bits);
            clear();
            bits = 9;
            next = END + 1;
        }
        prefix = k;
    }
    // The last pending string and the end code close the data.
    out.put(prefix, bits);
    out.put(END, bits);
    out.flush();
    clear(); // the next frame starts with an empty dictionary
}

std::string GifWriter::finish() {
    // out_ is moved out here, so finish is called once, after the last frame.
    out_.push_back(';');
    return std::move(out_);
}

} // namespace zel
