#include "zel/model/model_file.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <json/reader.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "zel/model/atomic_file.h"
#include "zel/model/json_scan.h"
#include "zel/model/read_file.h"
#include "zel/model/settings.h"
#include "zel/model/strings.h"
#include "zel/model/utf8.h"

namespace zel {

namespace {

[[noreturn]] void fail(const wxString& reason) { throw ModelFileError(toUtf8(reason)); }

// Reasons come from our own texts (UTF-8) or from the JSON library (ASCII), paths from the file
// system (UTF-8 as a rule); anything else is shown byte by byte rather than not at all.
wxString reasonText(const char* what) {
    const std::string s = what;
    wxString text = toWx(s);
    if (text.empty() && !s.empty())
        text = wxString(s.data(), wxConvISO8859_1, s.size());
    return text;
}

// --- Reading -------------------------------------------------------------------------------

std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    unsigned cp = 0;
    return decodeUtf8(p, end, cp);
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

// The reading below works on either of two views of a JSON value: a value of JsonCpp's tree
// (TreeView) or a node of the byte reader's small trees (json::View). Both answer the same
// questions the same way.
class TreeView {
public:
    TreeView() : v_(&Json::Value::nullSingleton()) {}
    TreeView(const Json::Value& v) : v_(&v) {} // NOLINT(google-explicit-constructor)

