/*
 * Carries out the dump-measurement command: reads one measurement file and writes its kind, its
 * record count and its decoded entries to standard output as JSON. JsonOut collects the text in a
 * buffer and writes it out each time the buffer passes 64 KiB, so output of any size goes out in
 * pieces. writeEntries picks the decoder that matches the file's kind and writes one object per
 * entry. finish must come last: it is the only call that reports a failed write.
 */
#include "dump_measurement.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "zel/measurement/measurement_decoders.h"
#include "zel/model/strings.h"
#include "stderr_log.h"

namespace zel::tool {

namespace {

// JSON written as it goes: a 100 MB spectrum file becomes a few hundred MB of text, which is
// never held as a document tree.
class JsonOut {
public:
    // raw flushes only once the buffer reaches FLUSH_AT, so the extra room lets a short final
    // piece be appended without growing the buffer.
    explicit JsonOut(std::FILE* out) : out_(out) { buf_.reserve(FLUSH_AT + 64); }
    // Any failure of this last flush is dropped; finish is the call that reports it.
    ~JsonOut() { flush(); }

    JsonOut& raw(std::string_view s) {
        buf_ += s;
        if (buf_.size() >= FLUSH_AT)
            flush();
        return *this;
    }
    JsonOut& string(std::string_view s) {
        buf_ += '"';
        for (const char c : s) {
            if (c == '"' || c == '\\') {
                buf_ += '\\';
                buf_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
                buf_ += esc;
            } else {
                buf_ += c;
            }
        }
        // The closing quote goes through raw so that the flush check runs.
        return raw("\"");
    }
    JsonOut& key(std::string_view k) { return string(k).raw(": "); }
    // The shortest text that reads back as the same double. JSON has no NaN or infinity: those
    // are written as the strings "NaN", "Infinity" and "-Infinity", so that they stay apart
    // from null, which means "no value".
    JsonOut& number(double v) {
        if (std::isnan(v))
            return string("NaN");
        if (std::isinf(v))
            return string(v > 0 ? "Infinity" : "-Infinity");
        // "-0" would read back as the integer 0 in most readers.
        if (v == 0.0 && std::signbit(v))
            return raw("-0.0");
        char text[32];
        // Without a format, to_chars gives the shortest text that reads back exactly, such as 0.1
        // for 0.1. 32 characters hold any double.
        const auto res = std::to_chars(text, text + sizeof text, v);
        return raw(std::string_view(text, static_cast<std::size_t>(res.ptr - text)));
    }
    JsonOut& integer(std::uint64_t v) { return raw(std::to_string(v)); }
    JsonOut& optional(const std::optional<double>& v) { return v ? number(*v) : raw("null"); }
    // The write callback receives this writer and one element. An empty range gives [].
    template <class Range, class Write> JsonOut& array(const Range& values, Write write) {
        raw("[");
        bool first = true;
        for (const auto& v : values) {
            if (!first)
                raw(", ");
            first = false;
            write(*this, v);
        }
        return raw("]");
    }

    // failed_ stays set once a write fails. Later flushes still clear the buffer but keep
    // returning false.
    bool flush() {
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), out_) != buf_.size())
            failed_ = true;
        buf_.clear();
        return !failed_;
    }
    // fflush and ferror also catch errors in the stream's own buffer, which flush alone cannot
    // see.
    bool finish() { return flush() && std::fflush(out_) == 0 && !std::ferror(out_); }

private:
    static constexpr std::size_t FLUSH_AT = std::size_t{1} << 16;
    std::FILE* out_;
    std::string buf_;
    bool failed_ = false;
};

// A value outside the three kinds gives an empty name.
const char* kindName(MeasurementKind kind) {
    switch (kind) {
    case MeasurementKind::APS: return "APS";
    case MeasurementKind::FRESP: return "FRESP";
    case MeasurementKind::ORDA: return "ORDA";
    }
    return "";
}

