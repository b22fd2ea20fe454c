/*
 * Checks that VertexNameIndex maps each vertex id to its position in the list. Names that are
 * absent, repeated or looked up in an empty list are covered too.
 */
#include <string>

#include <gtest/gtest.h>

#include "zel/model/vertex_name_index.h"

using namespace zel;

namespace {
Vertex named(std::string name) {
    Vertex v;
    v.id = std::move(name);
    return v;
}
} // namespace

TEST(VertexNameIndex, FindsEveryPointOfALargeListAndNothingElse) {
    VertexList vertices;
    for (int i = 0; i < 5000; ++i)
        vertices.push_back(named("P" + std::to_string(i)));
    vertices.push_back(named("Čerpadlo"));
    vertices.push_back(named(""));
    const VertexNameIndex index(vertices);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        ASSERT_EQ(index.find(vertices[i].id), i) << vertices[i].id;
    // Each missing name is a near miss of a present one: a new number, another case, a sign
    // without its diacritic, or a lone space.
    for (const char* missing : {"P5000", "p1", "P-1", "Cerpadlo", " "})
        EXPECT_EQ(index.find(missing), std::nullopt) << missing;
}

TEST(VertexNameIndex, KeepsTheFirstOfARepeatedNameAndFindsNothingInAnEmptyList) {
    const VertexList vertices{named("A"), named("B"), named("A")};
    EXPECT_EQ(VertexNameIndex(vertices).find("A"), 0u);
    EXPECT_EQ(VertexNameIndex(VertexList()).find("A"), std::nullopt);
}
