/*
 * Spells digit strings as English or Russian words, converts integers to Roman numerals and back,
 * and counts the words of a text. CheckNumberText sets the limits NumberToWords relies on: plain
 * digits, at most nine of them after leading zeros. Both Roman directions walk one ascending table
 * from its large end, and ParseRomanCandidate bounds the input by way of ParseInteger. The
 * functions share nothing but constant tables, so CountWords can run on the load thread of
 * TDocumentWords as well as on the window's.
 */
#include "NumberText.h"

#include <array>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace texttools {
namespace {

using Row = std::array<const char*, 10>;

// Rows are indexed by the digit. Every phrase that is not empty ends in a space, so pieces are
// joined without separators and a result keeps its trailing space.
struct WordTables {
    Row units, tens, hundreds, thousands, millions, teens;
    const char* zero;
    const char* thousandsWord;  // after a teen: "twelve thousand "
    const char* millionsWord;
    const char* oneThousandInGroup;  // "1" of a thousands group with tens or hundreds before it
};

// Initialized by position, so the rows must follow the member order. Entry 0 of thousands and
// millions is the bare noun, needed after tens or hundreds: 20000 is "twenty " plus "thousand ".
// Entry 1 of tens is never read, as teens cover it.
const WordTables kEnglish{
    {"", "one ", "two ", "three ", "four ", "five ", "six ", "seven ", "eight ", "nine "},
    {"", "", "twenty ", "thirty ", "forty ", "fifty ", "sixty ", "seventy ", "eighty ", "ninety "},
    {"", "hundred ", "two hundred ", "three hundred ", "four hundred ", "five hundred ", "six hundred ",
     "seven hundred ", "eight hundred ", "nine hundred "},
    {"thousand ", "one thousand ", "two thousand ", "three thousand ", "four thousand ", "five thousand ",
     "six thousand ", "seven thousand ", "eight thousand ", "nine thousand "},
    {"millions ", "one million ", "two million ", "three million ", "four million ", "five millions ",
     "six millions ", "seven millions ", "eight millions ", "nine millions "},
    {"ten ", "eleven ", "twelve ", "thirteen ", "fourteen ", "fifteen ", "sixteen ", "seventeen ", "eighteen ",
     "nineteen "},
    "zero ", "thousand ", "millions ", "one thousand "};

// The noun's ending and the gender of the numeral depend on the digit, which is why thousands and
// millions hold whole phrases instead of a digit word plus a noun.
const WordTables kRussian{
    {"", "один ", "два ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ", "девять "},
    {"", "", "двадцать ", "тридцать ", "сорок ", "пятьдесят ", "шестьдесят ", "семьдесят ", "восемьдесят ",
     "девяносто "},
    {"", "сто ", "двести ", "триста ", "четыреста ", "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ",
     "девятьсот "},
    {"тысяч ", "тысяча ", "две тысячи ", "три тысячи ", "четыре тысячи ", "пять тысяч ", "шесть тысяч ",
     "семь тысяч ", "восемь тысяч ", "девять тысяч "},
    {"миллионов ", "один миллион ", "два миллиона ", "три миллиона ", "четыре миллиона ", "пять миллионов ",
     "шесть миллионов ", "семь миллионов ", "восемь миллионов ", "девять миллионов "},
    {"десять ", "одиннадцать ", "двенадцать ", "тринадцать ", "четырнадцать ", "пятнадцать ", "шестнадцать ",
     "семнадцать ", "восемнадцать ", "девятнадцать "},
    "Ноль ", "тысяч ", "миллионов ", "одна тысяча "};

QString word(const char* utf8) { return QString::fromUtf8(utf8); }

// Must stay ascending. The subtractive pairs are entries of their own, and each stands after its
// first letter, so a search from the large end meets "CM" before "C" and needs no special case.
const struct {
    int value;
    const char* symbol;
} kRoman[] = {{1, "I"},    {4, "IV"},   {5, "V"},   {9, "IX"},  {10, "X"},   {40, "XL"}, {50, "L"},
              {90, "XC"},  {100, "C"},  {400, "CD"}, {500, "D"}, {900, "CM"}, {1000, "M"}};
constexpr int kRomanCount = int(std::size(kRoman));

// ASCII digits only, because callers subtract '0' to get a value; QChar's own test would also
// admit digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

// A sign, blank or decimal point gives NotNumber, even in a text that is also too long.
NumberCheck CheckNumberText(QStringView text) {
    if (text.isEmpty()) return NumberCheck::Empty;
    for (QChar c : text)
        if (!isDigit(c)) return NumberCheck::NotNumber;
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char('0')) ++first;
    // Leading zeros do not count: "000123456789" is Ok, "1234567890" is TooLarge, and "000" is Ok
    // with nothing left.
    return text.size() - first > 9 ? NumberCheck::TooLarge : NumberCheck::Ok;
}

