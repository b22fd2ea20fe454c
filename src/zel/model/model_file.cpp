#include "zel/model/model_file.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <json/reader.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "zel/model/atomic_file.h"
#include "zel/model/strings.h"
#include "zel/shell/current_settings.h"

namespace zel {

namespace {

[[noreturn]] void fail(const wxString& reason) { throw ModelFileError(toUtf8(reason)); }

// Reasons come from our own texts (UTF-8) or from the JSON library (ASCII); anything else is
// shown byte by byte rather than not at all.
wxString reasonText(const char* what) {
    const std::string s = what;
    wxString text = toWx(s);
    if (text.empty() && !s.empty())
        text = wxString(s.data(), wxConvISO8859_1, s.size());
    return text;
}

// --- Reading -------------------------------------------------------------------------------

// The length of the well-formed UTF-8 sequence at p, or 0 when there is none.
std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned c = p[0];
    if (c < 0x80)
        return 1;
    auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c == 0xE0)
        return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) // no surrogates
        return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0)
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4)
        return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// Texts of the model are UTF-8. A file written by hand in another encoding may hold bytes that
// are not: each such byte is taken as Latin-1, so the name shows and is saved back as the same
// text, instead of being mangled by the writer (which would merge distinct names and drop
// points on the next load).
std::string utf8Text(const char* begin, const char* end) {
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto* e = reinterpret_cast<const unsigned char*>(end);
    const auto* q = p;
    while (q < e) {
        const std::size_t n = utf8SequenceLength(q, e);
        if (n == 0)
            break;
        q += n;
    }
    if (q == e)
        return std::string(begin, end);
    std::string out(begin, reinterpret_cast<const char*>(q));
    out.reserve(static_cast<std::size_t>(e - p) * 2);
    while (q < e) {
        const std::size_t n = utf8SequenceLength(q, e);
        if (n > 0) {
            out.append(reinterpret_cast<const char*>(q), n);
            q += n;
        } else {
            out.push_back(static_cast<char>(0xC0 | (*q >> 6)));
            out.push_back(static_cast<char>(0x80 | (*q & 0x3F)));
            ++q;
        }
    }
    return out;
}

const Json::Value& member(const Json::Value& obj, std::string_view key) {
    const Json::Value* v = obj.find(key.data(), key.data() + key.size());
    return v ? *v : Json::Value::nullSingleton();
}

// A record must be an object; null reads as an object without members.
const Json::Value& record(const Json::Value& v) {
    if (!v.isObject() && !v.isNull())
        fail(_("an object was expected"));
    return v;
}

// The elements of a list member; a missing list has none.
const Json::Value& list(const Json::Value& v, const char* key) {
    if (!v.isArray() && !v.isNull())
        fail(wxString::Format(_("\"%s\" must be a list"), key));
    return v;
}

// Texts: numbers and booleans become their text, null the empty text.
std::string readText(const Json::Value& v) {
    switch (v.type()) {
    case Json::stringValue: {
        const char* b = nullptr;
        const char* e = nullptr;
        v.getString(&b, &e);
        return utf8Text(b, e);
    }
    case Json::nullValue: return {};
    case Json::arrayValue:
    case Json::objectValue: fail(_("a text was expected"));
    default: return v.asString();
    }
}

double readNumber(const Json::Value& v) {
    switch (v.type()) {
    case Json::nullValue: return 0.0;
    case Json::booleanValue: return v.asBool() ? 1.0 : 0.0;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return v.asDouble();
    default: fail(_("a number was expected"));
    }
}

// An integer in [lo, hi]: reals are truncated, null is 0, booleans 0 or 1.
std::int64_t readInteger(const Json::Value& v, std::int64_t lo, std::int64_t hi) {
    std::int64_t x = 0;
    switch (v.type()) {
    case Json::nullValue: return 0;
    case Json::booleanValue: return v.asBool() ? 1 : 0;
    case Json::intValue: x = v.asLargestInt(); break;
    case Json::uintValue:
        if (v.asLargestUInt() > static_cast<std::uint64_t>(hi))
            fail(_("a number is out of range"));
        x = static_cast<std::int64_t>(v.asLargestUInt());
        break;
    case Json::realValue: {
        const double d = v.asDouble();
        // Compared before the cast, which would be undefined out of range.
        if (!(d > static_cast<double>(lo) - 1.0 && d < static_cast<double>(hi) + 1.0))
            fail(_("a number is out of range"));
        x = static_cast<std::int64_t>(d);
        break;
    }
    default: fail(_("a whole number was expected"));
    }
    if (x < lo || x > hi)
        fail(_("a number is out of range"));
    return x;
}

