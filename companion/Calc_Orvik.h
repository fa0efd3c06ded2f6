#pragma once
// The engineering calculator window (ShowKalk3 / FreeForm_Kalk2): a display, the key grid
// and the base, word-size and angle switches around the calculator's token list.
#include "LibraryForm.h"

#include "companion/decimal/CalcEvaluator.h"
#include "vcl/Menus.h"

#include <array>
#include <functional>

class QKeyEvent;

namespace vaskel {

class TOrvik_Calc_Enginer : public TLibraryForm {
public:
    TOrvik_Calc_Enginer();
    ~TOrvik_Calc_Enginer() override;

    // The display text (Memo1).
    QString Display() const { return calc_.display; }
    // The list and the state the keys share; tests replace its beep.
    calc::CalcEvaluator& Evaluator() { return calc_; }
    // The memory register: it outlives the window, as long as the library is loaded.
    static QString& MemoryText();

    // Runs the key mapped to a typed character; false when the character passes on.
    bool FormKeyPress(QChar key);

    // Resets the list and the window state; the close notification is the frame's.
    void FormCreate(QObject* sender);

    // Digit keys.
    void SpeedButton23Click(QObject* sender); // 0
    void SpeedButton13Click(QObject* sender); // 1
    void SpeedButton14Click(QObject* sender); // 2
    void SpeedButton15Click(QObject* sender); // 3
    void SpeedButton11Click(QObject* sender); // 4
    void SpeedButton12Click(QObject* sender); // 5
    void SpeedButton5Click(QObject* sender);  // 6
    void SpeedButton1Click(QObject* sender);  // 7
    void SpeedButton2Click(QObject* sender);  // 8
    void SpeedButton3Click(QObject* sender);  // 9
    void SpeedButton29Click(QObject* sender); // A
    void SpeedButton30Click(QObject* sender); // B
    void SpeedButton25Click(QObject* sender); // C (hex digit)
    void SpeedButton26Click(QObject* sender); // D
    void SpeedButton27Click(QObject* sender); // E
    void SpeedButton28Click(QObject* sender); // F
    void SpeedButton17Click(QObject* sender); // ,
    void SpeedButton58Click(QObject* sender); // Backspase
    void SpeedButton57Click(QObject* sender); // CE
    void SpeedButton56Click(QObject* sender); // C

    // Operators, brackets and "=".
    void SpeedButton18Click(QObject* sender); // +
    void SpeedButton16Click(QObject* sender); // -
    void SpeedButton6Click(QObject* sender);  // *
    void SpeedButton4Click(QObject* sender);  // /
    void SpeedButton10Click(QObject* sender); // Mod
    void SpeedButton9Click(QObject* sender);  // And
    void SpeedButton7Click(QObject* sender);  // Or
    void SpeedButton8Click(QObject* sender);  // Xor
    void SpeedButton22Click(QObject* sender); // Lsh
    void SpeedButton40Click(QObject* sender); // x^y
    void SpeedButton32Click(QObject* sender); // (
    void SpeedButton33Click(QObject* sender); // )
    void SpeedButton19Click(QObject* sender); // =

    // Functions.
    void SpeedButton24Click(QObject* sender); // +/-
    void SpeedButton21Click(QObject* sender); // Not
    void SpeedButton20Click(QObject* sender); // Int
    void SpeedButton50Click(QObject* sender); // x^2
    void SpeedButton46Click(QObject* sender); // x^3
    void SpeedButton47Click(QObject* sender); // 1/x
    void SpeedButton35Click(QObject* sender); // In
    void SpeedButton41Click(QObject* sender); // log
    void SpeedButton48Click(QObject* sender); // pi
    void SpeedButton43Click(QObject* sender); // n!
    void SpeedButton39Click(QObject* sender); // sin
    void SpeedButton45Click(QObject* sender); // cos
    void SpeedButton49Click(QObject* sender); // tg

    // Memory.
    void SpeedButton34Click(QObject* sender); // MC
    void SpeedButton36Click(QObject* sender); // MR
    void SpeedButton42Click(QObject* sender); // MS
    void SpeedButton44Click(QObject* sender); // M+

    // Edit menu.
    void N2Click(QObject* sender); // copy
    void N3Click(QObject* sender); // paste

    // Bases and word sizes.
    void RadioButton1Click(QObject* sender);  // Hex
    void RadioButton2Click(QObject* sender);  // Dec
    void RadioButton3Click(QObject* sender);  // Oct
    void RadioButton4Click(QObject* sender);  // Bin
    void RadioButton8Click(QObject* sender);  // 8 байт
    void RadioButton9Click(QObject* sender);  // 4 байта
    void RadioButton10Click(QObject* sender); // 2 байта
    void RadioButton11Click(QObject* sender); // 1 байт

    vcl::TEdit* Memo1 = nullptr;
    vcl::TPanel* Panel1 = nullptr;
    vcl::TPanel* Panel2 = nullptr;
    vcl::TLabel* Panel3 = nullptr; // bracket depth
    vcl::TLabel* Panel4 = nullptr; // memory sign
    vcl::TPanel* Panel5 = nullptr;
    // RadioButton[1] .. RadioButton[11]; index 0 unused.
    std::array<vcl::TRadioButton*, 12> RadioButton{};
    vcl::TCheckBox* Inv = nullptr;
    vcl::TCheckBox* Hyp = nullptr;
    // SpeedButton[1] .. SpeedButton[58]; index 0 unused.
    std::array<vcl::TButton*, 59> SpeedButton{};
    vcl::TMenuItem* N1 = nullptr; // the edit menu of the menu bar
    vcl::TMenuItem* N2 = nullptr;
    vcl::TMenuItem* N3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class DisplayUpdate;
    enum class Angle { Degrees, Radians, Grads };
    enum class Trig { Sin, Cos, Tan };

    void BuildWindow();
    void ShowDisplay();
    bool HandleKey(QKeyEvent* event);

    void Digit(QChar digit);
    void Operator(calc::CalcEvaluator::Operator op);
    void ChooseBase(int base);
    void CutToWordSize(int chars);
    int CheckedWordSize() const;
    void EnableKeysForBase();
    Angle AngleUnit() const;

    // Function keys that read the display as a decimal number: in another base the
    // display's digits are taken in that base and the result is written back in it.
    void DecimalFunction(const std::function<QString(const QString& decimal)>& compute);
    QString Trigonometric(Trig function) const;
    void TrigonometricKey(Trig function);

    calc::CalcEvaluator calc_;
    bool restoringBase_ = false;
};

} // namespace vaskel
