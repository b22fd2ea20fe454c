/*
 * Tests reading and writing the model file format, and the document-level load, save and
 * new-document calls built on it. Most loading cases feed JSON text to parseModelFile and inspect
 * the model, camera and window rectangle it returns. ExpectAssertions counts the records that the
 * model's rules drop, and LogCapture collects the single error that a failed load or save logs.
 * Saving is checked against the golden data file, against Json::StyledWriter applied to
 * modelFileJson, and through real files in a TempDir. LengthUnitSetting and the file-size-limit
 * test change process-wide state and restore it before they finish.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <json/writer.h>
#include <wx/log.h>

#include "support/assert_capture.h"
#include "support/log_capture.h"
#include "support/model_fixtures.h"
#include "support/temp_files.h"
#include "zel/model/model_file.h"
#include "zel/model/settings.h"
#include "zel/model/strings.h"

using namespace zel;
using zel::test::LogCapture;
using zel::test::modelDataDir;
using zel::test::readBytes;
using zel::test::TempDir;
using zel::test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Puts a length unit into the settings in force for the lifetime of the object.
class LengthUnitSetting {
public:
    // Builds a fresh Settings with only the length unit set and installs a provider that returns
    // that same shared object on every call. The lambda holds the pointer by value, so the
    // settings live as long as the provider does. It must be created before loadModel or
    // newDocument, because those read the unit from the provider.
    explicit LengthUnitSetting(LengthUnit u) {
        auto s = std::make_shared<Settings>();
        s->lengthUnit = u;
        SettingsPtr p = s;
        setSettingsProvider([p] { return p; });
    }
    // Clears the provider instead of restoring any earlier one, so only one instance should be
    // alive at a time.
    ~LengthUnitSetting() { setSettingsProvider(nullptr); }
};

// Gives the message of any std::exception that parseModelFile throws, or "(loaded)" when parsing
// succeeds. Callers search the result for a fragment, so "(loaded)" can itself be the expected
// reason.
std::string errorOf(std::string_view text) {
    try {
        parseModelFile(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(loaded)";
}

// Builds an object whose only member holds depth opening brackets followed by as many closing
// ones; for example, nested(2) gives {"notes": [[]]}. Because "notes" carries no model data,
// whether the text loads depends on its depth alone.
std::string nested(int depth) { return "{\"notes\": " + std::string(depth, '[') + std::string(depth, ']') + "}"; }

} // namespace

// ---- Loading -------------------------------------------------------------------------------

TEST(ModelFile, LoadsLenientlyAsTheFormatAllows) {
    // dropsRecords says whether the model's rules are expected to raise assertions while
    // discarding records, and check inspects the parsed content.
    struct Case {
        const char* what;
        std::string json;
        bool dropsRecords;
        std::function<void(const ModelFileContent&)> check;
    };
    const Case cases[] = {
        {"a bare number is a quantity in the base unit",
         R"({"vertices": [{"id": "1", "x": 2.5, "y": 3, "z": {"u": "mm", "v": 4}}]})", false,
         [](const ModelFileContent& c) {
             // The bare numbers 2.5 and 3 take the base unit M, while the quantity object for z
             // keeps its "mm".
             const Vertex& v = c.model.vertices().at(0);
             EXPECT_EQ(v.x.unit, LengthUnit::M);
             EXPECT_EQ(v.x.value, 2.5);
             EXPECT_EQ(v.y.value, 3);
             EXPECT_EQ(v.z.unit, LengthUnit::MM);
         }},
        {"missing or unknown unit and value",
         R"({"vertices": [{"id": "1", "x": {"u": "km", "v": 7}, "y": {"v": 2}, "z": {"u": "ft"}}, {"id": 2}]})",
         false,
         [](const ModelFileContent& c) {
             // The unknown "km" falls back to M and keeps its value 7, y has no unit so it reads
             // as M, and z has no value so it reads as 0 in "ft".
             const Vertex& v = c.model.vertices().at(0);
             EXPECT_EQ(v.x.unit, LengthUnit::M);
             EXPECT_EQ(v.x.value, 7);
             EXPECT_EQ(v.y.unit, LengthUnit::M);
             EXPECT_EQ(v.z.unit, LengthUnit::FT);
             EXPECT_EQ(v.z.value, 0);
             EXPECT_EQ(c.model.vertices().at(1).id, "2"); // a number reads as its text
         }},
        {"cps reads as hertz, a missing set as set 0, a missing type as displacement",
         R"({"anim_freqs": [{"id": 1, "freq": {"u": "cps", "v": 10}},
                            {"id": 2, "freq": {"u": "rpm", "v": 60}, "anim_set_id": 5, "amp_type": "speed"},
                            {"id": 3, "freq": 1, "anim_set_id": "Run", "amp_type": "acc"}]})",
         false,
         [](const ModelFileContent& c) {
             // "cps" is stored as HZ. The numeric set id 5 and a missing set id both give "set 0",
             // while the text "Run" stays as written. The unknown type "speed" and a missing type
             // both give DISPLACEMENT.
             const AnimFreqList& f = c.model.animFreqs();
             ASSERT_EQ(f.size(), 3u);
             EXPECT_EQ(f[0].freq.unit, FrequencyUnit::HZ);
             EXPECT_EQ(f[0].freq.value, 10);
             EXPECT_EQ(f[0].anim_set_id, "set 0");
             EXPECT_EQ(f[0].amp_type, AmplitudeType::DISPLACEMENT);
             EXPECT_EQ(f[1].freq.unit, FrequencyUnit::RPM);
             EXPECT_EQ(f[1].anim_set_id, "set 0");
             EXPECT_EQ(f[1].amp_type, AmplitudeType::DISPLACEMENT);
             EXPECT_EQ(f[2].anim_set_id, "Run");
             EXPECT_EQ(f[2].amp_type, AmplitudeType::ACCELERATION);
         }},
        {"phasors: no type means undefined, the first of one direction wins, missing directions stay",
         R"({"anim_freqs": [{"id": 1, "freq": 5, "phasors": [
              {"dir_id": 4, "amp_disp": {"u": "mm", "v": 1}, "phase": {"u": "deg", "v": 30}},
              {"dir_id": 2, "amp_type": "vel", "amp_vel": {"u": "mm/s", "v": 3}, "phase": null},
              {"dir_id": 2, "amp_type": "acc", "amp_acc": 1},
              {"dir_id": "9", "amp_type": "bogus", "amp_disp": {"u": "um", "v": 8}},
              {"dir_id": 3, "amp_type": null, "amp_acc": 1}]}]})",
         false,
         [](const ModelFileContent& c) {
             // Five phasor entries collapse into four map keys. The two entries for direction 2
             // keep the first (velocity), the text "9" reads as 9, "bogus" falls back to
             // displacement using amp_disp, and a null amp_type leaves the amplitude with no type.
             // A null phase gives no phase.
             const auto& p = c.model.animFreqs().at(0).phasors;
             ASSERT_EQ(p.size(), 4u);
             EXPECT_FALSE(p.at(4).amp->type());
             EXPECT_EQ(p.at(4).phase->value, 30);
             EXPECT_EQ(p.at(2).amp->type(), AmplitudeType::VELOCITY);
             EXPECT_FALSE(p.at(2).phase);
             // The amplitude is read back at the load's 5 Hz, and it keeps the "mm/s" unit the
             // file gave it.
             EXPECT_EQ(p.at(2).amp->velocity({5, FrequencyUnit::HZ})->unit, VelocityUnit::MM_S);
             EXPECT_EQ(p.at(9).amp->type(), AmplitudeType::DISPLACEMENT);
             EXPECT_EQ(p.at(9).amp->displacement({5, FrequencyUnit::HZ})->value, 8);
             EXPECT_FALSE(p.at(3).amp->type());
         }},
        {"numbers held in texts, truncated reals, booleans and null",
         R"({"vertices": [{"id": "P"}],
             "dirs": [{"id": "7", "vert_id": "P"}, {"id": " +8xyz", "vert_id": "P"}, {"id": 9.9, "vert_id": "P"},
                      {"id": true, "vert_id": "P"}, {"id": null, "vert_id": "P"}, {"id": "-1", "vert_id": "P"},
                      {"id": 4000000000, "vert_id": "P"}]})",
         true,
         [](const ModelFileContent& c) {
             // From seven directions the test expects six ids. " +8xyz" keeps only its leading
             // number 8, 9.9 truncates to 9, true reads as 1, and "-1" wraps to 4294967295. The
             // null id has no entry in the expected list, which is why this case expects dropped
             // records.
             std::vector<unsigned> ids;
             for (const Dir& d : c.model.dirs())
                 ids.push_back(d.id);
             EXPECT_EQ(ids, (std::vector<unsigned>{7, 8, 9, 1, 4294967295u, 4000000000u}));
         }},
        {"colours: elements as numbers, low eight bits, anything but a list is none",
         R"({"vertices": [{"id": "a", "color": [1, 2, 300.7]}, {"id": "b", "color": [-1, null]},
                          {"id": "c", "color": "red"}, {"id": "d", "color": [true, 2.9, 3]}]})",
         false,
         [](const ModelFileContent& c) {
             // Each element is taken as a number, truncated and cut to its low eight bits. For
             // example, 300.7 becomes 300, and 300 − 256 gives 44. Likewise −1 gives 255 and null
             // gives 0, while a text such as "red" gives no colour at all.
             const VertexList& v = c.model.vertices();
             EXPECT_EQ(v.at(0).color, (Color{1, 2, 44}));
             EXPECT_EQ(v.at(1).color, (Color{255, 0, 0}));
             EXPECT_FALSE(v.at(2).color);
             EXPECT_EQ(v.at(3).color, (Color{1, 2, 3}));
         }},
        {"line widths only from whole non-negative numbers",
         R"({"vertices": [{"id": "a"}, {"id": "b"}, {"id": "c"}, {"id": "d"}, {"id": "e"}],
             "edges": [{"a": "a", "b": "b", "thickness": 2}, {"a": "b", "b": "c", "thickness": 3.0},
                       {"a": "c", "b": "d", "thickness": 2.5}, {"a": "d", "b": "e", "thickness": "4"},
                       {"a": "e", "b": "a", "thickness": -1}, {"a": "a", "b": "c", "thickness": 3000000000}]})",
         false,
         [](const ModelFileContent& c) {
             // Only 2 and 3.0 give a thickness. A fraction, a text, a negative value and
             // 3000000000 each leave the thickness empty, and none of these is an error.
             const EdgeList& e = c.model.edges();
             ASSERT_EQ(e.size(), 6u);
             EXPECT_EQ(e[0].thickness, 2u);
             EXPECT_EQ(e[1].thickness, 3u);
             EXPECT_FALSE(e[2].thickness);
             EXPECT_FALSE(e[3].thickness);
             EXPECT_FALSE(e[4].thickness);
             EXPECT_FALSE(e[5].thickness);
         }},
        {"invalid records are dropped by the model's rules",
         R"({"vertices": [{"id": "1"}, {"id": "1"}, {"id": ""}, {"id": "2"}, null],
             "edges": [{"a": "1", "b": "2"}, {"a": "2", "b": "1"}, {"a": "1", "b": "9"}],
             "dirs": [{"id": 1, "vert_id": "2"}, {"id": 1, "vert_id": "1"}, {"id": 0, "vert_id": "1"}],
             "anim_freqs": [{"id": 1, "freq": 0}, {"id": 0, "freq": 1}, {"id": 2, "freq": 1}, {"id": 2, "freq": 3}]})",
         true,
         [](const ModelFileContent& c) {
             // Of the five vertex entries only "1" and "2" stay. Only one of the three edges
             // stays: 2-1 joins the same pair as 1-2, and 1-9 names no vertex. One direction stays
             // out of three, and of the four frequencies only the one with id 2 and freq 1 stays.
             EXPECT_EQ(c.model.vertices().size(), 2u);
             EXPECT_EQ(c.model.edges().size(), 1u);
             EXPECT_EQ(c.model.dirs().size(), 1u);
             ASSERT_EQ(c.model.animFreqs().size(), 1u);
             EXPECT_EQ(c.model.animFreqs()[0].freq.value, 1);
         }},
        {"comments, and a file without anything",
         "// a model\n{ /* nothing [[[ yet */ }", false,
         [](const ModelFileContent& c) {
             // Both comment styles are skipped, brackets inside a comment are not counted as
             // nesting, and an empty object gives an empty model with no view.
             EXPECT_TRUE(c.model.vertices().empty());
             EXPECT_FALSE(c.camera);
             EXPECT_FALSE(c.windowRect);
         }},
        {"camera and window rectangle, missing members read as 0",
         R"({"camera": {"azimuth": 1, "elevation": 2.5, "scale": 30}, "win_rect": {"x": -5, "width": 640.9, "maximized": true}})",
         false,
         [](const ModelFileContent& c) {
             // Members that the text leaves out read as 0. The width 640.9 is truncated to 640,
             // while the camera keeps the fraction in 2.5.
             ASSERT_TRUE(c.camera);
             EXPECT_EQ(*c.camera, (Camera{1, 2.5, 30, 0, 0}));
             ASSERT_TRUE(c.windowRect);
             EXPECT_EQ(*c.windowRect, (WindowRect{-5, 0, 640, 0, true}));
         }},
        {"a camera or rectangle that is not an object is no view",
         R"({"camera": [1, 2, 3], "win_rect": "full screen"})", false,
         [](const ModelFileContent& c) {
             // A camera or rectangle of the wrong JSON kind is ignored and loading continues. A
             // correct object whose member has the wrong kind is refused instead, as the next test
             // shows.
             EXPECT_FALSE(c.camera);
             EXPECT_FALSE(c.windowRect);
         }},
        {"texts in UTF-8 stay, bytes that are not read as Latin-1",
         "{\"vertices\": [{\"id\": \"P\\u00b5 \xE2\x82\xAC\"}, {\"id\": \"Pumpe\xE4\"}, {\"id\": \"Pumpe\xF6\"}, "
         "{\"id\": \"\xED\xA0\x80\"}]}",
         false,
         [](const ModelFileContent& c) {
             // Valid UTF-8 passes through unchanged, including text written as an escape. Each
             // byte that does not start a valid sequence is taken as one Latin-1 character and
             // stored as two UTF-8 bytes; for example, the last id's three bytes become six.
             const VertexList& v = c.model.vertices();
             ASSERT_EQ(v.size(), 4u);
             EXPECT_EQ(v[0].id, "P\xC2\xB5 \xE2\x82\xAC");
             EXPECT_EQ(v[1].id, "Pumpe\xC3\xA4");
             EXPECT_EQ(v[2].id, "Pumpe\xC3\xB6");
             EXPECT_EQ(v[3].id, "\xC3\xAD\xC2\xA0\xC2\x80");
         }},
    };
    // Each case gets its own assertion collector. An exception becomes a failure, so one bad case
    // does not stop the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ExpectAssertions expect;
        try {
            c.check(parseModelFile(c.json));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // A case fails both when it drops records it should not and when it drops none but was
        // expected to.
        EXPECT_EQ(!expect.seen().empty(), c.dropsRecords);
    }
}