// Direction numbers and frequency ids: a text holds a decimal number (leading white space and
// a sign allowed, anything after the digits ignored). Negative numbers wrap as they always
// have; the unsigned range is accepted too, so that every number a model holds reads back.
unsigned readId(const Json::Value& v) {
    constexpr std::int64_t LO = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t HI = std::numeric_limits<std::uint32_t>::max();
    if (!v.isString())
        return static_cast<unsigned>(readInteger(v, LO, HI));
    const char* p = nullptr;
    const char* e = nullptr;
    v.getString(&p, &e);
    const char* const start = p;
    while (p < e && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    std::int64_t x = 0;
    const char* digits = p;
    for (; p < e && *p >= '0' && *p <= '9'; ++p) {
        x = x * 10 + (*p - '0');
        if (x > HI + 1)
            break;
    }
    if (p == digits) {
        std::string shown(start, static_cast<std::size_t>(std::min<std::ptrdiff_t>(e - start, 40)));
        fail(wxString::Format(_("\"%s\" is not a number"), reasonText(shown.c_str())));
    }
    if (negative)
        x = -x;
    if (x < LO || x > HI)
        fail(_("a number is out of range"));
    return static_cast<unsigned>(x);
}

template <class U> Quant<U> readQuant(const Json::Value& v) {
    switch (v.type()) {
    case Json::nullValue: return {};
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return {v.asDouble(), static_cast<U>(0)};
    case Json::objectValue: {
        const Json::Value& u = member(v, "u");
        U unit{};
        if (u.isString()) {
            const char* b = nullptr;
            const char* e = nullptr;
            u.getString(&b, &e);
            unit = parseUnitName<U>(std::string_view(b, static_cast<std::size_t>(e - b)));
        } else {
            unit = parseUnitName<U>(readText(u));
        }
        return {readNumber(member(v, "v")), unit};
    }
    default: fail(_("a quantity must be a number or an object with \"u\" and \"v\""));
    }
}

std::uint8_t readColorByte(const Json::Value& v) {
    const double d = readNumber(v);
    if (!(std::fabs(d) < 9.2e18))
        fail(_("a number is out of range"));
    // The low eight bits, as the file format has always stored them.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
}

std::optional<Color> readColor(const Json::Value& v) {
    if (!v.isArray())
        return std::nullopt;
    return Color{readColorByte(v[0]), readColorByte(v[1]), readColorByte(v[2])};
}

Vertex readVertex(const Json::Value& v) {
    record(v);
    return Vertex{readText(member(v, "id")), readQuant<LengthUnit>(member(v, "x")),
                  readQuant<LengthUnit>(member(v, "y")), readQuant<LengthUnit>(member(v, "z")),
                  readColor(member(v, "color"))};
}

Edge readEdge(const Json::Value& v) {
    record(v);
    Edge e{readText(member(v, "a")), readText(member(v, "b")), readColor(member(v, "color")),
           std::nullopt};
    const Json::Value& t = member(v, "thickness");
    // A negative width has no meaning; it would wrap to billions of pixels.
    if (t.isInt() && t.asInt() >= 0)
        e.thickness = static_cast<unsigned>(t.asInt());
    return e;
}

Dir readDir(const Json::Value& v) {
    record(v);
    return Dir{readId(member(v, "id")), readText(member(v, "vert_id")),
               readQuant<AngleUnit>(member(v, "azim")), readQuant<AngleUnit>(member(v, "elev")),
               readColor(member(v, "color"))};
}

AmplitudeType readAmplitudeType(const Json::Value& v) {
    if (v.isString()) {
        const char* b = nullptr;
        const char* e = nullptr;
        v.getString(&b, &e);
        return parseAmplitudeType(std::string_view(b, static_cast<std::size_t>(e - b)))
            .value_or(AmplitudeType::DISPLACEMENT);
    }
    return parseAmplitudeType(readText(v)).value_or(AmplitudeType::DISPLACEMENT);
}

// Phasors whose direction number is already in the map are ignored: the first one wins.
void readPhasor(const Json::Value& v, std::map<unsigned, Phasor>& phasors) {
    record(v);
    Phasor p;
    const Json::Value& type = member(v, "amp_type");
    if (!type.isNull()) {
        switch (readAmplitudeType(type)) {
        case AmplitudeType::ACCELERATION:
            p.amp = std::make_shared<const AccelerationAmp>(
                readQuant<AccelerationUnit>(member(v, "amp_acc")));
            break;
        case AmplitudeType::VELOCITY:
            p.amp = std::make_shared<const VelocityAmp>(readQuant<VelocityUnit>(member(v, "amp_vel")));
            break;
        case AmplitudeType::DISPLACEMENT:
            p.amp = std::make_shared<const DisplacementAmp>(readQuant<LengthUnit>(member(v, "amp_disp")));
            break;
        }
    }
    const Json::Value& phase = member(v, "phase");
    if (!phase.isNull())
        p.phase = readQuant<AngleUnit>(phase);
    // Files list phasors in ascending order, so the end is the right place to look first.
    phasors.emplace_hint(phasors.end(), readId(member(v, "dir_id")), std::move(p));
}

AnimFreq readAnimFreq(const Json::Value& v) {
    record(v);
    AnimFreq f;
    const Json::Value& set = member(v, "anim_set_id");
    f.anim_set_id = set.isString() ? readText(set) : "set 0";
    f.amp_type = readAmplitudeType(member(v, "amp_type"));
    f.freq = readQuant<FrequencyUnit>(member(v, "freq"));
    f.id = readId(member(v, "id"));
    const Json::Value& phasors = list(member(v, "phasors"), "phasors");
    for (Json::ArrayIndex i = 0; i < phasors.size(); ++i) {
        try {
            readPhasor(phasors[i], f.phasors);
        } catch (const std::exception& e) {
            fail(wxString::Format(_("phasor %u: %s"), i + 1, reasonText(e.what())));
        }
    }
    return f;
}

// Reads every element of a list member, naming the element that failed.
template <class T, class Read>
std::vector<T> readList(const Json::Value& root, const char* key, const wxString& what, Read read) {
    const Json::Value& items = list(member(root, key), key);
    std::vector<T> out;
    out.reserve(items.size());
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        try {
            out.push_back(read(items[i]));
        } catch (const std::exception& e) {
            // TRANSLATORS: the kind of record ("point"), its position in the file, and what is wrong
            fail(wxString::Format(_("%s %u: %s"), what, i + 1, reasonText(e.what())));
        }
    }
    return out;
}

