#pragma once
// File, colour and font choosers answered by script; every request is recorded.
#include "vcl/CommonDialogs.h"

#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace testsupport {

class ScriptedDialogs : public vcl::ICommonDialogService {
public:
    ScriptedDialogs() { previous_ = vcl::SetCommonDialogService(this); }
    ~ScriptedDialogs() override { vcl::SetCommonDialogService(previous_); }

    // The next file dialog picks this file; Cancel() makes it cancel.
    void Answer(const QString& path) { files_.push_back(path); }
    void Cancel() { files_.push_back(std::nullopt); }
    void AnswerColor(const QColor& c) { colors_.push_back(c); }
    void AnswerFont(const QFont& f) { fonts_.push_back(f); }

    std::vector<vcl::FileDialogRequest> requests;
    int unanswered = 0;  // dialogs that found no scripted answer (they cancel)
    // When set, every file dialog without a scripted answer picks this file.
    QString everyFile;

    std::optional<QString> ChooseFile(QWidget*, const vcl::FileDialogRequest& r) override {
        requests.push_back(r);
        if (files_.empty() && !everyFile.isEmpty()) return everyFile;
        return take(files_);
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return take(colors_); }
    std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return take(fonts_); }

private:
    template <typename T>
    std::optional<T> take(std::deque<std::optional<T>>& queue) {
        if (queue.empty()) {
            ++unanswered;
            return std::nullopt;
        }
        const bool answered = queue.front().has_value();
        T value = answered ? *queue.front() : T();
        queue.pop_front();
        if (!answered) return std::nullopt;
        return value;
    }
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<QColor>> colors_;
    std::deque<std::optional<QFont>> fonts_;
    vcl::ICommonDialogService* previous_ = nullptr;
};

} // namespace testsupport
