// Test helpers: the reference BriefLZ vectors (streams made by the public reference
// compressor, one file per block size and level) and small file utilities.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace blztest {

inline const std::string kVectorDir = TANDREL_SOURCE_DIR "/../shared/blz-vectors";

inline bool ReadBytes(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out.assign(std::istreambuf_iterator<char>(file), {});
    return true;
}

struct VectorBlock {
    uint32_t RawLength = 0;
    std::string Packed;
};

struct Vector {
    std::string Stream;  // file name of the framed stream
    std::string Raw;     // the original bytes
    size_t BlockLength = 0;
    std::vector<VectorBlock> Blocks;
};

// Reads every vector of MANIFEST.tsv; false when the folder is not there.
inline bool LoadVectors(std::vector<Vector>& vectors) {
    std::string manifest;
    if (!ReadBytes(kVectorDir + "/MANIFEST.tsv", manifest)) return false;
    std::istringstream lines(manifest);
    std::string line;
    std::getline(lines, line);  // column names
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Vector v;
        std::string rawName, rawSize;
        std::getline(fields, v.Stream, '\t');
        std::getline(fields, rawName, '\t');
        std::getline(fields, rawSize, '\t');
        fields >> v.BlockLength;
        std::string framed;
        if (!ReadBytes(kVectorDir + "/" + v.Stream, framed) ||
            !ReadBytes(kVectorDir + "/" + rawName, v.Raw)) {
            ADD_FAILURE() << "vector listed but unreadable: " << v.Stream;
            continue;
        }
        // Per block: u32 raw length, u32 packed length, the packed bytes.
        for (size_t pos = 0; pos + 8 <= framed.size();) {
            VectorBlock block;
            uint32_t packed;
            std::memcpy(&block.RawLength, framed.data() + pos, 4);
            std::memcpy(&packed, framed.data() + pos + 4, 4);
            block.Packed = framed.substr(pos + 8, packed);
            pos += 8 + packed;
            v.Blocks.push_back(std::move(block));
        }
        vectors.push_back(std::move(v));
    }
    return !vectors.empty();
}

#define TANDREL_LOAD_VECTORS_OR_SKIP(vectors)                                             \
    if (!blztest::LoadVectors(vectors)) {                                                 \
        GTEST_SKIP() << "reference BriefLZ vectors not found in " << blztest::kVectorDir; \
    }

inline std::string RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

inline std::string Repeat(std::string_view unit, size_t size) {
    std::string out;
    while (out.size() < size)
        out.append(unit);
    out.resize(size);
    return out;
}

// Inputs every codec round trip goes through: sizes chosen so that each block length
// gets a short last block.
struct Sample {
    std::string Name;
    std::string Data;
};

inline std::vector<Sample> RoundTripSamples() {
    std::vector<Sample> samples = {
        {"empty", ""},
        {"one byte", "x"},
        {"two bytes", "xy"},
        {"four equal bytes", "aaaa"},
        {"run of one byte", std::string(1048576 + 4097, 'a')},
        {"repeating pattern", Repeat("abcabd", 3 * 65536 + 11)},
        {"random", RandomBytes(2 * 65536 + 8192 + 5, 7)},
        {"sparse", Repeat(std::string("\x01\0\0\0\0\0\0\0\xff\0\0", 11), 100000)},
    };
    // Real files: the codec's own source and, where the checkout has it, the game's font.
    const char* files[] = {
        TANDREL_SOURCE_DIR "/src/assets/brieflz.cpp",
        TANDREL_SOURCE_DIR "/src/assets/data_pack.cpp",
        TANDREL_SOURCE_DIR
        "/data/node_modules/@expo-google-fonts/baloo-2/400Regular/Baloo2_400Regular.ttf",
    };
    for (const char* file : files) {
        Sample s{file, ""};
        if (ReadBytes(file, s.Data)) samples.push_back(std::move(s));
    }
    std::string text;
    if (ReadBytes(kVectorDir + "/v08_mixed_300k.raw", text)) {
        samples.push_back({"mixed 300k", text});
    }
    return samples;
}

}  // namespace blztest
