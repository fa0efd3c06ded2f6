#pragma once
// Fills placeholders of texts that come from outside (language files) without handing them
// to a printf-style function: only the placeholders the caller names are substituted.
#include <QString>

#include <initializer_list>

namespace language {

struct FormatArg {
    QString spec;   // the placeholder as it stands in the text: "%s", "%d", "%3d"
    QString value;

    static FormatArg Text(const QString& value) { return {QStringLiteral("%s"), value}; }
    // "%d", or "%<width>d" with the number right-aligned in at least width characters.
    static FormatArg Number(long long value, int width = 0);
};

// The placeholders of the text are filled in order: the n-th placeholder must be exactly
// the placeholder of the n-th argument. A text holding any other placeholder, or more
// placeholders than arguments, is returned as it stands. "%%" gives "%"; a "%" that starts
// no placeholder stays as it is.
QString SafeFormat(const QString& pattern, std::initializer_list<FormatArg> args);

} // namespace language
