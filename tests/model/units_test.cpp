#include <gtest/gtest.h>

#include "zel/model/units.h"

using namespace zel;

TEST(Quant, SmokeOneMetreEqualsThousandMillimetres) {
    EXPECT_EQ(Length(1, LengthUnit::M), Length(1000, LengthUnit::MM));
}