TEST(ModelFile, RefusesWhatIsNotAModel) {
    // reason only needs to occur somewhere in the message; errorOf's "(loaded)" marks texts that
    // must load.
    struct Case {
        std::string json;
        std::string reason; // a part of the reason
    };
    // Reasons name the kind of record and its 1-based position, such as "point 2" for the second
    // vertex, and a phasor is placed inside its frequency. Syntax errors carry the reader's "Line"
    // text. Whole numbers above 4294967295 or below −2147483648 are out of range, as are colour
    // values such as 1e300.
    const Case cases[] = {
        {"", "Syntax error"},
        {"{\"vertices\": [}", "Line 1"},
        {"[1, 2]", "does not hold a model"},
        {"null", "does not hold a model"},
        {"\"text\"", "does not hold a model"},
        {R"({"vertices": {"id": "1"}})", "\"vertices\" must be a list"},
        {R"({"edges": 5})", "\"edges\" must be a list"},
        {R"({"vertices": [{"id": "1"}, 7]})", "point 2: an object was expected"},
        {R"({"vertices": [{"id": ["1"]}]})", "point 1: a text was expected"},
        {R"({"vertices": [{"id": "1", "x": "2.5"}]})", "point 1: a quantity must be"},
        {R"({"vertices": [{"id": "1", "x": {"u": "m", "v": "2"}}]})", "point 1: a number was expected"},
        {R"({"vertices": [{"id": "1", "color": [1, "2", 3]}]})", "point 1: a number was expected"},
        {R"({"vertices": [{"id": "1", "color": [1, 2, 1e300]}]})", "out of range"},
        {R"({"dirs": [{"id": "x7", "vert_id": "1"}]})", "direction 1: \"x7\" is not a number"},
        {R"({"dirs": [{"id": "", "vert_id": "1"}]})", "is not a number"},
        {R"({"dirs": [{"id": "4294967296", "vert_id": "1"}]})", "out of range"},
        {R"({"dirs": [{"id": "-2147483649", "vert_id": "1"}]})", "out of range"},
        {R"({"dirs": [{"id": 5e9, "vert_id": "1"}]})", "out of range"},
        {R"({"dirs": [{"id": {}, "vert_id": "1"}]})", "a whole number was expected"},
        {R"({"anim_freqs": [{"id": 1, "freq": 1, "phasors": [{"dir_id": "a"}]}]})",
         "animation frequency 1: phasor 1: \"a\" is not a number"},
        {R"({"anim_freqs": [{"id": 1, "freq": 1, "phasors": {}}]})", "\"phasors\" must be a list"},
        {R"({"anim_freqs": [{"id": 1, "freq": 1, "phasors": [{"dir_id": 1, "amp_type": []}]}]})", "a text was expected"},
        {R"({"camera": {"azimuth": "north"}})", "camera: a number was expected"},
        {R"({"win_rect": {"x": 1e10}})", "window rectangle: a number is out of range"},
        {R"({"win_rect": {"maximized": "yes"}})", "window rectangle: true or false was expected"},
        {nested(300), "nests more than 256 levels"},
        {"{\"a\": \"" + std::string(100000, '[') + "\"}", "(loaded)"}, // brackets in texts do not count
        {"{\"a\": \"\\\"\\\\" + std::string(300, '{') + "\", // [[[\n \"b\": 1}", "(loaded)"}, // nor escaped quotes or comments
    };
    // errorOf runs a second time only to print what was given when the fragment is missing.
    for (const Case& c : cases)
        EXPECT_NE(errorOf(c.json).find(c.reason), std::string::npos)
            << c.json.substr(0, 200) << "\n gave: " << errorOf(c.json);
    // Deep nesting within the limit is only a file without points.
    EXPECT_EQ(errorOf(nested(200)), "(loaded)");
}

