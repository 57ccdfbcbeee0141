// The data pack's block codec beside memcpy and zlib, on the kinds of files the pack holds:
// English text, a TTF font, a PNG picture and an Ogg Vorbis sound, in 8 KiB, 64 KiB and
// 1 MiB blocks. Each benchmark times both codecs in the same iterations and prints their
// ratio as a counter, so one run gives figures that do not drift with the machine's load.
//
//   tandrel-bench [--benchmark_filter=...] [FILE...]   (extra files, kind from the extension)
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/brieflz.h"

namespace {

namespace fs = std::filesystem;

// This thread's processor time: other work on a shared machine does not count against
// whichever codec happened to be running when it was scheduled.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    // Packs seconds and nanoseconds into one nanosecond count, widening tv_sec to 64 bits before
    // the multiply; for example, 2 s and 500 ns give 2000000500.
    static time_point now() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(int64_t{t.tv_sec} * 1000000000 + t.tv_nsec));
    }
};

// Name is the kind label used in benchmark names ("text", "ttf", "png" or "ogg"), Path is where
// the bytes came from, and Bytes holds the whole file.
struct DataSet {
    std::string Name;
    std::string Path;
    std::string Bytes;
};

// Reads the whole file in binary. An empty file counts as not found, so FindFile goes on to the
// next candidate.
bool ReadBytes(const fs::path& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), {});
    return !out.empty();
}

// The first readable file among the candidates; folders are searched (not too deep) for a
// file with the extension.
bool FindFile(const std::vector<fs::path>& candidates, const std::string& ext, DataSet& set) {
    // Candidates are tried in order and the first that yields bytes wins. Command-line paths are
    // placed first, so they take precedence over the built-in ones.
    for (const fs::path& c : candidates) {
        // The error_code overloads let missing or unreadable paths fail quietly instead of
        // throwing; is_regular_file is then false.
        std::error_code ec;
        // A candidate that is a file is accepted whatever its extension, so a text file with no
        // extension still qualifies. The extension only filters files met while walking a folder.
        if (fs::is_regular_file(c, ec) && ReadBytes(c, set.Bytes)) {
            set.Path = c.string();
            return true;
        }
        if (!fs::is_directory(c, ec)) continue;
        auto it =
            fs::recursive_directory_iterator(c, fs::directory_options::skip_permission_denied, ec);
        // increment(ec) is used instead of ++, so an error ends this folder's walk instead of
        // throwing.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // depth() is 0 for entries directly inside c. Folders at depth 5 are not entered, so
            // files down to depth 5 are examined and nothing deeper.
            if (it.depth() > 4) it.disable_recursion_pending();
            if (it->is_regular_file(ec) && it->path().extension() == ext &&
                ReadBytes(it->path(), set.Bytes)) {
                set.Path = it->path().string();
                return true;
            }
        }
    }
    return false;
}

