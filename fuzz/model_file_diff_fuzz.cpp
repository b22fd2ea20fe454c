// Reads arbitrary bytes with the model file reader and with the reader over JsonCpp's tree it
// replaced: both must refuse with the same reason, or read the same model and view.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <wx/debug.h>
#include <wx/log.h>

#include "zel/model/model_file.h"

namespace {

struct Outcome {
    std::string error;
    std::optional<zel::ModelFileContent> content;
};

Outcome read(zel::ModelFileContent (*parse)(std::string_view), std::string_view text) {
    try {
        return {"", parse(text)};
    } catch (const std::exception& e) {
        return {e.what(), std::nullopt};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        // Records that the model drops raise debug assertions; here they are expected.
        wxSetAssertHandler(nullptr);
        wxLog::EnableLogging(false);
        return true;
    }();
    (void)ready;

    // A string keeps a zero byte past the end: JsonCpp peeks one byte past a final CR when it
    // counts lines for an error.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Outcome mine = read(zel::parseModelFile, bytes);
    const Outcome tree = read(zel::parseModelFileWithJsonCpp, bytes);
    if (mine.error != tree.error) {
        std::fprintf(stderr, "different reasons:\n[%s]\n[%s]\n", mine.error.c_str(), tree.error.c_str());
        std::abort();
    }
    if (mine.content.has_value() != tree.content.has_value())
        std::abort();
    if (mine.content && (!(mine.content->model == tree.content->model) || mine.content->camera != tree.content->camera ||
                         mine.content->windowRect != tree.content->windowRect)) {
        std::fprintf(stderr, "different models\n");
        std::abort();
    }
    return 0;
}