// What reading a text gives: the reason it was refused, or the model with its view.
struct Outcome {
    // Empty when content holds the parsed file.
    std::string error;
    // Empty when parsing threw.
    std::optional<ModelFileContent> content;
};

// Takes either reader as a plain function pointer, so both can run on the same text and their
// outcomes compared. Only std::exception is caught, and its message becomes error.
Outcome outcomeOf(ModelFileContent (*parse)(std::string_view), const std::string& text) {
    test::ExpectAssertions dropped; // records the model's rules drop are no failure here
    try {
        return {"", parse(text)};
    } catch (const std::exception& e) {
        return {e.what(), std::nullopt};
    }
}

// The reader over the bytes accepts exactly what JsonCpp's tree reader accepts, with the same
// reasons (line and column included), and reads the same model. The cases are the corners of
// JsonCpp's lenient grammar and of a model file's members.
TEST(ModelFile, ByteReaderReadsExactlyAsTheTreeReader) {
    using namespace std::string_literals;
    // The "s" literals keep bytes after an embedded NUL, which a plain literal would cut off. The
    // list mixes syntax corners, duplicate keys (where the question is which one wins), numbers at
    // the edges of the integer types, both data files and, at the end, deep nesting inside and
    // outside texts and comments.
    const std::string texts[] = {
        "", " ", "{", "}", "[", "{\"a\"", "{\"a\":", "{\"a\" 1}", "{\"a\" /*c*/ : 1}", "{\"a\": 1 /*x*/ \"b\": 2}",
        "{\"\": 1,}", "{\"a\": 1,}", "{\"a\": 1 /* c */ }", "[1,]", "[ /*c*/ ]", "[ ]", "{} trailing junk ]]]",
        "{}\0garbage"s, "\0{}"s, "{\"a\": \"\\u12\"}", "{\"a\": \"\\uD800\"}", "{\"a\": \"\\uD800\\u0041\"}",
        "{\"a\": \"\\uD800xxxxxx\"}", "{\"a\": \"\\uD83D\\uDE00\\u00e9\\/\\b\\f\\n\\r\\t\"}", "{\"a\": \"\\x\"}",
        "{\"a\": \"\\u12G4\"}", "{\"a\": \"unterminated", "{\"a\": \"\\", "{\"a\": 1e999}", "{\"a\": -1e999}",
        "{\"a\": 1e-999}", "{\"a\": -}", "{\"a\": 1.}", "{\"a\": -.5}", "{\"a\": -.5e}", "{\"a\": 1e+}", "{\"a\": 01}",
        "{\"a\": tru}", "{\"a\": nul}", "{\"a\": falsey}", "\r\n{\r\n\"a\":\r\n x}", "\r{\r\r\"a\" x", "{\n\n  \"a\": [1, 2\n  3]}",
        "/* unterminated", "/* c */ /x", "// c\n{}", "// c\r\n{\"vertices\": [] // d\n}", "{'a': 1}",
        "{\"vertices\": 5, \"vertices\": [{\"id\": \"1\"}]}", "{\"vertices\": [{\"id\": \"1\"}], \"vertices\": 5}",
        "{\"vertices\": [{\"id\": []}], \"vertices\": [{\"id\": \"2\"}]}", "{\"vertices\": [7, {\"id\": \"1\"}]}",
        "{\"edges\": {}, \"vertices\": [{\"id\": []}]}", "{\"vertices\": null, \"dirs\": [null]}",
        "{\"camera\": {\"azimuth\": \"x\"}, \"camera\": 1}", "{\"camera\": 1, \"camera\": {\"scale\": 2}}",
        "{\"camera\": {\"azimuth\": \"x\"}, \"vertices\": [3]}", "{\"win_rect\": {\"x\": 1e10}, \"edges\": 5}",
        "{\"vertices\": [{\"id\": \"a\", \"id\": \"b\", \"x\": {\"u\": \"mm\", \"v\": 1, \"v\": 2}}]}",
        "{\"v\\u0065rtices\": [{\"i\\u0064\": \"a\\u0000b\"}]}", "{\"vertices\": [{\"id\": 18446744073709551615}, "
        "{\"id\": 18446744073709551616}, {\"id\": -9223372036854775808}, {\"id\": -9223372036854775809}, "
        "{\"id\": 2147483648}, {\"id\": 1.5e300}, {\"id\": -0}, {\"id\": 0.1}, {\"id\": true}]}",
        "{\"vertices\": [{\"id\": \"a\"}, {\"id\": \"b\"}], \"edges\": [{\"a\": \"a\", \"b\": \"b\", \"thickness\": "
        "2147483648}, {\"a\": \"b\", \"b\": \"a\", \"thickness\": 2147483647.0}]}",
        "{\"dirs\": [{\"id\": 4294967295, \"vert_id\": 1}, {\"id\": 4294967296}]}",
        "{\"anim_freqs\": [{\"id\": 1, \"freq\": 2, \"phasors\": [{\"dir_id\": 1, \"amp_type\": \"acc\", \"amp_acc\": 1}, "
        "{\"dir_id\": 2, \"amp_type\": \"acc\", \"amp_acc\": 1}, {\"dir_id\": 3, \"amp_type\": \"acc\", \"amp_acc\": -0.0}, "
        "{\"dir_id\": 4, \"amp_type\": \"vel\", \"amp_vel\": 1}, 5]}]}",
        "{\"anim_freqs\": [{\"id\": 1, \"freq\": 2, \"phasors\": 3, \"phasors\": []}]}",
        readBytes(modelDataDir() / "golden.zel"), readBytes(modelDataDir() / "lenient.zel"),
        // Nesting: refused wherever it is, before any other reason.
        nested(256), nested(257), "{\"a\": x " + std::string(300, '['), "{} " + std::string(300, '{'),
        "[1] ]]]] " + std::string(260, '['), std::string(257, '[') + std::string(257, ']'),
        "{\"vertices\": [" + std::string(255, '[') + std::string(255, ']') + "]}",
        "{\"vertices\": [" + std::string(300, '[') + "\"unterminated",
        "{\"a\": \"" + std::string(300, '[') + "\", /* [[[ */ \"b\": 1} // " + std::string(300, '['),
    };
    // The error strings must match exactly, including line and column. The ASSERT on presence
    // guards the dereferences below, so tree.content is only read when both readers produced
    // content.
    for (const std::string& text : texts) {
        const Outcome bytes = outcomeOf(parseModelFile, text);
        const Outcome tree = outcomeOf(parseModelFileWithJsonCpp, text);
        SCOPED_TRACE(text.substr(0, 300));
        EXPECT_EQ(bytes.error, tree.error);
        ASSERT_EQ(bytes.content.has_value(), tree.content.has_value());
        if (bytes.content) {
            // Model equality compares quantities after unit conversion, so the units themselves
            // are checked in the round-trip test.
            EXPECT_TRUE(bytes.content->model == tree.content->model);
            EXPECT_EQ(bytes.content->camera, tree.content->camera);
            EXPECT_EQ(bytes.content->windowRect, tree.content->windowRect);
        }
    }
}