// Works from the last digit to the first and prepends each phrase. For 12345 that is "five ",
// "forty ", "three hundred ", then "twelve thousand " from two digits at once. The characters
// index the tables directly, so the input must have passed CheckNumberText.
QString NumberToWords(QStringView digits, WordsLanguage language) {
    const WordTables& t = language == WordsLanguage::English ? kEnglish : kRussian;
    // leading zeros contribute nothing
    while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits = digits.mid(1);
    // Zero is answered here because the units row is empty for 0. An empty view reads as zero too.
    if (digits == u"0" || digits.isEmpty()) return word(t.zero);
    const int a = int(digits.size());
    // Position 0 is the last digit; positions beyond the front read as 0, so groups can be tested
    // without checking the length.
    auto digitAt = [&](int pos) { return pos < a ? digits[a - 1 - pos].unicode() - u'0' : 0; };
    auto groupIsZero = [&](int low) { return digitAt(low) == 0 && digitAt(low + 1) == 0 && digitAt(low + 2) == 0; };

    QString result;
    int pos = 0;
    // A tens digit of 1 fuses with the units: 15 becomes "fifteen " and the loop starts at the
    // hundreds.
    if (a > 1 && digitAt(1) == 1) {
        result = word(t.teens[digitAt(0)]);
        pos = 2;
    }
    for (; pos < a; ++pos) {
        const int d = digitAt(pos);
        if (pos == 3 && a > 4 && digitAt(4) == 1) {
            result.prepend(word(t.teens[d]) + word(t.thousandsWord));
            // Together with the loop's own step this skips the 1 already spoken as part of the
            // teen.
            ++pos;
        } else if (pos == 6 && a > 7 && digitAt(7) == 1) {
            result.prepend(word(t.teens[d]) + word(t.millionsWord));
            ++pos;
        } else if (pos == 3 && groupIsZero(3)) {
            // an empty thousands group of a number in millions says nothing
        } else if (pos == 3 && d == 1 && a > 4) {
            // Applies to any longer number whose thousands digit is 1: 21000 ends in "одна тысяча
            // ", and so does 1001000, while 1000 alone is "тысяча ".
            result.prepend(word(t.oneThousandInGroup));
        } else {
            // Positions 3 and 6 carry the group's noun and are tested before the remainder; 4 and
            // 7 then fall to tens, 2, 5 and 8 to hundreds.
            const Row& row = pos == 0 ? t.units
                           : pos == 3 ? t.thousands
                           : pos == 6 ? t.millions
                           : (pos % 3 == 1) ? t.tens
                                            : t.hundreds;
            result.prepend(word(row[d]));
        }
    }
    return result;
}

// Greedy: 1994 yields M, CM, XC, IV. The index only moves down because the remainder only shrinks,
// and it stops at "I" at the latest since the remainder is at least 1. Zero and negative numbers
// give an empty string.
QString IntToRoman(long long number) {
    QString out;
    int index = kRomanCount - 1;
    while (number > 0) {
        while (kRoman[index].value > number) --index;
        out += QLatin1String(kRoman[index].symbol);
        number -= kRoman[index].value;
    }
    return out;
}

