#pragma once
// Exceptions of the class library: the general exception with a message, and the silent
// abort that leaves every handler on its way and is dropped without a trace.
#include <QString>
#include <stdexcept>

namespace vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }

// The message of any exception as the exception event shows it.
QString ExceptionMessage(const std::exception& e);

// "short|long" hints: the pop-up part and the status-bar part.
QString GetShortHint(const QString& hint);
QString GetLongHint(const QString& hint);

} // namespace vcl