// Equal amplitudes of one load are one object; the model cannot tell.
TEST(ModelFile, EqualAmplitudesAreShared) {
    // The two "g" accelerations are equal, while "m/s^2" 1 differs in unit and the velocity
    // differs in type.
    const ModelFileContent c = parseModelFile(R"({"anim_freqs": [{"id": 1, "freq": 2, "phasors": [
        {"dir_id": 1, "amp_type": "acc", "amp_acc": {"u": "g", "v": 1}},
        {"dir_id": 2, "amp_type": "acc", "amp_acc": {"u": "g", "v": 1}},
        {"dir_id": 3, "amp_type": "acc", "amp_acc": {"u": "m/s^2", "v": 1}},
        {"dir_id": 4, "amp_type": "vel", "amp_vel": 1}]}]})");
    const auto& p = c.model.animFreqs().at(0).phasors;
    // These compare shared pointers, so equality means the very same object, not equal values.
    EXPECT_EQ(p.at(1).amp, p.at(2).amp);
    EXPECT_NE(p.at(1).amp, p.at(3).amp);
    EXPECT_NE(p.at(3).amp, p.at(4).amp);
    EXPECT_EQ(p.at(4).amp->type(), AmplitudeType::VELOCITY);
}

// The copy's name "pump.v2.zel" shows that only the last extension is removed to form the document
// name.
TEST(ModelFile, LoadMakesADocumentNamedAfterTheFile) {
    TempDir dir;
    const fs::path path = dir / "pump.v2.zel";
    fs::copy_file(modelDataDir() / "golden.zel", path);
    // The pivot is built in the settings' length unit at load time, so this must be in force
    // before loadModel.
    const LengthUnitSetting mm(LengthUnit::MM);
    const auto rec = loadModel(path.string());
    ASSERT_TRUE(rec);
    const MeshDocument& doc = rec->document;
    EXPECT_EQ(doc.name, "pump.v2");
    EXPECT_EQ(doc.path, path.string());
    // A freshly loaded document has no history and is unmodified. Its current snapshot, named
    // "Open model" with a valid time, holds the same model, and nothing is selected.
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_TRUE(doc.redo.empty());
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.current.name, "Open model");
    EXPECT_TRUE(doc.current.time.IsValid());
    EXPECT_TRUE(doc.current.model == doc.model);
    EXPECT_TRUE(doc.model.selectedVertices().empty());
    EXPECT_EQ(doc.model.pivot().x.unit, LengthUnit::MM);
    EXPECT_EQ(doc.model.pivot().z.value, 0);
    EXPECT_EQ(rec->camera, test::sampleCamera());
    EXPECT_EQ(rec->windowRect, test::sampleWindowRect());
}

