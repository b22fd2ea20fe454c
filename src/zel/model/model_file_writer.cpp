/*
 * Turns a model and its optional view into model-file JSON by two routes that must agree: a
 * JsonCpp tree built from small helpers for quantities, colours and phasors, and StyledText, which
 * appends the same members to one growing string. StyledText tracks only the nesting depth;
 * callers pass the keys already sorted and say which member comes first in each object. Both
 * routes throw ModelFileError on a non-finite real, so a failed save never yields partial text.
 * Strings that are not valid UTF-8 are handed back to JsonCpp to quote.
 */
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <json/writer.h>
#include <wx/translation.h>

#include "zel/model/model_file.h"
#include "zel/model/strings.h"
#include "zel/model/utf8.h"

// Saving. The text follows JsonCpp's styled writer byte for byte (3 spaces of indentation,
// "key" : value, members in byte order of their keys, short arrays on one line, 17 significant
// digits for reals), the layout model files have always had. modelFileJson builds the same
// content as a JsonCpp tree; modelFileText writes the text straight from the model, without the
// tree, because building and walking a tree of millions of small objects costs more than the
// writing itself. The two are checked against each other by the tests and the fuzzer.

namespace zel {

namespace {

// The translated reason is converted to UTF-8 before it goes into the exception, so what() is
// always UTF-8 text.
[[noreturn]] void fail(const wxString& reason) {
    throw ModelFileError(toUtf8(reason));
}

// A unit outside the table gives an empty name instead of reading past the table's rows.
template <class U> const char* fileNameOf(U u) {
    return isValidUnit(u) ? UnitTable<U>::rows[static_cast<std::size_t>(u)].fileName : "";
}

// Keys and unit names live as long as the program: the tree points at them instead of copying.
using Key = Json::StaticString;
const Key K_VERTICES("vertices"), K_EDGES("edges"), K_DIRS("dirs"), K_ANIM_FREQS("anim_freqs"),
    K_CAMERA("camera"), K_WIN_RECT("win_rect"), K_ID("id"), K_X("x"), K_Y("y"), K_Z("z"),
    K_COLOR("color"), K_A("a"), K_B("b"), K_THICKNESS("thickness"), K_VERT_ID("vert_id"),
    K_AZIM("azim"), K_ELEV("elev"), K_ANIM_SET_ID("anim_set_id"), K_FREQ("freq"),
    K_AMP_TYPE("amp_type"), K_PHASORS("phasors"), K_DIR_ID("dir_id"), K_PHASE("phase"),
    K_AMP_ACC("amp_acc"), K_AMP_VEL("amp_vel"), K_AMP_DISP("amp_disp"), K_U("u"), K_V("v"),
    K_AZIMUTH("azimuth"), K_ELEVATION("elevation"), K_SCALE("scale"), K_SHIFT_X("shift_x"),
    K_SHIFT_Y("shift_y"), K_WIDTH("width"), K_HEIGHT("height"), K_MAXIMIZED("maximized");

// JSON has no infinity: the writer would put out a number that no reader accepts, and the
// whole file would be lost on the next load.
double finite(double v) {
    // NaN also fails std::isfinite, so both infinities and undefined results are refused.
    if (!std::isfinite(v))
        fail(_("the model holds a value that is not a finite number"));
    return v;
}

template <class U> Json::Value quantJson(const Quant<U>& q) {
    Json::Value o(Json::objectValue);
    // Key wraps the pointer without copying it, which relies on fileNameOf returning either a
    // table entry or a literal, both of which live as long as the program.
    o[K_U] = Json::Value(Key(fileNameOf(q.unit)));
    o[K_V] = finite(q.value);
    return o;
}

void putColor(Json::Value& o, const std::optional<Color>& c) {
    if (!c)
        return;
    Json::Value a(Json::arrayValue);
    // Each channel is widened to int so that it becomes a JSON integer, whatever type the colour
    // stores it in.
    a.append(Json::Value(static_cast<int>(c->r)));
    a.append(Json::Value(static_cast<int>(c->g)));
    a.append(Json::Value(static_cast<int>(c->b)));
    o[K_COLOR] = std::move(a);
}

Json::Value amplitudeTypeJson(AmplitudeType t) {
    const char* name = amplitudeTypeFileName(t);
    // An amplitude type with no file name is written as null, not as an empty string; the text
    // writer makes the same choice.
    return name[0] ? Json::Value(Key(name)) : Json::Value(Json::nullValue);
}

Json::Value phasorJson(unsigned dirId, const Phasor& p, const Frequency& f) {
    Json::Value o(Json::objectValue);
    o[K_DIR_ID] = Json::Value(dirId);
    if (p.phase)
        o[K_PHASE] = quantJson(*p.phase);
    // The amplitude is dereferenced unconditionally, so every phasor must have one. When it
    // reports no type, only dir_id and the optional phase are written.
    if (const auto type = p.amp->type()) {
        o[K_AMP_TYPE] = amplitudeTypeJson(*type);
        // An amplitude asked for its own type gives its stored quantity, unit and all.
        switch (*type) {
        case AmplitudeType::ACCELERATION:
            o[K_AMP_ACC] = quantJson(*p.amp->acceleration(f));
            break;
        case AmplitudeType::VELOCITY:
            o[K_AMP_VEL] = quantJson(*p.amp->velocity(f));
            break;
        case AmplitudeType::DISPLACEMENT:
            o[K_AMP_DISP] = quantJson(*p.amp->displacement(f));
            break;
        }
    }
    return o;
}

// --- Text written straight from the model ------------------------------------------------------

class StyledText {
public:
    // The size is only a capacity hint; out_ still grows past it when the estimate is low.
    explicit StyledText(std::size_t expected) { out_.reserve(expected); }

