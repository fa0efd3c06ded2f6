#pragma once
// The main window's markup editor: the platform editor under a name the window's
// header can forward-declare.
#include "synedit/SynEdit.h"

class TSynEditor final : public synedit::TSynEdit {
    Q_OBJECT
public:
    using synedit::TSynEdit::TSynEdit;
};
