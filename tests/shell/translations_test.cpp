/*
 * Checks the Czech gettext catalogue against the texts of the source, and checks the program's
 * translation loaders. A small PO reader parses both the template that a script regenerates and
 * the Czech catalogue, and every source text must have a full, non-fuzzy translation with the same
 * placeholders, accelerator, mnemonic count and file-filter patterns. The loader tests use fake
 * loaders, .mo files compiled with msgfmt in a temporary folder, and the toolkit's own file loader
 * to check how TranslationsLoader chains its loaders, which domain the embedded catalogues serve,
 * and how catalogue folders are found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include <wx/filename.h>
#include <wx/translation.h>

#include "support/temp_files.h"
#include "zel/shell/translations_loader.h"

namespace zel {
using test::TempDir;
namespace {

// ---- A small reader of gettext catalogues, enough for the checks below ----

struct PoEntry {
    // The msgid, with continuation lines joined.
    std::string id;
    // The msgid_plural, which is empty for entries without plural forms.
    std::string plural;
    // Each msgstr in the order it appears: one plain msgstr, or msgstr[0], msgstr[1] and so on.
    std::vector<std::string> strs;
    // Set when a "#," flag line containing "fuzzy" comes before the entry.
    bool fuzzy = false;
};

std::string unquote(const std::string& line) {
    const auto first = line.find('"');
    const auto last = line.rfind('"');
    std::string out;
    for (auto i = first + 1; i < last; ++i) {
        if (line[i] != '\\' || i + 1 >= last) {
            out += line[i];
            continue;
        }
        switch (line[++i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: out += line[i]; break;
        }
    }
    return out;
}

// Entries by msgid (with a msgctxt prefixed and separated by \x04, as the catalogues do).
std::map<std::string, PoEntry> readPo(const std::string& path) {
    // target points at the string that continuation lines (lines starting with a quote) are
    // appended to.
    std::ifstream in(path);
    std::map<std::string, PoEntry> entries;
    PoEntry entry;
    std::string context;
    std::string* target = nullptr;
    bool fuzzyNext = false;
    // Stores the entry only if a keyword has been seen, then resets everything for the next entry.
    // The header has the empty msgid and so the key "".
    auto flush = [&] {
        if (target) {
            entry.fuzzy = fuzzyNext;
            entries[context.empty() ? entry.id : context + '\x04' + entry.id] = entry;
        }
        entry = PoEntry{};
        context.clear();
        target = nullptr;
        fuzzyNext = false;
    };
    std::string line;
    while (std::getline(in, line)) {
        // A fuzzy flag can follow an entry without a blank line between them, so an entry that
        // already has a msgstr is stored before the flag is noted for the next one.
        if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) {
            if (target && !entry.strs.empty())
                flush();
            fuzzyNext = true;
        } else if (line.empty() || line[0] == '#') {
            // A blank line ends an entry. Other comment lines are skipped.
            if (line.empty() && target)
                flush();
        } else if (line.rfind("msgctxt ", 0) == 0) {
            // msgctxt comes first in an entry, so it starts a new one. The context later becomes
            // the key prefix.
            if (target && !entry.strs.empty())
                flush();
            context = unquote(line);
            target = &context;
        } else if (line.rfind("msgid_plural ", 0) == 0) {
            entry.plural = unquote(line);
            target = &entry.plural;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (target && !entry.strs.empty())
                flush();
            entry.id = unquote(line);
            target = &entry.id;
        } else if (line.rfind("msgstr", 0) == 0) {
            entry.strs.push_back(unquote(line));
            target = &entry.strs.back();
        } else if (line[0] == '"' && target) {
            *target += unquote(line);
        }
    }
    // The last entry usually has no blank line after it.
    flush();
    return entries;
}

// The printf conversions of a text ("%s", "%u", "%5.2f"), in order; "%%" is no conversion.
std::vector<std::string> placeholders(const std::string& text) {
    // An optional n$ position, flags, width, precision, a length modifier and the conversion
    // letter; "%%" is matched so that it can be skipped.
    static const std::regex conversion(R"(%(?:\d+\$)?[-+ #0']*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp%])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it) {
        std::string c = it->str();
        if (c == "%%")
            continue;
        // A translation may reorder positional arguments: compare the conversions only.
        c = std::regex_replace(c, std::regex(R"(^%\d+\$)"), "%");
        found.push_back(c);
    }
    // Sorting makes order irrelevant: "%1$s %2$d" and "%2$d %1$s" both give {"%d", "%s"}.
    std::sort(found.begin(), found.end());
    return found;
}

// Counts single ampersands. "&&" is a literal ampersand and is skipped as a pair, so "&Save &&
// Close" gives 1.
int mnemonics(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&')
            ++i;
        else
            ++count;
    }
    return count;
}

// Returns the text from the tab on, tab included, or empty text when there is none:
// "&Open\tCtrl+O" gives "\tCtrl+O".
std::string afterTab(const std::string& text) {
    const auto tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab);
}

// With getline, a trailing separator gives no empty last part: "a|b|" gives {"a", "b"}.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// ---- The catalogue keeps up with the source ----

TEST(CzechCatalogue, TranslatesEveryTextOfTheSource) {
    TempDir dir;
    const std::string pot = (dir / "zel.pot").string();
    // ZEL_SOURCE_DIR is a string literal joined at compile time. The script writes the template of
    // the current sources into the temporary folder.
    const std::string command = "'" ZEL_SOURCE_DIR "/scripts/update-pot.sh' --output '" + pot + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto source = readPo(pot);
    const auto czech = readPo(ZEL_SOURCE_DIR "/locale/cs.po");
    // More than one entry means there are texts besides the header.
    ASSERT_GT(source.size(), 1u);

    const auto header = czech.find("");
    ASSERT_NE(header, czech.end());
    // The Czech rule: 1 takes form 0, 2 to 4 take form 1, and everything else takes form 2.
    EXPECT_NE(header->second.strs.at(0).find("Plural-Forms: nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;"),
              std::string::npos);

    for (const auto& [key, text] : source) {
        // The header is checked above and is no source text.
        if (key.empty())
            continue;
        const auto found = czech.find(key);
        if (found == czech.end()) {
            ADD_FAILURE() << "No Czech translation in locale/cs.po for: \"" << text.id << '"';
            continue;
        }
        const PoEntry& cs = found->second;
        SCOPED_TRACE("msgid \"" + text.id + '"');
        EXPECT_FALSE(cs.fuzzy) << "marked fuzzy";
        EXPECT_EQ(cs.plural, text.plural);
        // One form for plain texts. Plural texts need three, matching nplurals=3.
        ASSERT_EQ(cs.strs.size(), text.plural.empty() ? 1u : 3u) << "wrong number of forms";
        for (const std::string& str : cs.strs) {
            EXPECT_FALSE(str.empty()) << "empty translation";
            // Placeholders are filled after translation: each must be there to take its value.
            EXPECT_EQ(placeholders(str), placeholders(text.plural.empty() ? text.id : text.plural)) << str;
            // The accelerator is a key, not a word: a changed one would change the shortcut.
            EXPECT_EQ(afterTab(str), afterTab(text.id)) << str;
            EXPECT_EQ(mnemonics(str), mnemonics(text.id)) << str;
            // File-dialog filters: the patterns between the descriptions must stay as they are.
            if (text.id.find('|') != std::string::npos) {
                const auto en = split(text.id, '|');
                const auto translated = split(str, '|');
                ASSERT_EQ(translated.size(), en.size()) << str;
                for (std::size_t i = 1; i < en.size(); i += 2)
                    EXPECT_EQ(translated[i], en[i]) << str;
            }
        }
    }
}

// ---- The loaders ----

// Serves fixed languages, and a catalogue for them when it has one.
class FakeLoader : public wxTranslationsLoader {
public:
    // calls, when given, counts LoadCatalog calls. LoadCatalog always returns null, so a chain
    // moves on to the next loader.
    FakeLoader(std::vector<wxString> languages, int* calls = nullptr) : languages_(std::move(languages)), calls_(calls) {}
    wxMsgCatalog* LoadCatalog(const wxString&, const wxString&) override {
        if (calls_)
            ++*calls_;
        return nullptr;
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override {
        wxArrayString a;
        for (const wxString& l : languages_)
            a.push_back(l);
        return a;
    }

private:
    std::vector<wxString> languages_;
    int* calls_;
};

// The languages are merged, each is kept once, and they are sorted: {sk, cs, de} and {cs, ar} give
// ar, cs, de, sk.
TEST(TranslationsLoader, OffersEveryLanguageOnceInOrder) {
    TranslationsLoader loader;
    loader.addLoader(std::make_unique<FakeLoader>(std::vector<wxString>{"sk", "cs", "de"}));
    loader.addLoader(std::make_unique<FakeLoader>(std::vector<wxString>{"cs", "ar"}));
    const wxArrayString languages = loader.GetAvailableTranslations("zel");
    EXPECT_EQ(std::vector<wxString>(languages.begin(), languages.end()),
              (std::vector<wxString>{"ar", "cs", "de", "sk"}));
}

TEST(TranslationsLoader, AsksTheLoadersInTurnUntilOneHasTheCatalogue) {
    int firstCalls = 0;
    int lastCalls = 0;
    TranslationsLoader loader;
    loader.addLoader(std::make_unique<FakeLoader>(std::vector<wxString>{}, &firstCalls));
    loader.addLoader(std::make_unique<EmbeddedTranslationsLoader>());
    loader.addLoader(std::make_unique<FakeLoader>(std::vector<wxString>{}, &lastCalls));

    // Catalogues are freed by the translations object that adopts them (the toolkit exports no
    // other way), so the few bytes of this one stay.
    EXPECT_NE(loader.LoadCatalog("zel", "cs"), nullptr);
    // The first loader is asked and fails, then the embedded loader finds "cs", so the last one is
    // never asked.
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(lastCalls, 0);

    // No loader has "xx", so the chain reaches the last one.
    EXPECT_EQ(loader.LoadCatalog("zel", "xx"), nullptr);
    EXPECT_EQ(lastCalls, 1);
}

// The built-in catalogues answer only the "zel" domain, both for listing languages and for
// loading.
TEST(TranslationsLoader, BuiltInCataloguesServeOnlyTheProgramsDomain) {
    EmbeddedTranslationsLoader loader;
    const wxArrayString languages = loader.GetAvailableTranslations("zel");
    EXPECT_NE(languages.Index("cs"), wxNOT_FOUND);
    EXPECT_TRUE(loader.GetAvailableTranslations("wxstd").empty());
    EXPECT_EQ(loader.LoadCatalog("wxstd", "cs"), nullptr);
}

// A catalogue file "<dir>/cs/LC_MESSAGES/zel.mo" whose "&File" says where it came from.
void writeCatalogueFile(const std::string& dir) {
    const std::string folder = dir + "/cs/LC_MESSAGES";
    // Creates the whole folder chain in one call.
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The file's "&File" translation differs from the built-in one, so the result shows which
    // catalogue answered. The header carries the Czech plural rule used by the plural test.
    std::ofstream(dir + "/zel.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                      "\"Plural-Forms: nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;\\n\"\n\n"
                                      "msgid \"&File\"\nmsgstr \"&Soubor ze souboru\"\n\n"
                                      "msgid \"%u point\"\nmsgid_plural \"%u points\"\n"
                                      "msgstr[0] \"%u bod\"\nmsgstr[1] \"%u body\"\nmsgstr[2] \"%u bodů\"\n";
    // Needs msgfmt on the PATH.
    const std::string command = "msgfmt -o '" + folder + "/zel.mo' '" + dir + "/zel.po'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// Builds a separate translations object for Czech with the program's loader and returns how
// "&File" is translated. It returns the untranslated text when there is none.
wxString czechFile(bool allowFiles, const std::string& exeDir) {
    wxTranslations translations;
    // release hands the loader to translations, which takes ownership of it.
    translations.SetLoader(makeTranslationsLoader(allowFiles, exeDir).release());
    translations.SetLanguage("cs");
    translations.AddCatalog("zel", wxLANGUAGE_ENGLISH_US);
    const wxString* text = translations.GetTranslatedString("&File", "zel");
    return text ? *text : wxString("&File");
}

TEST(TranslationsLoader, CatalogueFilesBesideTheProgramWinOnlyWhenAllowed) {
    TempDir dir;
    writeCatalogueFile(dir.path().string());
    EXPECT_EQ(czechFile(true, dir.path().string()), "&Soubor ze souboru");
    // Without permission the file in exeDir is ignored and the other text comes back.
    EXPECT_EQ(czechFile(false, dir.path().string()), wxString::FromUTF8("&Soubor"));
}

TEST(TranslationsLoader, CatalogueFilesBringTheirLanguageAndCzechPluralForms) {
    TempDir dir;
    writeCatalogueFile(dir.path().string());
    const auto loader = makeTranslationsLoader(true, dir.path().string());
    EXPECT_NE(loader->GetAvailableTranslations("zel").Index("cs"), wxNOT_FOUND);

    wxTranslations translations;
    translations.SetLoader(makeTranslationsLoader(true, dir.path().string()).release());
    translations.SetLanguage("cs");
    translations.AddCatalog("zel", wxLANGUAGE_ENGLISH_US);
    // Traced through the rule: 1 gives form 0, 2 and 4 give form 1, and 5, 0 and 22 give form 2,
    // since 22 is not in 2 to 4.
    for (auto [n, expected] : std::vector<std::pair<unsigned, const char*>>{
             {1, "%u bod"}, {2, "%u body"}, {4, "%u body"}, {5, "%u bodů"}, {0, "%u bodů"}, {22, "%u bodů"}}) {
        const wxString* text = translations.GetTranslatedString("%u point", n, "zel");
        ASSERT_TRUE(text) << n;
        EXPECT_EQ(*text, wxString::FromUTF8(expected)) << n;
    }
}

// Compares language lists without regard to order or duplicates.
std::set<wxString> languageSet(const wxArrayString& languages) { return {languages.begin(), languages.end()}; }

// The program's loader of catalogue files answers which languages a domain has exactly as the
// toolkit's own loader does, over the same folders: the program's folder and the system's.
TEST(TranslationsLoader, FindsTheLanguagesOfCatalogueFilesAsTheToolkitDoes) {
    // The layouts: a standard cs/LC_MESSAGES, a de without LC_MESSAGES, a hidden folder, an sk
    // whose zel.mo is a folder, an fr that is a file, and a pt that links to cs. Only cs, de and
    // pt count.
    TempDir dir;
    const std::string root = dir.path().string();
    writeCatalogueFile(root); // cs/LC_MESSAGES/zel.mo
    const std::string mo = root + "/cs/LC_MESSAGES/zel.mo";
    ASSERT_TRUE(wxFileName::Mkdir(root + "/de", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(mo, root + "/de/zel.mo"));          // without LC_MESSAGES
    ASSERT_TRUE(wxFileName::Mkdir(root + "/.hidden", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(mo, root + "/.hidden/zel.mo"));     // not a language
    ASSERT_TRUE(wxFileName::Mkdir(root + "/sk/LC_MESSAGES/zel.mo", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::ofstream(root + "/fr") << "a file, not a folder";
    ASSERT_EQ(symlink((root + "/cs").c_str(), (root + "/pt").c_str()), 0); // a linked folder counts

    const FileTranslationsLoader ours(root);
    const wxFileTranslationsLoader toolkits;
    EXPECT_EQ(languageSet(ours.GetAvailableTranslations("zel")), (std::set<wxString>{"cs", "de", "pt"}));
    // For other domains the system folders decide the answer, so both loaders must agree there
    // too, including for a domain nothing has.
    for (const char* domain : {"zel", "coreutils", "gtk30", "wxstd-3.2", "wxstd", "no-such-domain"})
        EXPECT_EQ(languageSet(ours.GetAvailableTranslations(domain)),
                  languageSet(toolkits.GetAvailableTranslations(domain)))
            << domain;
}

} // namespace
} // namespace zel
