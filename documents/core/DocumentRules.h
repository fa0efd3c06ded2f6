#pragma once
// Small rules of the document state: the caption, the size and format panes, the
// save-changes question and its window's layout, and file attributes.
#include <QLocale>
#include <QString>

namespace documents {

// Caption and application title: "<file name> - Orvik.1", with " (<read-only word>)" inside
// the caption in read-only mode; an empty name shows the untitled name.
QString DocumentCaption(const QString& name, bool readOnly, const QString& untitledName, const QString& readOnlyWord);
QString ApplicationTitle(const QString& name, const QString& untitledName);

// Size pane text: whole kilobytes with the thousands separator and "K" + the byte word;
// the byte count and the byte word when it rounds to no kilobyte.
QString SizeText(qint64 size, const QString& byteWord, const QLocale& locale = QLocale());

// Format pane: "RTF" in rich-text mode, "TxT-(Uni)" for Unicode text, else "TxT".
QString FormatPaneText(bool richMode, bool unicodeFile, bool unicodeDocument);

// The question is asked only for a modified document (in markup mode the markup
// editor's own flag counts as well).
bool SaveQuestionNeeded(bool surfaceModified, bool markupVisible, bool markupModified);

// Answers of the save-changes window, as its answer box holds them.
enum class SaveAnswer { Open = 0, Yes = 1, No = 2, Cancel = 3 };
SaveAnswer SaveAnswerFromBox(const QString& box);

struct SaveQuestionLayout {
    bool wrapLabel = false;  // label top 8, height 45, word wrap
    int width = 350;
    int yesLeft = 0, noLeft = 0, cancelLeft = 0;
};
SaveQuestionLayout LayoutSaveQuestion(int labelWidth);

// Windows file attributes as the save and open roads test them: read-only 1, folder 16.
enum : int { faReadOnly = 0x1, faDirectory = 0x10 };
// The attributes of path; -1 when they cannot be read.
int FileAttributes(const QString& path);
// The read-only test of the open and save paths; a missing file counts as writable.
bool FileIsReadOnly(const QString& path);

// The size of a file, -1 when it cannot be opened.
qint64 GetFileSizeOf(const QString& path);

} // namespace documents
