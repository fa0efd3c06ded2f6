// The calculator's expression evaluator over the decimal unit.
#include "CalcEvaluator.h"

#include "CalcCode.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace calc {

namespace {

// Stands for a slot without an operand: never filled, taken by an opening parenthesis, or emptied
// when its value moved on.
const QString kEmpty = QStringLiteral("|");
const QString kDivisionByZeroList = QStringLiteral("Деление на нуль нельзя");
const QString kDivisionByZero = QStringLiteral("Делить на нуль нельзя");
const QString kInvalidValue = QStringLiteral("Недопустимое значение");

// Shifts longer than this are one multiplication by a power of two instead of a loop.
constexpr int kShiftLoopLimit = 4096;
// Integer parts of more digits are refused by the bit and base conversions: their
// loops would run for billions of steps on digits the precision no longer holds.
constexpr std::int64_t kLargestConvertedOrder = 1000;

// Pass 1 is the power, pass 2 binds like multiplication and also holds m, a and both shifts, pass
// 3 holds addition, subtraction, o and x. The mark 0 and the parentheses belong to no pass, so
// they never start an operation.
bool IsPassMark(QChar mark, int pass)
{
    switch (pass) {
    case 1: return mark == QLatin1Char('^');
    case 2: return QStringLiteral("*/malh").contains(mark);
    default: return QStringLiteral("+-ox").contains(mark);
    }
}

ZReal Trunc(const ZReal& x) { return RoundZR(x, -1); }

// A minus sign left by BitString for a negative operand ends here in CalcConvertError.
int CharToInt(QChar c)
{
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        throw CalcConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c));
    return c.unicode() - '0';
}

// Bits of trunc(v), most significant first; negative values leave minus signs in it.
QString BitString(const ZReal& v)
{
    QString bits;
    ZReal x = Trunc(v);
    const ZReal zero = IntToZR(0), two = IntToZR(2);
    // Each turn halves x and puts the remainder in front: 6 gives 0, then 1, then 1, so the text
    // is 110. Zero gives an empty text.
    while (CompareZR(x, zero) != 0) {
        const ZReal q = Trunc(DivZR(x, two));
        bits.prepend(ZRToStr(SubZR(x, MultZR(q, two))));
        x = q;
    }
    return bits;
}

ZReal Bitwise(QChar mark, const ZReal& a, const ZReal& b)
{
    QString first = BitString(a), second = BitString(b), combined;
    const qsizetype width = std::max(first.size(), second.size());
    // Padding on the left lines up digits of equal weight. 12 and 10 become 1100 and 1010, which
    // give 1000 for a, 1110 for o and 0110 for x, that is 8, 14 and 6.
    first = first.rightJustified(width, QLatin1Char('0'));
    second = second.rightJustified(width, QLatin1Char('0'));
    for (qsizetype k = width - 1; k >= 0; --k) {
        const int p = CharToInt(first[k]), q = CharToInt(second[k]);
        const int r = mark == QLatin1Char('a') ? (p & q) : mark == QLatin1Char('o') ? (p | q) : (p ^ q);
        combined.prepend(QString::number(r));
    }
    ZReal value = ZeroZR(), weight = OneZR();
    const ZReal two = IntToZR(2);
    for (qsizetype k = combined.size() - 1; k >= 0; --k) {
        value = AddZR(value, MultZR(weight, StrToZR(QString(combined[k]))));
        weight = MultZR(weight, two);
    }
    return value;
}

ZReal Shift(bool left, const ZReal& a, const ZReal& b)
{
    const ZReal n = Trunc(b);
    ZReal x = Trunc(a);
    const ZReal two = IntToZR(2);
    // A count of exactly 4096 still loops. A count of zero or less skips the loop as well and
    // returns the whole part of a.
    if (CompareZR(n, IntToZR(kShiftLoopLimit)) > 0) {
        const ZReal power = IntPowZR(two, ZRToInt(n));
        if (IsErrorZR(power))
            return power;
        return left ? MultZR(x, power) : DivZR(x, power);
    }
    const std::int64_t count = ZRToInt(n);
    for (std::int64_t i = 0; i < count; ++i)
        x = left ? MultZR(x, two) : DivZR(x, two);
    return x;
}

bool LooksLikeFloat(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+[.,]?\\d*|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return pattern.match(text).hasMatch();
}

