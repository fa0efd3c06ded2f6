/*
 * Turns a chunk of bytes into a 4-byte settings word and a range-coded stream, and back, by
 * predicting each byte from the ones before it (PPM). Encoder and decoder run the same Model: it
 * codes a symbol in the current context or escapes to shorter ones through the suffix links, then
 * updates counts and the context tree. Both sides must make identical changes in identical order,
 * or the stream stops decoding. Contexts, symbol tables and history text share one arena and refer
 * to each other by offset; when it is full, the model restarts.
 */
#include "compression/Ppmd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace compression {
namespace {

constexpr int kMaxOrder = 64;
// Bytes per allocation unit, enough for one Context or two States. The packed sizes asserted below
// must hold for this.
constexpr unsigned kUnitSize = 12;
constexpr int kIntBits = 7;
constexpr int kPeriodBits = 7;
constexpr int kTotBits = kIntBits + kPeriodBits;
constexpr unsigned kInterval = 1u << kIntBits;
constexpr unsigned kBinScale = 1u << kTotBits;
constexpr unsigned kMaxFreq = 124;
constexpr int kNumIndexes = 4 + 4 + 4 + 26;

constexpr std::uint16_t kInitBinEsc[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x64A1, 0x5ABC, 0x6632, 0x6051};
constexpr std::uint8_t kExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};

#pragma pack(push, 1)
// One symbol seen in a context. Successor is an arena offset with three meanings: 0 for none yet,
// a position in the history text when it is not above text_, and otherwise a real Context.
struct State {
    std::uint8_t Symbol;
    std::uint8_t Freq;
    std::uint32_t Successor;
};
struct Context {
    std::uint16_t NumStats; // number of symbols; 1 = binary context holding OneState
    std::uint16_t SummFreq;
    std::uint32_t Stats;
    std::uint32_t Suffix;
    // The lone symbol of a binary context lies over SummFreq and Stats. Those fields have no
    // meaning of their own while NumStats is 1, and writing one form destroys the other, so
    // conversions must copy the state first.
    State* OneState() { return reinterpret_cast<State*>(reinterpret_cast<std::uint8_t*>(this) + 2); }
};
#pragma pack(pop)
static_assert(sizeof(State) == 6 && sizeof(Context) == 12);

// Adaptive estimate of the escape frequency for a class of similar contexts. Summ holds the
// estimate scaled by 2^Shift.
struct See {
    std::uint16_t Summ;
    std::uint8_t Shift;
    std::uint8_t Count;

    // Takes the estimate out of Summ and returns at least 1, so that an escape keeps a nonzero
    // share of the range. Summ 80 with Shift 3 returns 10 and leaves 70; a coded escape then adds
    // the total back.
    unsigned Mean()
    {
        const unsigned r = Summ >> Shift;
        Summ = static_cast<std::uint16_t>(Summ - r);
        return r + (r == 0);
    }
    // Called when a symbol was found instead of an escape. After Count such hits Summ and Shift
    // grow together, which keeps the mean but makes it adapt more slowly: Shift 3 becomes 4 and
    // the next Count is 3 << 3 = 24. Growth ends at Shift 7.
    void Update()
    {
        if (Shift < kPeriodBits && --Count == 0) {
            Summ = static_cast<std::uint16_t>(Summ * 2);
            Count = static_cast<std::uint8_t>(3 << Shift++);
        }
    }
};

// Rounded 1/128 share of a binary probability: 8594 gives 8626 >> 7 = 67. The rounding keeps the
// adapted values between 95 and 16352, so neither bit loses its whole range.
inline unsigned GetMean(unsigned prob) { return (prob + (1u << (kPeriodBits - 2))) >> kPeriodBits; }

// Tables that depend on nothing: built once.
struct Tables {
    std::uint8_t indx2Units[kNumIndexes];
    std::uint8_t units2Indx[128];
    std::uint8_t ns2Indx[256];
    std::uint8_t ns2BSIndx[256];
    std::uint8_t hb2Flag[256];

    Tables()
    {
        unsigned k = 0;
        for (unsigned i = 0, step = 1; i < kNumIndexes; ++i) {
            indx2Units[i] = static_cast<std::uint8_t>(k + step);
            k = indx2Units[i];
            if (i == 3 || i == 7 || i == 11)
                ++step;
        }
        // Sizes 1,2,3,4, 6,8,10,12, 15,18,21,24, then steps of 4 up to 128.
        for (unsigned i = 0, n = 0; n < 128; ++n) {
            if (indx2Units[i] < n + 1)
                ++i;
            // Index of the smallest class that holds n + 1 units. Five units map to index 4, the
            // class of 6.
            units2Indx[n] = static_cast<std::uint8_t>(i);
        }
        // Groups the suffix's symbol count into 1, 2, 3 to 11, and more. The even values leave bit
        // 0 of the binary table index to prevSuccess_.
        ns2BSIndx[0] = 0;
        ns2BSIndx[1] = 2;
        std::memset(ns2BSIndx + 2, 4, 9);
        std::memset(ns2BSIndx + 11, 6, 256 - 11);
        unsigned i = 0;
        for (; i < 3; ++i)
            ns2Indx[i] = static_cast<std::uint8_t>(i);
        // The first three counts get their own row; later rows cover 1, 2, 3 and so on counts. The
        // 253 remaining entries fill exactly 22 such groups, so the last row is 24, the end of
        // see_.
        for (unsigned m = i, cnt = 1, step = 1; i < 256; ++i) {
            ns2Indx[i] = static_cast<std::uint8_t>(m);
            if (--cnt == 0) {
                cnt = ++step;
                ++m;
            }
        }
        // Value 8 is a separate bit in both table indexes, set for symbols from 0x40 up.
        std::memset(hb2Flag, 0, 0x40);
        std::memset(hb2Flag + 0x40, 8, 0x100 - 0x40);
    }
};

const Tables& T()
{
    static const Tables tables;
    return tables;
}