    void open(char bracket) {
        out_ += bracket;
        ++depth_;
    }
    void close(char bracket) {
        // The depth is lowered before the newline, so the closing bracket lines up with its
        // parent. For example, members at depth 1 sit at 3 spaces and the closing brace at column
        // 0.
        --depth_;
        newline();
        out_ += bracket;
    }
    // A member of an object: on its own line, the key and " : ", then its value.
    void key(std::string_view k, bool first = false) {
        // The first member of every object must pass first = true, otherwise the object would
        // start with a stray comma.
        element(first);
        out_ += '"';
        out_ += k;
        out_ += "\" : ";
    }
    // An element of an array that spans lines.
    void element(bool first) {
        if (!first)
            out_ += ',';
        newline();
    }
    // Used for the literals null, true and false, which need no quoting.
    void raw(std::string_view s) { out_ += s; }
    // An array whose elements each start a line; an empty one stays on the line of its key.
    template <class Range, class WriteOne> void array(const Range& items, WriteOne writeOne) {
        if (items.empty()) {
            out_ += "[]";
            return;
        }
        open('[');
        bool first = true;
        for (const auto& item : items) {
            // std::exchange returns true only for the first element and leaves the flag false for
            // all the others.
            element(std::exchange(first, false));
            writeOne(item);
        }
        close(']');
    }
    void integer(long long v) {
        // 24 bytes hold any long long: the longest, the minimum with its sign, is 20 characters.
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void real(double v) {
        if (!std::isfinite(v))
            fail(_("the model holds a value that is not a finite number"));
        char buf[32];
        // 17 significant digits are enough for every double to read back to the same bits. The
        // longest output, such as -1.2345678901234567e-308, fits well within 32 bytes.
        const char* end =
            std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17).ptr;
        const std::string_view s(buf, static_cast<std::size_t>(end - buf));
        out_ += s;
        // Reals keep a mark of being reals.
        if (s.find_first_of(".e") == std::string_view::npos)
            out_ += ".0";
    }
    void text(std::string_view s);
    void color(const Color& c) {
        // Colours are the one short array, so they stay on one line with a space inside each
        // bracket.
        out_ += "[ ";
        integer(c.r);
        out_ += ", ";
        integer(c.g);
        out_ += ", ";
        integer(c.b);
        out_ += " ]";
    }
    template <class U> void quant(const Quant<U>& q) {
        open('{');
        // "u" sorts before "v", so the unit always comes first.
        key("u", true);
        out_ += '"';
        out_ += fileNameOf(q.unit);
        out_ += '"';
        key("v");
        real(q.value);
        close('}');
    }
    std::string take() {
        // The root ends with a newline. Because out_ is moved out, the writer can be used only
        // once.
        out_ += '\n';
        return std::move(out_);
    }

private:
    void newline() {
        out_ += '\n';
        // Three spaces per level of depth.
        out_.append(3 * depth_, ' ');
    }

