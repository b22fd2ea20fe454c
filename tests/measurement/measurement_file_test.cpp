/*
 * Checks how raw measurement bytes become records, and how the kind of a whole file is recognised.
 * The record tests build byte strings with Rec, parse them with readMeasurementRecords, then
 * compare channels and byte slices. They pin down where reading stops (a broken limit, a block
 * length under 4, a length field cut by the end of the file) and when a cut record is still kept,
 * padded with zeros. The file tests work one level up. parseMeasurementFile turns the first
 * record's block A into a MeasurementKind or a MeasurementError. readMeasurementFile reads a path
 * and logs each failure as exactly one wxWidgets error message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measurement/record_builder.h"
#include "support/log_capture.h"
#include "support/temp_files.h"
#include "zel/measurement/measurement_file.h"

using namespace zel;
using namespace zel::test;

namespace {

// Parses a byte string through a copied ByteSlice, so each test can state its input as plain
// bytes.
std::vector<MeasurementRecord> records(const std::string& bytes) {
    return readMeasurementRecords(ByteSlice::copyOf(bytes));
}

// Reduces records to their header channels in order, which is how most tests check which records
// survived and in what sequence.
std::vector<std::uint32_t> channels(const std::vector<MeasurementRecord>& rs) {
    std::vector<std::uint32_t> out;
    for (const MeasurementRecord& r : rs)
        out.push_back(r.header.channel);
    return out;
}

ByteSlice slice(const std::string& s) { return ByteSlice::copyOf(s); }

// Three complete APS records on channels 1, 2 and 3.
std::string threeRecords() {
    std::string out;
    for (std::uint32_t ch = 1; ch <= 3; ++ch)
        out += Rec{.channel = ch, .frequency = 50.0, .a = apsBlockA(7, 4), .data = doubles({1, 2})}.bytes();
    return out;
}

// Builds a record on channel 9 whose block A keeps its 30 APS content bytes while the written
// length field is overridden, so lengths out of range can be tested.
std::string withBlockALength(std::uint32_t length) {
    return Rec{.channel = 9, .a = apsBlockA(7, 4), .blockALength = length}.bytes();
}

} // namespace

TEST(MeasurementRecords, ParsesEveryHeaderFieldAtItsOffset) {
    std::string h = Rec{.channel = 77, .frequency = 12.5, .valueCount = 3, .a = "A", .b = "BB", .c = "CCC",
                        .data = "data"}.bytes();
    // Overwrites bytes the builder leaves zero: a u32 at 0, int64 values at 4 and 12, and u32
    // values at 61 and 127. The last ends at 131, the header's size, so every header field is
    // shown to be read from its own offset.
    h = put(h, 0, u32(0xdeadbeef));
    h = put(h, 4, le<std::int64_t>(-5));
    h = put(h, 12, le<std::int64_t>(1LL << 40));
    h = put(h, 61, u32(61));
    h = put(h, 127, u32(127));
    const std::vector<MeasurementRecord> rs = records(h);
    ASSERT_EQ(rs.size(), 1u);
    const RecordHeader& r = rs[0].header;
    EXPECT_EQ(r.head0, 0xdeadbeefu);
    EXPECT_EQ(r.head4, -5);
    EXPECT_EQ(r.head12, 1LL << 40);
    EXPECT_TRUE(r.hasBlockA && r.hasBlockB && r.hasBlockC);
    EXPECT_EQ(r.frequency, 12.5);
    EXPECT_EQ(r.valueCount, 3u);
    // dataLength comes from the header field at offset 57, which the builder sets to the 4 data
    // bytes.
    EXPECT_EQ(r.dataLength, 4u);
    EXPECT_EQ(r.head61, 61u);
    EXPECT_EQ(r.channel, 77u);
    EXPECT_EQ(r.head127, 127u);
    EXPECT_EQ(rs[0].blockA, slice("A"));
    EXPECT_EQ(rs[0].blockB, slice("BB"));
    EXPECT_EQ(rs[0].blockC, slice("CCC"));
    EXPECT_EQ(rs[0].data, slice("data"));
}

TEST(MeasurementRecords, ReadsThreeCompleteRecordsWhateverShortTailFollows) {
    // Tails of 0, 1 and 130 bytes are all shorter than the 131-byte header, so none of them may
    // add a record or spoil the three before it.
    for (const std::string& tail : {std::string(), std::string(1, '\x7f'), std::string(130, '\x01')}) {
        SCOPED_TRACE(tail.size());
        const std::vector<MeasurementRecord> rs = records(threeRecords() + tail);
        EXPECT_EQ(channels(rs), (std::vector<std::uint32_t>{1, 2, 3}));
        for (const MeasurementRecord& r : rs)
            EXPECT_EQ(r.data, slice(doubles({1, 2})));
    }
}

TEST(MeasurementRecords, EndsAtARecordOverALimitAndKeepsTheRecordsBeforeIt) {
    const std::string good = threeRecords();
    const std::string tooLongBlock = withBlockALength(MAX_BLOCK_LENGTH + 1);
    const std::string tooMuchData = Rec{.channel = 9, .dataLength = MAX_DATA_LENGTH + 1}.bytes();
    // A record that breaks a limit ends reading, even when good records follow it.
    EXPECT_TRUE(records(tooLongBlock + good).empty());
    EXPECT_TRUE(records(tooMuchData + good).empty());
    // Every record from threeRecords has the same size (131 header + 34 block A + 16 data = 181
    // bytes), so two thirds of the 543 bytes are exactly records 1 and 2.
    const std::string firstTwo = good.substr(0, 2 * good.size() / 3);
    EXPECT_EQ(channels(records(firstTwo + tooLongBlock + good)), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(channels(records(firstTwo + tooMuchData)), (std::vector<std::uint32_t>{1, 2}));
}

TEST(MeasurementRecords, TakesTheLargestBlockAndADataLengthTheFileCannotBack) {
    // Block A content of MAX_BLOCK_LENGTH - 4 bytes makes its length field exactly
    // MAX_BLOCK_LENGTH, the largest length accepted.
    const std::string largest = Rec{.channel = 4, .a = std::string(MAX_BLOCK_LENGTH - 4, 'a')}.bytes();
    const std::vector<MeasurementRecord> rs = records(largest);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].blockA.size(), MAX_BLOCK_LENGTH - 4);

    // The record claims 100 MB that a 200-byte file does not hold: it is kept, with zeros for the
    // missing bytes, but only the bytes the file holds are in memory.
    const std::string claims = Rec{.channel = 5, .data = std::string(69, 'd'), .dataLength = MAX_DATA_LENGTH}.bytes();
    // The 131-byte header plus 69 data bytes make 200 bytes. The three records after them are
    // swallowed as that record's data, which is why only channel 5 comes back.
    const std::vector<MeasurementRecord> big = records(claims + threeRecords());
    ASSERT_EQ(channels(big), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(big[0].data.size(), MAX_DATA_LENGTH);
    EXPECT_LE(big[0].data.storedSize(), claims.size() + threeRecords().size());
}

// A block length below 4 cannot even count its own length bytes, and one that the file ends in
// the middle of is no better: reading ends there, and the records before it stay.
TEST(MeasurementRecords, EndsAtABlockLengthBelowFourOrCutByTheEndOfTheFile) {
    const std::string good = threeRecords();
    // A header with the block A flag set but no length field after it.
    const std::string header = Rec{.channel = 9, .a = ""}.header();
    for (const std::string& bad : {withBlockALength(0), withBlockALength(3)}) {
        EXPECT_TRUE(records(bad + good).empty());
        EXPECT_EQ(channels(records(good + bad + good)), (std::vector<std::uint32_t>{1, 2, 3}));
    }
    // The first cut ends before block A's length field; the second ends after 2 of its 4 length
    // bytes.
    for (const std::string& cut : {header, header + std::string("\x08\x00", 2)}) {
        EXPECT_TRUE(records(cut).empty());
        EXPECT_EQ(channels(records(good + cut)), (std::vector<std::uint32_t>{1, 2, 3}));
    }
    // A block length of exactly 4 is an empty block.
    const std::vector<MeasurementRecord> empty = records(Rec{.channel = 9, .a = ""}.bytes() + good);
    EXPECT_EQ(channels(empty), (std::vector<std::uint32_t>{9, 1, 2, 3}));
    EXPECT_TRUE(empty[0].blockA.empty());
}

TEST(MeasurementRecords, DropsAHeaderThatReachesTheEndOfTheFile) {
    const std::string header = Rec{.channel = 6}.header();
    EXPECT_TRUE(records("").empty());
    // One byte short of the 131-byte header.
    EXPECT_TRUE(records(header.substr(0, 130)).empty());
    // A whole header without blocks or data is a whole record; one that announces data the file
    // does not have is dropped.
    EXPECT_EQ(channels(records(header)), (std::vector<std::uint32_t>{6}));
    EXPECT_TRUE(records(Rec{.channel = 6, .dataLength = 16}.header()).empty());
    EXPECT_EQ(channels(records(threeRecords() + Rec{.channel = 6, .dataLength = 16}.header())),
              (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(MeasurementRecords, KeepsARecordCutShortWithZerosAndEndsAfterIt) {
    const std::string whole = Rec{.channel = 8, .a = apsBlockA(8, 6), .data = doubles({3.5, 10})}.bytes();
    // The whole record is 181 bytes. Cutting 5 leaves 11 of the 16 data bytes: the first double
    // and 3 bytes of the second, followed by 5 zeros.
    const std::vector<MeasurementRecord> rs = records(threeRecords() + whole.substr(0, whole.size() - 5));
    ASSERT_EQ(channels(rs), (std::vector<std::uint32_t>{1, 2, 3, 8}));
    EXPECT_EQ(rs[3].data.size(), 16u);
    EXPECT_EQ(rs[3].data, slice(doubles({3.5}) + f64(10).substr(0, 3) + std::string(5, '\0')));

    // Cut inside block A: the block is padded with zeros and the data is all zeros.
    const std::string cutInA = whole.substr(0, 131 + 4 + 10);
    const std::vector<MeasurementRecord> inA = records(cutInA);
    ASSERT_EQ(inA.size(), 1u);
    EXPECT_EQ(inA[0].blockA, slice(apsBlockA(8, 6).substr(0, 10) + std::string(20, '\0')));
    EXPECT_EQ(inA[0].data, slice(std::string(16, '\0')));

    // Cut inside block A when a block B follows: B's length is missing, which ends reading
    // before this record.
    const std::string withB = Rec{.channel = 8, .a = apsBlockA(8, 6), .b = "b"}.bytes();
    EXPECT_EQ(channels(records(threeRecords() + withB.substr(0, 131 + 4 + 10))),
              (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(MeasurementFile, RecognisesTheKindFromBlockAOfTheFirstRecord) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<MeasurementKind> kind;
        std::optional<MeasurementError> error;
    };
    const std::string later = threeRecords();
    // The first u32 of block A selects the kind: 9 is ORDA, 10 is APS (as apsBlockA writes) and 11
    // is FRESP (as frespBlockA writes). Only the first record is looked at, so the APS records
    // after code 12 do not help. A block A of 1 or 3 bytes is too short to hold the code.
    const Case cases[] = {
        {"empty", "", {}, MeasurementError::UNREADABLE},
        {"first over a limit", withBlockALength(MAX_BLOCK_LENGTH + 1) + later, {}, MeasurementError::UNREADABLE},
        {"no block A", Rec{}.bytes() + later, {}, MeasurementError::UNRECOGNIZED},
        {"empty block A", Rec{.a = ""}.bytes() + later, {}, MeasurementError::UNRECOGNIZED},
        {"1 byte", Rec{.a = "\x0a"}.bytes(), {}, MeasurementError::UNSUPPORTED},
        {"3 bytes", Rec{.a = std::string("\x0a\0\0", 3)}.bytes(), {}, MeasurementError::UNSUPPORTED},
        {"code 12", Rec{.a = u32(12)}.bytes() + later, {}, MeasurementError::UNSUPPORTED},
        {"code 8", Rec{.a = u32(8)}.bytes(), {}, MeasurementError::UNSUPPORTED},
        {"ORDA", Rec{.a = u32(9)}.bytes(), MeasurementKind::ORDA, {}},
        {"APS", later, MeasurementKind::APS, {}},
        {"FRESP", Rec{.a = frespBlockA(100, 10)}.bytes(), MeasurementKind::FRESP, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseMeasurementFile(ByteSlice::copyOf(c.bytes));
        if (c.kind) {
            ASSERT_TRUE(std::holds_alternative<MeasurementFile>(parsed));
            EXPECT_EQ(std::get<MeasurementFile>(parsed).kind, *c.kind);
        } else {
            ASSERT_TRUE(std::holds_alternative<MeasurementError>(parsed));
            EXPECT_EQ(std::get<MeasurementError>(parsed), *c.error);
        }
    }
}

TEST(MeasurementFile, ReportsEachFailureWithThePathAsAnError) {
    const TempFile empty("");
    const TempFile noBlockA(Rec{}.bytes());
    const TempFile unsupported(Rec{.a = u32(12)}.bytes());
    // A directory path fails the same way as an empty file, and a missing path logs the open
    // failure together with the system's reason.
    const std::pair<wxString, wxString> cases[] = {
        {empty.wxPath(), "File %s could not be read properly"},
        {noBlockA.wxPath(), "Could not recognize the data in file %s"},
        {unsupported.wxPath(), "File %s contains unsupported data"},
        {empty.wxPath() + "-missing", "Could not open file %s: No such file or directory"},
        {empty.dir().string(), "File %s could not be read properly"},
    };
    for (const auto& [path, text] : cases) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_FALSE(readMeasurementFile(path));
        // Each failure logs exactly one message, at error level, with the path exactly as given.
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_EQ(log.messages[0].first, wxLOG_Error);
        EXPECT_EQ(log.messages[0].second, wxString::Format(text, path));
    }
}

TEST(MeasurementFile, ReadsAFileWhoseNameIsNotAscii) {
    // The name is given as UTF-8 bytes and wxPath converts it with FromUTF8, so the read goes
    // through a non-ASCII wxString path.
    const TempFile file(threeRecords(), "m\xC4\x9B\xC5\x99\x65n\xC3\xAD.aps");
    LogCapture log;
    const std::optional<MeasurementFile> read = readMeasurementFile(file.wxPath());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, MeasurementKind::APS);
    EXPECT_EQ(channels(read->records), (std::vector<std::uint32_t>{1, 2, 3}));
    // A successful read logs nothing.
    EXPECT_TRUE(log.messages.empty());
}