// Carry-propagating range coder; range stays at or above 2^24, so totals up to 2^16 are safe.
constexpr std::uint32_t kTop = 1u << 24;

// Keeps the interval as low_ and range_. A carry out of the low 32 bits shows up in bit 32 of low_
// and is passed on to bytes that have been held back.
class RangeEncoder {
public:
    explicit RangeEncoder(std::vector<std::uint8_t>& out) : out_(out) {}
    void Encode(std::uint32_t start, std::uint32_t size, std::uint32_t total)
    {
        // Dividing first keeps the product within 32 bits. The first byte of a fresh model has
        // size 1 of 257: the range becomes 16711935, just under 2^24, so one byte is shifted out.
        range_ /= total;
        low_ += static_cast<std::uint64_t>(start) * range_;
        range_ *= size;
        Normalize();
    }
    void EncodeBit0(std::uint32_t size0)
    {
        range_ = (range_ >> kTotBits) * size0;
        Normalize();
    }
    void EncodeBit1(std::uint32_t size0)
    {
        // Bit 0 owns the lower part of the range, in proportion size0 / 2^14, and bit 1 the rest.
        // DecodeBit must split the range the same way.
        const std::uint32_t bound = (range_ >> kTotBits) * size0;
        low_ += bound;
        range_ -= bound;
        Normalize();
    }
    void Flush()
    {
        // Five shifts push out the held byte and the four bytes of low_, which the decoder needs
        // to place its code.
        for (int i = 0; i < 5; ++i)
            ShiftLow();
    }

private:
    void Normalize()
    {
        while (range_ < kTop) {
            range_ <<= 8;
            ShiftLow();
        }
    }
    void ShiftLow()
    {
        // A top byte of 0xFF without a carry could still be changed by a later one, so it is
        // merely counted. Otherwise the held byte and the pending 0xFF bytes go out with the carry
        // added: 0x12 0xFF plus a carry is written as 0x13 0x00.
        if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            std::uint8_t temp = cache_;
            do {
                out_.push_back(static_cast<std::uint8_t>(temp + static_cast<std::uint8_t>(low_ >> 32)));
                temp = 0xFF;
            } while (--cacheSize_ != 0);
            cache_ = static_cast<std::uint8_t>(static_cast<std::uint32_t>(low_) >> 24);
        }
        ++cacheSize_;
        low_ = static_cast<std::uint32_t>(low_) << 8;
    }

    std::vector<std::uint8_t>& out_;
    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    // Counts the cached byte as well as the pending 0xFF bytes. Starting at 1 with a zero cache
    // makes the first output byte 0, which RangeDecoder::Init checks.
    std::uint64_t cacheSize_ = 1;
};

// Mirror of the encoder. code_ is the distance of the stream's value from the low end of the
// interval, and for valid data it stays below range_.
class RangeDecoder {
public:
    RangeDecoder(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool Init()
    {
        if (Next() != 0)
            return false;
        for (int i = 0; i < 4; ++i)
            code_ = code_ << 8 | Next();
        return code_ < 0xFFFFFFFFu;
    }
    // The count within `total`; a value at or past `total` means damaged data.
    std::uint32_t Threshold(std::uint32_t total)
    {
        // Leaves range_ already divided by total, so the Decode that follows must not divide again
        // and belongs to the same total.
        range_ /= total;
        return code_ / range_;
    }
    void Decode(std::uint32_t start, std::uint32_t size)
    {
        code_ -= start * range_;
        range_ *= size;
        Normalize();
    }
    unsigned DecodeBit(std::uint32_t size0)
    {
        const std::uint32_t bound = (range_ >> kTotBits) * size0;
        unsigned bit;
        if (code_ < bound) {
            bit = 0;
            range_ = bound;
        } else {
            bit = 1;
            code_ -= bound;
            range_ -= bound;
        }
        Normalize();
        return bit;
    }

private:
    // Past the chunk the decoder sees zeros: it never reads outside its bytes.
    std::uint8_t Next() { return p_ < end_ ? *p_++ : 0; }
    void Normalize()
    {
        while (range_ < kTop) {
            code_ = code_ << 8 | Next();
            range_ <<= 8;
        }
    }
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint32_t code_ = 0;
};

// Context tree with its allocator and statistics. After Allocate and Start, a coding call works on
// minContext_, sets foundState_ to the coded symbol, and lets the update methods choose the next
// context. Pointers are rebuilt from offsets because the links inside the arena are 32 bits wide.
class Model {
public:
    ~Model() { std::free(base_); }

    bool Allocate(std::uint32_t size)
    {
        // Offset 0 stays unused so that 0 can mean "no context".
        base_ = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size) + kUnitSize * 2));
        size_ = size;
        return base_ != nullptr;
    }

    // Sets what Restart leaves alone: the order, the exclusion marks and the dummy estimator.
    // Needs a successful Allocate.
    void Start(int maxOrder)
    {
        maxOrder_ = maxOrder;
        escCount_ = 1;
        std::memset(charMask_, 0, sizeof charMask_);
        // At this Shift, Update has no effect.
        dummySee_.Shift = kPeriodBits;
        dummySee_.Summ = 0;
        dummySee_.Count = 64;
        Restart();
    }

    void EncodeSymbol(RangeEncoder& rc, int symbol);
    int DecodeSymbol(RangeDecoder& rc); // byte, -1 at the end mark, -2 for damaged data

