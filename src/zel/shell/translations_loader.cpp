#include "zel/shell/translations_loader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <wx/stdpaths.h>
#include <wx/utils.h>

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

FileTranslationsLoader::FileTranslationsLoader(const wxString& prefix) {
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(prefix);
    // In the toolkit's order; a folder named twice is searched once.
    std::vector<wxString> prefixes{prefix, wxStandardPaths::Get().GetResourcesDir(),
                                   wxStandardPaths::Get().GetInstallPrefix() + "/share/locale"};
    wxString lcPath;
    if (wxGetEnv("LC_PATH", &lcPath))
        prefixes.push_back(lcPath);
    if (const wxString toolkit = wxGetInstallPrefix(); !toolkit.empty())
        prefixes.push_back(toolkit + "/share/locale");
    for (const wxString& p : prefixes) {
        std::string name(p.fn_str());
        if (!name.empty() && std::find(prefixes_.begin(), prefixes_.end(), name) == prefixes_.end())
            prefixes_.push_back(std::move(name));
    }
}

wxArrayString FileTranslationsLoader::GetAvailableTranslations(const wxString& domain) const {
    namespace fs = std::filesystem;
    const std::string file = std::string(domain.fn_str()) + ".mo";
    const auto isFile = [](const fs::path& path) {
        std::error_code error;
        return fs::is_regular_file(path, error);
    };
    wxArrayString languages;
    for (const std::string& prefix : prefixes_) {
        std::error_code error;
        for (fs::directory_iterator it(prefix, error), end; !error && it != end; it.increment(error)) {
            const std::string lang = it->path().filename().string();
            std::error_code typeError;
            // Hidden folders are not languages, as for the toolkit.
            if (lang.empty() || lang.front() == '.' || !it->is_directory(typeError))
                continue;
            if (isFile(it->path() / file) || isFile(it->path() / "LC_MESSAGES" / file))
                languages.push_back(wxString(lang.c_str(), *wxConvFileName));
        }
    }
    return languages;
}

std::unique_ptr<TranslationsLoader> makeTranslationsLoader(bool allowFiles, const wxString& exeDir) {
    auto loader = std::make_unique<TranslationsLoader>();
    if (allowFiles)
        loader->addLoader(std::make_unique<FileTranslationsLoader>(exeDir));
    loader->addLoader(std::make_unique<EmbeddedTranslationsLoader>());
    return loader;
}

} // namespace zel