// Leaves value untouched on failure. There is no lower bound, so zero and negatives pass.
bool ParseRomanCandidate(QStringView text, long long& value) {
    long long v = 0;
    if (!ParseInteger(text, v) || v > kMaxRomanNumber) return false;
    value = v;
    return true;
}

// Reads capitals only and stops at the first character that does not fit, returning the sum so
// far: "XIV" is 10 + 4, while "IM" gives 1 because a larger symbol may not follow a smaller one.
// Repeats are not limited, so "IIII" is 4.
long long RomanToInt(QStringView text) {
    long long sum = 0;
    qsizetype position = 0;
    int index = kRomanCount;  // one past the largest
    while (position < text.size()) {
        const QStringView rest = text.mid(position);
        do {
            --index;
        } while (index >= 0 && !rest.startsWith(QLatin1String(kRoman[index].symbol)));
        if (index < 0) break;
        sum += kRoman[index].value;
        position += qsizetype(qstrlen(kRoman[index].symbol));
        ++index;  // the same symbol may follow again
    }
    return sum;
}

// Accepts an optional sign and digits within the range of int, with no blanks; value is written
// only on success.
bool ParseInteger(QStringView text, long long& value) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) negative = text[i++] == QLatin1Char('-');
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return false;
        v = v * 10 + (text[i].unicode() - u'0');
        // Checked at each digit so that a long input cannot overflow. The extra 1 admits
        // 2147483648, which is valid only with a minus; the test after the loop rejects it without
        // one.
        if (v > std::numeric_limits<int>::max() + 1LL) return false;
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<int>::max()) return false;
    value = v;
    return true;
}

#if defined(__SSE2__)
namespace {
// without the processor's own instruction, which the baseline build may not have
int bitsSet(unsigned x) {
    // Adds neighbouring bits into pairs, then fours, then bytes: binary 1011 becomes the pairs 1
    // and 2, then 3.
    x = x - ((x >> 1) & 0x5555'5555u);
    x = (x & 0x3333'3333u) + ((x >> 2) & 0x3333'3333u);
    x = (x + (x >> 4)) & 0x0F0F'0F0Fu;
    // The multiplication gathers the four byte sums in the top byte; their total is at most 32 and
    // fits.
    return int((x * 0x0101'0101u) >> 24);
}
} // namespace
#endif

// Only tab, line feed, carriage return and space separate words; a no-break space counts as part
// of a word.
int CountWords(QStringView text) {
    // A word starts at a non-blank after a blank (or at the start). A long document is
    // counted on the window's thread: sixteen characters at a time where the processor can.
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    int count = 0;
    // Treats the start as if a blank came before it, so a text opening with a letter counts its
    // first word.
    unsigned afterBlank = 1;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi16('\t'), lf = _mm_set1_epi16('\n'), cr = _mm_set1_epi16('\r'), space = _mm_set1_epi16(' ');
    // Each 16-bit lane becomes all ones or zero. Signed packing keeps that as a full or empty
    // byte, which gives the mask one bit per character.
    const auto blanks = [&](__m128i v) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, tab), _mm_cmpeq_epi16(v, lf)),
                            _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, space)));
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
        // bit k: character i + k is a blank
        const auto blank = unsigned(_mm_movemask_epi8(_mm_packs_epi16(blanks(lo), blanks(hi))));
        // Shifting left puts each character's predecessor in its own bit, with the previous
        // block's last character entering at bit 0. For "ab c" the blank bit is 2, the starts are
        // bits 0 and 3, and two words are added. The final mask drops bits above the sixteen
        // characters.
        count += bitsSet(~blank & ((blank << 1) | afterBlank) & 0xFFFFu);
        // Carries bit 15 over, so a word crossing two blocks is counted once.
        afterBlank = blank >> 15;
    }
#endif
    // Takes the fewer than sixteen characters left, or the whole text without SSE2, by the same
    // rule and from the same carried state.
    for (; i < n; ++i) {
        const char16_t c = p[i];
        const unsigned blank = c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
        count += int(afterBlank & (blank ^ 1u));
        afterBlank = blank;
    }
    return count;
}

} // namespace texttools
