// BriefLZ block decoder (bounds-checked) and encoder (hash chains with lazy matching,
// matches chosen by their cost in bits).
#include "assets/brieflz.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

size_t BlzDecodeBlock(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                      size_t* consumed) {
    if (consumed) *consumed = 0;
    if (outSize == 0) return 0;
    if (in == nullptr || out == nullptr || inSize == 0) return kBlzError;

    const uint8_t* ip = in;
    const uint8_t* const inEnd = in + inSize;
    uint8_t* op = out;
    uint8_t* const outEnd = out + outSize;
    *op++ = *ip++;

    uint32_t tag = 0;
    uint32_t bitsLeft = 0;
    // A tag word that is not there reads as zero bits and swallows the input, so every
    // path then reaches a byte read at the end of the input and fails there: one check per
    // token instead of one per bit.
    auto bit = [&]() -> uint32_t {
        if (bitsLeft == 0) {
            if (inEnd - ip >= 2) {
                tag = static_cast<uint32_t>(ip[0]) | static_cast<uint32_t>(ip[1]) << 8;
                ip += 2;
            } else {
                tag = 0;
                ip = inEnd;
            }
            bitsLeft = 16;
        }
        --bitsLeft;
        const uint32_t b = (tag >> 15) & 1;
        tag <<= 1;
        return b;
    };
    // Unsigned arithmetic: an absurdly long gamma wraps instead of overflowing, and the
    // range checks after it still keep every copy inside the block.
    auto gamma = [&]() -> size_t {
        size_t g = 1;
        do {
            g = (g << 1) + bit();
        } while (bit());
        return g;
    };

    while (op < outEnd) {
        // The literal flags left in the tag word are taken in one go when there is room
        // for a 16-byte copy on both sides (the bytes past the run are rewritten later).
        if (bitsLeft > 0 && inEnd - ip >= 16 && outEnd - op >= 16) {
            const uint32_t rest = (tag & 0xFFFF) << 16 | 1u << (31 - bitsLeft);
            const uint32_t run = std::min<uint32_t>(std::countl_zero(rest), 15);
            if (run > 0) {
                std::memcpy(op, ip, 16);
                op += run;
                ip += run;
                tag <<= run;
                bitsLeft -= run;
            }
        }
        if (!bit()) {
            if (ip >= inEnd) return kBlzError;
            *op++ = *ip++;
            continue;
        }
        const size_t len = gamma() + 2;
        const size_t high = gamma() - 2;
        if (ip >= inEnd) return kBlzError;
        const size_t off = (high << 8) + *ip++ + 1;
        if (off > static_cast<size_t>(op - out) || off == 0 || high > (size_t{1} << 48)) {
            return kBlzError;
        }
        // A gamma below 2 only comes from a wrapped absurd one.
        if (len < 4 || len > static_cast<size_t>(outEnd - op)) return kBlzError;

        const uint8_t* src = op - off;
        uint8_t* const matchEnd = op + len;
        if (off >= 8 && static_cast<size_t>(outEnd - matchEnd) >= 8) {
            // Eight bytes at a time may run up to seven bytes past the match, still inside
            // the block; the overrun is overwritten by what follows.
            do {
                std::memcpy(op, src, 8);
                op += 8;
                src += 8;
            } while (op < matchEnd);
            op = matchEnd;
        } else if (off == 1) {
            std::memset(op, op[-1], len);
            op = matchEnd;
        } else {
            while (op < matchEnd)
                *op++ = *src++;
        }
    }
    if (consumed) *consumed = static_cast<size_t>(ip - in);
    return outSize;
}

