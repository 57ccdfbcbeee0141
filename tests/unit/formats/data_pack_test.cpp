// The data pack: both versions, lookups, capacities, the reference streams wrapped in packs,
// round trips through the writer, and packs damaged in every way the reader must refuse.
#include "assets/data_pack.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "assets/brieflz.h"
#include "assets/data_pack_writer.h"
#include "brieflz_vectors.h"

namespace {

using blztest::Sample;
using blztest::Vector;

// Writes the low bytes of v, least significant first; higher bits are dropped, so Le of -3 cast to
// uint64_t with 2 bytes gives FD FF.
std::string Le(uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

// Each test gets a fresh temporary folder, writes packs into it as files, and reuses one DataPack,
// pack_, across every open it makes; TearDown closes it.
class DataPackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of this test's own (the tests also run on Windows, without mkdtemp).
        std::random_device random;
        // Two random_device draws name the folder; create_directory returns false when the name
        // already exists, and the assert then stops the test.
        dir_ = (std::filesystem::temp_directory_path() /
                ("tandrel-pack-test-" + std::to_string(random()) + std::to_string(random())))
                   .generic_string();
        ASSERT_TRUE(std::filesystem::create_directory(dir_));
    }
    void TearDown() override {
        // Closed first: Windows removes no file that is still open.
        DataPackClose(pack_);
        // Only paths recorded in files_ are deleted, so the folder must hold nothing else when it
        // is removed.
        for (const std::string& f : files_)
            std::remove(f.c_str());
        std::filesystem::remove(dir_);
    }

    // Writes bytes to a file of the test's folder and returns its path.
    std::string WriteFile(const std::string& bytes) {
        // Names count up with files_.size(), so each write in a test gets a new file and earlier
        // packs stay on disk until TearDown.
        const std::string path = dir_ + "/pack" + std::to_string(files_.size()) + ".data";
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        // On failure the path is returned unrecorded, so the open that follows fails on a missing
        // file.
        if (f == nullptr) return path;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files_.push_back(path);
        return path;
    }

    // Opens bytes as a pack through a real file.
    bool OpenBytes(const std::string& bytes) { return DataPackOpen(pack_, WriteFile(bytes)); }

    // Extracts name into a buffer of capacity with guard bytes after it; -1 on failure.
    int64_t Extract(std::string_view name, size_t capacity, std::string* out = nullptr) {
        // 32 guard bytes of 0x5A after capacity reveal any write past it.
        std::vector<char> buffer(capacity + 32, '\x5A');
        const int64_t n = DataPackExtract(pack_, buffer.data(), capacity, name);
        for (size_t i = capacity; i < buffer.size(); ++i) {
            if (buffer[i] != '\x5A') {
                ADD_FAILURE() << "extraction wrote past the capacity";
                break;
            }
        }
        // out changes only on success, so a failed extraction leaves its previous contents.
        if (out != nullptr && n >= 0) out->assign(buffer.data(), static_cast<size_t>(n));
        return n;
    }

    std::string dir_;
    std::vector<std::string> files_;
    DataPack pack_;
};

// Builds a pack in memory with the writer, entries in order, all with one storage mode and block
// length; EXPECT lets the test go on after a writer failure.
std::string PackOf(int version, const std::vector<std::pair<std::string, std::string>>& entries,
                   DataPackStorage storage = DataPackStorage::Auto, size_t block = 8192) {
    DataPackWriter writer;
    EXPECT_TRUE(DataPackWriterBegin(writer, version, block));
    for (const auto& [name, data] : entries) {
        EXPECT_TRUE(DataPackWriterAdd(writer, name, data, storage));
    }
    return writer.Bytes;
}

