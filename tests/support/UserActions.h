#pragma once
// What a user's click does: the handler runs through the dispatcher, so the silent abort is
// dropped and other exceptions reach the exception event. (A click from code lets them
// through to the caller instead.)
#include "vcl/Application.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace testsupport {

inline void UserClick(vcl::TControl* control) { vcl::Dispatch(control, [control] { control->Click(); }); }
inline void UserClick(vcl::TMenuItem* item) { vcl::Dispatch(item, [item] { item->Click(); }); }
inline void UserClick(vcl::TAction* action) { vcl::Dispatch(action, [action] { action->Execute(); }); }
inline void UserCheck(vcl::TCheckBox* box, bool checked) {
    vcl::Dispatch(box, [box, checked] { box->SetChecked(checked); });
}

} // namespace testsupport
