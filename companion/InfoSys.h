#pragma once
// The error report window (System_error_report_Show / System_error_report).
#include "LibraryForm.h"

namespace vaskel {

class TInfoSys : public TLibraryForm {
public:
    TInfoSys();
};

} // namespace vaskel