TEST_F(DataPackTest, OpenRefusesWhatIsNotAPack) {
    EXPECT_FALSE(DataPackOpen(pack_, dir_ + "/missing.data"));
    EXPECT_EQ(pack_.LastError, DataPackError::CannotOpen);
    EXPECT_FALSE(DataPackOpen(pack_, dir_));  // a folder
    EXPECT_EQ(pack_.LastError, DataPackError::CannotOpen);
#if !defined(_WIN32)
    // A named pipe is refused at once, not waited on for a writer.
    const std::string pipe = dir_ + "/pipe.data";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    files_.push_back(pipe);
    EXPECT_FALSE(DataPackOpen(pack_, pipe));
    EXPECT_EQ(pack_.LastError, DataPackError::CannotOpen);
#endif
    // Near misses: empty, three bytes, wrong version digit, wrong case, wrong order, a ZIP local
    // header and the stream magic; each must fail as NotAPack.
    for (const char* bytes : {"", "2zl", "3zlp", "2zlP", "zlp2", "PK\x03\x04", "1zlb"}) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(OpenBytes(bytes));
        EXPECT_EQ(pack_.LastError, DataPackError::NotAPack);
        EXPECT_EQ(Extract("a", 16), -1);  // a closed pack extracts nothing
    }
    // A bare magic with no entries opens; lookups then report NoSuchEntry, not a damaged pack.
    EXPECT_TRUE(OpenBytes("1zlp"));
    EXPECT_TRUE(OpenBytes("2zlp"));
    EXPECT_EQ(Extract("a", 16), -1);
    EXPECT_EQ(pack_.LastError, DataPackError::NoSuchEntry);
}

TEST_F(DataPackTest, LookupIsExactCaseSensitiveAndTakesTheFirstMatch) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        // Names differing only in case, a duplicate name, an empty entry and a non-ASCII name, so
        // matching must be byte for byte and stop at the first hit.
        ASSERT_TRUE(OpenBytes(PackOf(version, {{"Logo.png", "upper"},
                                               {"logo.png", "first"},
                                               {"logo.png", "second"},
                                               {"tile01.png", ""},
                                               {"Grüße.txt", "utf-8"}})));
        std::string out;
        EXPECT_EQ(Extract("logo.png", 100, &out), 5);
        EXPECT_EQ(out, "first");
        EXPECT_EQ(Extract("Logo.png", 100, &out), 5);
        EXPECT_EQ(out, "upper");
        EXPECT_EQ(Extract("LOGO.PNG", 100), -1);
        EXPECT_EQ(pack_.LastError, DataPackError::NoSuchEntry);
        EXPECT_EQ(Extract("logo.pn", 100), -1);
        // Nine bytes with a trailing NUL match no eight-byte name, so lookup compares whole
        // lengths, not C strings.
        EXPECT_EQ(Extract(std::string_view("logo.png\0", 9), 100), -1);
        // An empty entry extracts with capacity 0 and returns 0, not -1.
        EXPECT_EQ(Extract("tile01.png", 0), 0);
        EXPECT_EQ(Extract("Grüße.txt", 100, &out), 5);
        EXPECT_EQ(out, "utf-8");
    }
}

TEST_F(DataPackTest, TheDirectoryIsReadOnFirstLookup) {
    ASSERT_TRUE(OpenBytes(PackOf(2, {{"a", "alpha"}})));
    // Opening reads no entries; DirectoryRead turns true only on the first Extract.
    EXPECT_FALSE(pack_.DirectoryRead);
    EXPECT_EQ(Extract("a", 5), 5);
    EXPECT_TRUE(pack_.DirectoryRead);
}

TEST_F(DataPackTest, CapacityBoundsTheUnpackedLength) {
    // 20000 bytes of a 15-byte phrase; both storage modes must extract with capacity exactly
    // equal, and with one byte less must fail as TooLarge rather than return a part.
    const std::string text = blztest::Repeat("find the pairs ", 20000);
    for (DataPackStorage storage : {DataPackStorage::Stored, DataPackStorage::Compressed}) {
        ASSERT_TRUE(OpenBytes(PackOf(2, {{"t", text}}, storage)));
        std::string out;
        EXPECT_EQ(Extract("t", text.size(), &out), static_cast<int64_t>(text.size()));
        EXPECT_TRUE(out == text);
        EXPECT_EQ(Extract("t", text.size() - 1), -1);
        EXPECT_EQ(pack_.LastError, DataPackError::TooLarge);
    }
}