namespace {

// How hard each level looks for matches.
struct LevelParams {
    uint32_t chainDepth;  // candidates tried per position
    uint32_t lazySteps;   // later positions tried before taking a match
    uint32_t niceLength;  // a match this long is taken at once
    bool optimal;         // cheapest parse of the whole block instead of lazy matching
};
constexpr LevelParams kLevels[] = {
    {1, 0, 16, false},   {2, 0, 32, false},     {4, 1, 32, false},
    {8, 1, 64, false},   {16, 1, 128, false},   {32, 1, 128, false},
    {64, 2, 256, false}, {256, 2, 1024, false}, {256, 0, 256, true},
};
// The cheapest parse keeps its costs in 32 bits: at most 9 bits per byte.
constexpr size_t kMaxOptimalBlock = size_t{1} << 28;
static_assert(std::size(kLevels) == kBlzMaxLevel - kBlzMinLevel + 1);

constexpr uint32_t kMinMatch = 4;

// Bits of a gamma number v >= 2.
inline int GammaBits(size_t v) {
    return 2 * (static_cast<int>(std::bit_width(v)) - 1);
}

// What a match saves against sending its bytes as literals (9 bits each), in bits.
inline int MatchCost(size_t len, size_t off) {
    return 1 + GammaBits(len - 2) + GammaBits(((off - 1) >> 8) + 2) + 8;
}

inline int MatchSavings(size_t len, size_t off) {
    return static_cast<int>(9 * len) - MatchCost(len, off);
}

struct Match {
    size_t len = 0;
    size_t off = 0;
    int savings = 0;
};

class BitWriter {
  public:
    explicit BitWriter(uint8_t* out) : out_(out) {}

    void Byte(uint8_t b) { out_[pos_++] = b; }

    void Bit(uint32_t b) {
        if (bitsLeft_ == 0) {
            FlushTag();
            tagPos_ = pos_;
            pos_ += 2;
            bitsLeft_ = 16;
        }
        tag_ = (tag_ << 1) | b;
        --bitsLeft_;
    }

    void Gamma(size_t v) {
        size_t mask = std::bit_floor(v) >> 1;
        while (mask) {
            Bit((v & mask) ? 1 : 0);
            mask >>= 1;
            Bit(mask ? 1 : 0);
        }
    }

    // Stores the last tag word, its unused bits zero.
    size_t Finish() {
        tag_ <<= bitsLeft_;
        bitsLeft_ = 0;
        FlushTag();
        return pos_;
    }

  private:
    void FlushTag() {
        if (tagPos_ == kNoTag) return;
        out_[tagPos_] = static_cast<uint8_t>(tag_);
        out_[tagPos_ + 1] = static_cast<uint8_t>(tag_ >> 8);
        tag_ = 0;
    }

    static constexpr size_t kNoTag = static_cast<size_t>(-1);
    uint8_t* out_;
    size_t pos_ = 0;
    size_t tagPos_ = kNoTag;
    uint32_t tag_ = 0;
    uint32_t bitsLeft_ = 0;
};

class MatchFinder {
  public:
    MatchFinder(BlzEncoder& encoder, const uint8_t* in, size_t size, const LevelParams& params)
        : in_(in), size_(size), params_(params) {
        // About one hash slot per position, up to a million: long chains of unrelated
        // positions are what slows the search on large blocks.
        hashBits_ = std::clamp(static_cast<int>(std::bit_width(size)), 10, 20);
        encoder.Head.assign(size_t{1} << hashBits_, 0);
        if (encoder.Chain.size() < size) encoder.Chain.resize(size);
        head_ = encoder.Head.data();
        chain_ = encoder.Chain.data();
    }

    // Adds positions up to (not including) end to the chains.
    void InsertUpTo(size_t end) {
        const size_t last = size_ >= kMinMatch ? size_ - kMinMatch + 1 : 0;
        end = std::min(end, last);
        for (; inserted_ < end; ++inserted_) {
            const uint32_t h = Hash(in_ + inserted_);
            chain_[inserted_] = head_[h];
            head_[h] = static_cast<uint32_t>(inserted_ + 1);
        }
    }

