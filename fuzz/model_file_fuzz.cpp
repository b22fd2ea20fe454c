// Feeds arbitrary bytes to the model file reader. Whatever it accepts must save as the styled
// writer would write it, and the saved text must read back as the same model and view, and save
// again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <json/writer.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "zel/model/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        // Records that the model drops raise debug assertions; here they are expected.
        wxSetAssertHandler(nullptr);
        wxLog::EnableLogging(false);
        return true;
    }();
    (void)ready;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zel::ModelFileContent content;
    try {
        content = zel::parseModelFile(text);
    } catch (const std::exception&) {
        return 0;
    }

    // From here on every exception escapes and is reported as a finding.
    const std::string saved = zel::modelFileText(content.model, content.camera, content.windowRect);
    // The text is written without the library's tree, and must be what its writer makes of it.
    if (saved != Json::StyledWriter().write(zel::modelFileJson(content.model, content.camera, content.windowRect)))
        std::abort();
    const zel::ModelFileContent again = zel::parseModelFile(saved);
    if (!(again.model == content.model) || again.camera != content.camera ||
        again.windowRect != content.windowRect)
        std::abort();
    if (zel::modelFileText(again.model, again.camera, again.windowRect) != saved)
        std::abort();
    return 0;
}