// The reference compressor's streams, in packs of both versions: what the game reads must
// be what the reference wrote. Its blocks may end in two bytes the decoder never reads; a
// pack's next block starts right after the last symbol, so those are dropped between blocks.
TEST_F(DataPackTest, ReferenceStreamsWrappedInPacksExtractByteForByte) {
    std::vector<Vector> vectors;
    TANDREL_LOAD_VECTORS_OR_SKIP(vectors);
    for (const Vector& v : vectors) {
        std::string stream;
        // The stream header carries the raw size and block length; the blocks follow back to back.
        DataPackAppendStreamHeader(stream, v.Raw.size(), v.BlockLength);
        for (size_t k = 0; k < v.Blocks.size(); ++k) {
            const auto& block = v.Blocks[k];
            std::string scratch(block.RawLength, '\0');
            size_t used = 0;
            ASSERT_EQ(
                BlzDecodeBlock(reinterpret_cast<const uint8_t*>(block.Packed.data()),
                               block.Packed.size(), reinterpret_cast<uint8_t*>(scratch.data()),
                               block.RawLength, &used),
                block.RawLength);
            // Every block but the last is cut to the bytes the decoder read, since the next block
            // begins where that read ended; the last keeps any closing tag word, which extraction
            // must then accept.
            stream += k + 1 < v.Blocks.size() ? block.Packed.substr(0, used) : block.Packed;
        }
        for (int version : {1, 2}) {
            SCOPED_TRACE(v.Stream + ", version " + std::to_string(version));
            DataPackWriter writer;
            ASSERT_TRUE(DataPackWriterBegin(writer, version, v.BlockLength));
            // Entries on both sides of the raw one; extracting "after" shows its stored length
            // placed the next entry correctly.
            ASSERT_TRUE(DataPackWriterAdd(writer, "before", "x"));
            // AddRaw takes the prebuilt stream and its unpacked length instead of raw data, so the
            // reader meets the reference compressor's blocks.
            ASSERT_TRUE(DataPackWriterAddRaw(writer, "vector", v.Raw.size(), stream));
            ASSERT_TRUE(DataPackWriterAdd(writer, "after", "yz"));
            ASSERT_TRUE(OpenBytes(writer.Bytes));
            std::string out;
            ASSERT_EQ(Extract("vector", v.Raw.size(), &out), static_cast<int64_t>(v.Raw.size()))
                << DataPackErrorText(pack_.LastError);
            EXPECT_TRUE(out == v.Raw);
            EXPECT_EQ(Extract("after", 2, &out), 2);
        }
    }
}

// Both versions, every block length the tool offers, stored and compressed entries: the
// same files come back.
TEST_F(DataPackTest, WriterAndReaderRoundTrip) {
    const std::vector<Sample> samples = blztest::RoundTripSamples();
    for (int version : {1, 2}) {
        for (size_t block : {size_t{8192}, size_t{65536}, size_t{1048576}}) {
            DataPackWriter writer;
            ASSERT_TRUE(DataPackWriterBegin(writer, version, block));
            for (size_t i = 0; i < samples.size(); ++i) {
                // Each sample goes in twice, once with the writer choosing the storage and once
                // stored, so both read paths see every sample.
                ASSERT_TRUE(DataPackWriterAdd(writer, "auto" + std::to_string(i), samples[i].Data));
                ASSERT_TRUE(DataPackWriterAdd(writer, "stored" + std::to_string(i), samples[i].Data,
                                              DataPackStorage::Stored));
            }
            ASSERT_TRUE(OpenBytes(writer.Bytes));
            for (size_t i = 0; i < samples.size(); ++i) {
                SCOPED_TRACE(samples[i].Name + ", version " + std::to_string(version) + ", block " +
                             std::to_string(block));
                for (const std::string prefix : {"auto", "stored"}) {
                    std::string out;
                    ASSERT_EQ(Extract(prefix + std::to_string(i), samples[i].Data.size(), &out),
                              static_cast<int64_t>(samples[i].Data.size()))
                        << DataPackErrorText(pack_.LastError);
                    EXPECT_TRUE(out == samples[i].Data);
                }
            }
            // Nothing is kept compressed that compressing made larger.
            for (const DataPackEntry& entry : DataPackEntries(pack_)) {
                EXPECT_LE(entry.StoredLength, entry.UnpackedLength) << entry.Name;
            }
        }
    }
}

