#pragma once
// The formatting action set of the main window's page editor (a global name, so that the
// window's header can hold a pointer to it).
#include "richview/RichActions.h"

class TRichActionSet : public richview::TRichActions {
public:
    using richview::TRichActions::TRichActions;
};