// The broken file is 14 characters long, so "Column 15" points just past its end.
TEST(ModelFile, LoadFailuresAreLoggedAndGiveNothing) {
    TempDir dir;
    writeBytes(dir / "broken.zel", "{\"vertices\": [");
    struct Case {
        fs::path path;
        std::string message;
    };
    // Each reason follows the path of its file: several failures can share one message box.
    const Case cases[] = {
        // The system says why a file cannot be read.
        {dir / "missing.zel", "Could not load model:\n" + (dir / "missing.zel").string() +
                                  ": could not read the file: No such file or directory"},
        {dir.path(), "Could not load model:\n" + dir.path().string() + ": could not read the file: Is a directory"},
        {dir / "broken.zel", "Could not load model:\n" + (dir / "broken.zel").string() + ": * Line 1, Column 15"},
        {dir / "n\xc3\xa1zev.zel", "Could not load model:\n" + (dir / "n\xc3\xa1zev.zel").string() + ": could not read the file: No such file or directory"},
    };
    // A fresh LogCapture per case makes sure each failure logs exactly one error. rfind(message,
    // 0) == 0 checks that the error starts with the message, and the system's own wording may
    // follow.
    for (const Case& c : cases) {
        LogCapture log;
        // The file name with non-ASCII UTF-8 bytes must come back unchanged in the message.
        EXPECT_FALSE(loadModel(c.path.string()));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind(c.message, 0), 0u) << log.errors()[0];
    }
}