// The tool keeps to 8 KiB..1 MiB, but any block length is a valid pack.
TEST_F(DataPackTest, ReaderAcceptsAnyBlockLength) {
    // 3000 copies of a 16-byte phrase plus 999 random bytes make 48999 bytes: block length 1 gives
    // 48999 blocks, 4097 leaves a short last block, and 100000 holds everything in one.
    const std::string data =
        blztest::Repeat("pairs of cards, ", 3000) + blztest::RandomBytes(999, 5);
    for (size_t block : {size_t{1}, size_t{2}, size_t{5}, size_t{4097}, size_t{100000}}) {
        SCOPED_TRACE(block);
        ASSERT_TRUE(OpenBytes(PackOf(2, {{"d", data}}, DataPackStorage::Compressed, block)));
        std::string out;
        ASSERT_EQ(Extract("d", data.size(), &out), static_cast<int64_t>(data.size()))
            << DataPackErrorText(pack_.LastError);
        EXPECT_TRUE(out == data);
    }
}

TEST_F(DataPackTest, InMemoryPacksReadLikeFiles) {
    // A version 1 pack of 35000 bytes of "memory " and a 5-byte entry.
    const std::string bytes = PackOf(1, {{"a", blztest::Repeat("memory ", 35000)}, {"b", "plain"}});
    ASSERT_TRUE(DataPackOpenMemory(pack_, bytes.data(), bytes.size()));
    std::string out;
    EXPECT_EQ(Extract("a", 35000, &out), 35000);
    EXPECT_EQ(out, blztest::Repeat("memory ", 35000));
    EXPECT_EQ(Extract("b", 5, &out), 5);
    // Three bytes fall short of a full magic and are refused, as is a null pointer with zero size.
    EXPECT_FALSE(DataPackOpenMemory(pack_, "1zl", 3));
    EXPECT_FALSE(DataPackOpenMemory(pack_, nullptr, 0));
}

// A pack with a good first entry, then the damaged part. The good entry must still be
// found where the directory allows it, and the damaged one must fail with its reason.
struct DamageCase {
    const char* name;
    int version;
    std::string tail;    // appended after the good entry
    const char* lookup;  // name to extract
    // Passed to Extract as the buffer size.
    uint64_t capacity;
    DataPackError expected;  // None: extraction succeeds
};

// Version 1 headers are 24 bytes: unpacked length, stored length, a 4-byte name field and 4 more
// bytes; version 2 headers are 18 bytes with a 2-byte name field. The name and then the data
// follow.
std::string Header(int version, uint64_t unpacked, uint64_t stored, int64_t nameField) {
    std::string h = Le(unpacked, 8) + Le(stored, 8);
    if (version == 1) return h + Le(static_cast<uint64_t>(nameField), 4) + Le(0xDEADBEEF, 4);
    return h + Le(static_cast<uint64_t>(nameField), 2);
}

// A 24-byte stream header: four magic bytes, four zero bytes, then the total unpacked length and
// the block length, 8 bytes each; the blocks follow.
std::string Stream(uint64_t total, uint64_t block, const std::string& blocks,
                   const char* magic = "1zlb") {
    return std::string(magic, 4) + Le(0, 4) + Le(total, 8) + Le(block, 8) + blocks;
}

// A valid block holding "abcabcab" (8 bytes).
std::string GoodBlock() {
    // Encodes "abcabcab" with default settings and trims the buffer to the returned count.
    BlzEncoder encoder;
    const std::string in = "abcabcab";
    std::string out(BlzEncodeBound(in.size()), '\0');
    out.resize(BlzEncodeBlock(encoder, reinterpret_cast<const uint8_t*>(in.data()), in.size(),
                              reinterpret_cast<uint8_t*>(out.data()), out.size()));
    return out;
}