int readInt(const Json::Value& v) {
    return static_cast<int>(readInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool readBool(const Json::Value& v) {
    switch (v.type()) {
    case Json::nullValue: return false;
    case Json::booleanValue: return v.asBool();
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return v.asDouble() != 0.0;
    default: fail(_("true or false was expected"));
    }
}

// The parser recurses once per level of brackets; refuse deep nesting before it starts. Brackets
// inside texts and comments do not count.
void checkNesting(std::string_view text) {
    const char* p = text.data();
    const char* const e = p + text.size();
    int depth = 0;
    while (p < e) {
        switch (*p++) {
        case '"':
            while (p < e) {
                const char c = *p++;
                if (c == '\\') {
                    if (p < e)
                        ++p;
                } else if (c == '"') {
                    break;
                }
            }
            break;
        case '/':
            if (p < e && *p == '/') {
                while (p < e && *p != '\n' && *p != '\r')
                    ++p;
            } else if (p < e && *p == '*') {
                ++p;
                while (p < e && !(*p == '*' && p + 1 < e && p[1] == '/'))
                    ++p;
                p = p < e ? p + 2 : e;
            }
            break;
        case '[':
        case '{':
            if (++depth > MAX_MODEL_FILE_DEPTH)
                fail(wxString::Format(_("the file nests more than %d levels deep"), MAX_MODEL_FILE_DEPTH));
            break;
        case ']':
        case '}': --depth; break;
        default: break;
        }
    }
}

std::string titleOf(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string readFile(const std::string& path) {
    const FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || S_ISDIR(st.st_mode))
        fail(_("could not read the file"));
    const auto tooLarge = [] {
        fail(wxString::Format(_("the file is larger than %u MiB"),
                              static_cast<unsigned>(MAX_MODEL_FILE_SIZE >> 20)));
    };
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > MAX_MODEL_FILE_SIZE)
        tooLarge();
    std::string text;
    std::size_t size = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1 : 1 << 16;
    text.resize(size);
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (used > MAX_MODEL_FILE_SIZE)
                tooLarge();
            text.resize(used * 2);
        }
        const ssize_t n = ::read(file.fd, text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(_("could not read the file"));
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    if (used > MAX_MODEL_FILE_SIZE)
        tooLarge();
    text.resize(used);
    return text;
}

} // namespace