[[noreturn]] void NotAFloat(const QString& text)
{
    throw CalcConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace

long double StrToFloat(const QString& text)
{
    // The pattern is needed because from_chars alone would also take words such as inf and nan.
    // The comma and a leading plus are then rewritten, as from_chars accepts neither: +1,5 becomes
    // 1.5.
    if (!LooksLikeFloat(text))
        NotAFloat(text);
    QByteArray chars = text.trimmed().toLatin1();
    chars.replace(',', '.');
    if (chars.startsWith('+'))
        chars.remove(0, 1);
    long double value = 0;
    const auto [end, error] = std::from_chars(chars.constData(), chars.constData() + chars.size(), value);
    // Out of the machine range is no number either.
    if (error != std::errc() || end != chars.constData() + chars.size())
        NotAFloat(text);
    return value;
}

QString FloatToStr(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // The exponent as the platform writes it: "E", a minus only when negative, no padding.
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        // to_chars writes a sign after the e in either case, so one character can go without a
        // test. Thus 1.5e-07 becomes 1,5E-7 and 1e+20 becomes 1E20.
        exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = text.left(e) + (negative ? QStringLiteral("E-") : QStringLiteral("E")) + exponent;
    }
    return text;
}

CalcEvaluator::CalcEvaluator() { ResetList(); }

void CalcEvaluator::ResetList()
{
    // Every slot is cleared, not just those in use, because OperatorKey reads the mark of slot 2
    // even when only slot 1 is taken.
    TokenItems.fill(kEmpty);
    TokenMarks.fill(QLatin1Char('0'));
    TokenCount = 0;
}

void CalcEvaluator::Beep()
{
    if (beep)
        beep();
}

bool CalcEvaluator::TakePosition()
{
    if (TokenCount >= kCapacity) {
        Beep();
        return false;
    }
    ++TokenCount;
    return true;
}

void CalcEvaluator::ShowOpenParens() { panel3 = QStringLiteral("(=") + QString::number(OpenParens); }

QString CalcEvaluator::FromDisplayBase(const QString& text) const
{
    // The list holds decimal text whatever base the display uses, so keys convert before storing
    // and convert back for showing.
    return NumberBase == 10 ? text : BaseTextToDec(text, NumberBase);
}

QString CalcEvaluator::ToDisplayBase(const QString& text) const
{
    if (NumberBase == 10)
        return text;
    const QString converted = DecToBaseText(text, NumberBase);
    return converted.isEmpty() ? QStringLiteral("0") : converted;
}

bool CalcEvaluator::LowerPrecedencePending(int count) const
{
    for (int p = 1; p <= count; ++p)
        if (TokenItems[p] != kEmpty && IsPassMark(TokenMarks[p], 3))
            return true;
    return false;
}

void CalcEvaluator::OperatorKey(Operator op, bool inv)
{
    // Indexed by the value of op, so the order must follow the Operator enumeration.
    static const char kMarks[] = {'+', '-', '*', '/', 'm', 'a', 'o', 'x', 'l', '^'};
    QChar mark = QLatin1Char(kMarks[int(op)]);
    if (op == Operator::Lsh && inv)
        mark = QLatin1Char('h');
    // Tested before the display is converted, so a refused key leaves display and list as they
    // were.
    if (TokenCount >= kCapacity) {
        Beep();
        return;
    }
    display = FromDisplayBase(display);
    TakePosition();
    TokenItems[TokenCount] = display;
    TokenMarks[TokenCount] = mark;
    // A mark in slot 2 means that an earlier operator now has its right operand. With 2 + 3 + the
    // slots hold 2 and 3; evaluating up to slot 1 puts 5 in slot 2, where the new plus finds it as
    // its left operand. Once a parenthesis has been used, no interim value is worked out.
    const bool listStarted = TokenMarks[2] != QLatin1Char('0') && !ParenUsed;
    switch (op) {
    case Operator::Add:
    case Operator::Subtract:
    case Operator::Or:
    case Operator::Xor:
        if (listStarted)
            display = EvaluateExpression(TokenCount - 1);
        break;
    // Power binds tighter than an operator waiting before it, so no early value is taken: in 2 * 3
    // ^ the 3 is not yet a finished factor.
    case Operator::Power:
        break;
    default:
        // Only when nothing of lower precedence waits, so the early value is final.
        if (listStarted && !LowerPrecedencePending(TokenCount - 1))
            display = EvaluateExpression(TokenCount - 1);
        break;
    }
    NewNumber = true;
    display = ToDisplayBase(display);
}

void CalcEvaluator::OpenParenKey()
{
    if (!TakePosition())
        return;
    ParenUsed = true;
    // The parenthesis takes a slot of its own whose item stays empty, so a search for the right
    // operand passes over it.
    TokenMarks[TokenCount] = QLatin1Char('(');
    ++OpenParens;
    ShowOpenParens();
}

