/*
 * Tests ByteReader's little-endian reads, ByteSlice, whose reported size can exceed the bytes it
 * stores, and PackedDoubles over such a slice. Plain reads give nothing unless the whole value
 * fits, while the OrZero reads fill the bytes past the end with zeros. Offsets up to the size_t
 * maximum are included so that reads far past the end are shown to still give nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "zel/measurement/byte_reader.h"
#include "zel/measurement/byte_slice.h"
#include "zel/measurement/packed_doubles.h"

using namespace zel;

namespace {
constexpr std::size_t HUGE_OFFSET = std::numeric_limits<std::size_t>::max();
// Ten bytes, with 0xff at offsets 8 and 9 so that sign and zero filling show in the results.
const std::vector<std::uint8_t> BYTES{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xff, 0xff};
} // namespace

TEST(ByteReader, ReadsLittleEndianValuesAtOffsets) {
    const ByteReader r(BYTES);
    EXPECT_EQ(r.readU8(9), 0xff);
    EXPECT_EQ(r.readU32LE(0), 0x04030201u);
    // Bytes 6..9 are 07 08 ff ff, so the signed value is negative.
    EXPECT_EQ(r.readI32LE(6), std::int32_t(0xffff0807));
    EXPECT_EQ(r.readI64LE(0), 0x0807060504030201);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*r.readF64LE(2)), 0xffff080706050403u);
    EXPECT_EQ(r.readF32LE(1), std::bit_cast<float>(std::uint32_t{0x05040302}));
}

TEST(ByteReader, GivesNothingForAValueThatDoesNotFitWhateverTheOffset) {
    const ByteReader r(BYTES);
    for (std::size_t offset : {std::size_t{7}, std::size_t{10}, std::size_t{11}, HUGE_OFFSET - 2, HUGE_OFFSET}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(r.readU32LE(offset));
        EXPECT_FALSE(r.readF64LE(offset));
        // At offset 7 only 08 ff ff exist; the zero-filling read puts them in the low bytes as
        // 0x00ffff08, and any offset at or past the end reads 0.
        EXPECT_EQ(r.readU32LEOrZero(offset), offset == 7 ? 0x00ffff08u : 0u);
    }
    EXPECT_FALSE(r.readU8(10));
    EXPECT_FALSE(ByteReader().readU8(0));
    EXPECT_EQ(ByteReader().readF64LEOrZero(0), 0.0);
}

TEST(ByteReader, ZeroFillsTheBytesPastTheEnd) {
    const ByteReader r(BYTES);
    // From offset 4 six bytes remain (05 06 07 08 ff ff); the two missing high bytes read as zero.
    EXPECT_EQ(r.readI64LEOrZero(4), 0x0000ffff08070605);
    EXPECT_EQ(r.readU8OrZero(10), 0);
    EXPECT_EQ(r.readU32LEOrZero(9), 0xffu);
}

TEST(ByteReader, CursorTakesWhatIsThereAndStopsAtTheEnd) {
    ByteReader r(BYTES);
    // The take calls advance a cursor: 4 bytes, then 3, leaving 3, too few for a u32. After that
    // failed take the reader still reports atEnd.
    EXPECT_EQ(r.takeU32LE(), 0x04030201u);
    EXPECT_EQ(r.takeUpTo(3).size(), 3u);
    EXPECT_EQ(r.remaining(), 3u);
    EXPECT_FALSE(r.takeU32LE());
    EXPECT_TRUE(r.atEnd());
    EXPECT_TRUE(r.takeUpTo(HUGE_OFFSET).empty());
}

TEST(ByteSlice, SubSlicesKeepTheZerosPastTheStoredBytes) {
    // copyOf stores 10 bytes; resized(16) reports 16, the last six reading as zeros without being
    // stored.
    const ByteSlice s = ByteSlice::copyOf(BYTES).resized(16);
    EXPECT_EQ(s.size(), 16u);
    EXPECT_EQ(s.storedSize(), 10u);
    // sub clips the length to what is left: from 8 only 8 bytes remain, 2 of them stored.
    const ByteSlice tail = s.sub(8, 100);
    EXPECT_EQ(tail.size(), 8u);
    EXPECT_EQ(tail.storedSize(), 2u);
    EXPECT_EQ(s.sub(12, 4).storedSize(), 0u);
    EXPECT_EQ(s.sub(HUGE_OFFSET, HUGE_OFFSET).size(), 0u);
    // Equality counts the zeros after the stored bytes.
    EXPECT_EQ(tail, ByteSlice::copyOf(std::vector<std::uint8_t>{0xff, 0xff, 0, 0, 0, 0, 0, 0}));
    EXPECT_NE(tail, ByteSlice::copyOf(std::vector<std::uint8_t>{0xff, 0xff, 0, 0, 0, 0, 0, 1}));
}

TEST(PackedDoubles, ReadsEachDoubleAndZerosPastTheStoredBytes) {
    std::vector<std::uint8_t> bytes(20);
    const double a = 0.1, b = -2.5e300;
    std::memcpy(bytes.data(), &a, 8);
    std::memcpy(bytes.data() + 8, &b, 8);
    bytes[16] = 0x01; // the low byte of the third double; the rest is missing
    // resized(24) gives three whole doubles, the third being 0x01 followed by zeros; index 3 lies
    // past the size and reads 0.0.
    const PackedDoubles d(ByteSlice::copyOf(bytes).resized(24));
    EXPECT_EQ(d.toVector(), (std::vector<double>{a, b, std::bit_cast<double>(std::uint64_t{1})}));
    EXPECT_EQ(d[3], 0.0);
}