    // The match at pos that saves the most bits; positions before pos must be inserted,
    // pos itself not yet.
    Match Find(size_t pos) const {
        Match best;
        if (pos + kMinMatch > size_) return best;
        const size_t maxLen = size_ - pos;
        const uint8_t* const cur = in_ + pos;
        uint32_t candidate = head_[Hash(cur)];
        uint32_t depth = params_.chainDepth;
        size_t bestLen = kMinMatch - 1;
        while (candidate != 0 && depth-- > 0) {
            const size_t from = candidate - 1;
            candidate = chain_[from];
            const uint8_t* const ref = in_ + from;
            if (ref[bestLen] != cur[bestLen] || Load32(ref) != Load32(cur)) continue;
            const size_t len = CommonLength(ref, cur, maxLen);
            if (len <= bestLen) continue;
            const size_t off = pos - from;
            const int savings = MatchSavings(len, off);
            if (savings <= best.savings) continue;
            best = {len, off, savings};
            bestLen = len;
            if (len >= params_.niceLength || len == maxLen) break;
        }
        return best;
    }

    // Calls visit(len, off) for the nearest match of each new greatest length at pos:
    // every shorter length is best taken at the nearest offset that reaches it. Lengths are
    // measured up to the nice length; only a match reaching it is measured in full.
    template <class Visit>
    void ForEachLonger(size_t pos, Visit visit) const {
        if (pos + kMinMatch > size_) return;
        const size_t fullLen = size_ - pos;
        const size_t maxLen = std::min<size_t>(fullLen, params_.niceLength);
        const uint8_t* const cur = in_ + pos;
        uint32_t candidate = head_[Hash(cur)];
        uint32_t depth = params_.chainDepth;
        size_t bestLen = kMinMatch - 1;
        while (candidate != 0 && depth-- > 0) {
            const size_t from = candidate - 1;
            candidate = chain_[from];
            const uint8_t* const ref = in_ + from;
            if (ref[bestLen] != cur[bestLen] || Load32(ref) != Load32(cur)) continue;
            const size_t len = CommonLength(ref, cur, maxLen);
            if (len <= bestLen) continue;
            if (len == maxLen) {
                visit(CommonLength(ref, cur, fullLen), pos - from);
                break;
            }
            visit(len, pos - from);
            bestLen = len;
        }
    }

  private:
    uint32_t Hash(const uint8_t* p) const { return (Load32(p) * 2654435761u) >> (32 - hashBits_); }

    static size_t CommonLength(const uint8_t* a, const uint8_t* b, size_t maxLen) {
        size_t len = kMinMatch;
        while (len + 8 <= maxLen) {
            const uint64_t diff = Load64(a + len) ^ Load64(b + len);
            if (diff != 0) return len + (std::countr_zero(diff) >> 3);
            len += 8;
        }
        while (len < maxLen && a[len] == b[len])
            ++len;
        return len;
    }