void CalcEvaluator::CloseParenKey()
{
    if (OpenParens == 0) {
        panel3.clear();
        Beep();
        return;
    }
    // Tested before the count of open parentheses drops, so a refused key leaves the count
    // unchanged.
    if (TokenCount >= kCapacity) {
        Beep();
        return;
    }
    --OpenParens;
    ShowOpenParens();
    display = FromDisplayBase(display);
    TakePosition();
    TokenMarks[TokenCount] = QLatin1Char(')');
    TokenItems[TokenCount] = display;
    display = ToDisplayBase(EvaluateParenGroup(TokenCount));
    if (OpenParens == 0)
        panel3.clear();
}

void CalcEvaluator::EqualsKey()
{
    if (OpenParens == 0 && TokenCount >= kCapacity) {
        Beep();
        return;
    }
    display = FromDisplayBase(display);
    if (OpenParens != 0) {
        Beep();
    } else {
        TakePosition();
        // The last operand is stored without a mark, so the result that ends up in this slot
        // cannot start an operation when more is entered.
        TokenItems[TokenCount] = display;
        display = EvaluateExpression(TokenCount);
        NewNumber = true;
    }
    if (NumberBase != 10) {
        display = ToDisplayBase(display);
        if (display.size() > WordSizeChars)
            display.truncate(WordSizeChars);
    }
}

void CalcEvaluator::ClearKey()
{
    ResetList();
    OpenParens = 0;
    ParenUsed = false;
    panel3.clear();
    display = QStringLiteral("0");
    NewNumber = true;
}

void CalcEvaluator::DigitKey(QChar digit)
{
    if (NewNumber)
        display.clear();
    display.append(digit);
    NewNumber = false;
}

QString CalcEvaluator::EvaluateExpression(int count)
{
    QString message = ReduceGroups(count);
    if (message.isEmpty())
        message = ReducePasses(1, count, false);
    // Each operation leaves its result in its right operand's slot, so the value ends in the last
    // one. An empty message means success.
    return message.isEmpty() ? TokenItems[TokenCount] : message;
}

QString CalcEvaluator::EvaluateParenGroup(int count)
{
    const QString message = ReduceGroups(count);
    if (!message.isEmpty())
        return message;
    const QString result = TokenItems[TokenCount];
    // The group's value goes to the display and is stored again by the next key, so its slot must
    // be emptied. In 2 * (3 + 4) = the 7 leaves slot 4 and returns in slot 5, where the waiting 2
    // * finds it and gives 14.
    TokenItems[TokenCount] = kEmpty;
    return result;
}

QString CalcEvaluator::ReduceGroups(int count)
{
    // Innermost complete group first; a "(" still open keeps its mark for its own ")".
    for (;;) {
        int close = 0;
        for (int p = 1; p <= count && close == 0; ++p)
            if (TokenMarks[p] == QLatin1Char(')'))
                close = p;
        if (close == 0)
            return {};
        int open = 0;
        for (int p = close - 1; p >= 1 && open == 0; --p)
            if (TokenMarks[p] == QLatin1Char('('))
                open = p;
        // Clearing the mark even when no opening parenthesis is found lets the loop move on and
        // end.
        TokenMarks[close] = QLatin1Char('0');
        if (open == 0)
            continue;
        TokenMarks[open] = QLatin1Char('0');
        // The slot of the closing parenthesis holds the last operand. It lies outside the range,
        // yet is reached as the right operand of the operator before it.
        const QString message = ReducePasses(open + 1, close - 1, true);
        if (!message.isEmpty())
            return message;
    }
}

QString CalcEvaluator::ReducePasses(int lo, int hi, bool inGroup)
{
    // A pass runs from left to right, so 2 ^ 3 ^ 2 is 8 ^ 2, or 64. In 2 + 3 * 4 pass 2 puts 12 in
    // slot 3 and empties slot 2; pass 3 skips that slot and adds 2 to 12.
    for (int pass = 1; pass <= 3; ++pass) {
        for (int p = lo; p <= hi; ++p) {
            if (TokenItems[p] == kEmpty || !IsPassMark(TokenMarks[p], pass))
                continue;
            int partner = p + 1;
            // The limit is TokenCount and not hi, because the right operand of the last operator
            // stands past hi.
            while (partner <= TokenCount && TokenItems[partner] == kEmpty)
                ++partner;
            if (partner > TokenCount)
                continue;
            const QChar mark = TokenMarks[p];
            const bool division = mark == QLatin1Char('/') || mark == QLatin1Char('m');
            if (division && TokenItems[partner] == QLatin1String("0"))
                return (inGroup || mark == QLatin1Char('m')) ? kDivisionByZero : kDivisionByZeroList;
            bool failed = false;
            const QString result = Apply(mark, TokenItems[p], TokenItems[partner], inGroup, failed);
            if (failed)
                return result;
            // The result keeps the mark of the right operand's slot, so it becomes the left
            // operand of the next operator. On failure neither slot has been touched.
            TokenItems[partner] = result;
            TokenItems[p] = kEmpty;
        }
    }
    return {};
}

