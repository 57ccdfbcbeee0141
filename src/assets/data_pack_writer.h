// Writing data packs: the pack tool and the tests build packs in memory with these.
//
// Use:
//   DataPackWriter writer;
//   DataPackWriterBegin(writer, 2, 65536);
//   DataPackWriterAdd(writer, "logo.png", bytes);   // compressed unless that does not shrink it
//   ... writer.Bytes is the pack file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/brieflz.h"

constexpr size_t kDataPackDefaultBlockLength = 65536;

enum class DataPackStorage {
    Auto,        // compressed when that makes the entry smaller, else stored
    Stored,      // the file as it is
    Compressed,  // always a "1zlb" stream (an entry that would then happen to have equal
                 // lengths is stored instead, since equal lengths mean a stored entry)
};

struct DataPackWriter {
    int Version = 2;
    size_t BlockLength = kDataPackDefaultBlockLength;
    std::string Bytes;  // the pack so far
    BlzEncoder Encoder;
};

// Starts an empty pack. False for a version other than 1 or 2 or a block length outside
// 1..kBlzMaxBlockLength.
bool DataPackWriterBegin(DataPackWriter& writer, int version, size_t blockLength);

// Appends an entry. False when the name is longer than 32767 bytes.
bool DataPackWriterAdd(DataPackWriter& writer, std::string_view name, std::string_view data,
                       DataPackStorage storage = DataPackStorage::Auto);

// Appends an entry header announcing unpackedLength and storedData.size(), then storedData
// as it is. For entries compressed elsewhere, and for tests that need odd entries.
bool DataPackWriterAddRaw(DataPackWriter& writer, std::string_view name, uint64_t unpackedLength,
                          std::string_view storedData);

// The "1zlb" stream of data cut into blocks of blockLength bytes; empty on failure.
std::string DataPackCompress(BlzEncoder& encoder, std::string_view data, size_t blockLength);

// Appends the "1zlb" stream header for total bytes in blocks of blockLength.
void DataPackAppendStreamHeader(std::string& out, uint64_t total, uint64_t blockLength);
