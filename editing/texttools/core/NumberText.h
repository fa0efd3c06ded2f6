#pragma once
// Numbers in words (Russian and English), Roman numerals both ways, and word counts.
#include <QString>
#include <QStringView>

namespace texttools {

enum class WordsLanguage { Russian, English };

// Largest number written in words.
constexpr long long kMaxNumberInWords = 999999999;

enum class NumberCheck { Ok, Empty, NotNumber, TooLarge };
// The text must be the digits 0-9 only, at most nine significant digits.
NumberCheck CheckNumberText(QStringView text);

// Words of a digit text that passed CheckNumberText; every word ends in one space
// ("21" -> "twenty one "). An all-zero text gives the zero word.
QString NumberToWords(QStringView digits, WordsLanguage language);
inline QString NumberToWordsRussian(QStringView digits) { return NumberToWords(digits, WordsLanguage::Russian); }
inline QString NumberToWordsEnglish(QStringView digits) { return NumberToWords(digits, WordsLanguage::English); }

// Roman numerals by the subtractive table; 0 and below give "". Above kMaxRomanNumber the
// text grows by one "M" per thousand, so the command refuses larger numbers.
constexpr long long kMaxRomanNumber = 999999;
QString IntToRoman(long long number);
// The text the Arabic-to-Roman command accepts: an integer as ParseInteger reads it, at
// most kMaxRomanNumber.
bool ParseRomanCandidate(QStringView text, long long& value);
// Sum of the leading numerals taken in non-increasing order (case-sensitive); stops at
// the first character that does not continue them, so "VX" gives 5 and "mmx" 0.
long long RomanToInt(QStringView text);
// An integer as the commands read it: an optional sign and decimal digits that fit in
// 32 bits, nothing else.
bool ParseInteger(QStringView text, long long& value);

// Maximal runs of characters other than tab, line feed, carriage return and space.
int CountWords(QStringView text);

} // namespace texttools