QString CalcEvaluator::Apply(QChar mark, const QString& a, const QString& b, bool inGroup, bool& failed)
{
    const ZReal x = StrToZR(a), y = StrToZR(b);
    ZReal r;
    switch (mark.unicode()) {
    case '^': r = PowerZR(x, y); break;
    case '*': r = MultZR(x, y); break;
    case '/': r = DivZR(x, y); break;
    case '+': r = AddZR(x, y); break;
    case '-': r = SubZR(x, y); break;
    // The remainder after a whole quotient: 7 and 3 give 7 - 2 * 3 = 1.
    case 'm': r = SubZR(x, MultZR(Trunc(DivZR(x, y)), y)); break;
    case 'l':
    case 'h': r = Shift(mark == QLatin1Char('l'), x, y); break;
    default:
        if (OrderOf(Trunc(x)) >= kLargestConvertedOrder || OrderOf(Trunc(y)) >= kLargestConvertedOrder) {
            failed = true;
            return kInvalidValue;
        }
        r = Bitwise(mark, x, y);
        break;
    }
    // A failed operation shows its message instead of its error value read as zero.
    if (IsErrorZR(r) && r.digits.size() >= ErrDivisionByZero) {
        // The count of zero digits is the error code: 5 is division by zero, higher codes give the
        // general message, and lower ones do not reach this branch.
        failed = true;
        if (r.digits.size() == ErrDivisionByZero)
            return (inGroup || mark != QLatin1Char('/')) ? kDivisionByZero : kDivisionByZeroList;
        return kInvalidValue;
    }
    return NormalizeResult(ZRToStr(r));
}

QString CalcEvaluator::NormalizeResult(const QString& text)
{
    QString result = text;
    const ZReal x = StrToZR(text);
    const ZReal t = Trunc(x);
    // The fraction decides whether small rounding remains are dropped: for 5,00000004 it is below
    // 0,0000001, so 5 is returned. The limit is absolute, so 0,00000004 becomes 0.
    const ZReal f = AbsZR(SubZR(x, t));
    if (LessZR(f, RealToZR(0.0000001L)))
        result = ZRToStr(t);
    else if (GreaterZR(f, RealToZR(0.9999L)) && LessZR(f, RealToZR(1.0L)))
        result = ZRToStr(RoundZR(x, 1));
    // Rewrites an exponent: 1E+20 becomes 1e20 and 1E-20 becomes 1e-20. Starting at 1 leaves a
    // leading minus alone, and k steps back because removing the plus shifts the rest left.
    for (qsizetype k = 1; k < result.size(); ++k) {
        if (result[k] == QLatin1Char('+')) {
            result[k - 1] = QLatin1Char('e');
            result.remove(k, 1);
            --k;
        } else if (result[k] == QLatin1Char('-')) {
            result[k - 1] = QLatin1Char('e');
        }
    }
    return result;
}

QString CalcEvaluator::DecToBaseText(const QString& text, int base)
{
    // Called for its exception only: text that is no number, such as a message in the display,
    // ends here in CalcConvertError.
    StrToFloat(text);
    ZReal x = AbsZR(Trunc(StrToZR(text)));
    if (OrderOf(x) >= kLargestConvertedOrder)
        return kInvalidValue;
    const ZReal b = IntToZR(base), zero = ZeroZR();
    QString result;
    // Digits come out lowest first and are put in front: 255 in base 16 leaves the remainder 15
    // twice, so FF. Zero gives an empty text, which ToDisplayBase turns into 0.
    while (CompareZR(x, zero) != 0) {
        const ZReal q = Trunc(DivZR(x, b));
        const ZReal d = SubZR(x, MultZR(q, b));
        const std::int64_t value = base == 16 ? ZRToInt(d) : 0;
        if (base == 16 && value >= 10 && value <= 15)
            result.prepend(QChar('A' + int(value - 10)));
        else
            result.prepend(ZRToStr(d));
        x = q;
    }
    return result;
}

QString CalcEvaluator::BaseTextToDec(const QString& text, int base)
{
    ZReal value = ZeroZR(), weight = OneZR();
    const ZReal b = IntToZR(base);
    // Works from the last character with a growing weight: 1A in base 16 is 10 * 1 + 1 * 16 = 26.
    // Hexadecimal letters must be capitals, as DecToBaseText writes them.
    for (qsizetype k = text.size() - 1; k >= 0; --k) {
        const QChar c = text[k];
        ZReal digit;
        if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = IntToZR(10 + (c.unicode() - 'A'));
        else
            digit = StrToZR(QString(c));
        value = AddZR(value, MultZR(weight, digit));
        weight = MultZR(weight, b);
    }
    return NormalizeResult(ZRToStr(value));
}

} // namespace calc
