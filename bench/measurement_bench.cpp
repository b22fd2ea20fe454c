// Reading and decoding a 100 MB spectrum file against reading its bytes and nothing more.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "zel/measurement/measurement_decoders.h"
#include "zel/model/strings.h"

namespace {

// Each channel is written as one record of the file, and the decode check expects this many
// spectra back.
constexpr std::uint32_t CHANNELS = 32;
constexpr std::size_t FILE_BYTES = 100'000'000;
// Three doubles per line: 32 records of 130208 lines make just under 100 MB of data.
constexpr std::uint32_t LINES = FILE_BYTES / CHANNELS / 24;

void putU32(std::vector<char>& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }

// A block of content bytes behind a 4-byte size that counts the size field too: block(28) is 32
// bytes, starting with 32.
std::vector<char> block(std::size_t content) {
    std::vector<char> b(4 + content);
    putU32(b, 0, static_cast<std::uint32_t>(b.size()));
    return b;
}

// Writes CHANNELS records, each a 131-byte header, three size-prefixed blocks and the 24 * LINES
// data bytes, to a file named after the process id; aborts if the file cannot be opened.
std::string writeFrespFile() {
    const std::string path = "/tmp/zel-bench-fresp-" + std::to_string(getpid()) + ".bin";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::vector<char> data(std::size_t{24} * LINES);
    for (std::uint32_t ch = 1; ch <= CHANNELS; ++ch) {
        std::vector<char> header(131);
        // The header carries the line count, the data's byte count and the channel number at fixed
        // offsets; apart from three bytes set to 1, the rest stays zero.
        header[29] = header[30] = header[31] = 1;
        putU32(header, 53, LINES);
        putU32(header, 57, static_cast<std::uint32_t>(data.size()));
        putU32(header, 82, ch);
        std::vector<char> a = block(28), b = block(25), c = block(24);
        putU32(a, 4, 11);
        const float span = 20000.0f;
        std::memcpy(&a[4 + 14], &span, 4);
        putU32(a, 4 + 18, LINES);
        putU32(b, 4 + 17, 7);
        putU32(b, 4 + 21, 4);
        // 3 * LINES doubles fill the 24 * LINES data bytes exactly; adding ch inside the sine
        // gives each channel different values.
        for (std::uint32_t i = 0; i < 3 * LINES; ++i) {
            const double v = std::sin(0.001 * i + ch);
            std::memcpy(&data[8 * std::size_t{i}], &v, 8);
        }
        for (const std::vector<char>* part : {&header, &a, &b, &c, &data})
            std::fwrite(part->data(), 1, part->size(), f);
    }
    std::fclose(f);
    return path;
}

// Written once per run, removed at exit (the name is never destroyed, so the exit handler can
// still use it).
const std::string& frespFile() {
    static const std::string& path = *new std::string(writeFrespFile());
    // The comma expression registers the removal once, on the first call, after the path has been
    // set.
    static const bool cleanup = (std::atexit([] { std::remove(frespFile().c_str()); }), true);
    (void)cleanup;
    return path;
}

void BM_ReadFileBytes(benchmark::State& state) {
    const std::string& path = frespFile();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(size)]);
        const std::size_t got = std::fread(bytes.get(), 1, static_cast<std::size_t>(size), f);
        std::fclose(f);
        // Touching the last byte read keeps the read from being optimised away.
        benchmark::DoNotOptimize(bytes[got - 1]);
        // bytes_processed holds the total so far, so adding each pass's size makes the reported
        // rate the file's bytes per second.
        state.SetBytesProcessed(state.bytes_processed() + size);
    }
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_ReadFresp(benchmark::State& state) {
    const wxString path = zel::toWx(frespFile());
    for (auto _ : state) {
        const std::optional<zel::MeasurementFile> file = zel::readMeasurementFile(path);
        const std::vector<zel::FrespSpectrum> spectra = zel::decodeFrespSpectra(file->records);
        // A wrong spectrum count, or a last spectrum short of LINES coherence values, marks the
        // run as failed.
        if (spectra.size() != CHANNELS || spectra.back().coherence.size() != LINES)
            state.SkipWithError("the file did not decode");
        benchmark::DoNotOptimize(spectra.back().coherence[LINES - 1]);
        // Each pass is credited with the nominal FILE_BYTES rather than the written file's exact
        // length.
        state.SetBytesProcessed(state.bytes_processed() + FILE_BYTES);
    }
}
BENCHMARK(BM_ReadFresp)->Unit(benchmark::kMillisecond);

// The same, then every value read once, as a plot that looks at all lines would.
void BM_ReadFrespAndReadEveryValue(benchmark::State& state) {
    const wxString path = zel::toWx(frespFile());
    for (auto _ : state) {
        const std::optional<zel::MeasurementFile> file = zel::readMeasurementFile(path);
        double sum = 0;
        // re, im and coherence are all read at every index of re, so the three are taken to have
        // the same length.
        for (const zel::FrespSpectrum& s : zel::decodeFrespSpectra(file->records))
            for (std::size_t i = 0; i < s.re.size(); ++i)
                sum += s.re[i] + s.im[i] + s.coherence[i];
        benchmark::DoNotOptimize(sum);
        state.SetBytesProcessed(state.bytes_processed() + FILE_BYTES);
    }
}
BENCHMARK(BM_ReadFrespAndReadEveryValue)->Unit(benchmark::kMillisecond);

} // namespace
