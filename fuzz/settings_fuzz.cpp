// Settings files are edited by hand and imported from anywhere: any bytes must read into a record
// without a crash, and a record must survive writing and reading back unchanged.
#include <cstdlib>

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include "zel/shell/settings.h"

namespace {

// Written into a configuration of its own and parsed again from its text: what the next start of
// the program reads. (Saving the fuzzed configuration itself is no use here: the toolkit keeps a
// repeated key's earlier lines when their group is deleted, and they win on the next parse.)
zel::Settings reparse(const zel::Settings& s) {
    wxFileConfig written{wxString(), wxString(), wxString(), wxString(), 0};
    zel::writeSettings(written, s);
    wxStringOutputStream out;
    written.Save(out);
    wxStringInputStream in(out.GetString());
    wxFileConfig again(in);
    return zel::readSettings(again);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static wxInitializer init;
    if (!init.IsOk())
        std::abort();
    wxLog::EnableLogging(false);
    // As in the delivered program: the configuration parser's own debug checks (a line "=" with
    // no key, a group "[a/..]") stay silent, and what matters is what the reader makes of it.
    wxSetAssertHandler(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    wxMemoryInputStream in(data, size);
    wxFileConfig config(in);
    const zel::Settings first = zel::readSettings(config);

    // Writing over the very configuration that was read, as an import followed by an export does.
    zel::writeSettings(config, first);
    zel::Settings second = zel::readSettings(config);
    second.lgo = first.lgo;
    if (!(second == first))
        std::abort();

    zel::Settings third = reparse(first);
    third.lgo = first.lgo;
    if (!(third == first))
        std::abort();
    return 0;
}