TEST_F(DataPackTest, DamagedEntriesAreRefusedCleanly) {
    const std::string good = GoodBlock();
    // 24 header bytes plus good, declaring one 8-byte block.
    const std::string goodStream = Stream(8, 8, good);
    // Offset 2 from the second byte: before the start of the output.
    const std::string before = std::string("a") + Le(0x8000 | 0x0000, 2) + "\x01";
    // Notable rows: a stored length of ~0 wraps any 64-bit offset sum; FD FF in a 2-byte name
    // field reads as -3; version 1 keeps only the low 16 bits of its name field, so 0x8001 is
    // negative and 0x7FFF0002 a 2-byte name; "blocks missing" declares 16 bytes in 8-byte blocks
    // but holds one.
    const DamageCase cases[] = {
        {"stored entry", 2, Header(2, 3, 3, 1) + "s" + "abc", "s", 3, DataPackError::None},
        {"compressed entry", 2, Header(2, 8, goodStream.size(), 1) + "c" + goodStream, "c", 8,
         DataPackError::None},
        {"stored length longer than the file", 2, Header(2, 100, 100, 1) + "s" + "only ten..", "s",
         100, DataPackError::Truncated},
        {"compressed data cut short", 2,
         Header(2, 8, goodStream.size(), 1) + "c" + goodStream.substr(0, goodStream.size() - 2),
         "c", 8, DataPackError::Truncated},
        {"stored length near 2^64", 2, Header(2, 8, ~uint64_t{0}, 1) + "c" + goodStream, "c", 8,
         DataPackError::Truncated},
        {"unpacked length near 2^63", 1, Header(1, uint64_t{1} << 63, 4, 1) + "h" + "1zlb", "h",
         1 << 20, DataPackError::TooLarge},
        {"name length past the end", 2, Header(2, 1, 1, 200) + "short", "short", 10,
         DataPackError::NoSuchEntry},
        {"negative name length", 2, Header(2, 1, 1, -3) + "abc" + "x", "abc", 10,
         DataPackError::NoSuchEntry},
        {"negative name length in version 1", 1, Header(1, 1, 1, 0x8001) + "x", "x", 10,
         DataPackError::NoSuchEntry},
        {"version 1 high half of the name field ignored", 1,
         Header(1, 2, 2, 0x7FFF0002) + "ok" + "hi", "ok", 2, DataPackError::None},
        {"header cut short", 2, Header(2, 1, 1, 1).substr(0, 10), "good", 5, DataPackError::None},
        {"wrong stream magic", 2,
         Header(2, 8, goodStream.size(), 1) + "c" + Stream(8, 8, good, "1zlc"), "c", 8,
         DataPackError::BadStreamMagic},
        {"pack magic as stream magic", 2,
         Header(2, 8, goodStream.size(), 1) + "c" + Stream(8, 8, good, "2zlp"), "c", 8,
         DataPackError::BadStreamMagic},
        {"stream header cut short", 2, Header(2, 8, 12, 1) + "c" + goodStream.substr(0, 12), "c", 8,
         DataPackError::Truncated},
        {"stream length differs", 2, Header(2, 9, goodStream.size(), 1) + "c" + Stream(8, 8, good),
         "c", 9, DataPackError::LengthMismatch},
        {"stream longer than the entry", 2,
         Header(2, 8, goodStream.size(), 1) + "c" + Stream(9, 8, good), "c", 8,
         DataPackError::LengthMismatch},
        {"block length zero", 2, Header(2, 8, goodStream.size(), 1) + "c" + Stream(8, 0, good), "c",
         8, DataPackError::CorruptBlock},
        {"blocks missing", 2, Header(2, 16, goodStream.size(), 1) + "c" + Stream(16, 8, good), "c",
         16, DataPackError::CorruptBlock},
        {"offset before the start", 2,
         Header(2, 8, 24 + before.size(), 1) + "c" + Stream(8, 8, before), "c", 8,
         DataPackError::CorruptBlock},
        {"block runs past its length", 2,
         Header(2, 4, goodStream.size(), 1) + "c" + Stream(4, 4, good), "c", 4,
         DataPackError::CorruptBlock},
    };
    // Each case builds a fresh pack whose first entry "good" is valid, then appends the tail;
    // after the damaged lookup, "good" must still extract, so damage later in the file never
    // spoils an earlier entry.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        DataPackWriter writer;
        ASSERT_TRUE(DataPackWriterBegin(writer, c.version, 8192));
        ASSERT_TRUE(DataPackWriterAdd(writer, "good", "first"));
        ASSERT_TRUE(OpenBytes(writer.Bytes + c.tail));
        std::string out;
        const int64_t n = Extract(c.lookup, c.capacity, &out);
        // For None only success is checked, not the extracted bytes.
        if (c.expected == DataPackError::None) {
            EXPECT_GE(n, 0) << DataPackErrorText(pack_.LastError);
        } else {
            EXPECT_EQ(n, -1);
            EXPECT_EQ(pack_.LastError, c.expected) << DataPackErrorText(pack_.LastError);
        }
        EXPECT_EQ(Extract("good", 5, &out), 5);
        EXPECT_EQ(out, "first");
    }
}