private:
    template <typename T> T* Ptr(std::uint32_t off) const { return reinterpret_cast<T*>(base_ + off); }
    std::uint32_t Off(const void* p) const
    {
        return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(p) - base_);
    }
    Context* Ctx(std::uint32_t off) const { return Ptr<Context>(off); }
    State* Stats(const Context* c) const { return Ptr<State>(c->Stats); }
    Context* Suffix(const Context* c) const { return Ptr<Context>(c->Suffix); }

    static unsigned U2B(unsigned nu) { return nu * kUnitSize; }
    unsigned I2U(unsigned i) const { return T().indx2Units[i]; }
    unsigned U2I(unsigned nu) const { return T().units2Indx[nu - 1]; }

    // Sub-allocator: free lists of blocks of 1..128 units.
    void InsertNode(std::uint32_t p, unsigned indx)
    {
        // A free block stores the offset of the next one in its own first 4 bytes; 0 ends the
        // list.
        std::memcpy(base_ + p, &freeList_[indx], 4);
        freeList_[indx] = p;
    }
    std::uint32_t RemoveNode(unsigned indx)
    {
        const std::uint32_t p = freeList_[indx];
        std::memcpy(&freeList_[indx], base_ + p, 4);
        return p;
    }
    // Keeps the front of a block at the new class and frees the rest. When no class fits the rest
    // it is cut in two: going from 8 to 3 units leaves 5, freed as 4 units and 1 unit. The second
    // part has at most 3 units, whose index is its size minus one.
    void SplitBlock(std::uint32_t p, unsigned oldIndx, unsigned newIndx)
    {
        const unsigned nu = I2U(oldIndx) - I2U(newIndx);
        p += U2B(I2U(newIndx));
        unsigned i = U2I(nu);
        if (I2U(i) != nu) {
            const unsigned k = I2U(--i);
            InsertNode(p + U2B(k), nu - k - 1);
        }
        InsertNode(p, i);
    }
    void GlueFreeBlocks();
    std::uint32_t AllocUnitsRare(unsigned indx);
    // Tries the list of the exact class, then the gap between loUnit_ and hiUnit_, and then the
    // slow path. Returns 0 when the arena is exhausted.
    std::uint32_t AllocUnits(unsigned indx)
    {
        if (freeList_[indx] != 0)
            return RemoveNode(indx);
        const unsigned numBytes = U2B(I2U(indx));
        if (hiUnit_ - loUnit_ >= numBytes) {
            const std::uint32_t r = loUnit_;
            loUnit_ += numBytes;
            return r;
        }
        return AllocUnitsRare(indx);
    }
    // Contexts come off the top of the gap while symbol tables grow from its bottom. The two marks
    // stay a whole number of units apart, so comparing them for inequality is enough.
    std::uint32_t AllocContext()
    {
        if (hiUnit_ != loUnit_)
            return hiUnit_ -= kUnitSize;
        if (freeList_[0] != 0)
            return RemoveNode(0);
        return AllocUnitsRare(0);
    }
    // Returns the table's new place. It stays put if the class is unchanged, moves if a block of
    // the smaller class is free, and is otherwise split where it lies.
    std::uint32_t ShrinkUnits(std::uint32_t oldPtr, unsigned oldNU, unsigned newNU)
    {
        const unsigned i0 = U2I(oldNU);
        const unsigned i1 = U2I(newNU);
        if (i0 == i1)
            return oldPtr;
        if (freeList_[i1] != 0) {
            const std::uint32_t p = RemoveNode(i1);
            std::memmove(base_ + p, base_ + oldPtr, U2B(newNU));
            InsertNode(oldPtr, i0);
            return p;
        }
        SplitBlock(oldPtr, i0, i1);
        return oldPtr;
    }

    void Restart();
    Context* CreateSuccessors(bool skip);
    void UpdateModel();
    void Rescale();
    void NextContext()
    {
        Context* c = Ctx(foundState_->Successor);
        // The shortcut needs full order and a successor above the text mark, meaning a Context
        // that exists. In other cases the tree has to be extended first.
        if (orderFall_ == 0 && foundState_->Successor > text_)
            minContext_ = maxContext_ = c;
        else
            UpdateModel();
    }
    void Update1();
    void Update1_0();
    void Update2();
    void UpdateBin();
    See* MakeEscFreq(unsigned numMasked, std::uint32_t& escFreq);
    // Picks the adaptive probability for a binary context. The row is the symbol's frequency; the
    // column combines the last success, the suffix size, the classes of the previous and the
    // predicted symbol, and the sign of runLength_. The column parts add up to at most 1 + 6 + 8 +
    // 16 + 32 = 63. It also sets hiBitsFlag_, which a following escape uses.
    std::uint16_t* BinSumm()
    {
        State* s = minContext_->OneState();
        hiBitsFlag_ = T().hb2Flag[foundState_->Symbol];
        return &binSumm_[s->Freq - 1][prevSuccess_ + T().ns2BSIndx[Suffix(minContext_)->NumStats - 1] +
                                      hiBitsFlag_ + 2 * T().hb2Flag[s->Symbol] + ((runLength_ >> 26) & 0x20)];
    }
    // A new number for each symbol makes the old marks stale without clearing 256 bytes. When the
    // counter wraps to 0 the table must be cleared, or old marks would count again.
    void NewMaskGeneration()
    {
        if (++escCount_ == 0) {
            std::memset(charMask_, 0, sizeof charMask_);
            escCount_ = 1;
        }
    }

    std::uint8_t* base_ = nullptr;
    std::uint32_t size_ = 0;
    // Arena layout from low to high: history text up to text_, free space up to unitsStart_, then
    // units, with the unused gap between loUnit_ and hiUnit_.
    std::uint32_t text_ = 0, unitsStart_ = 0, loUnit_ = 0, hiUnit_ = 0;
    std::uint32_t freeList_[kNumIndexes] = {};
    unsigned glueCount_ = 0;

    // The context being coded in. An escape moves it to shorter suffixes, while maxContext_ stays
    // at the longest one so that UpdateModel can add the symbol along the path between them.
    Context* minContext_ = nullptr;
    Context* maxContext_ = nullptr;
    State* foundState_ = nullptr;
    int maxOrder_ = 0;
    // Distance from the maximum order: an escape step adds one, and 0 means that coding runs at
    // full order.
    int orderFall_ = 0;
    unsigned initEsc_ = 0;
    unsigned prevSuccess_ = 0;
    unsigned hiBitsFlag_ = 0;
    std::int32_t runLength_ = 0, initRL_ = 0;
    // A symbol is excluded while its entry equals escCount_, because a longer context has already
    // ruled it out.
    std::uint8_t charMask_[256];
    std::uint8_t escCount_ = 1;
    See see_[25][16];
    See dummySee_{};
    std::uint16_t binSumm_[128][64];
};