std::vector<DataSet> LoadDataSets(int argc, char** argv) {
    // TANDREL_SOURCE_DIR is a macro that must be defined when this file is compiled.
    const fs::path source = TANDREL_SOURCE_DIR;
    std::vector<fs::path> builds;
    std::error_code ec;
    // rfind with position 0 is a prefix test. The content subfolder of every entry named "build…"
    // becomes a search place for the ogg kind. If the source folder cannot be listed, ec is set
    // and the loop does not run.
    for (const auto& e : fs::directory_iterator(source, ec)) {
        if (e.path().filename().string().rfind("build", 0) == 0) {
            builds.push_back(e.path() / "content");
        }
    }
    // Indexed by kind: 0 text, 1 ttf, 2 png, 3 ogg, the same order as wanted and exts. By this
    // point benchmark::Initialize has removed the flags it recognised from argv, so only file
    // names remain.
    std::vector<fs::path> extra[4];
    for (int i = 1; i < argc; ++i) {
        const fs::path p = argv[i];
        const std::string ext = p.extension().string();
        // Any unknown extension counts as text; for example, "song.ogg" gives 3 and "notes.md"
        // gives 0.
        const int kind = ext == ".ttf" ? 1 : ext == ".png" ? 2 : ext == ".ogg" ? 3 : 0;
        extra[kind].push_back(p);
    }
    // Takes first by value and appends then to it, so the command-line paths come before the
    // defaults.
    auto with = [](std::vector<fs::path> first, const std::vector<fs::path>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    const fs::path font =
        source / "data/node_modules/@expo-google-fonts/baloo-2/400Regular/Baloo2_400Regular.ttf";
    const std::vector<std::pair<std::string, std::vector<fs::path>>> wanted = {
        {"text", with(extra[0], {source / "../shared/blz-vectors/v06_text_one_block.raw",
                                 "/usr/share/common-licenses/GPL-3"})},
        {"ttf", with(extra[1], {font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts"})},
        {"png", with(extra[2], {fs::path(font.string() + ".png"), "/usr/share/doc/nodejs",
                                "/usr/share/icons", "/usr/share/pixmaps"})},
        {"ogg", with(extra[3], with(builds, {"/usr/share/sounds"}))},
    };
    // Must stay index-aligned with wanted: exts[i] is the extension searched for in wanted[i]'s
    // folders.
    const char* exts[] = {".txt", ".ttf", ".png", ".ogg"};
    std::vector<DataSet> sets;
    for (size_t i = 0; i < wanted.size(); ++i) {
        DataSet set{wanted[i].first, "", ""};
        if (FindFile(wanted[i].second, exts[i], set)) {
            // The list of found files goes to stderr, apart from the benchmark report on stdout.
            std::fprintf(stderr, "%-5s %8zu bytes  %s\n", set.Name.c_str(), set.Bytes.size(),
                         set.Path.c_str());
            sets.push_back(std::move(set));
        } else {
            std::fprintf(stderr, "%-5s skipped: no file found (give one on the command line)\n",
                         wanted[i].first.c_str());
        }
    }
    return sets;
}

// One data set cut into blocks, compressed by both codecs once up front.
struct Prepared {
    // Points into main's static sets vector, which is not changed after loading.
    const DataSet* Set = nullptr;
    size_t BlockLength = 0;
    // Parallel vectors: index i holds the same block raw, BriefLZ-packed and deflated. The last
    // block may be shorter; a 100000-byte file in 65536-byte blocks gives blocks of 65536 and
    // 34464 bytes.
    std::vector<std::string> Raw, Blz, Deflated;
};

// deflateReset reuses the stream's level and window settings. The output is sized by deflateBound,
// so one Z_FINISH call can finish the stream, and the string is then trimmed by the unused
// avail_out.
std::string Deflate(z_stream& z, const std::string& in) {
    deflateReset(&z);
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    return out;
}

// Raw deflate streams (no header, no checksum): the fastest inflate zlib offers.
struct Zlib {
    z_stream Def{};
    z_stream Inf{};
    explicit Zlib(int level) {
        // A windowBits of -15 selects raw deflate with a 32 KiB window; 8 is zlib's usual
        // memLevel.
        deflateInit2(&Def, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        inflateInit2(&Inf, -15);
    }
    ~Zlib() {
        deflateEnd(&Def);
        inflateEnd(&Inf);
    }
    // Returns true only when the whole stream ends within outSize bytes in a single Z_FINISH call;
    // out must hold at least outSize bytes.
    bool Inflate(const std::string& in, uint8_t* out, size_t outSize) {
        inflateReset(&Inf);
        Inf.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        Inf.avail_in = static_cast<uInt>(in.size());
        Inf.next_out = out;
        Inf.avail_out = static_cast<uInt>(outSize);
        return inflate(&Inf, Z_FINISH) == Z_STREAM_END;
    }
};

// One encoder and one zlib stream serve every block of the set. Each packed buffer starts at
// BlzEncodeBound bytes and is cut to the length BlzEncodeBlock returns.
Prepared Prepare(const DataSet& set, size_t blockLength) {
    Prepared p{&set, blockLength, {}, {}, {}};
    BlzEncoder encoder;
    Zlib zlib(6);
    for (size_t at = 0; at < set.Bytes.size(); at += blockLength) {
        p.Raw.push_back(set.Bytes.substr(at, blockLength));
        const std::string& raw = p.Raw.back();
        std::string packed(BlzEncodeBound(raw.size()), '\0');
        packed.resize(BlzEncodeBlock(encoder, reinterpret_cast<const uint8_t*>(raw.data()),
                                     raw.size(), reinterpret_cast<uint8_t*>(packed.data()),
                                     packed.size()));
        p.Blz.push_back(std::move(packed));
        p.Deflated.push_back(Deflate(zlib.Def, raw));
    }
    return p;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Rates are in MB of 1e6 bytes; 3e6 bytes in 0.5 s gives 6. A zero time reports 0 rather than
// dividing.
void SetRate(benchmark::State& state, const char* name, double bytes, double seconds) {
    state.counters[name] = benchmark::Counter(seconds > 0 ? bytes / seconds / 1e6 : 0);
}

// Decoding: the game's decoder, zlib's inflate and memcpy over the same blocks, interleaved.
void BM_Decode(benchmark::State& state, const Prepared* p) {
    // Sized to one full block, so the shorter last block also fits.
    std::vector<uint8_t> out(p->BlockLength);
    std::vector<uint8_t> copy(p->BlockLength);
    // Only the inflate stream is used here, so the level has no effect on the figures.
    Zlib zlib(6);
    Clock::duration blz{}, inflate{}, memcpyTime{};
    size_t total = 0;
    // Each iteration runs the three codecs over all blocks in turn, and their times add up across
    // iterations, so load changes touch all three alike.
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (size_t i = 0; i < p->Raw.size(); ++i) {
            const size_t n =
                BlzDecodeBlock(reinterpret_cast<const uint8_t*>(p->Blz[i].data()), p->Blz[i].size(),
                               out.data(), p->Raw[i].size(), nullptr);
            // SkipWithError marks the run as failed; the current pass still completes.
            if (n != p->Raw[i].size()) state.SkipWithError("decoder failed");
            benchmark::DoNotOptimize(out.data());
        }
        auto t1 = Clock::now();
        for (size_t i = 0; i < p->Raw.size(); ++i) {
            if (!zlib.Inflate(p->Deflated[i], out.data(), p->Raw[i].size())) {
                state.SkipWithError("inflate failed");
            }
            benchmark::DoNotOptimize(out.data());
        }
        auto t2 = Clock::now();
        for (size_t i = 0; i < p->Raw.size(); ++i) {
            std::memcpy(copy.data(), p->Raw[i].data(), p->Raw[i].size());
            benchmark::DoNotOptimize(copy.data());
            // ClobberMemory makes the copies count as observed, so they cannot be dropped as dead
            // stores.
            benchmark::ClobberMemory();
        }
        auto t3 = Clock::now();
        blz += t1 - t0;
        inflate += t2 - t1;
        memcpyTime += t3 - t2;
        // Adds the whole file's size per iteration, which equals the sum of the block lengths.
        total += p->Set->Bytes.size();
    }
    const double bytes = static_cast<double>(total);
    SetRate(state, "blz_MB/s", bytes, Seconds(blz));
    SetRate(state, "inflate_MB/s", bytes, Seconds(inflate));
    SetRate(state, "memcpy_MB/s", bytes, Seconds(memcpyTime));
    // Above 1 means the BriefLZ decoder is faster: inflate taking 2 s against 1 s for BriefLZ
    // gives 2.
    state.counters["blz/inflate"] = Seconds(inflate) / Seconds(blz);
    state.counters["memcpy/inflate"] = Seconds(inflate) / Seconds(memcpyTime);
}

// Encoding: the game's encoder at a level beside zlib's deflate at level 6, interleaved.
void BM_Encode(benchmark::State& state, const Prepared* p, int level) {
    BlzEncoder encoder;
    encoder.Level = level;
    Zlib zlib(6);
    // Sized by BlzEncodeBound for the largest block, so every block's output fits.
    std::vector<uint8_t> out(BlzEncodeBound(p->BlockLength));
    Clock::duration blz{}, deflateTime{};
    size_t total = 0, blzBytes = 0, deflateBytes = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // Reset each pass, so blzBytes holds one pass's packed size, matching the single file size
        // used for the ratio.
        blzBytes = 0;
        for (const std::string& raw : p->Raw) {
            const size_t n = BlzEncodeBlock(encoder, reinterpret_cast<const uint8_t*>(raw.data()),
                                            raw.size(), out.data(), out.size());
            if (n == kBlzError) state.SkipWithError("encoder failed");
            blzBytes += n;
            benchmark::DoNotOptimize(out.data());
        }
        auto t1 = Clock::now();
        deflateBytes = 0;
        for (const std::string& raw : p->Raw)
            deflateBytes += Deflate(zlib.Def, raw).size();
        auto t2 = Clock::now();
        blz += t1 - t0;
        deflateTime += t2 - t1;
        total += p->Set->Bytes.size();
    }
    const double bytes = static_cast<double>(total);
    const double size = static_cast<double>(p->Set->Bytes.size());
    SetRate(state, "blz_MB/s", bytes, Seconds(blz));
    SetRate(state, "deflate6_MB/s", bytes, Seconds(deflateTime));
    state.counters["blz/deflate6"] = Seconds(deflateTime) / Seconds(blz);
    // Compressed size over original size; 0.4 means the blocks shrank to 40 %.
    state.counters["blz_ratio"] = static_cast<double>(blzBytes) / size;
    state.counters["deflate6_ratio"] = static_cast<double>(deflateBytes) / size;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Static so the Prepared addresses handed to the benchmarks stay valid through
    // RunSpecifiedBenchmarks. Loading comes after Initialize, so argv holds only file names.
    static std::vector<DataSet> sets = LoadDataSets(argc, argv);
    static std::vector<Prepared> prepared;
    // The addresses passed to RegisterBenchmark are taken only after this vector is full.
    prepared.reserve(sets.size() * 3);
    for (const DataSet& set : sets) {
        for (size_t block : {size_t{8192}, size_t{65536}, size_t{1048576}}) {
            prepared.push_back(Prepare(set, block));
        }
    }
    for (const Prepared& p : prepared) {
        // For example, 65536 / 1024 gives the suffix "ttf/64K".
        const std::string suffix = p.Set->Name + "/" + std::to_string(p.BlockLength / 1024) + "K";
        // UseRealTime makes the library time iterations by wall clock; the counters come from the
        // thread's CPU clock instead.
        benchmark::RegisterBenchmark(("Decode/" + suffix).c_str(), BM_Decode, &p)->UseRealTime();
    }
    for (const Prepared& p : prepared) {
        const std::string suffix = p.Set->Name + "/" + std::to_string(p.BlockLength / 1024) + "K";
        benchmark::RegisterBenchmark(("Encode/" + suffix).c_str(), BM_Encode, &p, kBlzDefaultLevel)
            ->UseRealTime();
        // The minimum and maximum levels run on 8 KiB blocks only, named like
        // "EncodeLevelN/text/8K".
        if (p.BlockLength == 8192) {
            for (int level : {kBlzMinLevel, kBlzMaxLevel}) {
                benchmark::RegisterBenchmark(
                    ("EncodeLevel" + std::to_string(level) + "/" + suffix).c_str(), BM_Encode, &p,
                    level)
                    ->UseRealTime();
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
