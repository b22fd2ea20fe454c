// Any bytes as a measurement file: the record reader, the recognition of the kind and the three
// decoders must neither read outside the bytes nor break their own promises.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <wx/debug.h>
#include <wx/log.h>

#include "zel/measurement/measurement_decoders.h"

namespace {

class NoLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Reads the first and last values of an array (all of a 100 MB one would slow the run down).
double touch(const zel::PackedDoubles& d) {
    double sum = 0;
    const std::size_t n = d.size();
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 64); ++i)
        sum += d[i] + d[n - 1 - i];
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        wxSetAssertHandler(nullptr);
        wxLog::SetActiveTarget(new NoLog);
        return true;
    }();
    (void)quiet;

    // A copy of exactly the input's size, so that a read one byte past it is caught.
    const zel::ByteSlice bytes = zel::ByteSlice::copyOf(std::span(data, size));
    const std::vector<zel::MeasurementRecord> records = zel::readMeasurementRecords(bytes);
    std::size_t stored = 0;
    for (const zel::MeasurementRecord& r : records) {
        check(r.data.size() == r.header.dataLength);
        check(r.blockA.empty() || r.header.hasBlockA);
        check(r.blockA.size() < zel::MAX_BLOCK_LENGTH && r.data.size() <= zel::MAX_DATA_LENGTH);
        stored += zel::RECORD_HEADER_SIZE + r.blockA.storedSize() + r.blockB.storedSize() +
                  r.blockC.storedSize() + r.data.storedSize();
    }
    check(stored <= size);

    const auto parsed = zel::parseMeasurementFile(bytes);
    if (const auto* file = std::get_if<zel::MeasurementFile>(&parsed))
        check(file->records.size() == records.size() && records.front().blockA.size() >= 4);
    else
        check(!records.empty() || std::get<zel::MeasurementError>(parsed) == zel::MeasurementError::UNREADABLE);

    volatile double sink = 0;
    const std::vector<zel::ApsEntry> aps = zel::decodeApsEntries(records);
    check(aps.size() == records.size());
    for (const zel::ApsEntry& e : aps)
        sink = sink + e.amplitude.value_or(0) + e.phase.value_or(0);

    const std::vector<zel::FrespSpectrum> fresp = zel::decodeFrespSpectra(records);
    check(fresp.size() == records.size());
    for (std::size_t k = 0; k < fresp.size(); ++k) {
        const zel::FrespSpectrum& s = fresp[k];
        check(s.re.size() == s.im.size() && s.im.size() == s.coherence.size());
        check(s.re.size() <= records[k].header.valueCount);
        sink = sink + touch(s.re) + touch(s.im) + touch(s.coherence) + s.lineSpacing;
    }

    const std::vector<zel::OrdaChannel> orda = zel::decodeOrdaChannels(records);
    check(orda.size() == records.size());
    for (const zel::OrdaChannel& c : orda) {
        check(c.orders.size() == c.amplitudes.size() && c.amplitudes.size() == c.phases.size());
        check(c.orders.size() <= 256 && std::is_sorted(c.orders.begin(), c.orders.end()));
        for (std::size_t i = 0; i < c.orders.size(); ++i)
            sink = sink + c.amplitudes[i].value_or(0) + c.phases[i].value_or(0);
    }
    return 0;
}