// ---- Saving ----------------------------------------------------------------------------------

TEST(ModelFile, SavedTextIsPinnedByteForByte) {
    // The sample model, camera and window rectangle must produce exactly the bytes of the golden
    // file.
    const std::string text = modelFileText(test::sampleModel(), test::sampleCamera(), test::sampleWindowRect());
    const fs::path golden = modelDataDir() / "golden.zel";
    // With ZEL_UPDATE_GOLDEN set, the golden file is rewritten first, so the comparison after it
    // passes by construction.
    if (std::getenv("ZEL_UPDATE_GOLDEN"))
        writeBytes(golden, text);
    EXPECT_EQ(text, readBytes(golden));
    // Loading the golden file and saving it again gives the same bytes.
    test::ExpectAssertions none;
    // none must stay empty, so the golden file may hold no record the model drops; otherwise
    // saving again could differ.
    const ModelFileContent c = parseModelFile(readBytes(golden));
    EXPECT_EQ(modelFileText(c.model, c.camera, c.windowRect), text);
    EXPECT_TRUE(none.seen().empty());
}

TEST(ModelFile, TextIsExactlyWhatTheStyledWriterMakesOfTheTree) {
    // The list covers escapes, control bytes, an embedded NUL (kept by the length-5 constructor),
    // multi-byte UTF-8 and byte sequences that are not UTF-8.
    const std::string texts[] = {
        "plain", "a\"b\\c/d", "\b\f\n\r\t", std::string("nul\0x", 5), "\x01\x1f\x7f",
        "\xC2\xB5 \xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF",
        // Not UTF-8 (only made by code, never by loading): still the library's bytes.
        "\xFF", "\xE4" "ab", "x\xC3", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80",
    };
    // The numbers cover negative zero, the smallest subnormal, the largest double, a fraction with
    // no exact binary form and an integer beyond double precision.
    const double numbers[] = {1e-7, 1e20, -0.0, 5e-324, 1.7976931348623157e308, 100, 0.1, 123456789012345678.0, -2.5};
    VertexList vertices;
    AnimFreqList freqs;
    // Ids start at 1 and choose numbers[id % 9]. A braced initializer evaluates left to right, so
    // the type uses the id after id++; for example, the first frequency gets id 1 and type 2 % 4 =
    // 2. The length unit cast from 9 is outside the enumeration on purpose.
    unsigned id = 1;
    for (const std::string& t : texts) {
        const double x = numbers[id % std::size(numbers)];
        vertices.push_back(Vertex{t, {x, LengthUnit::MILS}, {-x, static_cast<LengthUnit>(9)}, {x, LengthUnit::YD}, Color{255, 0, 7}});
        freqs.push_back(AnimFreq{id++, t, {x + 1, FrequencyUnit::CPS}, static_cast<AmplitudeType>(id % 4), {}});
    }
    // A phasor at key 0 and a default phasor at the largest unsigned key check the edges of the
    // direction ids.
    freqs[0].phasors[0] = Phasor{Angle{1e300, AngleUnit::GRAD}, std::make_shared<const VelocityAmp>(Velocity{1, VelocityUnit::IPS})};
    freqs[0].phasors[4294967295u] = Phasor{};
    const EditorMesh model = test::sampleModel().vertices(vertices).animFreqs(freqs);
    const Camera camera{-0.0, 1e-300, 3, 4, 5};
    // The minimum int is written as −2147483647 − 1 because the literal 2147483648 does not fit in
    // int.
    const WindowRect rect{-2147483647 - 1, 2147483647, 0, -1, false};
    // Each of the three models is written both with and without a view, and both versions must
    // match the library's own output.
    for (const EditorMesh& m : {model, test::sampleModel(), EditorMesh()}) {
        EXPECT_EQ(modelFileText(m, camera, rect), Json::StyledWriter().write(modelFileJson(m, camera, rect)));
        EXPECT_EQ(modelFileText(m, std::nullopt, std::nullopt),
                  Json::StyledWriter().write(modelFileJson(m, std::nullopt, std::nullopt)));
    }
}

