// Container modes against zlib and bzip2 called directly on the same 4 MiB inputs, and the
// archive stream writing and reading 10 and 100 MiB in one call each.
// `--dump-inputs=DIR` writes the inputs for the PPMd reference run by the script.
#include "documents/container/Container.h"
#include "documents/container/EclStream.h"

#include <benchmark/benchmark.h>
#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using container::Bytes;
// 4u << 20 is 4 * 1,048,576 = 4,194,304 bytes. BuildText() fills or cuts its text to exactly this
// size, and ArchiveWriteRead() relies on the same 4 MiB when it shifts by 22 bits to pick the next
// part, so the two have to change together.
constexpr std::size_t kInputSize = 4u << 20;

// Takes a hunspell word list: one entry per line, optionally followed by a slash and affix flags.
// The flags are cut off, so "word/ABC" gives "word". A file that can't be opened yields an empty
// list.
std::vector<std::string> DictionaryWords(const std::string& path)
{
    std::ifstream f(path);
    std::vector<std::string> words;
    std::string line;
    std::getline(f, line); // word count
    while (std::getline(f, line)) {
        const auto slash = line.find('/');
        // Without a slash, find() returns npos and substr(0, npos) keeps the whole line.
        words.push_back(line.substr(0, slash));
    }
    return words;
}

// UTF-8 Cyrillic to Windows-1251 (letters, Ё/ё; anything else kept when ASCII).
std::string ToCp1251(const std::string& utf8)
{
    std::string out;
    // The body advances i itself, by one for an ASCII byte and by two for a two-byte sequence.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A lead byte at the very end has no second byte to combine with, so the conversion stops
        // with what it has.
        if (i + 1 >= utf8.size())
            break;
        // Joins the low five bits of the lead byte with the low six of the next. Ё is D0 81,
        // giving (0x10 << 6) | 0x01 = 0x401; я is D1 8F, giving 0x44F, which the first branch
        // below turns into 0xC0 + 0x3F = 0xFF. The letters А to я form one unbroken run in both
        // encodings, so an offset is enough; Ё and ё lie outside it and need their own cases.
        const unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        i += 2;
        if (cp >= 0x410 && cp <= 0x44F)
            out += static_cast<char>(0xC0 + (cp - 0x410));
        else if (cp == 0x401)
            out += static_cast<char>(0xA8);
        else if (cp == 0x451)
            out += static_cast<char>(0xB8);
    }
    return out;
}

// Sentences of dictionary words with a skewed (Zipf-like) choice, so the text repeats
// the way prose does; English also carries the licence texts.
Bytes BuildText(const std::vector<std::string>& words, const std::string& prefix)
{
    // The fixed seed gives the same text on each run of a build, so ratios and times can be
    // compared between runs. The word list must not be empty, because the choice below takes a
    // remainder by its size.
    std::mt19937 gen(12345);
    std::string text = prefix;
    const std::size_t vocabulary = std::min<std::size_t>(words.size(), 20000);
    std::uniform_real_distribution<double> u(0, 1);
    int inSentence = 0;
    while (text.size() < kInputSize) {
        // A uniform exponent makes the logarithm of the rank uniform, so low ranks dominate. With
        // 20,000 words, u = 0.5 gives 141.4 and so rank 140, while rank 0 comes up whenever the
        // power is below 2, about 7 % of the draws. The power is at least 1, so subtracting 1
        // can't wrap around.
        const auto index = static_cast<std::size_t>(std::pow(static_cast<double>(vocabulary), u(gen))) - 1;
        // The stride spreads neighbouring ranks over the dictionary: ranks 0, 1 and 2 take entries
        // 0, 7919 and 15838, modulo the list size. Otherwise the frequent words would all be the
        // first entries of the file.
        std::string w = words[index * 7919 % words.size()];
        // Windows-1251 Cyrillic letters are bytes of 0x80 and above and keep their case here. The
        // cast to unsigned char keeps the argument in the range that std::toupper accepts.
        if (inSentence == 0 && !w.empty() && static_cast<unsigned char>(w[0]) < 0x80)
            w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        text += w;
        // The limit is drawn again for each word and lies between 6 and 14, so a sentence ends
        // after 7 words at the earliest and 15 at the latest. About one sentence in five also ends
        // the line.
        if (++inSentence > 6 + static_cast<int>(gen() % 9)) {
            text += (gen() % 5 == 0) ? ".\r\n" : ". ";
            inSentence = 0;
        } else {
            text += (gen() % 11 == 0) ? ", " : " ";
        }
    }
    // Trims what the last word added beyond the limit. A prefix longer than 4 MiB would skip the
    // loop and be cut here.
    text.resize(kInputSize);
    return Bytes(text.begin(), text.end());
}

