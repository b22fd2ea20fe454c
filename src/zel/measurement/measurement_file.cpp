#include "zel/measurement/measurement_file.h"

#include <utility>

#include <wx/log.h>
#include <wx/translation.h>

#include "zel/model/read_file.h"
#include "zel/model/strings.h"

namespace zel {

namespace {

// Pipes and devices have no length to go by; /dev/zero would never end. A measurement file
// read that way stops here, far above any real file.
constexpr std::size_t MAX_STREAM_BYTES = std::size_t{256} << 20;

RecordHeader parseHeader(const ByteReader& h) {
    RecordHeader r;
    r.head0 = h.readU32LEOrZero(0);
    r.head4 = h.readI64LEOrZero(4);
    r.head12 = h.readI64LEOrZero(12);
    r.hasBlockA = h.readU8OrZero(29) != 0;
    r.hasBlockB = h.readU8OrZero(30) != 0;
    r.hasBlockC = h.readU8OrZero(31) != 0;
    r.frequency = h.readF64LEOrZero(41);
    r.valueCount = h.readU32LEOrZero(53);
    r.dataLength = h.readU32LEOrZero(57);
    r.head61 = h.readU32LEOrZero(61);
    r.channel = h.readU32LEOrZero(82);
    r.head127 = h.readU32LEOrZero(127);
    return r;
}

// size bytes from the cursor as a slice of file; the bytes past the end of the file are zeros.
// Returns false when the file ended first.
bool takeSlice(const ByteSlice& file, ByteReader& in, std::size_t size, ByteSlice& out) {
    const std::size_t start = in.position();
    const std::size_t got = in.takeUpTo(size).size();
    out = file.sub(start, got).resized(size);
    return got == size;
}

} // namespace

std::vector<MeasurementRecord> readMeasurementRecords(const ByteSlice& bytes) {
    std::vector<MeasurementRecord> records;
    const ByteSlice file = bytes.resized(bytes.storedSize());
    ByteReader in = file.reader();
    // A header the file cannot complete is dropped; so is the end of the file.
    while (in.remaining() >= RECORD_HEADER_SIZE) {
        MeasurementRecord record;
        record.header = parseHeader(ByteReader(in.takeUpTo(RECORD_HEADER_SIZE)));
        const RecordHeader& h = record.header;
        // A header that ends the file but announces blocks or data has nothing of its own to
        // give; taking it would make up a record of zeros.
        if (in.atEnd() && (h.hasBlockA || h.hasBlockB || h.hasBlockC || h.dataLength > 0))
            break;
        bool complete = true;
        for (auto [present, block] : {std::pair{h.hasBlockA, &record.blockA},
                                      std::pair{h.hasBlockB, &record.blockB},
                                      std::pair{h.hasBlockC, &record.blockC}}) {
            if (!present)
                continue;
            // A length below 4 cannot count its own four bytes, and one the file cannot supply
            // means the same: nothing after it can be trusted, but what came before is good.
            const std::optional<std::uint32_t> length = in.takeU32LE();
            if (!length || *length < 4 || *length > MAX_BLOCK_LENGTH)
                return records;
            if (!takeSlice(file, in, *length - 4, *block))
                complete = false;
        }
        if (h.dataLength > MAX_DATA_LENGTH)
            return records;
        if (!takeSlice(file, in, h.dataLength, record.data))
            complete = false;
        records.push_back(std::move(record));
        if (!complete)
            break;
    }
    return records;
}

std::variant<MeasurementFile, MeasurementError> parseMeasurementFile(const ByteSlice& bytes) {
    std::vector<MeasurementRecord> records = readMeasurementRecords(bytes);
    if (records.empty())
        return MeasurementError::UNREADABLE;
    const ByteSlice& a = records.front().blockA;
    if (a.empty())
        return MeasurementError::UNRECOGNIZED;
    if (a.size() < 4)
        return MeasurementError::UNSUPPORTED;
    const std::uint32_t code = a.reader().readU32LEOrZero(0);
    if (code < 9 || code > 11)
        return MeasurementError::UNSUPPORTED;
    return MeasurementFile{static_cast<MeasurementKind>(code), std::move(records)};
}

std::optional<ByteSlice> readFileBytes(const wxString& path, int* openError) {
    // A regular file is read whole, whatever its size; a stream to the limit. What a failed read
    // gave is kept.
    std::optional<FileBytes> bytes =
        readWholeFile(toUtf8(path), ReadLimit{.stream = MAX_STREAM_BYTES}, openError);
    if (!bytes)
        return std::nullopt;
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes->data.get());
    return ByteSlice(std::move(bytes->data), first, bytes->size, bytes->size);
}

std::optional<MeasurementFile> readMeasurementFile(const wxString& path) {
    int openError = 0;
    const std::optional<ByteSlice> bytes = readFileBytes(path, &openError);
    if (!bytes) {
        // TRANSLATORS: the second %s is the system's reason, such as "Permission denied"
        wxLogError(_("Could not open file %s: %s"), path, wxSysErrorMsgStr(openError));
        return std::nullopt;
    }
    auto parsed = parseMeasurementFile(*bytes);
    if (auto* file = std::get_if<MeasurementFile>(&parsed))
        return std::move(*file);
    switch (std::get<MeasurementError>(parsed)) {
    case MeasurementError::UNREADABLE: wxLogError(_("File %s could not be read properly"), path); break;
    case MeasurementError::UNRECOGNIZED: wxLogError(_("Could not recognize the data in file %s"), path); break;
    case MeasurementError::UNSUPPORTED: wxLogError(_("File %s contains unsupported data"), path); break;
    }
    return std::nullopt;
}

} // namespace zel
