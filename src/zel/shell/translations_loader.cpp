#include "zel/shell/translations_loader.h"

#include <set>

#include "zel/shell/resources.h"

namespace zel {

namespace {
constexpr const char* programDomain = "zel";
constexpr std::string_view catalogPrefix = "mo/";
} // namespace

TranslationsLoader::~TranslationsLoader() = default;

void TranslationsLoader::addLoader(std::unique_ptr<wxTranslationsLoader> loader) {
    if (loader)
        loaders_.push_back(std::move(loader));
}

wxMsgCatalog* TranslationsLoader::LoadCatalog(const wxString& domain, const wxString& lang) {
    for (const auto& loader : loaders_)
        if (wxMsgCatalog* catalog = loader->LoadCatalog(domain, lang))
            return catalog;
    return nullptr;
}

wxArrayString TranslationsLoader::GetAvailableTranslations(const wxString& domain) const {
    std::set<wxString> languages;
    for (const auto& loader : loaders_)
        for (const wxString& lang : loader->GetAvailableTranslations(domain))
            languages.insert(lang);
    wxArrayString result;
    for (const wxString& lang : languages)
        result.push_back(lang);
    return result;
}

wxMsgCatalog* EmbeddedTranslationsLoader::LoadCatalog(const wxString& domain, const wxString& lang) {
    if (domain != programDomain || lang.empty())
        return nullptr;
    const auto bytes = findResource(std::string(catalogPrefix) + lang.utf8_string());
    if (!bytes)
        return nullptr;
    // The bytes live as long as the program, so the catalogue may point into them.
    const auto data = wxScopedCharBuffer::CreateNonOwned(reinterpret_cast<const char*>(bytes->data()),
                                                         bytes->size());
    return wxMsgCatalog::CreateFromData(data, domain);
}

wxArrayString EmbeddedTranslationsLoader::GetAvailableTranslations(const wxString& domain) const {
    wxArrayString result;
    if (domain != programDomain)
        return result;
    for (const detail::ResourceEntry* e = detail::resourceTable; e->name; ++e) {
        const std::string_view name(e->name);
        if (name.starts_with(catalogPrefix) && name.size() > catalogPrefix.size())
            result.push_back(wxString::FromUTF8(name.substr(catalogPrefix.size()).data(),
                                                name.size() - catalogPrefix.size()));
    }
    return result;
}

std::unique_ptr<TranslationsLoader> makeTranslationsLoader(bool allowFiles, const wxString& exeDir) {
    auto loader = std::make_unique<TranslationsLoader>();
    if (allowFiles) {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(exeDir);
        loader->addLoader(std::make_unique<wxFileTranslationsLoader>());
    }
    loader->addLoader(std::make_unique<EmbeddedTranslationsLoader>());
    return loader;
}

} // namespace zel
