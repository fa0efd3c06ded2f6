#pragma once
// The plain-text copy of a markup document that the browsers show: "Temp_" + the
// document's file name, beside the document or else in the program folder. A file of
// that name that is not one of the program's own copies is never replaced: the copy then
// takes the first free name "Temp_<name>_2.<ext>", "Temp_<name>_3.<ext>", ...
#include <QByteArray>
#include <QList>
#include <QString>

namespace wizard {

// Identity of a regular file (device, inode, size, modification time in nanoseconds), so
// that a later deletion can tell whether the file on disk is still the copy that was
// written; empty when there is no such file.
QString StampOf(const QString& path);

// Folder + "Temp_" + file name. A document without a folder of its own (untitled) gets
// the fallback folder. Folders end with '/' or are joined with one.
QString BrowserCopyPath(const QString& documentName, const QString& fallbackFolder);

// The markup text with CR LF line ends, in the page's own encoding: the charset the page
// declares when it can carry the whole text, else UTF-8 with a byte-order mark (which a
// browser reads before any declaration), so that no character is lost.
QByteArray BrowserCopyBytes(const QString& text);

// Writes the file whole (a temporary file renamed over it); false with the reason.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A copy the program wrote earlier: it may be replaced while it still carries its stamp.
struct OwnCopy {
    QString path;
    QString stamp;
};

// Writes the copy beside the document, else in the program folder; returns the path that
// was written. Raises "Cannot create file" when neither place can take it.
QString WriteBrowserCopy(const QString& documentName, const QString& programFolder, const QString& text,
                         const QList<OwnCopy>& ownCopies = {});

// Deletes the file only while it still carries the stamp taken when it was written;
// true when it was deleted. Errors are ignored.
bool RemoveIfUnchanged(const QString& path, const QString& stamp);

} // namespace wizard
