#pragma once
// The preview browser window (ShowWabbr2 / FreeForm_Web_browser).
#include "LibraryForm.h"

namespace vaskel {

class TWeb_browser : public TLibraryForm {
public:
    TWeb_browser();
};

} // namespace vaskel