// The buffer is built on the first call and kept until the program ends. The benchmarks fetch it
// before their timed loops, so building it isn't counted.
const Bytes& RussianInput()
{
    static const Bytes input = [] {
        auto words = DictionaryWords("/usr/share/hunspell/ru_RU.dic");
        // Converting before BuildText() makes the size limit count Windows-1251 bytes, one per
        // letter, instead of two-byte UTF-8 letters.
        for (auto& w : words)
            w = ToCp1251(w);
        return BuildText(words, "");
    }();
    return input;
}

const Bytes& EnglishInput()
{
    static const Bytes input = [] {
        std::string licences;
        // The texts are joined in this order at the front of the input, and generated sentences
        // fill the rest. A file that is missing adds nothing.
        for (const char* name : {"GPL-3", "LGPL-2.1", "Apache-2.0", "MPL-2.0", "Artistic"}) {
            std::ifstream f(std::string("/usr/share/common-licenses/") + name);
            std::stringstream ss;
            ss << f.rdbuf();
            licences += ss.str();
        }
        return BuildText(DictionaryWords("/usr/share/hunspell/en_US.dic"), licences);
    }();
    return input;
}

// 0 selects Russian and any other value English. InputName() follows the same rule and must stay
// in step, as its result labels the runs and names the dumped files.
const Bytes& Input(int which) { return which == 0 ? RussianInput() : EnglishInput(); }
const char* InputName(int which) { return which == 0 ? "ru1251" : "en"; }

// Expects the mode in range(0) and the input in range(1), the order RegisterAll() passes them in.
// The ratio is packed size over original size, so 1 MiB from 4 MiB shows as 0.25 and smaller is
// better.
void PackedCompress(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const Bytes& in = Input(static_cast<int>(state.range(1)));
    // Declared outside the loop so that the size from the last iteration is still there for the
    // counters.
    Bytes packed;
    for (auto _ : state) {
        container::CompressBuffer(in.data(), static_cast<std::int64_t>(in.size()), packed, "", mode, false);
        benchmark::DoNotOptimize(packed.data());
    }
    // Throughput is counted in uncompressed bytes, in the decompression benchmarks too, so that
    // modes and directions can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = static_cast<double>(packed.size()) / static_cast<double>(in.size());
    state.counters["packed"] = static_cast<double>(packed.size());
    state.SetLabel(InputName(static_cast<int>(state.range(1))));
}

