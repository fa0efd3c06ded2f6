#include "Calc_Orvik.h"

namespace vaskel {

TOrvik_Calc_Enginer::TOrvik_Calc_Enginer() : TLibraryForm(QStringLiteral("Orvik_Calc_Enginer")) {
    SetCaption(QStringLiteral("Инженерный калькулятор"));
    resize(469, 261);
    Create();
}

} // namespace vaskel