wxString modelFileFilter() { return _("ZEL files (*.zel)|*.zel|All files|*.*"); }

ModelFileContent parseModelFile(std::string_view text) {
    if (text.size() > MAX_MODEL_FILE_SIZE)
        fail(wxString::Format(_("the file is larger than %u MiB"),
                              static_cast<unsigned>(MAX_MODEL_FILE_SIZE >> 20)));
    checkNesting(text);

    Json::Value root;
    {
        Json::Reader reader;
        if (!reader.parse(text.data(), text.data() + text.size(), root, false)) {
            std::string errors = reader.getFormattedErrorMessages();
            while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' '))
                errors.pop_back();
            throw ModelFileError(errors);
        }
    }
    if (!root.isObject())
        fail(_("the file does not hold a model"));

    auto vertices = readList<Vertex>(root, "vertices", _("point"), readVertex);
    auto edges = readList<Edge>(root, "edges", _("line"), readEdge);
    auto dirs = readList<Dir>(root, "dirs", _("direction"), readDir);
    auto freqs = readList<AnimFreq>(root, "anim_freqs", _("animation frequency"), readAnimFreq);

    ModelFileContent content;
    const LengthUnit u = currentSettings()->lengthUnit;
    content.model = EditorMesh()
                        .vertices(std::move(vertices))
                        .edges(std::move(edges))
                        .dirs(std::move(dirs))
                        .animFreqs(std::move(freqs))
                        .pivot(Pivot{{0.0, u}, {0.0, u}, {0.0, u}});

    if (const Json::Value& c = member(root, "camera"); c.isObject()) {
        try {
            content.camera = Camera{readNumber(member(c, "azimuth")), readNumber(member(c, "elevation")),
                                    readNumber(member(c, "scale")), readNumber(member(c, "shift_x")),
                                    readNumber(member(c, "shift_y"))};
        } catch (const std::exception& e) {
            fail(wxString::Format(_("camera: %s"), reasonText(e.what())));
        }
    }
    if (const Json::Value& r = member(root, "win_rect"); r.isObject()) {
        try {
            content.windowRect = WindowRect{readInt(member(r, "x")), readInt(member(r, "y")),
                                            readInt(member(r, "width")), readInt(member(r, "height")),
                                            readBool(member(r, "maximized"))};
        } catch (const std::exception& e) {
            fail(wxString::Format(_("window rectangle: %s"), reasonText(e.what())));
        }
    }
    return content;
}

std::optional<DocumentRecord> loadModel(const std::string& path) {
    try {
        ModelFileContent content = parseModelFile(readFile(path));
        return DocumentRecord{makeMeshDocument(titleOf(path), path, _("Open model"), content.model),
                              content.camera, content.windowRect};
    } catch (const std::exception& e) {
        wxLogError(_("Could not load model:\n%s"), reasonText(e.what()));
        return std::nullopt;
    }
}

bool saveModel(const std::string& path, const EditorMesh& model, const std::optional<Camera>& camera,
               const std::optional<WindowRect>& windowRect) {
    std::optional<wxString> failure;
    try {
        failure = writeFileAtomically(path, modelFileText(model, camera, windowRect));
    } catch (const std::exception& e) {
        failure = reasonText(e.what());
    }
    if (failure) {
        wxLogError(_("Could not save model:\n%s"), *failure);
        return false;
    }
    return true;
}

DocumentRecord newDocument(const std::string& title) {
    const LengthUnit u = currentSettings()->lengthUnit;
    const EditorMesh empty;
    const auto ids = empty.freeVertexIds(4);
    auto at = [u](double x, double y) { return std::pair{Length{x, u}, Length{y, u}}; };
    const std::pair<Length, Length> corners[] = {at(1, 1), at(-1, 1), at(-1, -1), at(1, -1)};
    VertexList vertices;
    EdgeList edges;
    for (std::size_t i = 0; i < 4; ++i) {
        vertices.push_back(Vertex{ids[i], corners[i].first, corners[i].second, Length{0.0, u}, std::nullopt});
        edges.push_back(Edge{ids[i], ids[(i + 1) % 4], std::nullopt, std::nullopt});
    }
    const EditorMesh model = empty.vertices(std::move(vertices)).edges(std::move(edges));
    return DocumentRecord{makeMeshDocument(title, std::nullopt, _("New model"), model), std::nullopt,
                          std::nullopt};
}

} // namespace zel
