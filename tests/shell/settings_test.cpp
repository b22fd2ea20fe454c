/*
 * Checks that a Settings record survives a trip through a wxFileConfig: readSettings fills a
 * record from INI text and writeSettings writes one back. The helpers turn INI strings into
 * configurations and configurations back into text, so each test can start from literal text and
 * check either the parsed fields or the keys written. Bad, missing or unknown values keep the
 * defaults rather than failing. Writing also removes stale recent files and window groups. Reading
 * leaves the configuration's path and variable expansion as they were, and expands no variables in
 * the texts it returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/utils.h>

#include "zel/shell/settings.h"

// Readable failure messages: texts as texts, whole records as the INI text they write.
void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_string() << '"'; }

namespace zel {

// Found by gtest through the zel namespace. It renders the record by writing it into a
// configuration built with empty names and saving that as text. lgo is appended by hand because
// writeSettings does not write it, as the round-trip test shows.
void PrintTo(const Settings& s, std::ostream* os) {
    wxFileConfig config{wxString(), wxString(), wxString(), wxString(), 0};
    writeSettings(config, s);
    wxStringOutputStream out;
    config.Save(out);
    *os << "\n" << out.GetString().utf8_string() << "lgo=" << s.lgo << "\n";
}

namespace {

// Parses INI text through the stream constructor, so a test can begin from a literal text and no
// file is read.
std::unique_ptr<wxFileConfig> configFrom(const wxString& ini) {
    wxStringInputStream in(ini);
    return std::make_unique<wxFileConfig>(in);
}

// Saves the configuration as INI text, for parsing again or for searching what was written.
wxString iniText(wxFileConfig& config) {
    wxStringOutputStream out;
    config.Save(out);
    return out.GetString();
}

// The configuration built here lives until the end of the full expression, so readSettings always
// reads a live object.
Settings readFrom(const wxString& ini) { return readSettings(*configFrom(ini)); }

// Writes into an empty configuration and parses the text again, as the program does between runs.
Settings roundTrip(const Settings& s) {
    // Starting from empty text means no earlier key can fill in for one that writeSettings forgot.
    // Parsing the saved text again, instead of reading written directly, also checks quoting and
    // escaping in the text form.
    auto written = configFrom("");
    writeSettings(*written, s);
    return readFrom(iniText(*written));
}

// Every field gets a value that differs from its default, so a field that is not written or not
// read shows up as a difference. The texts mix non-ASCII, backslashes and quotes, spaces at both
// ends, and the characters $ ; = and #, and one window has a negative x.
Settings everythingChanged() {
    Settings s;
    s.lengthUnit = LengthUnit::IN;
    s.angleUnit = AngleUnit::GRAD;
    s.ratioUnit = RatioUnit::RATIO;
    s.accelerationUnit = AccelerationUnit::G;
    s.velocityUnit = VelocityUnit::IPS;
    s.displacementUnit = LengthUnit::MILS;
    s.frequencyUnit = FrequencyUnit::RPM;
    s.vertexNormalColor = {1, 2, 3};
    s.gridColor = {10, 20, 30};
    s.plotAxisColor = {255, 254, 253};
    s.vertexSize = 6.25;
    s.vertexStyle = Settings::VertexStyle::SQUARE;
    s.edgeThickness = 3;
    s.dirLength = 0.1;
    // A value with no short decimal form, so writing it with too few digits would change it after
    // reading.
    s.axesLength = 1.0 / 3.0;
    s.labelFontSize = 14;
    s.renderStyle = Settings::RenderStyle::FAST;
    s.animationFps = 60;
    s.captureFps = 25;
    s.animationPeriod = Time{2.5, TimeUnit::S};
    s.maxSplitCount = 4;
    s.language = "cs";
    s.allowTranslationsFromFile = false;
    s.windowRects["main"] = {10, 20, 800, 600, true};
    s.windowRects["points"] = {-5, 0, 300, 200, false};
    s.lastSaveDir = "/home/jan/modely";
    s.lastOpenDir = wxString::FromUTF8("/home/jan/m\xC4\x9B\xC5\x99" "en\xC3\xAD");
    s.lastImportDir = "C:\\data\\\"quoted\"";
    s.lastScreenshotSaveDir = "  leading and trailing spaces  ";
    s.recentFiles = {"/a/pump.zel", "/b/$HOME/odd;name=x.zel", "/c/#hash.zel"};
    s.showToolbar = false;
    return s;
}

// The whole record is compared with Settings{}, and then a few defaults are pinned by value, so a
// change to a default also shows up here.
TEST(Settings, AnEmptyConfigurationGivesTheDefaults) {
    EXPECT_EQ(readFrom(""), Settings{});
    const Settings s = readFrom("");
    EXPECT_EQ(s.frequencyUnit, FrequencyUnit::HZ);
    EXPECT_EQ(s.displacementUnit, LengthUnit::UM);
    EXPECT_EQ(s.gridColor, (Color{208, 208, 208}));
    EXPECT_EQ(s.animationPeriod.value, 1.0);
    EXPECT_EQ(s.animationPeriod.unit, TimeUnit::S);
    EXPECT_TRUE(s.allowTranslationsFromFile);
    EXPECT_TRUE(s.windowRects.empty());
    EXPECT_TRUE(s.recentFiles.empty());
}

// lgo is read from a top-level key but is never written: a record with lgo=1 comes back with 0,
// while the text lgo=1 reads as 1.
TEST(Settings, EveryFieldButTheLogoSurvivesWritingAndReading) {
    const Settings s = everythingChanged();
    EXPECT_EQ(roundTrip(s), s);

    Settings withLogo = s;
    withLogo.lgo = 1;
    EXPECT_EQ(roundTrip(withLogo).lgo, 0);
    EXPECT_EQ(readFrom("lgo=1\n").lgo, 1);
}

// Each case pairs an INI text with a check on one field. Only the exact lower-case file texts
// select a unit. Other case, other spellings and empty values keep the default: "RPM" gives HZ and
// "ips" gives M_S, while IPS is written as "inch/s" and PERCENT as "percent".
TEST(Settings, UnitTextsParseByTheirFileNames) {
    struct Case {
        const char* ini;
        bool (*check)(const Settings&);
    };
    const Case cases[] = {
        {"[units]\nfrequency=cps\n", [](const Settings& s) { return s.frequencyUnit == FrequencyUnit::HZ; }},
        {"[units]\nfrequency=rpm\n", [](const Settings& s) { return s.frequencyUnit == FrequencyUnit::RPM; }},
        {"[units]\nfrequency=RPM\n", [](const Settings& s) { return s.frequencyUnit == FrequencyUnit::HZ; }},
        {"[units]\nratio=1\n", [](const Settings& s) { return s.ratioUnit == RatioUnit::RATIO; }},
        {"[units]\nratio=percent\n", [](const Settings& s) { return s.ratioUnit == RatioUnit::PERCENT; }},
        {"[units]\nratio=%\n", [](const Settings& s) { return s.ratioUnit == RatioUnit::RATIO; }},
        {"[units]\ndisplacement=mm\n", [](const Settings& s) { return s.displacementUnit == LengthUnit::MM; }},
        {"[units]\nlength=furlong\n", [](const Settings& s) { return s.lengthUnit == LengthUnit::M; }},
        {"[units]\nangle=\n", [](const Settings& s) { return s.angleUnit == AngleUnit::RAD; }},
        {"[units]\nacceleration=m/s^2\n",
         [](const Settings& s) { return s.accelerationUnit == AccelerationUnit::M_S2; }},
        {"[units]\nacceleration=inch/s^2\n",
         [](const Settings& s) { return s.accelerationUnit == AccelerationUnit::INCH_S2; }},
        {"[units]\nvelocity=inch/s\n", [](const Settings& s) { return s.velocityUnit == VelocityUnit::IPS; }},
        {"[units]\nvelocity=ips\n", [](const Settings& s) { return s.velocityUnit == VelocityUnit::M_S; }},
    };
    // The INI text is streamed into each failure, so the failing case is named in the report.
    for (const Case& c : cases)
        EXPECT_TRUE(c.check(readFrom(c.ini))) << c.ini;
}

TEST(Settings, AColourChangesOnlyWhenAllThreeComponentsAreThere) {
    // With b missing, or with a b that is not a number, the colour keeps its default of 208 for
    // each component, and r and g are not applied on their own.
    EXPECT_EQ(readFrom("[colors/grid]\nr=10\ng=20\n").gridColor, (Color{208, 208, 208}));
    EXPECT_EQ(readFrom("[colors/grid]\nr=10\ng=20\nb=oops\n").gridColor, (Color{208, 208, 208}));
    EXPECT_EQ(readFrom("[colors/grid]\nr=10\ng=20\nb=30\n").gridColor, (Color{10, 20, 30}));
    // Only the low 8 bits of each number count.
    EXPECT_EQ(readFrom("[colors/axes]\nr=256\ng=-1\nb=513\n").axesColor, (Color{0, 255, 1}));
    // Components of one colour do not complete another.
    EXPECT_EQ(readFrom("[colors/vertices/normal]\nr=1\ng=2\n[colors/vertices/select]\nb=3\n").vertexNormalColor,
              (Color{100, 100, 100}));
}

// Styles parse only from their exact lower-case names. "Square", the number "2" and "pretty" all
// keep the defaults CIRCLE and NICE.
TEST(Settings, StyleTextsOutsideTheirNamesKeepTheDefault) {
    EXPECT_EQ(readFrom("[render]\nvertex_style=cross\nstyle=fast\n").vertexStyle, Settings::VertexStyle::CROSS);
    EXPECT_EQ(readFrom("[render]\nstyle=fast\n").renderStyle, Settings::RenderStyle::FAST);
    EXPECT_EQ(readFrom("[render]\nvertex_style=Square\n").vertexStyle, Settings::VertexStyle::CIRCLE);
    EXPECT_EQ(readFrom("[render]\nvertex_style=2\n").vertexStyle, Settings::VertexStyle::CIRCLE);
    EXPECT_EQ(readFrom("[render]\nstyle=pretty\n").renderStyle, Settings::RenderStyle::NICE);

    // A vertex style with no name is not written as a number: the existing "cross" entry is left
    // as it was.
    Settings odd;
    odd.vertexStyle = static_cast<Settings::VertexStyle>(7);
    auto config = configFrom("[render]\nvertex_style=cross\n");
    writeSettings(*config, odd);
    EXPECT_EQ(config->Read("render/vertex_style", ""), "cross");
}

// 500 ms is written as "0.5" and comes back as 0.5 in seconds, whatever unit the period had when
// it was written.
TEST(Settings, ThePeriodIsStoredInSeconds) {
    Settings s;
    s.animationPeriod = Time{500, TimeUnit::MS};
    auto config = configFrom("");
    writeSettings(*config, s);
    EXPECT_EQ(config->Read("animation/period", ""), "0.5");
    const Settings back = readSettings(*config);
    EXPECT_EQ(back.animationPeriod.value, 0.5);
    EXPECT_EQ(back.animationPeriod.unit, TimeUnit::S);
}

// Values the field cannot hold count as missing and keep the defaults: a too-large int, a
// non-integer for an int field, NaN, infinity, 1e400 (too large for a double) and text. " 12 "
// still reads as 12, and 12.5 is accepted for a double field.
TEST(Settings, NumbersTheFieldCannotHoldCountAsMissing) {
    const Settings s = readFrom("[animation]\nfps=99999999999\ncapture_fps= 12 \nperiod=nan\n"
                                "[render]\nvertex_size=inf\nedge_thickness=2.5\ndir_length=1e400\n"
                                "axes_length=12.5\nlabel_font_size=x\n");
    EXPECT_EQ(s.animationFps, 30);
    EXPECT_EQ(s.captureFps, 12);
    EXPECT_EQ(s.animationPeriod.value, 1.0);
    EXPECT_EQ(s.vertexSize, 4.0);
    EXPECT_EQ(s.edgeThickness, 1);
    EXPECT_EQ(s.dirLength, 25.0);
    EXPECT_EQ(s.axesLength, 12.5);
    EXPECT_EQ(s.labelFontSize, 11);
}

// "0", "false" and "FALSE" read as false. Any other text, such as "maybe", reads as true.
TEST(Settings, BooleansReadInTheConfigurationsFormatAndAsWords) {
    EXPECT_FALSE(readFrom("show_toolbar=0\n").showToolbar);
    EXPECT_FALSE(readFrom("show_toolbar=false\n").showToolbar);
    EXPECT_FALSE(readFrom("allow_translations_from_file=FALSE\n").allowTranslationsFromFile);
    EXPECT_TRUE(readFrom("show_toolbar=maybe\n").showToolbar);
    EXPECT_TRUE(readFrom("[window_rects/main]\nmax=true\n").windowRects.at("main").maximized);
}

// file_N keys are read from 0 upwards and reading stops at the first missing number, so file_2 is
// ignored without file_1. No more than ten are read, even when file_10 exists.
TEST(Settings, RecentFilesStopAtTheFirstGap) {
    const Settings s = readFrom("[recent_files]\nfile_0=/a.zel\nfile_2=/c.zel\n");
    ASSERT_EQ(s.recentFiles.size(), 1u);
    EXPECT_EQ(s.recentFiles[0], "/a.zel");

    wxString eleven = "[recent_files]\n";
    for (int i = 0; i <= 10; ++i)
        eleven += wxString::Format("file_%d=/m%d.zel\n", i, i);
    const Settings many = readFrom(eleven);
    ASSERT_EQ(many.recentFiles.size(), 10u);
    EXPECT_EQ(many.recentFiles[9], "/m9.zel");
}

// Only the first ten of twelve are written. Earlier keys above the written range, here file_11 and
// file_12, are removed too.
TEST(Settings, AtMostTenRecentFilesAreWrittenAndOldOnesGo) {
    Settings s;
    for (int i = 0; i < 12; ++i)
        s.recentFiles.push_back(wxString::Format("/m%d.zel", i));
    auto config = configFrom("[recent_files]\nfile_11=/stale.zel\nfile_12=/stale.zel\n");
    writeSettings(*config, s);
    EXPECT_EQ(config->Read("recent_files/file_9", ""), "/m9.zel");
    EXPECT_FALSE(config->HasEntry("recent_files/file_10"));
    EXPECT_FALSE(config->HasEntry("recent_files/file_11"));
    EXPECT_FALSE(config->HasEntry("recent_files/file_12"));

    // A second write with one file must remove file_1 to file_9 from the first write, or ten files
    // would be read back.
    s.recentFiles = {"/only.zel"};
    writeSettings(*config, s);
    EXPECT_EQ(readSettings(*config).recentFiles, std::vector<wxString>{"/only.zel"});
}

// A missing x, y, w or h becomes -1 and a missing max becomes false. A group name with a space is
// kept as it is as the map key.
TEST(Settings, WindowPlacementsDefaultMissingEntriesAndComeBackByName) {
    const Settings s = readFrom("[window_rects/main]\nx=5\nw=640\n[window_rects/Points table]\nx=1\ny=2\nw=3\nh=4\nmax=1\n");
    ASSERT_EQ(s.windowRects.size(), 2u);
    EXPECT_EQ(s.windowRects.at("main"), (WindowRect{5, -1, 640, -1, false}));
    EXPECT_EQ(s.windowRects.at("Points table"), (WindowRect{1, 2, 3, 4, true}));
}

// Reading is relative to the current path: from /other there are no window groups. The path is
// restored afterwards, and variable expansion is left on after reading, although the texts read
// are not expanded.
TEST(Settings, ReadingLeavesTheConfigurationAsItWas) {
    auto config = configFrom("[window_rects/main]\nx=5\n[other]\nkey=1\n");
    config->SetPath("/other");
    const Settings fromOther = readSettings(*config);
    EXPECT_TRUE(fromOther.windowRects.empty());
    EXPECT_EQ(config->GetPath(), "/other");
    config->SetPath("/");
    EXPECT_EQ(readSettings(*config).windowRects.size(), 1u);
    EXPECT_EQ(config->GetPath(), "");
    EXPECT_TRUE(config->IsExpandingEnvVars());
    // The baseline that follows: the group is missing before reading, and reading does not create
    // it.
    EXPECT_FALSE(configFrom("x=1\n")->HasGroup("window_rects"));
    auto plain = configFrom("x=1\n");
    readSettings(*plain);
    EXPECT_FALSE(plain->HasGroup("window_rects"));
}

// An empty map removes the whole window group, so no trace of the old placements stays in the
// saved text.
TEST(Settings, AnEmptyWindowMapRemovesEveryPlacement) {
    auto config = configFrom("[window_rects/main]\nx=5\ny=6\nw=7\nh=8\nmax=0\n[window_rects/old]\nx=1\n");
    writeSettings(*config, Settings{});
    EXPECT_FALSE(config->HasGroup("window_rects"));
    EXPECT_FALSE(iniText(*config).Contains("window_rects"));
}

// "..", a key with "/" and an empty key would land in some other group or in none, so they are
// skipped. No entry reaches the root, and only "main" comes back.
TEST(Settings, WindowKeysThatCannotComeBackAreNotWritten) {
    Settings s;
    s.windowRects["main"] = {1, 2, 3, 4, false};
    s.windowRects[".."] = {9, 9, 9, 9, true};
    s.windowRects["a/b"] = {9, 9, 9, 9, true};
    s.windowRects[""] = {9, 9, 9, 9, true};
    auto config = configFrom("");
    writeSettings(*config, s);
    EXPECT_FALSE(config->HasEntry("x"));
    const Settings back = readSettings(*config);
    ASSERT_EQ(back.windowRects.size(), 1u);
    EXPECT_EQ(back.windowRects.at("main"), (WindowRect{1, 2, 3, 4, false}));
}

// The variable really is set, so an expansion would change the text. Both the $NAME and the
// ${NAME} forms come back as written.
TEST(Settings, TextsComeBackLiterallyWithoutExpandingVariables) {
    wxSetEnv("ZEL_TEST_VARIABLE", "expanded");
    const Settings s = readFrom("last_open_dir=/data/$ZEL_TEST_VARIABLE/x\n"
                                "[recent_files]\nfile_0=${ZEL_TEST_VARIABLE}.zel\n");
    EXPECT_EQ(s.lastOpenDir, "/data/$ZEL_TEST_VARIABLE/x");
    EXPECT_EQ(s.recentFiles.at(0), "${ZEL_TEST_VARIABLE}.zel");
}

} // namespace
} // namespace zel
