#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include <wx/string.h>

#include "zel/measurement/byte_slice.h"

namespace zel {

// The fixed part at the start of every record. The head* fields are kept as read; nothing here
// gives them a meaning.
struct RecordHeader {
    std::uint32_t head0 = 0;
    std::int64_t head4 = 0;
    std::int64_t head12 = 0;
    bool hasBlockA = false;
    bool hasBlockB = false;
    bool hasBlockC = false;
    double frequency = 0.0; // Hz: APS the frequency of the values, ORDA the running frequency
    std::uint32_t valueCount = 0;
    std::uint32_t dataLength = 0;
    std::uint32_t head61 = 0;
    std::uint32_t channel = 0; // the direction number in the model
    std::uint32_t head127 = 0;
};

// One record: the header, the content of the three optional blocks (empty when absent) and the
// data. A record cut short by the end of its file keeps its full lengths; the bytes the file did
// not hold read as zero.
struct MeasurementRecord {
    RecordHeader header;
    ByteSlice blockA;
    ByteSlice blockB;
    ByteSlice blockC;
    ByteSlice data;
};

// The number in the first four bytes of block A of a file's first record.
enum class MeasurementKind : std::uint32_t { ORDA = 9, APS = 10, FRESP = 11 };

struct MeasurementFile {
    MeasurementKind kind = MeasurementKind::APS;
    std::vector<MeasurementRecord> records;
};

// Why the bytes of a file cannot be used: no record, no block A in the first record, or a kind
// this program does not know.
enum class MeasurementError { UNREADABLE, UNRECOGNIZED, UNSUPPORTED };

constexpr std::size_t RECORD_HEADER_SIZE = 131;
// A block's length counts its own four length bytes.
constexpr std::uint32_t MAX_BLOCK_LENGTH = 100000;
constexpr std::uint32_t MAX_DATA_LENGTH = 100000000;

// The records at the start of bytes. Reading ends at the end of the bytes; at a header the bytes
// cannot complete, or that ends them but announces blocks or data (dropped); at a record over a
// limit or with a block length below 4 or cut off (dropped, the records before it kept); or after
// a record whose blocks or data are cut short (kept, zeros for the missing bytes).
std::vector<MeasurementRecord> readMeasurementRecords(const ByteSlice& bytes);

// The records and kind of a file's bytes, or why they cannot be used.
std::variant<MeasurementFile, MeasurementError> parseMeasurementFile(const ByteSlice& bytes);

// The whole file in memory; nothing when it cannot be opened (openError, when given, receives
// the system's error number). A read error ends the bytes where it happened.
std::optional<ByteSlice> readFileBytes(const wxString& path, int* openError = nullptr);

// The records and kind of the file at path; nothing after an error was logged with wxLogError.
std::optional<MeasurementFile> readMeasurementFile(const wxString& path);

} // namespace zel