// Empties the arena and rebuilds the order-0 root with 256 equally likely symbols. UpdateModel
// also calls it when space runs out; as encoder and decoder run out at the same symbol, nothing
// needs to be signalled.
void Model::Restart()
{
    std::memset(freeList_, 0, sizeof freeList_);
    text_ = kUnitSize;
    hiUnit_ = text_ + size_;
    // About seven eighths of the arena hold units and the rest holds text. For 1 MB, 1048576 / 8 /
    // 12 = 10922, times 84 is 917448 bytes, which puts unitsStart_ at 131140.
    loUnit_ = unitsStart_ = hiUnit_ - size_ / 8 / kUnitSize * 7 * kUnitSize;
    glueCount_ = 0;

    orderFall_ = maxOrder_;
    // Order 6 starts at -7, so seven successes are needed before the sign changes and BinSumm
    // selects its other half.
    runLength_ = initRL_ = -(maxOrder_ < 12 ? maxOrder_ : 12) - 1;
    prevSuccess_ = 0;

    hiUnit_ -= kUnitSize;
    minContext_ = maxContext_ = Ctx(hiUnit_);
    minContext_->Suffix = 0;
    minContext_->NumStats = 256;
    // 256 symbols of frequency 1, plus 1 for the escape.
    minContext_->SummFreq = 256 + 1;
    foundState_ = Ptr<State>(loUnit_);
    minContext_->Stats = loUnit_;
    loUnit_ += U2B(256 / 2);
    for (unsigned i = 0; i < 256; ++i) {
        foundState_[i].Symbol = static_cast<std::uint8_t>(i);
        foundState_[i].Freq = 1;
        foundState_[i].Successor = 0;
    }
    // Row i serves frequency i + 1, and the odds of a hit rise with it. Row 0, column 0 starts at
    // 16384 - 15581 / 2 = 8594 out of 16384.
    for (unsigned i = 0; i < 128; ++i)
        for (unsigned k = 0; k < 8; ++k)
            for (unsigned m = 0; m < 64; m += 8)
                binSumm_[i][k + m] = static_cast<std::uint16_t>(kBinScale - kInitBinEsc[k] / (i + 2));
    // Row 0 starts with Summ 10 << 3 = 80, which Mean reads as an escape frequency of 10.
    for (unsigned i = 0; i < 25; ++i)
        for (unsigned k = 0; k < 16; ++k) {
            see_[i][k].Shift = kPeriodBits - 4;
            see_[i][k].Summ = static_cast<std::uint16_t>((5 * i + 10) << see_[i][k].Shift);
            see_[i][k].Count = 4;
        }
}

void Model::GlueFreeBlocks()
{
    // Gather every free block, merge neighbours by address and hand them out again.
    struct Block {
        std::uint32_t off;
        std::uint32_t nu;
    };
    std::vector<Block> blocks;
    for (unsigned i = 0; i < kNumIndexes; ++i) {
        for (std::uint32_t p = freeList_[i]; p != 0;) {
            blocks.push_back({p, I2U(i)});
            std::memcpy(&p, base_ + p, 4);
        }
        // The lists must be empty before blocks are reinserted, since the old links describe the
        // unmerged blocks.
        freeList_[i] = 0;
    }
    // Sorting by offset puts neighbours side by side, so one pass can merge them.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.off < b.off; });
    std::size_t n = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (n > 0 && blocks[n - 1].off + U2B(blocks[n - 1].nu) == blocks[i].off)
            blocks[n - 1].nu += blocks[i].nu;
        else
            blocks[n++] = blocks[i];
    }
    blocks.resize(n);
    // Reinsert in reverse so that the lists hand out low addresses first.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        std::uint32_t p = it->off;
        unsigned nu = it->nu;
        // Merged runs may exceed the largest class: 300 units are handed back as 128, 128 and 44.
        for (; nu > 128; nu -= 128, p += U2B(128))
            InsertNode(p, kNumIndexes - 1);
        unsigned i = U2I(nu);
        if (I2U(i) != nu) {
            const unsigned k = I2U(--i);
            InsertNode(p + U2B(k), nu - k - 1);
        }
        InsertNode(p, i);
    }
    // Holds off the next merge until 255 requests have had to fall back on the space above the
    // text.
    glueCount_ = 255;
}

// Slow path: merges free blocks when glueCount_ is 0, then splits a larger free block, and as a
// last resort moves unitsStart_ down towards the text. A result of 0 makes the callers restart the
// model.
std::uint32_t Model::AllocUnitsRare(unsigned indx)
{
    if (glueCount_ == 0) {
        GlueFreeBlocks();
        if (freeList_[indx] != 0)
            return RemoveNode(indx);
    }
    unsigned i = indx;
    do {
        if (++i == kNumIndexes) {
            const unsigned numBytes = U2B(I2U(indx));
            --glueCount_;
            return unitsStart_ - text_ > numBytes ? (unitsStart_ -= numBytes) : 0;
        }
    } while (freeList_[i] == 0);
    const std::uint32_t r = RemoveNode(i);
    SplitBlock(r, i, indx);
    return r;
}

