#include "zel/shell/gui/resource_bitmaps.h"

#include <algorithm>
#include <array>
#include <span>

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

namespace {
// Drawn once for the whole run and never freed, so they outlive every window. Each size costs a
// drawing of its own, and the large ones most (256 x 256 alone has most of the pixels): a window
// shown at start needs only a title bar's size and the toolkit's standard one.
constexpr int smallIconSides[] = {16, 32};
constexpr int largeIconSides[] = {24, 48, 64, 128, 256};

void addIcons(wxIconBundle& icons, const wxBitmapBundle& bundle, std::span<const int> sides) {
    for (int side : sides) {
        wxIcon icon;
        icon.CopyFromBitmap(bundle.GetBitmap(wxSize(side, side)));
        icons.AddIcon(icon);
    }
}

const wxBitmapBundle& appIconPicture() {
    static const wxBitmapBundle* const bundle = new wxBitmapBundle(resourceBitmapBundle("aaaaaa", wxSize(32, 32)));
    return *bundle;
}
} // namespace

const wxIconBundle& appSmallIconBundle() {
    static const wxIconBundle* const icons = [] {
        auto* bundleOfIcons = new wxIconBundle;
        if (appIconPicture().IsOk())
            addIcons(*bundleOfIcons, appIconPicture(), smallIconSides);
        return bundleOfIcons;
    }();
    return *icons;
}

const wxIconBundle& appIconBundle() {
    static const wxIconBundle* const icons = [] {
        // The small sizes are the same pictures: copied, not drawn again.
        auto* bundleOfIcons = new wxIconBundle(appSmallIconBundle());
        if (appIconPicture().IsOk())
            addIcons(*bundleOfIcons, appIconPicture(), largeIconSides);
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
