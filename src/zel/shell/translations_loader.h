#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/translation.h>

namespace zel {

// Asks its loaders in turn for a catalogue: the first that has one wins. The program puts the
// loader of catalogue files beside the executable first (when the settings allow it), so a
// translator can try a catalogue without rebuilding, and the built-in catalogues last.
class TranslationsLoader : public wxTranslationsLoader {
public:
    TranslationsLoader() = default;
    ~TranslationsLoader() override;

    void addLoader(std::unique_ptr<wxTranslationsLoader> loader);

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;
    // Every language any loader offers, once each, in ascending order.
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

private:
    std::vector<std::unique_ptr<wxTranslationsLoader>> loaders_;
};

// Serves the catalogues compiled into the program ("mo/<lang>" among the resources) for the
// program's own domain "zel"; other domains (the toolkit's) it leaves to other loaders.
class EmbeddedTranslationsLoader : public wxTranslationsLoader {
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;
};

// The toolkit's loader of catalogue files with a leaner answer to which languages a domain has: the
// same folders (the prefix given, the program's resources folder, the installation's and the
// toolkit's "share/locale", $LC_PATH) and the same test (a "<domain>.mo" in "<prefix>/<lang>" or
// in its "LC_MESSAGES"), without the toolkit's path objects for each of the system's two hundred
// language folders, which took a noticeable part of every start (the translations ask once per
// domain).
class FileTranslationsLoader : public wxFileTranslationsLoader {
public:
    // Also adds the prefix to the toolkit's own lookup path, where loading a catalogue looks.
    explicit FileTranslationsLoader(const wxString& prefix);

    wxArrayString GetAvailableTranslations(const wxString& domain) const override;
    const std::vector<std::string>& searchPrefixes() const { return prefixes_; }

private:
    std::vector<std::string> prefixes_;
};

// The program's loader: catalogue files under exeDir first when allowFiles, then the built-in ones.
std::unique_ptr<TranslationsLoader> makeTranslationsLoader(bool allowFiles, const wxString& exeDir);

} // namespace zel
