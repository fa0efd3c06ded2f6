#pragma once
// Message boxes answered by script; every shown box is recorded.
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

#include <deque>
#include <vector>

namespace testsupport {

class ScriptedMessageBoxes : public vcl::IMessageBoxService {
public:
    ScriptedMessageBoxes() { previous_ = vcl::SetMessageBoxService(this); }
    ~ScriptedMessageBoxes() override { vcl::SetMessageBoxService(previous_); }

    // Answers in order; when the script runs out, OK/Cancel-less boxes get IDOK and
    // questions get the given fallback (Cancel by default).
    void Answer(int result) { answers_.push_back(result); }
    int fallback = vcl::IDCANCEL;

    int Show(const vcl::MessageBoxRequest& request) override {
        shown.push_back(request);
        if (!answers_.empty()) {
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return request.Buttons() == vcl::MB_OK ? vcl::IDOK : fallback;
    }

    std::vector<vcl::MessageBoxRequest> shown;

private:
    std::deque<int> answers_;
    vcl::IMessageBoxService* previous_ = nullptr;
};

// The modal driver is always on in tests: modal forms run the pushed actions in order, and a
// form with no action fails the test and closes with mrCancel instead of blocking.
class ModalScript {
public:
    ModalScript() { vcl::ModalDriver::Install(true); }
    ~ModalScript() { vcl::ModalDriver::Install(true); }  // drops what was not used
    void Then(vcl::ModalDriver::Action action) { vcl::ModalDriver::Push(std::move(action)); }
};

} // namespace testsupport