// The file is written and read back through loadModel, and the model must come back in the same
// order.
TEST(ModelFile, RoundTripKeepsOrderAndEveryUnit) {
    TempDir dir;
    const EditorMesh model = test::sampleModel();
    ASSERT_TRUE(saveModel((dir / "m.zel").string(), model, test::sampleCamera(), test::sampleWindowRect()));
    const auto rec = loadModel((dir / "m.zel").string());
    ASSERT_TRUE(rec);
    const EditorMesh& back = rec->document.model;
    // This equality converts units, so the loops below check that every unit survives as written.
    EXPECT_TRUE(back == model);

    // Equality converts units; the file must keep them as they were.
    ASSERT_EQ(back.vertices().size(), model.vertices().size());
    for (std::size_t i = 0; i < model.vertices().size(); ++i) {
        const Vertex &a = model.vertices()[i], &b = back.vertices()[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.x.unit, b.x.unit);
        EXPECT_EQ(a.y.unit, b.y.unit);
        EXPECT_EQ(a.z.unit, b.z.unit);
    }
    for (std::size_t i = 0; i < model.dirs().size(); ++i) {
        EXPECT_EQ(model.dirs()[i].azim.unit, back.dirs()[i].azim.unit);
        EXPECT_EQ(model.dirs()[i].elev.unit, back.dirs()[i].elev.unit);
    }
    const Frequency oneHz{1, FrequencyUnit::HZ};
    for (std::size_t i = 0; i < model.animFreqs().size(); ++i) {
        const AnimFreq &a = model.animFreqs()[i], &b = back.animFreqs()[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.freq.unit, b.freq.unit);
        for (const auto& [dirId, p] : a.phasors) {
            const Phasor& q = b.phasors.at(dirId);
            if (p.phase) {
                EXPECT_EQ(p.phase->unit, q.phase->unit);
            }
            // A missing type maps to 9, outside the enumeration, so it reaches default, where the
            // loaded amplitude must have no type either. The 1 Hz frequency is only used to read
            // the unit.
            switch (p.amp->type().value_or(static_cast<AmplitudeType>(9))) {
            case AmplitudeType::ACCELERATION:
                EXPECT_EQ(p.amp->acceleration(oneHz)->unit, q.amp->acceleration(oneHz)->unit);
                break;
            case AmplitudeType::VELOCITY:
                EXPECT_EQ(p.amp->velocity(oneHz)->unit, q.amp->velocity(oneHz)->unit);
                break;
            case AmplitudeType::DISPLACEMENT:
                EXPECT_EQ(p.amp->displacement(oneHz)->unit, q.amp->displacement(oneHz)->unit);
                break;
            default: EXPECT_FALSE(q.amp->type());
            }
        }
    }
    EXPECT_EQ(rec->camera, test::sampleCamera());
    EXPECT_EQ(rec->windowRect, test::sampleWindowRect());

    // Without a view the file has none.
    ASSERT_TRUE(saveModel((dir / "bare.zel").string(), model, std::nullopt, std::nullopt));
    const auto bare = loadModel((dir / "bare.zel").string());
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->camera);
    EXPECT_FALSE(bare->windowRect);
}

// Saving through a symbolic link writes the file it points to, keeps the link and keeps the
// target's mode.
TEST(ModelFile, SavingReplacesAFileAndKeepsItsPermissionsAndLinks) {
    TempDir dir;
    const fs::path target = dir / "model.zel";
    writeBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, dir / "link.zel");

    ASSERT_TRUE(saveModel((dir / "link.zel").string(), test::sampleModel(), std::nullopt, std::nullopt));
    EXPECT_TRUE(fs::is_symlink(dir / "link.zel"));
    EXPECT_EQ(readBytes(target), modelFileText(test::sampleModel(), std::nullopt, std::nullopt));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // Masking with 07777 keeps only the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing is left behind but the file and the link.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

namespace {

// Saves over a file holding "old" and expects the save to fail with a reason and the old file
// to stay, with nothing else left in its folder.
void expectSaveFails(const std::string& path, const EditorMesh& model, const std::string& reason) {
    // saveModel must return false and log exactly one error that starts with the fixed heading and
    // contains the system's reason. The save always passes the sample camera and no rectangle.
    LogCapture log;
    EXPECT_FALSE(saveModel(path, model, test::sampleCamera(), std::nullopt)) << path;
    ASSERT_EQ(log.errors().size(), 1u) << path;
    EXPECT_EQ(log.errors()[0].rfind("Could not save model:\n", 0), 0u) << log.errors()[0];
    // An ASSERT failing in this helper returns only from the helper, so the caller's later steps
    // still run.
    EXPECT_NE(log.errors()[0].find(reason), std::string::npos) << log.errors()[0];
}

} // namespace