void PackedDecompress(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const Bytes& in = Input(static_cast<int>(state.range(1)));
    Bytes packed, out;
    // Packing happens once ahead of the loop, which leaves the decoding alone in the measured
    // time.
    container::CompressBuffer(in.data(), static_cast<std::int64_t>(in.size()), packed, "", mode, false);
    for (auto _ : state) {
        // A failed decode marks the run as an error, so its time isn't taken for a result.
        if (!container::DecompressBuffer(packed.data(), static_cast<std::int64_t>(packed.size()), out, ""))
            state.SkipWithError("decompression failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
    state.SetLabel(InputName(static_cast<int>(state.range(1))));
}

// The third argument picks the direction, 0 for compression and 1 for decompression. Both start
// with one untimed compression, which gives the decompressor its input and its length.
void ZlibDirect(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    const bool decompress = state.range(2) != 0;
    const Bytes& in = Input(static_cast<int>(state.range(1)));
    // compressBound() is zlib's worst case for a single compress2() call, so even input that
    // doesn't shrink fits the buffer.
    uLongf len = compressBound(static_cast<uLong>(in.size()));
    Bytes packed(len), out(in.size());
    compress2(packed.data(), &len, in.data(), static_cast<uLong>(in.size()), level);
    for (auto _ : state) {
        if (decompress) {
            // zlib reads the buffer's capacity from this variable and overwrites it with the size
            // produced, so it has to be set afresh in each iteration. The same goes for l in the
            // other branch.
            uLongf outLen = static_cast<uLongf>(out.size());
            uncompress(out.data(), &outLen, packed.data(), len);
        } else {
            uLongf l = static_cast<uLongf>(packed.size());
            compress2(packed.data(), &l, in.data(), static_cast<uLong>(in.size()), level);
            len = l;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = static_cast<double>(len) / static_cast<double>(in.size());
    state.SetLabel(InputName(static_cast<int>(state.range(1))));
}

void Bzip2Direct(benchmark::State& state)
{
    const int block = static_cast<int>(state.range(0));
    const bool decompress = state.range(2) != 0;
    const Bytes& in = Input(static_cast<int>(state.range(1)));
    // bzip2 asks for the input size plus 1 % plus 600 bytes, here 4,194,304 + 41,943 + 600 =
    // 4,236,847.
    Bytes packed(in.size() + in.size() / 100 + 600), out(in.size());
    unsigned len = static_cast<unsigned>(packed.size());
    // The block size is in units of 100 kB, so 9 means 900 kB; the two zeros select quiet
    // operation and the default work factor. The const_cast is needed because the C interface
    // takes a non-const source pointer.
    BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(packed.data()), &len,
                             const_cast<char*>(reinterpret_cast<const char*>(in.data())),
                             static_cast<unsigned>(in.size()), block, 0, 0);
    for (auto _ : state) {
        if (decompress) {
            unsigned outLen = static_cast<unsigned>(out.size());
            BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &outLen,
                                       reinterpret_cast<char*>(packed.data()), len, 0, 0);
        } else {
            unsigned l = static_cast<unsigned>(packed.size());
            BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(packed.data()), &l,
                                     const_cast<char*>(reinterpret_cast<const char*>(in.data())),
                                     static_cast<unsigned>(in.size()), block, 0, 0);
            len = l;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
    state.counters["ratio"] = static_cast<double>(len) / static_cast<double>(in.size());
    state.SetLabel(InputName(static_cast<int>(state.range(1))));
}

// One Write of the whole content, then one Read of it back, in mode 2.
void ArchiveWriteRead(benchmark::State& state)
{
    const auto mib = static_cast<std::size_t>(state.range(0));
    const bool read = state.range(1) != 0;
    Bytes content;
    content.reserve(mib << 20);
    while (content.size() < (mib << 20)) {
        // Bit 22 of the current size flips with each 4 MiB part, so Russian and English alternate.
        // For 10 MiB the loop appends Russian, English and Russian, 12 MiB in total, and the
        // resize below cuts the last part in half.
        const Bytes& part = Input(static_cast<int>(content.size() >> 22) & 1);
        content.insert(content.end(), part.begin(), part.end());
    }
    content.resize(mib << 20);
    container::TMemoryStream data;
    Bytes back(content.size());
    for (auto _ : state) {
        if (!read) {
            // The stream lives for one iteration, so its destructor runs within the measured time.
            // The length is passed as a 32-bit signed value, which holds 100 MiB (104,857,600) but
            // not 2 GiB.
            container::TECLStream s(&data, true, "", 2, 0);
            s.Write(content.data(), static_cast<std::int32_t>(content.size()));
        } else {
            // Writing the archive is only preparation for a read, so the clock stands still until
            // it is done.
            state.PauseTiming();
            {
                // The inner braces destroy the writer before the reader opens the same memory
                // stream, so whatever it does on destruction is finished by then.
                container::TECLStream w(&data, true, "", 2, 0);
                w.Write(content.data(), static_cast<std::int32_t>(content.size()));
            }
            state.ResumeTiming();
            container::TECLStream s(&data, false, "", 0, 0);
            s.Read(back.data(), static_cast<std::int32_t>(back.size()));
        }
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
    state.counters["MiB"] = static_cast<double>(mib);
}

// The container's decoding and the library's own, alternated in one loop so that both see
// the same machine; the counter "vs_direct" is the direct call's best time over ours (1.0 =
// as fast, below 0.95 = more than 5 % slower). Best times, as noise only ever adds.
void PairedDecompress(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    const int param = static_cast<int>(state.range(2));
    // Modes from 7 up are paired with bzip2, where param is the block size; lower ones with zlib,
    // where param is the level.
    const bool bzip = mode >= 7;
    const Bytes& in = Input(static_cast<int>(state.range(1)));
    // raw is sized by bzip2's bound, which for this input is larger than zlib's, so one buffer
    // serves both libraries.
    Bytes packed, out, raw(in.size() + in.size() / 100 + 600), back(in.size());
    container::CompressBuffer(in.data(), static_cast<std::int64_t>(in.size()), packed, "", mode, false);
    std::size_t rawLen = raw.size();
    if (bzip) {
        unsigned l = static_cast<unsigned>(raw.size());
        BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(raw.data()), &l,
                                 const_cast<char*>(reinterpret_cast<const char*>(in.data())),
                                 static_cast<unsigned>(in.size()), param, 0, 0);
        rawLen = l;
    } else {
        uLongf l = static_cast<uLongf>(raw.size());
        compress2(raw.data(), &l, in.data(), static_cast<uLong>(in.size()), param);
        rawLen = l;
    }
    using Clock = std::chrono::steady_clock;
    // Larger than any real time, so the first sample replaces them.
    double ours = 1e30, direct = 1e30;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (!container::DecompressBuffer(packed.data(), static_cast<std::int64_t>(packed.size()), out, ""))
            state.SkipWithError("decompression failed");
        // One clock reading ends our decoding and starts the direct call, so the two measurements
        // are back to back.
        auto t1 = Clock::now();
        if (bzip) {
            unsigned outLen = static_cast<unsigned>(back.size());
            BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(back.data()), &outLen,
                                       reinterpret_cast<char*>(raw.data()), static_cast<unsigned>(rawLen), 0, 0);
        } else {
            uLongf outLen = static_cast<uLongf>(back.size());
            uncompress(back.data(), &outLen, raw.data(), static_cast<uLong>(rawLen));
        }
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(back.data());
        // The two minima are kept separately and may come from different iterations.
        ours = std::min(ours, std::chrono::duration<double>(t1 - t0).count());
        direct = std::min(direct, std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["direct_ms"] = direct * 1e3;
    // A direct best of 9.5 ms against 10 ms for the container gives 0.95.
    state.counters["vs_direct"] = direct / ours;
    state.SetLabel(InputName(static_cast<int>(state.range(1))));
}

void RegisterAll()
{
    // The second number of each pair is the zlib level for modes 1, 2 and 5, and the bzip2 block
    // size for 7, 8 and 9. The first pair spells out its type so that the braces after it can take
    // it over. The fixed iteration counts give the minima enough samples.
    for (int input : {0, 1})
        for (const auto& [mode, param] : {std::pair{1, 1}, {2, 5}, {5, 9}, {7, 2}, {8, 6}, {9, 9}})
            benchmark::RegisterBenchmark(("Paired/Decompress/mode" + std::to_string(mode)).c_str(),
                                         PairedDecompress)
                ->Args({mode, input, param})
                ->Iterations(mode >= 7 ? 15 : 40)
                ->Unit(benchmark::kMillisecond);
    // Benchmarks run in the order they are registered, so the modes flagged as ppm below come last
    // for each input.
    const int modes[] = {0, 1, 2, 5, 7, 8, 9, 6, 3, 4};
    for (int input : {0, 1}) {
        for (int mode : modes) {
            const bool ppm = mode == 3 || mode == 4 || mode == 6;
            // Both inputs register under the same name; the library appends the arguments, as in
            // "Packed/Compress/mode2/2/1", and the label names the input.
            auto* c = benchmark::RegisterBenchmark(("Packed/Compress/mode" + std::to_string(mode)).c_str(),
                                                   PackedCompress)
                          ->Args({mode, input})
                          ->Unit(benchmark::kMillisecond);
            auto* d = benchmark::RegisterBenchmark(("Packed/Decompress/mode" + std::to_string(mode)).c_str(),
                                                   PackedDecompress)
                          ->Args({mode, input})
                          ->Unit(benchmark::kMillisecond);
            // A fixed count stops the library from repeating these modes until its minimum time is
            // filled.
            if (ppm) {
                c->Iterations(2);
                d->Iterations(2);
            }
        }
        // dir becomes range(2) in ZlibDirect() and also picks the word in the name, so the two
        // agree. The bzip2 loop below works the same way.
        for (int level : {1, 5, 9})
            for (int dir : {0, 1})
                benchmark::RegisterBenchmark((std::string("Direct/zlib/") + (dir ? "Decompress" : "Compress") +
                                              "/level" + std::to_string(level))
                                                 .c_str(),
                                             ZlibDirect)
                    ->Args({level, input, dir})
                    ->Unit(benchmark::kMillisecond);
        for (int block : {2, 6, 9})
            for (int dir : {0, 1})
                benchmark::RegisterBenchmark((std::string("Direct/bzip2/") + (dir ? "Decompress" : "Compress") +
                                              "/block" + std::to_string(block))
                                                 .c_str(),
                                             Bzip2Direct)
                    ->Args({block, input, dir})
                    ->Unit(benchmark::kMillisecond);
    }
    for (int mib : {10, 100})
        for (int read : {0, 1})
            benchmark::RegisterBenchmark((std::string("Archive/") + (read ? "Read" : "Write") + "/MiB" +
                                          std::to_string(mib))
                                             .c_str(),
                                         ArchiveWriteRead)
                ->Args({mib, read})
                ->Iterations(mib == 100 ? 1 : 3)
                ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    // Dumping is handled before the benchmark library sees the arguments, and the program then
    // ends without running a benchmark.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--dump-inputs=", 0) == 0) {
            // 14 is the length of "--dump-inputs=", so the rest of the argument is the directory.
            // It has to exist already, as opening a file doesn't create one.
            const std::string dir = arg.substr(14);
            for (int which : {0, 1}) {
                // Binary mode keeps the Windows-1251 bytes and the CR LF pairs unchanged, so the
                // outside program compresses exactly the bytes measured here.
                std::ofstream f(dir + "/" + InputName(which) + ".txt", std::ios::binary);
                const Bytes& in = Input(which);
                f.write(reinterpret_cast<const char*>(in.data()), static_cast<std::streamsize>(in.size()));
            }
            return 0;
        }
    }
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