// Writes the four shared members without braces. The caller opens the object through next and
// closes it after its own members.
void writeSetup(JsonOut& j, std::uint32_t channel, const AmplitudeSetup& setup) {
    j.key("channel").integer(channel).raw(", ");
    j.key("type").string(amplitudeTypeFileName(setup.type)).raw(", ");
    j.key("factor").number(setup.factor).raw(", ");
    j.key("unit").string(setupUnitFileName(setup));
}

void writeEntries(JsonOut& j, const MeasurementFile& file) {
    const auto numbers = [](JsonOut& o, double v) { o.number(v); };
    const auto optionals = [](JsonOut& o, const std::optional<double>& v) { o.optional(v); };
    bool first = true;
    // The first object goes on a new line right after "[", and each later one after a comma.
    const auto next = [&] {
        j.raw(first ? "\n    {" : ",\n    {");
        first = false;
    };
    switch (file.kind) {
    case MeasurementKind::APS:
        j.key("aps").raw("[");
        for (const ApsEntry& e : decodeApsEntries(file.records)) {
            next();
            writeSetup(j, e.channel, e.setup);
            j.raw(", ").key("amplitude").optional(e.amplitude);
            j.raw(", ").key("phase").optional(e.phase);
            j.raw(", ").key("frequency").number(e.frequency).raw("}");
        }
        break;
    case MeasurementKind::FRESP:
        j.key("fresp").raw("[");
        for (const FrespSpectrum& s : decodeFrespSpectra(file.records)) {
            next();
            writeSetup(j, s.channel, s.setup);
            j.raw(", ").key("lineSpacing").number(s.lineSpacing);
            j.raw(", ").key("spectrumMode").integer(s.spectrumMode);
            j.raw(", ").key("re").array(s.re, numbers);
            j.raw(", ").key("im").array(s.im, numbers);
            j.raw(", ").key("coherence").array(s.coherence, numbers).raw("}");
        }
        break;
    case MeasurementKind::ORDA:
        j.key("orda").raw("[");
        for (const OrdaChannel& c : decodeOrdaChannels(file.records)) {
            next();
            writeSetup(j, c.channel, c.setup);
            j.raw(", ").key("frequency").number(c.frequency);
            j.raw(", ").key("orders").array(c.orders, numbers);
            j.raw(", ").key("amplitudes").array(c.amplitudes, optionals);
            j.raw(", ").key("phases").array(c.phases, optionals).raw("}");
        }
        break;
    }
    // With no entries the list closes on the same line as "[", for example "aps": []. Otherwise it
    // closes on its own line.
    j.raw(first ? "]" : "\n  ]");
}

} // namespace

// argc counts only the arguments after the command's name, so exactly one file is expected.
int dumpMeasurement(int argc, char** args) {
    if (argc != 1) {
        std::fputs("usage: zel-tool dump-measurement FILE\n", stderr);
        return 2;
    }
    // The toolkit is set up for wxString conversion and logging, and is taken down again on every
    // return.
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;

    // File names are bytes; take them as the file system does, then as UTF-8.
    wxString path(args[0], *wxConvFileName);
    // An empty result from the file-name conversion means the bytes did not convert, so they are
    // read again as UTF-8.
    if (path.empty())
        path = toWx(args[0]);

    StderrLog log;
    wxLog* const previous = wxLog::SetActiveTarget(&log);
    const std::optional<MeasurementFile> file = readMeasurementFile(path);
    // The previous target is restored before log, which lives on the stack, goes out of scope;
    // otherwise the active target would point at a destroyed object.
    wxLog::SetActiveTarget(previous);
    // The reader has already logged why it failed, so no further message is printed.
    if (!file)
        return 1;

    JsonOut j(stdout);
    j.raw("{\n  ").key("kind").string(kindName(file->kind));
    // This is the number of records in the file, not of decoded entries.
    j.raw(",\n  ").key("records").integer(file->records.size());
    j.raw(",\n  ");
    writeEntries(j, *file);
    j.raw("\n}\n");
    if (!j.finish()) {
        std::fputs("zel-tool: could not write the output\n", stderr);
        return 1;
    }
    return 0;
}

} // namespace zel::tool