    Json::ValueType type() const { return v_->type(); }
    bool isNull() const { return v_->isNull(); }
    bool isObject() const { return v_->isObject(); }
    bool isArray() const { return v_->isArray(); }
    bool isString() const { return v_->isString(); }
    bool isInt() const { return v_->isInt(); }
    int asInt() const { return v_->asInt(); }
    bool asBool() const { return v_->asBool(); }
    double asDouble() const { return v_->asDouble(); }
    std::int64_t asLargestInt() const { return v_->asLargestInt(); }
    std::uint64_t asLargestUInt() const { return v_->asLargestUInt(); }
    std::string asString() const { return v_->asString(); }
    void getString(const char** b, const char** e) const { v_->getString(b, e); }
    TreeView find(std::string_view key) const {
        if (!v_->isObject())
            return Json::Value::nullSingleton();
        const Json::Value* v = v_->find(key.data(), key.data() + key.size());
        return v ? *v : Json::Value::nullSingleton();
    }
    TreeView operator[](Json::ArrayIndex i) const { return (*v_)[i]; }
    template <class F> void forEachElement(F&& f) const {
        if (v_->isArray())
            // Walked, not indexed: an array is a search tree keyed by index.
            for (const Json::Value& e : *v_)
                f(TreeView(e));
    }
    template <class F> void forEachMember(F&& f) const {
        if (!v_->isObject())
            return;
        for (auto it = v_->begin(), end = v_->end(); it != end; ++it) {
            const char* nameEnd = nullptr;
            const char* name = it.memberName(&nameEnd);
            f(std::string_view(name, static_cast<std::size_t>(nameEnd - name)), TreeView(*it));
        }
    }

private:
    const Json::Value* v_;
};

// Several members of an object in one walk over it, in the order of the keys asked for; a
// missing member is null, and of members of one name the last counts (as in JsonCpp's tree,
// where a later one replaces an earlier one). One walk costs less than a search per key, which
// counts with millions of phasors.
template <std::size_t N, class V>
std::array<V, N> members(const V& obj, const std::array<std::string_view, N>& keys) {
    std::array<V, N> found{};
    obj.forEachMember([&](std::string_view key, const V& value) {
        for (std::size_t i = 0; i < N; ++i)
            if (key.size() == keys[i].size() && !key.empty() && key[0] == keys[i][0] && key == keys[i]) {
                found[i] = value;
                break;
            }
    });
    return found;
}

// A record must be an object; null reads as an object without members.
template <class V> const V& record(const V& v) {
    if (!v.isObject() && !v.isNull())
        fail(_("an object was expected"));
    return v;
}

// A list member: null (or missing) is a list without elements.
template <class V> const V& list(const V& v, const char* key) {
    if (!v.isArray() && !v.isNull())
        fail(wxString::Format(_("\"%s\" must be a list"), key));
    return v;
}

// Texts: numbers and booleans become their text, null the empty text.
template <class V> std::string readText(const V& v) {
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

template <class V> double readNumber(const V& v) {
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
template <class V> std::int64_t readInteger(const V& v, std::int64_t lo, std::int64_t hi) {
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
template <class V> unsigned readId(const V& v) {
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

template <class U, class V> Quant<U> readQuant(const V& v) {
    switch (v.type()) {
    case Json::nullValue: return {};
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return {v.asDouble(), static_cast<U>(0)};
    case Json::objectValue: {
        const auto [u, value] = members<2>(v, {"u", "v"});
        U unit{};
        if (u.isString()) {
            const char* b = nullptr;
            const char* e = nullptr;
            u.getString(&b, &e);
            unit = parseUnitName<U>(std::string_view(b, static_cast<std::size_t>(e - b)));
        } else {
            unit = parseUnitName<U>(readText(u));
        }
        return {readNumber(value), unit};
    }
    default: fail(_("a quantity must be a number or an object with \"u\" and \"v\""));
    }
}

template <class V> std::uint8_t readColorByte(const V& v) {
    const double d = readNumber(v);
    if (!(std::fabs(d) < 9.2e18))
        fail(_("a number is out of range"));
    // The low eight bits, as the file format has always stored them.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
}

template <class V> std::optional<Color> readColor(const V& v) {
    if (!v.isArray())
        return std::nullopt;
    return Color{readColorByte(v[0]), readColorByte(v[1]), readColorByte(v[2])};
}

template <class V> Vertex readVertex(const V& v) {
    record(v);
    const auto [color, id, x, y, z] = members<5>(v, {"color", "id", "x", "y", "z"});
    return Vertex{readText(id), readQuant<LengthUnit>(x), readQuant<LengthUnit>(y), readQuant<LengthUnit>(z),
                  readColor(color)};
}

template <class V> Edge readEdge(const V& v) {
    record(v);
    const auto [a, b, color, t] = members<4>(v, {"a", "b", "color", "thickness"});
    Edge e{readText(a), readText(b), readColor(color), std::nullopt};
    // A negative width has no meaning; it would wrap to billions of pixels.
    if (t.isInt() && t.asInt() >= 0)
        e.thickness = static_cast<unsigned>(t.asInt());
    return e;
}

template <class V> Dir readDir(const V& v) {
    record(v);
    const auto [azim, color, elev, id, vertId] = members<5>(v, {"azim", "color", "elev", "id", "vert_id"});
    return Dir{readId(id), readText(vertId), readQuant<AngleUnit>(azim), readQuant<AngleUnit>(elev),
               readColor(color)};
}

template <class V> AmplitudeType readAmplitudeType(const V& v) {
    if (v.isString()) {
        const char* b = nullptr;
        const char* e = nullptr;
        v.getString(&b, &e);
        return parseAmplitudeType(std::string_view(b, static_cast<std::size_t>(e - b)))
            .value_or(AmplitudeType::DISPLACEMENT);
    }
    return parseAmplitudeType(readText(v)).value_or(AmplitudeType::DISPLACEMENT);
}

// Amplitudes are immutable and shared: measured models repeat values (zeros, one unit, the
// steps of an instrument), so one load hands out the same amplitude for the same type, value
// and unit. A small table of the latest ones: as good as a full index for repeating values,
// and it stays small for values that never repeat.
class AmplitudeCache {
public:
    template <class Amp, class Q> AmplitudePtr get(AmplitudeType type, const Q& q) {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof q.value);
        std::memcpy(&bits, &q.value, sizeof bits);
        const auto unit = static_cast<std::uint32_t>(q.unit);
        const auto t = static_cast<std::uint32_t>(type);
        std::uint64_t h = bits ^ (std::uint64_t{unit} << 40) ^ (std::uint64_t{t} << 56);
        h *= 0x9E3779B97F4A7C15ull;
        Slot& s = slots_[h >> (64 - BITS)];
        if (!s.amp || s.bits != bits || s.unit != unit || s.type != t) {
            s = Slot{bits, unit, t, std::make_shared<const Amp>(q)};
        }
        return s.amp;
    }

private:
    static constexpr int BITS = 12;
    struct Slot {
        std::uint64_t bits = 0;
        std::uint32_t unit = 0;
        std::uint32_t type = 0;
        AmplitudePtr amp;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << BITS);
};

// Phasors whose direction number is already in the map are ignored: the first one wins.
template <class V> void readPhasor(const V& v, std::map<unsigned, Phasor>& phasors, AmplitudeCache& amps) {
    record(v);
    const auto [acc, disp, type, vel, dirId, phase] =
        members<6>(v, {"amp_acc", "amp_disp", "amp_type", "amp_vel", "dir_id", "phase"});
    Phasor p;
    if (!type.isNull()) {
        switch (const AmplitudeType t = readAmplitudeType(type)) {
        case AmplitudeType::ACCELERATION:
            p.amp = amps.get<AccelerationAmp>(t, readQuant<AccelerationUnit>(acc));
            break;
        case AmplitudeType::VELOCITY: p.amp = amps.get<VelocityAmp>(t, readQuant<VelocityUnit>(vel)); break;
        case AmplitudeType::DISPLACEMENT: p.amp = amps.get<DisplacementAmp>(t, readQuant<LengthUnit>(disp)); break;
        }
    }
    if (!phase.isNull())
        p.phase = readQuant<AngleUnit>(phase);
    // Files list phasors in ascending order, so the end is the right place to look first.
    phasors.emplace_hint(phasors.end(), readId(dirId), std::move(p));
}

template <class V> AnimFreq readAnimFreq(const V& v, AmplitudeCache& amps) {
    record(v);
    AnimFreq f;
    const auto [type, set, freq, id, list_] = members<5>(v, {"amp_type", "anim_set_id", "freq", "id", "phasors"});
    f.anim_set_id = set.isString() ? readText(set) : "set 0";
    f.amp_type = readAmplitudeType(type);
    f.freq = readQuant<FrequencyUnit>(freq);
    f.id = readId(id);
    unsigned n = 0;
    list(list_, "phasors").forEachElement([&](const V& p) {
        ++n;
        try {
            readPhasor(p, f.phasors, amps);
        } catch (const std::exception& e) {
            fail(wxString::Format(_("phasor %u: %s"), n, reasonText(e.what())));
        }
    });
    return f;
}

// Reads the n-th element of a list onto its end, naming the element when it fails.
template <class List, class V, class Read>
void readElement(List& out, const V& item, unsigned n, const wxString& what, Read& read) {
    try {
        out.push_back(read(item));
    } catch (const std::exception& e) {
        // TRANSLATORS: the kind of record ("point"), its position in the file, and what is wrong
        fail(wxString::Format(_("%s %u: %s"), what, n, reasonText(e.what())));
    }
}

template <class V> int readInt(const V& v) {
    return static_cast<int>(readInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <class V> bool readBool(const V& v) {
    switch (v.type()) {
    case Json::nullValue: return false;
    case Json::booleanValue: return v.asBool();
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue: return v.asDouble() != 0.0;
    default: fail(_("true or false was expected"));
    }
}

// The view of the file: none when the member is no object.
template <class V> std::optional<Camera> readCamera(const V& c) {
    if (!c.isObject())
        return std::nullopt;
    try {
        return Camera{readNumber(c.find("azimuth")), readNumber(c.find("elevation")), readNumber(c.find("scale")),
                      readNumber(c.find("shift_x")), readNumber(c.find("shift_y"))};
    } catch (const std::exception& e) {
        fail(wxString::Format(_("camera: %s"), reasonText(e.what())));
    }
}

template <class V> std::optional<WindowRect> readWindowRect(const V& r) {
    if (!r.isObject())
        return std::nullopt;
    try {
        return WindowRect{readInt(r.find("x")), readInt(r.find("y")), readInt(r.find("width")),
                          readInt(r.find("height")), readBool(r.find("maximized"))};
    } catch (const std::exception& e) {
        fail(wxString::Format(_("window rectangle: %s"), reasonText(e.what())));
    }
}

// The four lists of a model, in the order they are read and their failures reported.
enum ListKind : std::size_t { VERTICES, EDGES, DIRS, ANIM_FREQS, LIST_KINDS };
constexpr const char* LIST_KEYS[LIST_KINDS] = {"vertices", "edges", "dirs", "anim_freqs"};

wxString listItemName(ListKind k) {
    switch (k) {
    case VERTICES: return _("point");
    case EDGES: return _("line");
    case DIRS: return _("direction");
    default: return _("animation frequency");
    }
}

struct ModelLists {
    VertexList vertices;
    EdgeList edges;
    DirList dirs;
    AnimFreqList freqs;
    AmplitudeCache amps;

    // Reads one element into the list of kind k.
    template <class V> void read(ListKind k, const V& item, unsigned n) {
        const wxString what = listItemName(k);
        switch (k) {
        case VERTICES: {
            auto r = [](const V& v) { return readVertex(v); };
            return readElement(vertices, item, n, what, r);
        }
        case EDGES: {
            auto r = [](const V& v) { return readEdge(v); };
            return readElement(edges, item, n, what, r);
        }
        case DIRS: {
            auto r = [](const V& v) { return readDir(v); };
            return readElement(dirs, item, n, what, r);
        }
        default: {
            auto r = [this](const V& v) { return readAnimFreq(v, amps); };
            return readElement(freqs, item, n, what, r);
        }
        }
    }
    void clear(ListKind k) {
        switch (k) {
        case VERTICES: VertexList().swap(vertices); break;
        case EDGES: EdgeList().swap(edges); break;
        case DIRS: DirList().swap(dirs); break;
        default: AnimFreqList().swap(freqs); break;
        }
    }
};

// The model of the lists, the view read, as the file holds them.
ModelFileContent assemble(ModelLists& lists) {
    ModelFileContent content;
    const LengthUnit u = currentSettings()->lengthUnit;
    content.model = EditorMesh()
                        .vertices(std::move(lists.vertices))
                        .edges(std::move(lists.edges))
                        .dirs(std::move(lists.dirs))
                        .animFreqs(std::move(lists.freqs))
                        .pivot(Pivot{{0.0, u}, {0.0, u}, {0.0, u}});
    return content;
}

[[noreturn]] void failTooDeep() {
    fail(wxString::Format(_("the file nests more than %d levels deep"), MAX_MODEL_FILE_DEPTH));
}

// What the nesting check stops at: bit 1 outside texts, bit 2 inside them.
constexpr std::array<unsigned char, 256> NESTING_STOPS = [] {
    std::array<unsigned char, 256> t{};
    for (const char c : {'"', '/', '[', ']', '{', '}'})
        t[static_cast<unsigned char>(c)] |= 1;
    t['"'] |= 2;
    t['\\'] |= 2;
    return t;
}();

// The parser recurses once per level of brackets; refuse deep nesting before it starts. Brackets
// inside texts and comments do not count. Runs of other bytes are skipped through a table: this
// pass reads every byte of files of hundreds of megabytes.
void checkNesting(std::string_view text) {
    const char* p = text.data();
    const char* const e = p + text.size();
    auto skip = [&](unsigned char stops) {
        while (p < e && !(NESTING_STOPS[static_cast<unsigned char>(*p)] & stops))
            ++p;
    };
    // Outside texts the file is mostly spaces, names and numbers: look at 16 bytes at a time.
    auto skipOutside = [&] {
#if defined(__SSE2__)
        const __m128i stops[] = {_mm_set1_epi8('"'), _mm_set1_epi8('/'), _mm_set1_epi8('['),
                                 _mm_set1_epi8(']'), _mm_set1_epi8('{'), _mm_set1_epi8('}')};
        while (e - p >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i hit = _mm_cmpeq_epi8(x, stops[0]);
            for (int i = 1; i < 6; ++i)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, stops[i]));
            if (const int mask = _mm_movemask_epi8(hit)) {
                p += __builtin_ctz(static_cast<unsigned>(mask));
                return;
            }
            p += 16;
        }
#endif
        skip(1);
    };
    int depth = 0;
    for (;;) {
        skipOutside();
        if (p == e)
            return;
        switch (*p++) {
        case '"':
            for (;;) {
                skip(2);
                if (p == e)
                    return;
                if (*p++ == '"')
                    break;
                if (p < e) // the escaped character
                    ++p;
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
                failTooDeep();
            break;
        default: --depth; break;
        }
    }
}

// Takes the top object of a model file member by member: the lists element by element into the
// model's lists, the view as it comes. Failures of the model's own rules wait until the whole
// text has been read, because a syntax error anywhere comes first, then the lists in their
// order, and a later member of the same name replaces an earlier one (with its failure).
class ModelFileRoot final : public json::RootHandler {
public:
    ModelLists lists;
    bool notObject = false;
    std::optional<std::string> listError[LIST_KINDS];
    std::optional<Camera> camera;
    std::optional<WindowRect> windowRect;
    std::optional<std::string> cameraError;
    std::optional<std::string> windowRectError;

    void notAnObject() override { notObject = true; }

    bool streams(std::string_view key) override {
        for (std::size_t k = 0; k < LIST_KINDS; ++k)
            if (key == LIST_KEYS[k]) {
                current_ = static_cast<ListKind>(k);
                lists.clear(current_);
                listError[k].reset();
                n_ = 0;
                return true;
            }
        return false;
    }

    void element(json::View v) override {
        ++n_;
        if (listError[current_])
            return;
        try {
            lists.read(current_, v, n_);
        } catch (const std::exception& e) {
            listError[current_] = e.what();
            lists.clear(current_);
        }
    }

    void notAList(json::View v) override {
        try {
            list(v, LIST_KEYS[current_]);
        } catch (const std::exception& e) {
            listError[current_] = e.what();
        }
    }

    void value(std::string_view key, json::View v) override {
        if (key == "camera") {
            camera.reset();
            cameraError.reset();
            try {
                camera = readCamera(v);
            } catch (const std::exception& e) {
                cameraError = e.what();
            }
        } else if (key == "win_rect") {
            windowRect.reset();
            windowRectError.reset();
            try {
                windowRect = readWindowRect(v);
            } catch (const std::exception& e) {
                windowRectError = e.what();
            }
        }
    }

private:
    ListKind current_ = VERTICES;
    unsigned n_ = 0;
};

void checkSize(std::string_view text) {
    if (text.size() > MAX_MODEL_FILE_SIZE)
        fail(wxString::Format(_("the file is larger than %u MiB"),
                              static_cast<unsigned>(MAX_MODEL_FILE_SIZE >> 20)));
}

std::string titleOf(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// The bytes of the file; throws the reason when they cannot be had whole.
FileBytes readModelBytes(const std::string& path) {
    int openError = 0;
    std::optional<FileBytes> bytes =
        readWholeFile(path, ReadLimit{MAX_MODEL_FILE_SIZE, MAX_MODEL_FILE_SIZE}, &openError);
    if (!bytes || bytes->end == FileBytes::End::FAILED) {
        // TRANSLATORS: %s is the system's reason, such as "No such file or directory"
        fail(wxString::Format(_("could not read the file: %s"), wxSysErrorMsgStr(bytes ? bytes->error : openError)));
    }
    if (bytes->end == FileBytes::End::CUT)
        fail(wxString::Format(_("the file is larger than %u MiB"),
                              static_cast<unsigned>(MAX_MODEL_FILE_SIZE >> 20)));
    return std::move(*bytes);
}

// Hands the memory freed while loading back to the system: the C library keeps it for later
// otherwise, and after a large model that is hundreds of megabytes nobody uses.
void releaseFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace

wxString modelFileFilter() { return _("ZEL files (*.zel)|*.zel|All files|*.*"); }

ModelFileContent parseModelFile(std::string_view text) {
    checkSize(text);
    ModelFileRoot root;
    // The reader counts the levels of what it reads; the nesting check then only needs to go
    // over what follows the top value, or over everything when the text is not JSON (a file
    // nested too deep is refused for that first, wherever it is).
    std::size_t end = 0;
    try {
        end = json::scan(text, root, static_cast<std::size_t>(MAX_MODEL_FILE_DEPTH));
    } catch (const json::TooDeep&) {
        failTooDeep();
    } catch (const json::SyntaxError& e) {
        checkNesting(text);
        throw ModelFileError(e.what());
    }
    checkNesting(text.substr(end));
    if (root.notObject)
        fail(_("the file does not hold a model"));
    for (const auto& error : root.listError)
        if (error)
            throw ModelFileError(*error);
    ModelFileContent content = assemble(root.lists);
    if (root.cameraError)
        throw ModelFileError(*root.cameraError);
    content.camera = root.camera;
    if (root.windowRectError)
        throw ModelFileError(*root.windowRectError);
    content.windowRect = root.windowRect;
    return content;
}

ModelFileContent parseModelFileWithJsonCpp(std::string_view text) {
    checkSize(text);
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

    const TreeView tree(root);
    ModelLists lists;
    for (std::size_t k = 0; k < LIST_KINDS; ++k) {
        const auto kind = static_cast<ListKind>(k);
        unsigned n = 0;
        list(tree.find(LIST_KEYS[k]), LIST_KEYS[k]).forEachElement([&](const TreeView& item) {
            lists.read(kind, item, ++n);
        });
    }
    ModelFileContent content = assemble(lists);
    content.camera = readCamera(tree.find("camera"));
    content.windowRect = readWindowRect(tree.find("win_rect"));
    return content;
}

std::optional<DocumentRecord> loadModel(const std::string& path) {
    try {
        ModelFileContent content = parseModelFile(readModelBytes(path).view());
        releaseFreeMemory();
        return DocumentRecord{makeMeshDocument(titleOf(path), path, _("Open model"), content.model),
                              content.camera, content.windowRect};
    } catch (const std::exception& e) {
        // Several files opened at once report in one box: each reason says which file it is about.
        // TRANSLATORS: a file's path, then why it could not be loaded
        wxLogError(_("Could not load model:\n%s"),
                   wxString::Format(_("%s: %s"), reasonText(path.c_str()), reasonText(e.what())));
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