// A directory that goes on past any real pack's (a file of zeros reads as an endless row
// of empty entries) is damaged: refused whole and at once, even from a gigabyte of holes.
TEST_F(DataPackTest, DirectoryIsBoundedAndAnEndlessOneIsRefused) {
    // 4096 all-zero version 2 headers read as 4096 empty entries, and the reader accepts them all.
    const std::string entries4096 = "2zlp" + std::string(kDataPackHeaderV2 * 4096, '\0');
    ASSERT_TRUE(OpenBytes(entries4096));
    EXPECT_EQ(DataPackEntries(pack_).size(), 4096u);
    EXPECT_FALSE(pack_.DirectoryDamaged);
    EXPECT_EQ(Extract("", 16), 0);  // the first empty entry

    for (const std::string& version : {std::string("1zlp"), std::string("2zlp")}) {
        SCOPED_TRACE(version);
        const size_t header = version == "1zlp" ? kDataPackHeaderV1 : kDataPackHeaderV2;
        // One entry more, 4097, marks the directory damaged and drops all of it, even the empty
        // entries before the limit.
        ASSERT_TRUE(OpenBytes(version + std::string(header * 4097, '\0')));
        EXPECT_TRUE(DataPackEntries(pack_).empty());
        EXPECT_TRUE(pack_.DirectoryDamaged);
        EXPECT_EQ(Extract("", 16), -1);
        EXPECT_EQ(pack_.LastError, DataPackError::DamagedDirectory);
    }

    const std::string sparse = WriteFile("2zlp");
    // resize_file pads with zeros up to 1 GiB, which reads as empty entries far past the limit.
    std::filesystem::resize_file(sparse, uintmax_t{1} << 30);
    ASSERT_TRUE(DataPackOpen(pack_, sparse));
    EXPECT_EQ(Extract("logo.png", 16), -1);
    EXPECT_EQ(pack_.LastError, DataPackError::DamagedDirectory);
}

TEST_F(DataPackTest, WriterRefusesWhatThePackCannotHold) {
    DataPackWriter writer;
    // Only versions 1 and 2 and a nonzero block length are accepted.
    EXPECT_FALSE(DataPackWriterBegin(writer, 3, 8192));
    EXPECT_FALSE(DataPackWriterBegin(writer, 2, 0));
    ASSERT_TRUE(DataPackWriterBegin(writer, 2, 8192));
    // 32767 is the largest length the signed 2-byte name field holds; one byte more is refused.
    EXPECT_FALSE(DataPackWriterAdd(writer, std::string(32768, 'n'), "x"));
    EXPECT_TRUE(DataPackWriterAdd(writer, std::string(32767, 'n'), "x"));
}

}  // namespace