// Replaces a text position by real contexts. It walks the suffixes and collects the states of the
// found symbol that still point to that position, then builds one binary context for each, from
// the shortest to the longest. Returns the longest, or nullptr when memory runs out. With skip,
// the found state itself is left for the caller to link.
Context* Model::CreateSuccessors(bool skip)
{
    Context* c = minContext_;
    const std::uint32_t upBranch = foundState_->Successor;
    State* ps[kMaxOrder];
    unsigned numPs = 0;
    if (!skip)
        ps[numPs++] = foundState_;
    while (c->Suffix != 0) {
        c = Suffix(c);
        State* s;
        if (c->NumStats != 1) {
            // The scan has no end test: a suffix context contains the symbols of the longer one.
            for (s = Stats(c); s->Symbol != foundState_->Symbol; ++s) {
            }
        } else {
            s = c->OneState();
        }
        // This suffix already leads somewhere else, to a finished context that becomes the parent
        // of the new ones.
        if (s->Successor != upBranch) {
            c = Ctx(s->Successor);
            if (numPs == 0)
                return c;
            break;
        }
        ps[numPs++] = s;
    }

    State upState;
    // The text position holds the symbol that came next last time, so that symbol is the sole
    // prediction of the new contexts.
    upState.Symbol = base_[upBranch];
    upState.Successor = upBranch + 1;
    if (c->NumStats == 1) {
        upState.Freq = c->OneState()->Freq;
    } else {
        State* s;
        for (s = Stats(c); s->Symbol != upState.Symbol; ++s) {
        }
        // Scales the parent's frequency to a fresh context. With cf 3 and s0 10, 15 > 10 gives
        // frequency 2; with cf 10 and s0 4, 31 / 8 = 3 gives 4.
        const unsigned cf = s->Freq - 1u;
        const unsigned s0 = c->SummFreq - c->NumStats - cf;
        upState.Freq = static_cast<std::uint8_t>(
            1 + ((2 * cf <= s0) ? (5 * cf > s0) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
    }
    do {
        const std::uint32_t off = AllocContext();
        if (off == 0)
            return nullptr;
        Context* c1 = Ctx(off);
        c1->NumStats = 1;
        *c1->OneState() = upState;
        c1->Suffix = Off(c);
        // The list is consumed from its end, so each new context gets the one just built as its
        // suffix.
        ps[--numPs]->Successor = off;
        c = c1;
    } while (numPs != 0);
    return c;
}

// Extends the tree after foundState_ was coded: raises the symbol in the suffix context, makes
// sure its successor is a context, adds the symbol to the contexts that escaped, and moves on to
// the next context. Wherever an allocation fails it restarts the model and returns, which drops
// the half-done update.
void Model::UpdateModel()
{
    // Copied first, because the steps below can move or overwrite the state that foundState_
    // points to.
    std::uint32_t fSuccessor = foundState_->Successor;
    const std::uint8_t fSymbol = foundState_->Symbol;
    const unsigned fFreq = foundState_->Freq;

    if (fFreq < kMaxFreq / 4 && minContext_->Suffix != 0) {
        Context* c = Suffix(minContext_);
        if (c->NumStats == 1) {
            State* s = c->OneState();
            if (s->Freq < 32)
                ++s->Freq;
        } else {
            State* s = Stats(c);
            if (s->Symbol != fSymbol) {
                do {
                    ++s;
                } while (s->Symbol != fSymbol);
                // One swap with the left neighbour keeps the table roughly sorted, so frequent
                // symbols are found early.
                if (s[0].Freq >= s[-1].Freq) {
                    std::swap(s[0], s[-1]);
                    --s;
                }
            }
            if (s->Freq < kMaxFreq - 9) {
                s->Freq = static_cast<std::uint8_t>(s->Freq + 2);
                c->SummFreq = static_cast<std::uint16_t>(c->SummFreq + 2);
            }
        }
    }

    // At full order no context escaped and nothing is added to the text; the found state just
    // needs its successor built.
    if (orderFall_ == 0) {
        minContext_ = maxContext_ = CreateSuccessors(true);
        if (minContext_ == nullptr) {
            Restart();
            return;
        }
        foundState_->Successor = Off(minContext_);
        return;
    }

    base_[text_++] = fSymbol;
    // Position just after the appended byte. New states use it as a provisional successor until a
    // context is worth building.
    std::uint32_t successor = text_;
    if (text_ >= unitsStart_) {
        Restart();
        return;
    }

    if (fSuccessor != 0) {
        // An offset at or below the text mark is history, not a context, and must be expanded
        // before it can be followed.
        if (fSuccessor <= successor) {
            Context* cs = CreateSuccessors(false);
            if (cs == nullptr) {
                Restart();
                return;
            }
            fSuccessor = Off(cs);
        }
        // Back at full order, the new states link straight to the context, and the byte just
        // appended is given back if such states are to be added.
        if (--orderFall_ == 0) {
            successor = fSuccessor;
            text_ -= (maxContext_ != minContext_);
        }
    } else {
        // A successor of 0 occurs in the root's initial states. The symbol has no longer context
        // yet, so coding stays in the current one.
        foundState_->Successor = successor;
        fSuccessor = Off(minContext_);
    }

    const unsigned ns = minContext_->NumStats;
    const unsigned s0 = minContext_->SummFreq - ns - (fFreq - 1);

    // The contexts from the longest down to the one before minContext_ lacked the symbol, and each
    // gets it as a new last entry.
    for (Context* c = maxContext_; c != minContext_; c = Suffix(c)) {
        const unsigned ns1 = c->NumStats;
        if (ns1 != 1) {
            if ((ns1 & 1) == 0) {
                // Stats grow by one unit every two symbols.
                const unsigned oldNU = ns1 >> 1;
                const unsigned i = U2I(oldNU);
                // A table is full when its count is even, but it moves only when the next size
                // needs another class. 8 symbols fill 4 units and move to the class of 6; 10
                // symbols already have room there.
                if (i != U2I(oldNU + 1)) {
                    const std::uint32_t p = AllocUnits(i + 1);
                    if (p == 0) {
                        Restart();
                        return;
                    }
                    std::memcpy(base_ + p, base_ + c->Stats, U2B(oldNU));
                    InsertNode(c->Stats, i);
                    c->Stats = p;
                }
            }
            c->SummFreq = static_cast<std::uint16_t>(
                c->SummFreq + (2 * ns1 < ns) + 2 * ((4 * ns1 <= ns) & (c->SummFreq <= 8 * ns1)));
        } else {
            // A binary context becomes a table: the embedded state must be copied out before Stats
            // is written over it. One unit has room for it and the new symbol.
            const std::uint32_t p = AllocUnits(0);
            if (p == 0) {
                Restart();
                return;
            }
            State* s = Ptr<State>(p);
            *s = *c->OneState();
            c->Stats = p;
            if (s->Freq < kMaxFreq / 4 - 1)
                s->Freq = static_cast<std::uint8_t>(s->Freq * 2);
            else
                s->Freq = kMaxFreq - 4;
            c->SummFreq = static_cast<std::uint16_t>(s->Freq + initEsc_ + (ns > 3));
        }
        // The new symbol's frequency follows from its weight in minContext_. With fFreq 2,
        // SummFreq 10 and s0 20, cf is 4 * 16 = 64 and sf is 30; as 64 is below 180, the frequency
        // is 1 + 1 + 0 = 2 and SummFreq becomes 13.
        std::uint32_t cf = 2 * fFreq * (c->SummFreq + 6u);
        const std::uint32_t sf = s0 + c->SummFreq;
        if (cf < 6 * sf) {
            cf = 1 + (cf > sf) + (cf >= 4 * sf);
            c->SummFreq = static_cast<std::uint16_t>(c->SummFreq + 3);
        } else {
            cf = 4 + (cf >= 9 * sf) + (cf >= 12 * sf) + (cf >= 15 * sf);
            c->SummFreq = static_cast<std::uint16_t>(c->SummFreq + cf);
        }
        State* s = Stats(c) + ns1;
        s->Successor = successor;
        s->Symbol = fSymbol;
        s->Freq = static_cast<std::uint8_t>(cf);
        c->NumStats = static_cast<std::uint16_t>(ns1 + 1);
    }
    maxContext_ = minContext_ = Ctx(fSuccessor);
}

// Halves the frequencies of minContext_ once one passes kMaxFreq, so that counts fit a byte and
// recent symbols weigh more. The found symbol goes to the front first, and foundState_ is valid
// again on return.
void Model::Rescale()
{
    State* stats = Stats(minContext_);
    State* s = foundState_;
    {
        const State tmp = *s;
        for (; s != stats; --s)
            s[0] = s[-1];
        *s = tmp;
    }
    // What the symbols do not account for is the escape share; the loop takes off the remaining
    // frequencies before they are halved.
    unsigned escFreq = minContext_->SummFreq - s->Freq;
    s->Freq = static_cast<std::uint8_t>(s->Freq + 4);
    // Below full order the halving rounds up, so a frequency of 1 survives. At full order it can
    // drop to 0 and the symbol is removed.
    const unsigned adder = orderFall_ != 0;
    s->Freq = static_cast<std::uint8_t>((s->Freq + adder) >> 1);
    unsigned sumFreq = s->Freq;

    unsigned i = minContext_->NumStats - 1;
    do {
        escFreq -= (++s)->Freq;
        s->Freq = static_cast<std::uint8_t>((s->Freq + adder) >> 1);
        sumFreq += s->Freq;
        // Insertion step that keeps the table in falling order, which also collects zero
        // frequencies at the end.
        if (s[0].Freq > s[-1].Freq) {
            State* s1 = s;
            const State tmp = *s1;
            do
                s1[0] = s1[-1];
            while (--s1 != stats && tmp.Freq > s1[-1].Freq);
            *s1 = tmp;
        }
    } while (--i);

    // Counts the dead symbols at the end (i is 0 here) and adds one to the escape share for each.
    if (s->Freq == 0) {
        const unsigned numStats = minContext_->NumStats;
        do {
            ++i;
        } while ((--s)->Freq == 0);
        escFreq += i;
        minContext_->NumStats = static_cast<std::uint16_t>(minContext_->NumStats - i);
        if (minContext_->NumStats == 1) {
            // One symbol is left, so the context turns binary. The copy comes first because
            // freeing the table and writing OneState both overwrite data. Frequency 9 with escape
            // share 5 goes to 5 and 2, then to 3 and 1.
            State tmp = *stats;
            do {
                tmp.Freq = static_cast<std::uint8_t>(tmp.Freq - (tmp.Freq >> 1));
                escFreq >>= 1;
            } while (escFreq > 1);
            InsertNode(Off(stats), U2I((numStats + 1) >> 1));
            *(foundState_ = minContext_->OneState()) = tmp;
            return;
        }
        const unsigned n0 = (numStats + 1) >> 1;
        const unsigned n1 = (minContext_->NumStats + 1u) >> 1;
        if (n0 != n1)
            minContext_->Stats = ShrinkUnits(Off(stats), n0, n1);
    }
    // The escape share is halved rounding up: 5 counts as 3.
    minContext_->SummFreq = static_cast<std::uint16_t>(sumFreq + escFreq - (escFreq >> 1));
    foundState_ = Stats(minContext_);
}

// Chooses the estimator for an escape after numMasked symbols were excluded, by the number of
// symbols left, three size comparisons and the class of the previous symbol.
See* Model::MakeEscFreq(unsigned numMasked, std::uint32_t& escFreq)
{
    const unsigned numStats = minContext_->NumStats;
    // With the full alphabet present only the end mark can escape, so a fixed frequency of 1 is
    // enough. This also returns before the root's missing suffix would be used.
    if (numStats == 256) {
        escFreq = 1;
        return &dummySee_;
    }
    const unsigned nonMasked = numStats - numMasked;
    See* see = see_[T().ns2Indx[nonMasked - 1]] + (nonMasked < Suffix(minContext_)->NumStats - numStats) +
               2 * (minContext_->SummFreq < 11 * numStats) + 4 * (numMasked > nonMasked) + hiBitsFlag_;
    escFreq = see->Mean();
    return see;
}

void Model::Update1()
{
    State* s = foundState_;
    s->Freq = static_cast<std::uint8_t>(s->Freq + 4);
    minContext_->SummFreq = static_cast<std::uint16_t>(minContext_->SummFreq + 4);
    // The found symbol is not the first here, so a left neighbour exists. That neighbour is within
    // kMaxFreq, so a frequency above the limit always passes this test and the rescale check can
    // sit inside.
    if (s[0].Freq > s[-1].Freq) {
        std::swap(s[0], s[-1]);
        foundState_ = --s;
        if (s->Freq > kMaxFreq)
            Rescale();
    }
    NextContext();
}

void Model::Update1_0()
{
    // Counts as a success when the first symbol held more than half of the total before the
    // update: 30 out of 50 does, 20 out of 50 does not.
    prevSuccess_ = 2u * foundState_->Freq > minContext_->SummFreq;
    runLength_ += prevSuccess_;
    minContext_->SummFreq = static_cast<std::uint16_t>(minContext_->SummFreq + 4);
    if ((foundState_->Freq = static_cast<std::uint8_t>(foundState_->Freq + 4)) > kMaxFreq)
        Rescale();
    NextContext();
}

void Model::UpdateBin()
{
    foundState_->Freq = static_cast<std::uint8_t>(foundState_->Freq + (foundState_->Freq < 128));
    prevSuccess_ = 1;
    ++runLength_;
    NextContext();
}

// Update for a symbol found after at least one escape. The order has fallen, so the tree must grow
// and NextContext's shortcut does not apply.
void Model::Update2()
{
    foundState_->Freq = static_cast<std::uint8_t>(foundState_->Freq + 4);
    minContext_->SummFreq = static_cast<std::uint16_t>(minContext_->SummFreq + 4);
    if (foundState_->Freq > kMaxFreq)
        Rescale();
    runLength_ = initRL_;
    UpdateModel();
}

// Codes one byte, or the end mark when symbol is -1. As -1 matches no table entry, it escapes from
// one context after another until the root has no suffix.
void Model::EncodeSymbol(RangeEncoder& rc, int symbol)
{
    NewMaskGeneration();
    const std::uint8_t gen = escCount_;
    if (minContext_->NumStats != 1) {
        State* s = Stats(minContext_);
        if (s->Symbol == symbol) {
            rc.Encode(0, s->Freq, minContext_->SummFreq);
            foundState_ = s;
            Update1_0();
            return;
        }
        prevSuccess_ = 0;
        std::uint32_t sum = s->Freq;
        unsigned i = minContext_->NumStats - 1;
        do {
            if ((++s)->Symbol == symbol) {
                rc.Encode(sum, s->Freq, minContext_->SummFreq);
                foundState_ = s;
                Update1();
                return;
            }
            sum += s->Freq;
        } while (--i);
        // foundState_ is still the previous symbol at this point, and its class helps to select
        // the escape estimator.
        hiBitsFlag_ = T().hb2Flag[foundState_->Symbol];
        i = minContext_->NumStats;
        do {
            charMask_[s->Symbol] = gen;
            --s;
        } while (--i);
        // The escape takes the part of SummFreq above the symbols' sum. In a fresh root that is 1
        // out of 257.
        rc.Encode(sum, minContext_->SummFreq - sum, minContext_->SummFreq);
    } else {
        std::uint16_t* prob = BinSumm();
        State* s = minContext_->OneState();
        if (s->Symbol == symbol) {
            rc.EncodeBit0(*prob);
            *prob = static_cast<std::uint16_t>(*prob + kInterval - GetMean(*prob));
            foundState_ = s;
            UpdateBin();
            return;
        }
        rc.EncodeBit1(*prob);
        *prob = static_cast<std::uint16_t>(*prob - GetMean(*prob));
        // Kept for UpdateModel, which adds it to SummFreq if this context becomes a table. A
        // probability of 8527 gives index 8 and the value 4.
        initEsc_ = kExpEscape[*prob >> 10];
        charMask_[s->Symbol] = gen;
        prevSuccess_ = 0;
    }
    for (;;) {
        const unsigned numMasked = minContext_->NumStats;
        // A suffix with the same symbol count holds exactly the excluded symbols and could not
        // code anything new, so it is passed over.
        do {
            ++orderFall_;
            if (minContext_->Suffix == 0)
                return; // the end mark leaves through the root
            minContext_ = Suffix(minContext_);
        } while (minContext_->NumStats == numMasked);

        std::uint32_t escFreq;
        See* see = MakeEscFreq(numMasked, escFreq);
        State* s = Stats(minContext_);
        std::uint32_t sum = 0;
        unsigned i = minContext_->NumStats;
        do {
            const unsigned cur = s->Symbol;
            if (static_cast<int>(cur) == symbol) {
                const std::uint32_t low = sum;
                State* s1 = s;
                // The coder needs the total of the symbols that are not excluded, so the scan runs
                // on to the end of the table from the symbol itself.
                do {
                    if (charMask_[s->Symbol] != gen)
                        sum += s->Freq;
                    ++s;
                } while (--i);
                rc.Encode(low, s1->Freq, sum + escFreq);
                see->Update();
                foundState_ = s1;
                Update2();
                return;
            }
            if (charMask_[cur] != gen)
                sum += s->Freq;
            charMask_[cur] = gen;
            ++s;
        } while (--i);
        rc.Encode(sum, escFreq, sum + escFreq);
        // An escape raises the estimate by the total just used, making up for what Mean took out.
        see->Summ = static_cast<std::uint16_t>(see->Summ + sum + escFreq);
    }
}

// Mirrors EncodeSymbol step by step, finding the symbol by its count instead of its value. The
// tables must be scanned, masked and updated in the same order as there.
int Model::DecodeSymbol(RangeDecoder& rc)
{
    NewMaskGeneration();
    const std::uint8_t gen = escCount_;
    if (minContext_->NumStats != 1) {
        State* s = Stats(minContext_);
        const unsigned total = minContext_->SummFreq;
        const std::uint32_t count = rc.Threshold(total);
        if (count >= total)
            return -2;
        std::uint32_t hiCnt = s->Freq;
        if (count < hiCnt) {
            rc.Decode(0, s->Freq);
            foundState_ = s;
            // Read before the update, which may reorder the table or rebuild the arena under the
            // pointer.
            const int symbol = s->Symbol;
            Update1_0();
            return symbol;
        }
        prevSuccess_ = 0;
        unsigned i = minContext_->NumStats - 1;
        do {
            if ((hiCnt += (++s)->Freq) > count) {
                rc.Decode(hiCnt - s->Freq, s->Freq);
                foundState_ = s;
                const int symbol = s->Symbol;
                Update1();
                return symbol;
            }
        } while (--i);
        hiBitsFlag_ = T().hb2Flag[foundState_->Symbol];
        rc.Decode(hiCnt, total - hiCnt);
        i = minContext_->NumStats;
        do {
            charMask_[s->Symbol] = gen;
            --s;
        } while (--i);
    } else {
        std::uint16_t* prob = BinSumm();
        State* s = minContext_->OneState();
        if (rc.DecodeBit(*prob) == 0) {
            *prob = static_cast<std::uint16_t>(*prob + kInterval - GetMean(*prob));
            foundState_ = s;
            const int symbol = s->Symbol;
            UpdateBin();
            return symbol;
        }
        *prob = static_cast<std::uint16_t>(*prob - GetMean(*prob));
        initEsc_ = kExpEscape[*prob >> 10];
        charMask_[s->Symbol] = gen;
        prevSuccess_ = 0;
    }
    for (;;) {
        const unsigned numMasked = minContext_->NumStats;
        do {
            ++orderFall_;
            if (minContext_->Suffix == 0)
                return -1;
            minContext_ = Suffix(minContext_);
        } while (minContext_->NumStats == numMasked);

        State* ps[256];
        unsigned n = 0;
        std::uint32_t hiCnt = 0;
        State* s = Stats(minContext_);
        for (unsigned i = minContext_->NumStats; i != 0; --i, ++s) {
            if (charMask_[s->Symbol] != gen) {
                hiCnt += s->Freq;
                // Gathers the symbols that are still possible, so the search and the later masking
                // need not test the marks again.
                ps[n++] = s;
            }
        }
        std::uint32_t escFreq;
        See* see = MakeEscFreq(numMasked, escFreq);
        const std::uint32_t total = hiCnt + escFreq;
        const std::uint32_t count = rc.Threshold(total);
        if (count >= total)
            return -2;
        if (count < hiCnt) {
            std::uint32_t low = 0;
            unsigned k = 0;
            // Ends inside the list because count is below hiCnt, the sum of these frequencies.
            while (low + ps[k]->Freq <= count)
                low += ps[k++]->Freq;
            s = ps[k];
            rc.Decode(low, s->Freq);
            see->Update();
            foundState_ = s;
            const int symbol = s->Symbol;
            Update2();
            return symbol;
        }
        rc.Decode(hiCnt, escFreq);
        see->Summ = static_cast<std::uint16_t>(see->Summ + total);
        for (unsigned k = 0; k < n; ++k)
            charMask_[ps[k]->Symbol] = gen;
    }
}

// Unpacks the settings word and refuses another variant or an order of 1. The low 4 bits hold
// order - 1 and the next 8 bits memory - 1, so low bits 0x0F5 mean order 6 with 16 MB.
bool ParseInfo(std::uint32_t info, int& order, int& memoryMb)
{
    if (((info >> 12) & 0xF) != kPpmVariantG)
        return false;
    order = static_cast<int>(info & 0xF) + 1;
    memoryMb = static_cast<int>((info >> 4) & 0xFF) + 1;
    return order >= 2;
}

} // namespace

std::uint32_t PpmInfoWord(int order, int memoryMb)
{
    return static_cast<std::uint32_t>((order - 1) & 0xF) | static_cast<std::uint32_t>(((memoryMb - 1) & 0xFF) << 4) |
           static_cast<std::uint32_t>(kPpmVariantG << 12);
}

bool PpmCompressChunk(const std::uint8_t* data, std::size_t size, int order, int memoryMb,
                      std::vector<std::uint8_t>& out)
{
    // These limits match the field widths of the settings word.
    if (order < 2 || order > 16 || memoryMb < 1 || memoryMb > 256)
        return false;
    auto model = std::make_unique<Model>();
    if (!model->Allocate(static_cast<std::uint32_t>(memoryMb) << 20))
        return false;
    model->Start(order);
    const std::uint32_t info = PpmInfoWord(order, memoryMb);
    // Low byte first, as PpmDecompressChunk reads it. The allocation has succeeded by now, so a
    // refused call appends nothing.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(info >> (8 * i)));
    RangeEncoder rc(out);
    for (std::size_t i = 0; i < size; ++i)
        model->EncodeSymbol(rc, data[i]);
    // The end mark lets the decoder stop without a stored length.
    model->EncodeSymbol(rc, -1);
    rc.Flush();
    return true;
}

// Appends the decoded bytes to out. On damaged data it returns false, and what was decoded up to
// there remains in out.
bool PpmDecompressChunk(const std::uint8_t* data, std::size_t size, std::size_t maxOutput,
                        std::vector<std::uint8_t>& out)
{
    if (size < 4)
        return false;
    const std::uint32_t info = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    int order, memoryMb;
    if (!ParseInfo(info, order, memoryMb))
        return false;
    auto model = std::make_unique<Model>();
    if (!model->Allocate(static_cast<std::uint32_t>(memoryMb) << 20))
        return false;
    // Order and memory come from the stream, because a different arena size would restart the
    // model at another symbol.
    model->Start(order);
    RangeDecoder rc(data + 4, size - 4);
    if (!rc.Init())
        return false;
    for (std::size_t produced = 0;; ++produced) {
        const int symbol = model->DecodeSymbol(rc);
        if (symbol == -1)
            return true;
        // The end mark is tested first, so a chunk of exactly maxOutput bytes is accepted and one
        // more byte is refused.
        if (symbol < 0 || produced == maxOutput)
            return false;
        out.push_back(static_cast<std::uint8_t>(symbol));
    }
}

} // namespace compression
