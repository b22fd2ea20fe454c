#include "zel/shell/gui/resource_bitmaps.h"

#include <algorithm>
#include <array>

#include <wx/mstream.h>

#include "zel/shell/resources.h"

namespace zel {

namespace {

bool isPng(std::span<const unsigned char> bytes) {
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

wxImage decodePng(std::span<const unsigned char> bytes) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    image.LoadFile(in, wxBITMAP_TYPE_PNG);
    return image;
}

// The nominal size written in an SVG's width and height, so an SVG can stand in for a picture.
wxSize svgNominalSize(std::span<const unsigned char> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto attribute = [&](std::string_view key) {
        const auto at = text.find(key);
        if (at == std::string_view::npos)
            return 0;
        int value = 0;
        for (auto i = at + key.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = std::min(value * 10 + (text[i] - '0'), 100000);
        return value;
    };
    const int w = attribute(" width=\"");
    const int h = attribute(" height=\"");
    return w > 0 && h > 0 ? wxSize(w, h) : wxSize(24, 24);
}

} // namespace

wxBitmapBundle resourceBitmapBundle(const char* name, wxSize defaultSize) {
    const auto bytes = findResource(name);
    wxASSERT_MSG(bytes, "Unknown picture resource");
    if (!bytes)
        return {};
    if (isPng(*bytes))
        return wxBitmapBundle::FromImage(decodePng(*bytes));
    return wxBitmapBundle::FromSVG(bytes->data(), bytes->size(), defaultSize);
}

wxImage resourceImage(const char* name) {
    const auto bytes = findResource(name);
    wxASSERT_MSG(bytes, "Unknown picture resource");
    if (!bytes)
        return {};
    if (isPng(*bytes))
        return decodePng(*bytes);
    const wxSize size = svgNominalSize(*bytes);
    return wxBitmapBundle::FromSVG(bytes->data(), bytes->size(), size).GetBitmap(size).ConvertToImage();
}

const wxIconBundle& appIconBundle() {
    // Drawn once for the whole run: the main frame and every model window carry it, and drawing
    // the large sizes takes a noticeable part of a start. Never freed, so it outlives every window.
    static const wxIconBundle* const icons = [] {
        auto* bundleOfIcons = new wxIconBundle;
        const wxBitmapBundle bundle = resourceBitmapBundle("aaaaaa", wxSize(32, 32));
        if (bundle.IsOk()) {
            for (int side : {16, 24, 32, 48, 64, 128, 256}) {
                wxIcon icon;
                icon.CopyFromBitmap(bundle.GetBitmap(wxSize(side, side)));
                bundleOfIcons->AddIcon(icon);
            }
        }
        return bundleOfIcons;
    }();
    return *icons;
}

wxIcon appIcon(wxSize size) {
    wxIcon icon;
    const wxBitmapBundle bundle = resourceBitmapBundle("aaaaaa", size);
    if (bundle.IsOk())
        icon.CopyFromBitmap(bundle.GetBitmap(size));
    return icon;
}

} // namespace zel