    std::string out_;
    std::size_t depth_ = 0;
};

// Quoted as the library quotes: the usual escapes, control characters and everything beyond
// ASCII as \u escapes (pairs of them past the basic plane).
void StyledText::text(std::string_view s) {
    static constexpr char HEX[] = "0123456789abcdef";
    auto hex = [this](unsigned v) {
        out_ += "\\u";
        out_ += HEX[(v >> 12) & 0xF];
        out_ += HEX[(v >> 8) & 0xF];
        out_ += HEX[(v >> 4) & 0xF];
        out_ += HEX[v & 0xF];
    };
    // The start position is remembered so that a bad sequence can roll back the partly written
    // quote.
    const std::size_t start = out_.size();
    out_ += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    while (p < end) {
        unsigned cp = 0;
        const std::size_t n = decodeUtf8(p, end, cp);
        if (n == 0) {
            // Not UTF-8: the library has its own way with such bytes; let it.
            out_.resize(start);
            std::string quoted =
                Json::StyledWriter().write(Json::Value(s.data(), s.data() + s.size()));
            quoted.pop_back();
            out_ += quoted;
            return;
        }
        p += n;
        switch (cp) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\b':
            out_ += "\\b";
            break;
        case '\f':
            out_ += "\\f";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (cp < 0x20 || (cp >= 0x80 && cp < 0x10000)) {
                hex(cp);
            } else if (cp < 0x80) {
                out_ += static_cast<char>(cp);
            } else {
                hex(0xD800 + (((cp - 0x10000) >> 10) & 0x3FF));
                hex(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
        }
    }
    out_ += '"';
}

} // namespace

Json::Value modelFileJson(const EditorMesh& model, const std::optional<Camera>& camera,
                          const std::optional<WindowRect>& windowRect) {
    Json::Value root(Json::objectValue);

    // The insertion order below does not matter, because the tree keeps object members sorted by
    // key. The text writer has to produce that order by hand.
    Json::Value& vertices = root[K_VERTICES] = Json::Value(Json::arrayValue);
    for (const Vertex& v : model.vertices()) {
        Json::Value o(Json::objectValue);
        o[K_ID] = v.id;
        o[K_X] = quantJson(v.x);
        o[K_Y] = quantJson(v.y);
        o[K_Z] = quantJson(v.z);
        putColor(o, v.color);
        vertices.append(std::move(o));
    }

    Json::Value& edges = root[K_EDGES] = Json::Value(Json::arrayValue);
    for (const Edge& e : model.edges()) {
        Json::Value o(Json::objectValue);
        o[K_A] = e.a;
        o[K_B] = e.b;
        putColor(o, e.color);
        if (e.thickness)
            o[K_THICKNESS] = Json::Value(*e.thickness);
        edges.append(std::move(o));
    }

    Json::Value& dirs = root[K_DIRS] = Json::Value(Json::arrayValue);
    for (const Dir& d : model.dirs()) {
        Json::Value o(Json::objectValue);
        o[K_ID] = Json::Value(d.id);
        o[K_VERT_ID] = d.vert_id;
        o[K_AZIM] = quantJson(d.azim);
        o[K_ELEV] = quantJson(d.elev);
        putColor(o, d.color);
        dirs.append(std::move(o));
    }

    Json::Value& freqs = root[K_ANIM_FREQS] = Json::Value(Json::arrayValue);
    for (const AnimFreq& f : model.animFreqs()) {
        Json::Value o(Json::objectValue);
        o[K_ID] = Json::Value(f.id);
        o[K_ANIM_SET_ID] = f.anim_set_id;
        o[K_FREQ] = quantJson(f.freq);
        o[K_AMP_TYPE] = amplitudeTypeJson(f.amp_type);
        Json::Value& phasors = o[K_PHASORS] = Json::Value(Json::arrayValue);
        for (const auto& [dirId, p] : f.phasors)
            phasors.append(phasorJson(dirId, p, f.freq));
        freqs.append(std::move(o));
    }

    if (camera) {
        Json::Value& c = root[K_CAMERA] = Json::Value(Json::objectValue);
        // Only the camera's reals are checked here. The window rectangle holds integers and a
        // bool, which JSON can always carry.
        c[K_AZIMUTH] = finite(camera->azimuth);
        c[K_ELEVATION] = finite(camera->elevation);
        c[K_SCALE] = finite(camera->scale);
        c[K_SHIFT_X] = finite(camera->shiftX);
        c[K_SHIFT_Y] = finite(camera->shiftY);
    }
    if (windowRect) {
        Json::Value& r = root[K_WIN_RECT] = Json::Value(Json::objectValue);
        r[K_X] = windowRect->x;
        r[K_Y] = windowRect->y;
        r[K_WIDTH] = windowRect->width;
        r[K_HEIGHT] = windowRect->height;
        r[K_MAXIMIZED] = windowRect->maximized;
    }
    return root;
}

// Top-level keys are written in byte order by hand: anim_freqs, camera, dirs, edges, vertices,
// win_rect. Renaming a key means moving its block as well, or the text will no longer match
// modelFileJson.
std::string modelFileText(const EditorMesh& model, const std::optional<Camera>& camera,
                          const std::optional<WindowRect>& windowRect) {
    std::size_t phasors = 0;
    for (const AnimFreq& f : model.animFreqs())
        phasors += f.phasors.size();
    // These are rough bytes per record. Phasors are counted on their own because each one is an
    // object about the size of a vertex.
    StyledText out(300 * (model.vertices().size() + phasors) + 100 * model.edges().size() +
                   250 * model.dirs().size() + 1000);

    out.open('{');
    // anim_freqs always comes first and is written even when empty; camera and win_rect appear
    // only when present.
    out.key("anim_freqs", true);
    out.array(model.animFreqs(), [&out](const AnimFreq& f) {
        out.open('{');
        out.key("amp_type", true);
        const char* type = amplitudeTypeFileName(f.amp_type);
        // A type without a file name is written as null, as in amplitudeTypeJson.
        if (type[0] != '\0')
            out.text(type);
        else
            out.raw("null");
        out.key("anim_set_id");
        out.text(f.anim_set_id);
        out.key("freq");
        out.quant(f.freq);
        out.key("id");
        out.integer(f.id);
        out.key("phasors");
        out.array(f.phasors, [&out, &f](const auto& entry) {
            const auto& [dirId, p] = entry;
            out.open('{');
            const auto ampType = p.amp->type();
            // Keys in byte order: amp_acc, amp_disp, amp_type, amp_vel, dir_id, phase.
            bool firstKey = true;
            // Comparing an empty optional with an enumerator is false, so a phasor with no
            // amplitude type writes no amplitude quantity.
            if (ampType == AmplitudeType::ACCELERATION) {
                out.key("amp_acc", std::exchange(firstKey, false));
                out.quant(*p.amp->acceleration(f.freq));
            } else if (ampType == AmplitudeType::DISPLACEMENT) {
                out.key("amp_disp", std::exchange(firstKey, false));
                out.quant(*p.amp->displacement(f.freq));
            }
            if (ampType) {
                out.key("amp_type", std::exchange(firstKey, false));
                out.text(amplitudeTypeFileName(*ampType));
            }
            // amp_vel sorts after amp_type, so velocity is kept apart from acceleration and
            // displacement.
            if (ampType == AmplitudeType::VELOCITY) {
                out.key("amp_vel", std::exchange(firstKey, false));
                out.quant(*p.amp->velocity(f.freq));
            }
            // dir_id is always written, so phase never comes first and needs no flag.
            out.key("dir_id", std::exchange(firstKey, false));
            out.integer(dirId);
            if (p.phase) {
                out.key("phase");
                out.quant(*p.phase);
            }
            out.close('}');
        });
        out.close('}');
    });

    if (camera) {
        out.key("camera");
        out.open('{');
        out.key("azimuth", true);
        out.real(camera->azimuth);
        out.key("elevation");
        out.real(camera->elevation);
        out.key("scale");
        out.real(camera->scale);
        out.key("shift_x");
        out.real(camera->shiftX);
        out.key("shift_y");
        out.real(camera->shiftY);
        out.close('}');
    }

    // dirs is never the first member, because anim_freqs is always written before it.
    out.key("dirs");
    out.array(model.dirs(), [&out](const Dir& d) {
        out.open('{');
        out.key("azim", true);
        out.quant(d.azim);
        if (d.color) {
            out.key("color");
            out.color(*d.color);
        }
        out.key("elev");
        out.quant(d.elev);
        out.key("id");
        out.integer(d.id);
        out.key("vert_id");
        out.text(d.vert_id);
        out.close('}');
    });

    out.key("edges");
    out.array(model.edges(), [&out](const Edge& e) {
        out.open('{');
        out.key("a", true);
        out.text(e.a);
        out.key("b");
        out.text(e.b);
        if (e.color) {
            out.key("color");
            out.color(*e.color);
        }
        if (e.thickness) {
            out.key("thickness");
            out.integer(*e.thickness);
        }
        out.close('}');
    });

    out.key("vertices");
    out.array(model.vertices(), [&out](const Vertex& v) {
        out.open('{');
        bool firstKey = true;
        // color sorts before id, so id is first only when there is no colour.
        if (v.color) {
            out.key("color", std::exchange(firstKey, false));
            out.color(*v.color);
        }
        out.key("id", firstKey);
        out.text(v.id);
        out.key("x");
        out.quant(v.x);
        out.key("y");
        out.quant(v.y);
        out.key("z");
        out.quant(v.z);
        out.close('}');
    });

    if (windowRect) {
        out.key("win_rect");
        out.open('{');
        out.key("height", true);
        out.integer(windowRect->height);
        out.key("maximized");
        // The bool is written as a bare literal, as JsonCpp writes it.
        out.raw(windowRect->maximized ? "true" : "false");
        out.key("width");
        out.integer(windowRect->width);
        out.key("x");
        out.integer(windowRect->x);
        out.key("y");
        out.integer(windowRect->y);
        out.close('}');
    }
    out.close('}');
    return out.take();
}

} // namespace zel
