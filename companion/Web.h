#pragma once
// The HTML page wizard window (ShowWab2 / FreeForm_Web).
#include "LibraryForm.h"

namespace vaskel {

class TWeb : public TLibraryForm {
public:
    TWeb();
};

} // namespace vaskel
