/*
 * Puts catalogue lookup for the translations behind one composite loader. TranslationsLoader asks
 * its loaders in the order they were added. makeTranslationsLoader adds the file loader, when
 * allowed, before the loader of compiled-in catalogues, so a catalogue file overrides the built-in
 * catalogue of the same language. The embedded loader serves the "mo/<lang>" entries of the
 * resource table, and the file loader lists languages itself with opendir and stat over a fixed
 * list of folders with no repeats.
 */
#include "zel/shell/translations_loader.h"

#include <algorithm>
#include <set>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>

#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "zel/shell/resources.h"

namespace zel {

namespace {
constexpr const char* programDomain = "zel";
constexpr std::string_view catalogPrefix = "mo/";
} // namespace

TranslationsLoader::~TranslationsLoader() = default;

// A null loader is ignored, so loaders_ never holds one.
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

// Languages are gathered in a std::set, which drops a language offered by several loaders and
// sorts the result.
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
    // Only the program's domain and a non-empty language are served; "cs" looks up the resource
    // "mo/cs".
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
    // Every resource named "mo/<lang>" gives <lang>; a resource named just "mo/" gives nothing.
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
    // Each folder is converted to the file-name encoding; empty folders and repeats are dropped,
    // and the first position of each is kept.
    for (const wxString& p : prefixes) {
        std::string name(p.fn_str());
        if (!name.empty() && std::find(prefixes_.begin(), prefixes_.end(), name) == prefixes_.end())
            prefixes_.push_back(std::move(name));
    }
}

wxArrayString FileTranslationsLoader::GetAvailableTranslations(const wxString& domain) const {
    // Both file names are built once, outside the loop over folders.
    const std::string file = std::string(domain.fn_str()) + ".mo";
    std::string inMessages = "LC_MESSAGES/";
    inMessages += file;
    // One buffer for every path looked at: "<prefix>/<lang>/[LC_MESSAGES/]<domain>.mo".
    std::string path;
    const auto isFile = [&path](std::size_t base, std::string_view rest) {
        // Cutting back to base reuses the "<prefix>/<lang>/" part for each test.
        path.resize(base);
        path += rest;
        struct stat info;
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    };
    wxArrayString languages;
    for (const std::string& prefix : prefixes_) {
        DIR* dir = ::opendir(prefix.c_str());
        if (!dir)
            continue;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view lang = entry->d_name;
            // Hidden folders (and "." and "..") are not languages, as for the toolkit.
            if (lang.empty() || lang.front() == '.')
                continue;
            path.assign(prefix).append("/").append(lang).append("/");
            const std::size_t base = path.size();
            struct stat info;
            // d_type alone proves a folder only when it is DT_DIR; for a link or an unknown type,
            // stat follows the entry to check it.
            const bool folder = entry->d_type == DT_DIR ||
                                ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                 ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
            // A language counts when either file is a regular file. A language found under two
            // prefixes is listed twice; when this loader sits inside TranslationsLoader, its set
            // merges the repeats.
            if (folder && (isFile(base, file) || isFile(base, inMessages)))
                languages.push_back(wxString(entry->d_name, *wxConvFileName));
        }
        ::closedir(dir);
    }
    return languages;
}

std::unique_ptr<TranslationsLoader> makeTranslationsLoader(bool allowFiles, const wxString& exeDir) {
    auto loader = std::make_unique<TranslationsLoader>();
    // With allowFiles false, only the built-in catalogues are offered.
    if (allowFiles)
        loader->addLoader(std::make_unique<FileTranslationsLoader>(exeDir));
    loader->addLoader(std::make_unique<EmbeddedTranslationsLoader>());
    return loader;
}

} // namespace zel
