#pragma once
// The engineering calculator window (ShowKalk3 / FreeForm_Kalk2).
#include "LibraryForm.h"

namespace vaskel {

class TOrvik_Calc_Enginer : public TLibraryForm {
public:
    TOrvik_Calc_Enginer();
};

} // namespace vaskel
