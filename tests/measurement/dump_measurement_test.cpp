/*
 * Runs the built zel-tool dump-measurement command on files assembled with the test record builder
 * and checks what it writes. dump() redirects standard output and error into files next to the
 * input, reads both back, and parses the output as JSON only when the exit status is 0, so a
 * failed run leaves json null. The tests cover APS, FRESP and ORDA records, the largest double and
 * out-of-range phases written as null, non-finite values written as strings, doubles surviving the
 * text round trip bit for bit, and status 1 with an error message for unsupported or missing
 * files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <json/json.h>
#include <sys/wait.h>

#include "measurement/record_builder.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

using namespace zel::test;

namespace {

// One run's exit status (-1 when the process did not exit normally), captured output and error
// text, and the parsed JSON.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
    Json::Value json;
};

// Reads the whole file in binary mode; if the file cannot be opened, nothing is inserted and the
// result is empty.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs zel-tool dump-measurement on a file holding bytes (or on path, when given).
ToolRun dump(const TempFile& file, const std::string& path = "") {
    const auto out = file.dir() / "out.json";
    const auto err = file.dir() / "err.txt";
    // Every path is wrapped in single quotes for the shell; output and error go to out.json and
    // err.txt in the input file's directory.
    const std::string command = std::string("'") + ZEL_TOOL_PATH + "' dump-measurement '" +
                                (path.empty() ? file.path().string() : path) + "' >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status; WIFEXITED and WEXITSTATUS extract the exit code, and a
    // run ended any other way is recorded as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(out);
    run.err = slurp(err);
    if (run.status == 0) {
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream in(run.out);
        // A parse failure is reported together with the parser's errors and the raw output.
        EXPECT_TRUE(Json::parseFromStream(builder, in, &run.json, &errors)) << errors << run.out;
    }
    return run;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// Doubles whose shortest decimal text needs all 17 digits, or is tiny or huge.
const double AWKWARD[] = {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-300, 5e-324, 1.7976931348623155e308, -0.0};

} // namespace

TEST(DumpMeasurement, WritesApsEntriesWithNullForUndefinedValues) {
    const TempFile file(Rec{.channel = 3, .frequency = 1.0 / 3.0, .a = apsBlockA(6, 3),
                            .data = doubles({0.1, -45})}.bytes() +
                        Rec{.channel = 4, .frequency = 50, .data = doubles({1.7976931348623157e308, 400})}.bytes());
    const ToolRun run = dump(file);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    const Json::Value& j = run.json;
    EXPECT_EQ(j["kind"], "APS");
    EXPECT_EQ(j["records"], 2);
    ASSERT_EQ(j["aps"].size(), 2u);
    const Json::Value& e = j["aps"][0];
    EXPECT_EQ(e["channel"], 3);
    EXPECT_EQ(e["type"], "vel");
    EXPECT_EQ(e["factor"].asDouble(), 1e3);
    EXPECT_EQ(e["unit"], "inch/s");
    EXPECT_EQ(e["amplitude"].asDouble(), 0.1);
    EXPECT_EQ(e["phase"].asDouble(), -45.0);
    EXPECT_EQ(e["frequency"].asDouble(), 1.0 / 3.0);
    // The second record's amplitude 1.7976931348623157e308 and phase 400 both come out as null.
    EXPECT_TRUE(j["aps"][1]["amplitude"].isNull());
    EXPECT_TRUE(j["aps"][1]["phase"].isNull());
    EXPECT_EQ(j["aps"][1]["unit"], "inch/s");
}

TEST(DumpMeasurement, WritesSpectraThatReadBackToTheSameDoubles) {
    std::string data;
    for (double v : AWKWARD)
        data += zel::test::f64(v);
    // Order in the file is 4 re, then 4 im, then 4 coherence: re gets the first four AWKWARD
    // values; im gets AWKWARD[4], -0.0, NaN and infinity; coherence gets -infinity, 0.25, 0.5 and
    // 0.75.
    data += doubles({NaN, INF, -INF, 0.25, 0.5, 0.75});
    // 12 doubles: 4 lines of re, im and coherence.
    const TempFile file(Rec{.channel = 7, .valueCount = 4, .a = frespBlockA(1000, 800, 3),
                            .b = frespBlockB(9, 4), .data = data}.bytes());
    const ToolRun run = dump(file);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json::Value& s = run.json["fresp"][0];
    EXPECT_EQ(run.json["kind"], "FRESP");
    EXPECT_EQ(s["channel"], 7);
    EXPECT_EQ(s["type"], "acc");
    EXPECT_EQ(s["unit"], "inch/s^2");
    // 1.25 equals the 1000 / 800 passed to frespBlockA.
    EXPECT_EQ(s["lineSpacing"].asDouble(), 1.25);
    EXPECT_EQ(s["spectrumMode"], 3);
    ASSERT_EQ(s["re"].size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(s["re"][i].asDouble()), std::bit_cast<std::uint64_t>(AWKWARD[i]));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(s["coherence"][i].asDouble(), 0.25 * i);
    EXPECT_EQ(s["im"][0].asDouble(), AWKWARD[4]);
    // signbit checks that -0.0 kept its sign, which a comparison with 0.0 cannot tell.
    EXPECT_TRUE(std::signbit(s["im"][1].asDouble()));
    // JSON has no NaN and no infinity; they are named in strings, apart from null.
    EXPECT_EQ(s["im"][2], "NaN");
    EXPECT_EQ(s["im"][3], "Infinity");
    EXPECT_EQ(s["coherence"][0], "-Infinity");
}

TEST(DumpMeasurement, WritesOrdaChannels) {
    const TempFile file(Rec{.channel = 2, .frequency = 24.5, .valueCount = 3, .a = ordaBlockA(true, 1, 5, 6),
                            .data = doubles({1.5, 1.7976931348623157e308, 9, 30, 400, 0})}.bytes());
    const ToolRun run = dump(file);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.json["kind"], "ORDA");
    const Json::Value& c = run.json["orda"][0];
    EXPECT_EQ(c["channel"], 2);
    EXPECT_EQ(c["type"], "vel");
    EXPECT_EQ(c["factor"].asDouble(), 1e-6);
    EXPECT_EQ(c["unit"], "m/s");
    EXPECT_EQ(c["frequency"].asDouble(), 24.5);
    ASSERT_EQ(c["orders"].size(), 2u);
    EXPECT_EQ(c["orders"][0].asDouble(), 0.5);
    EXPECT_EQ(c["orders"][1].asDouble(), 1.0);
    EXPECT_EQ(c["amplitudes"][0].asDouble(), 1.5);
    EXPECT_TRUE(c["amplitudes"][1].isNull());
    EXPECT_EQ(c["phases"][0].asDouble(), 30.0);
    EXPECT_TRUE(c["phases"][1].isNull());
}

TEST(DumpMeasurement, PrintsTheErrorAndFailsOnAFileItCannotRead) {
    // A record whose block A is u32(12) is rejected with status 1, no standard output, and a
    // message naming the file.
    const TempFile unsupported(Rec{.a = u32(12)}.bytes());
    const ToolRun bad = dump(unsupported);
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_NE(bad.err.find("File " + unsupported.path().string() + " contains unsupported data"),
              std::string::npos) << bad.err;

    const std::string missing = unsupported.path().string() + "-missing";
    // A path that does not exist gives the open error instead, also with status 1.
    const ToolRun none = dump(unsupported, missing);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("Could not open file " + missing), std::string::npos) << none.err;
}
