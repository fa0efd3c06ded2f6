#pragma once
// The rich-text pack's own texts (its actions, view-mode bar, browse window, rulers) in the
// languages the pack knows. Texts are keyed by their English wording; a language without a
// translation of a text shows the English one.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QObject;

namespace richview {

// Pack language names as language files name them ("English (US)", "Russian", ...).
// false for a name the pack does not know; the current language is then kept.
bool SetPackLanguage(const QString& name);
QString PackLanguage();

// Every text the pack has, in English.
QStringList PackSources();
// The text in the current pack language.
QString PackText(const char* english);
// A caption as a pop-up hint: without "&" markers and a trailing "...".
QString PackHint(const QString& caption);

// Marks an object as showing a pack text, so the re-localisation walk finds it.
void SetPackSource(QObject* object, const char* english, bool hintOnly = false);
// The English source of a marked object; empty when the object shows no pack text.
QByteArray PackSource(const QObject* object);
bool PackSourceIsHint(const QObject* object);

} // namespace richview
