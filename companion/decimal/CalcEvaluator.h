#pragma once
// The calculator's token list and its key operations: numbers travel as display
// texts, operators wait in the list until a key asks for a value, and the passes
// reduce them by precedence. The calculator window drives one instance and shows
// its display and bracket panel texts.
#include "vcl/SysUtils.h"

#include <QString>

#include <array>
#include <functional>

namespace calc {

// A display text the platform's number conversion cannot read; the key stops there and
// the application shows the message.
class CalcConvertError : public vcl::Exception {
public:
    explicit CalcConvertError(const QString& message) : vcl::Exception(message) {}
};

// The machine floating-point reading and writing of display texts: a comma (or a point)
// separates the fraction; texts are written with at most 15 significant digits.
long double StrToFloat(const QString& text);
QString FloatToStr(long double value);

class CalcEvaluator {
public:
    static constexpr int kCapacity = 1000;

    enum class Operator { Add, Subtract, Multiply, Divide, Mod, And, Or, Xor, Lsh, Power };

    CalcEvaluator();

    // Key operations.
    void OperatorKey(Operator op, bool inv = false);
    void OpenParenKey();
    void CloseParenKey();
    void EqualsKey();
    void ClearKey();
    void DigitKey(QChar digit);

    // The evaluators and conversions the window also calls.
    QString EvaluateExpression(int count);
    QString EvaluateParenGroup(int count);
    static QString NormalizeResult(const QString& text);
    static QString DecToBaseText(const QString& text, int base);
    static QString BaseTextToDec(const QString& text, int base);

    void ResetList();

    // Window state shared with the list operations.
    QString display = QStringLiteral("0"); // Memo1
    QString panel3;                        // Panel3
    int NumberBase = 10;
    bool NewNumber = true;
    bool ParenUsed = false;
    int OpenParens = 0;
    int WordSizeChars = 64; // the checked word size, in characters of the display
    std::function<void()> beep;

    std::array<QString, kCapacity + 1> TokenItems;
    std::array<QChar, kCapacity + 1> TokenMarks;
    int TokenCount = 0;

private:
    bool TakePosition();
    void Beep();
    void ShowOpenParens();
    QString FromDisplayBase(const QString& text) const;
    QString ToDisplayBase(const QString& text) const;
    bool LowerPrecedencePending(int count) const;
    // Runs the group search over 1..count; a non-empty answer is a message that stopped it.
    QString ReduceGroups(int count);
    QString ReducePasses(int lo, int hi, bool inGroup);
    QString Apply(QChar mark, const QString& a, const QString& b, bool inGroup, bool& failed);
};

} // namespace calc