TEST(ModelFile, SaveFailuresAreReportedAndLeaveTheOldFile) {
    TempDir dir;
    const EditorMesh model = test::sampleModel();

    // A folder that does not exist, and a target that is a folder.
    expectSaveFails((dir / "no" / "such" / "model.zel").string(), model, "No such file or directory");
    // A file inside the folder shows that a failed save leaves the folder's contents alone.
    fs::create_directory(dir / "folder.zel");
    writeBytes(dir / "folder.zel" / "inside", "kept");
    expectSaveFails((dir / "folder.zel").string(), model, "Is a directory");
    EXPECT_EQ(readBytes(dir / "folder.zel" / "inside"), "kept");

    // A folder where no file can be made: permissions stop others, sysfs stops even root.
    fs::path locked = dir / "locked";
    // Root ignores permission bits, so for root the test uses /sys, where file creation fails
    // regardless.
    if (::geteuid() != 0) {
        fs::create_directory(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    } else {
        locked = "/sys";
    }
    expectSaveFails((locked / "zel-test-model.zel").string(), model, "Cannot create a file in the folder");
    // A failed save in a locked folder must not leave a file behind.
    EXPECT_FALSE(fs::exists(locked / "zel-test-model.zel"));

    // A file the user may not write (root may write anything).
    if (::geteuid() != 0) {
        writeBytes(dir / "readonly.zel", "old");
        fs::permissions(dir / "readonly.zel", fs::perms::owner_read);
        expectSaveFails((dir / "readonly.zel").string(), model, "Permission denied");
        EXPECT_EQ(readBytes(dir / "readonly.zel"), "old");
    }

    // A device that fails every write.
    if (fs::exists("/dev/full"))
        expectSaveFails("/dev/full", model, "No space left on device");
}

TEST(ModelFile, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    TempDir dir;
    const fs::path target = dir / "model.zel";
    writeBytes(target, "old");

    // A file size limit makes the write fail after the first kilobyte, as a full disk would.
    struct rlimit old {};
    // The old limit is saved so that it can be put back after the save.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that exceeding the limit makes the write fail with "File too large"
    // instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 1024 bytes is less than the sample model's saved text, so the write fails partway.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    expectSaveFails(target.string(), test::sampleModel(), "File too large");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readBytes(target), "old");
    // One entry means that only the old file remains and no partial temporary file was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ModelFile, AValueJsonCannotCarryFailsTheSaveInsteadOfWritingAnUnreadableFile) {
    TempDir dir;
    const fs::path target = dir / "model.zel";
    writeBytes(target, "old");
    VertexList v = test::sampleModel().vertices();
    // JSON has no infinity, so the save must fail with a reason instead of writing text that
    // cannot be read back.
    v[1].y = Length{std::numeric_limits<double>::infinity(), LengthUnit::MM};
    expectSaveFails(target.string(), test::sampleModel().vertices(v), "not a finite number");
    Camera camera = test::sampleCamera();
    camera.scale = std::numeric_limits<double>::quiet_NaN();
    // This capture only absorbs the error logged by the NaN save, whose message is not checked.
    LogCapture log;
    EXPECT_FALSE(saveModel(target.string(), test::sampleModel(), camera, std::nullopt));
    EXPECT_EQ(readBytes(target), "old");
}

// ---- New documents -------------------------------------------------------------------------

TEST(ModelFile, ANewDocumentIsASquareInTheSettingsLengthUnit) {
    // The new square is built in the unit from the settings, so this must be in force before
    // newDocument.
    const LengthUnitSetting ft(LengthUnit::FT);
    const DocumentRecord rec = newDocument("Model 3");
    EXPECT_EQ(rec.document.name, "Model 3");
    EXPECT_FALSE(rec.document.path);
    EXPECT_FALSE(rec.camera);
    EXPECT_FALSE(rec.windowRect);
    EXPECT_EQ(rec.document.current.name, "New model");
    EXPECT_FALSE(rec.document.modified);

    const EditorMesh& m = rec.document.model;
    // The corners in vertex order run from (1, 1) anticlockwise, at ±1 in feet and on z = 0.
    const double corners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    ASSERT_EQ(m.vertices().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Vertex& v = m.vertices()[i];
        EXPECT_EQ(v.id, std::to_string(i + 1));
        EXPECT_EQ(v.x.unit, LengthUnit::FT);
        EXPECT_EQ(v.x.value, corners[i][0]);
        EXPECT_EQ(v.y.value, corners[i][1]);
        EXPECT_EQ(v.z.unit, LengthUnit::FT);
        EXPECT_EQ(v.z.value, 0);
        EXPECT_FALSE(v.color);
    }
    std::vector<std::string> lines;
    for (const Edge& e : m.edges()) {
        lines.push_back(e.a + "-" + e.b);
        EXPECT_FALSE(e.color || e.thickness);
    }
    // The edges close the square in id order, ending with 4-1.
    EXPECT_EQ(lines, (std::vector<std::string>{"1-2", "2-3", "3-4", "4-1"}));
    EXPECT_TRUE(m.dirs().empty() && m.animFreqs().empty());
    // Unlike the loaded file in mm earlier, a new document's pivot stays in M whatever the setting
    // says.
    EXPECT_EQ(m.pivot().x.unit, LengthUnit::M);
}

TEST(ModelFile, FilterOffersModelFilesAndAllFiles) {
    // The filter is a pair of description and pattern entries, separated by "|" in wxWidgets'
    // wildcard form.
    EXPECT_EQ(modelFileFilter(), "ZEL files (*.zel)|*.zel|All files|*.*");
}
