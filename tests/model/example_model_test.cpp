#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "zel/model/model_file.h"

using namespace zel;

// The model the run script opens must load whole: the loader drops records that break the
// model's rules without a word, so a mistake in the file would only show as missing parts.
TEST(ExampleModel, MotorAndPumpLoadWithEveryRecord) {
    std::ifstream in(ZEL_SOURCE_DIR "/examples/motor_pump.zel");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const ModelFileContent content = parseModelFile(text.str());
    const EditorMesh& m = content.model;
    EXPECT_EQ(m.vertices().size(), 39u);
    EXPECT_EQ(m.edges().size(), 59u);
    EXPECT_EQ(m.dirs().size(), 20u);
    ASSERT_EQ(m.animFreqs().size(), 8u);
    std::set<std::string> sets;
    for (const AnimFreq& f : m.animFreqs()) {
        sets.insert(f.anim_set_id);
        // A phasor for every direction, each with an amplitude and a phase.
        EXPECT_EQ(f.phasors.size(), m.dirs().size()) << f.id;
        for (const auto& [dir, phasor] : f.phasors) {
            EXPECT_TRUE(phasor.phase) << f.id << "/" << dir;
            EXPECT_NE(phasor.amp->type(), std::nullopt) << f.id << "/" << dir;
        }
    }
    EXPECT_EQ(sets, (std::set<std::string>{"Running at 2958 RPM", "Impact test"}));
}