    const uint8_t* in_;
    size_t size_;
    const LevelParams& params_;
    int hashBits_ = 10;
    uint32_t* head_ = nullptr;
    uint32_t* chain_ = nullptr;
    size_t inserted_ = 0;
};

void EmitMatch(BitWriter& writer, size_t len, size_t off) {
    writer.Bit(1);
    writer.Gamma(len - 2);
    writer.Gamma(((off - 1) >> 8) + 2);
    writer.Byte(static_cast<uint8_t>(off - 1));
}

// The parse of the whole block with the fewest bits, over the matches the finder offers:
// Cost[i] is the cheapest way to reach position i, relaxed forward from every position.
void EncodeCheapest(BlzEncoder& encoder, const uint8_t* in, size_t size, MatchFinder& finder,
                    const LevelParams& params, BitWriter& writer) {
    std::vector<uint32_t>& cost = encoder.Cost;
    std::vector<uint32_t>& stepLen = encoder.StepLength;  // 1 = literal
    std::vector<uint32_t>& stepOff = encoder.StepOffset;
    cost.assign(size + 1, UINT32_MAX);
    stepLen.resize(size + 1);
    stepOff.resize(size + 1);
    cost[1] = 0;
    for (size_t pos = 1; pos < size; ++pos) {
        const uint32_t here = cost[pos];
        if (here + 9 < cost[pos + 1]) {
            cost[pos + 1] = here + 9;
            stepLen[pos + 1] = 1;
        }
        size_t shorter = kMinMatch - 1;
        size_t longLen = 0;
        finder.ForEachLonger(pos, [&](size_t len, size_t off) {
            const int offBits = MatchCost(kMinMatch, off) - GammaBits(kMinMatch - 2);
            auto relax = [&](size_t l) {
                const uint32_t c = here + static_cast<uint32_t>(offBits + GammaBits(l - 2));
                if (c < cost[pos + l]) {
                    cost[pos + l] = c;
                    stepLen[pos + l] = static_cast<uint32_t>(l);
                    stepOff[pos + l] = static_cast<uint32_t>(off);
                }
            };
            if (len >= params.niceLength) {
                relax(len);
                longLen = len;
                return;
            }
            for (size_t l = shorter + 1; l <= len; ++l)
                relax(l);
            shorter = len;
        });
        finder.InsertUpTo(pos + 1);
        // A match of the nice length or more is taken as it is: the positions it covers
        // are not expanded, which keeps long runs linear.
        if (longLen != 0) {
            finder.InsertUpTo(pos + longLen);
            pos += longLen - 1;
        }
    }
    // Walk back from the end, turning the steps into a forward list, then write it.
    std::vector<uint32_t>& path = encoder.Path;
    path.clear();
    for (size_t pos = size; pos > 1; pos -= stepLen[pos])
        path.push_back(static_cast<uint32_t>(pos));
    size_t pos = 1;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const uint32_t len = stepLen[*it];
        if (len == 1) {
            writer.Bit(0);
            writer.Byte(in[pos]);
        } else {
            EmitMatch(writer, len, stepOff[*it]);
        }
        pos += len;
    }
}

}  // namespace

size_t BlzEncodeBlock(BlzEncoder& encoder, const uint8_t* in, size_t inSize, uint8_t* out,
                      size_t outCapacity) {
    if (inSize == 0) return 0;
    if (in == nullptr || out == nullptr || inSize > kBlzMaxBlockLength ||
        outCapacity < BlzEncodeBound(inSize)) {
        return kBlzError;
    }
    static_assert(std::endian::native == std::endian::little, "loads assume little-endian");
    const int level = std::clamp(encoder.Level, kBlzMinLevel, kBlzMaxLevel);
    const LevelParams& params = kLevels[level - kBlzMinLevel];

    BitWriter writer(out);
    writer.Byte(in[0]);
    MatchFinder finder(encoder, in, inSize, params);
    finder.InsertUpTo(1);
    if (params.optimal && inSize <= kMaxOptimalBlock) {
        EncodeCheapest(encoder, in, inSize, finder, params, writer);
        return writer.Finish();
    }

    size_t pos = 1;
    while (pos < inSize) {
        Match match = finder.Find(pos);
        finder.InsertUpTo(pos + 1);
        // Lazy matching: a literal now pays off when the match one byte later saves more.
        for (uint32_t step = 0; step < params.lazySteps && match.len != 0 &&
                                match.len < params.niceLength && pos + 1 < inSize;
             ++step) {
            const Match next = finder.Find(pos + 1);
            if (next.savings <= match.savings) break;
            writer.Bit(0);
            writer.Byte(in[pos]);
            ++pos;
            finder.InsertUpTo(pos + 1);
            match = next;
        }
        if (match.len == 0) {
            writer.Bit(0);
            writer.Byte(in[pos]);
            ++pos;
            continue;
        }
        writer.Bit(1);
        writer.Gamma(match.len - 2);
        writer.Gamma(((match.off - 1) >> 8) + 2);
        writer.Byte(static_cast<uint8_t>(match.off - 1));
        pos += match.len;
        finder.InsertUpTo(pos);
    }
    return writer.Finish();
}
