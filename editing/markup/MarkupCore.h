#pragma once
// What the markup commands compute, without a window: the tag palette's table and its
// insertions, HTML colour texts, the highlighter for a file, the clips lists.
#include "main/language/MainFormTexts.h"
#include "synedit/Highlighters.h"
#include "vcl/Graphics.h"

#include <QString>
#include <QStringList>
#include <span>

namespace markup {

// Where the caret goes after an insertion.
enum class CaretRule {
    Back,         // back by `back` characters
    Paragraph,    // wrap and go back before the closing text; without a selection insert the opening text alone
    End,          // stays at the end
    EndNoFocus,   // stays at the end; the focus is not moved
};

// Texts that depend on the moment or the user.
struct TagContext {
    const language::TMainFormTexts* texts = nullptr;
    QString userName;
    QString shortDate;
};

struct TagCommand {
    const char* button;   // palette button
    const char* page;     // palette page
    const char* picture;  // bitmap resource of the button
    QString language::TMainFormTexts::*hint;  // nullptr: no hint
    QString (*open)(const TagContext&);
    const char* close;
    CaretRule rule;
    int back;
};

// The palette's tag buttons (the colour buttons and templates are not in it), in page order.
std::span<const TagCommand> TagCommands();
const TagCommand* FindTagCommand(const QString& button);
// The palette's page captions.
QStringList PaletteTabs();

struct Insertion {
    QString text;     // replaces the selection
    int caretBack = 0;  // characters from the end of the inserted text
};
Insertion TagInsertion(const TagCommand& command, const QString& selected, const TagContext& context);

// "#RRGGBB" in upper-case hexadecimal, "bg#RRGGBB" as background; system colours resolved.
QString ColorToHtml(vcl::TColor color, bool background = false);
// Every "#" dropped; shorter than 6 characters gives black; throws vcl::Exception on a bad digit.
vcl::TColor HtmlColorToColor(const QString& text);
// A preset for the colour dialog: HtmlColorToColor, black when it fails.
vcl::TColor HtmlColorOrBlack(const QString& text);
// Exactly "#" and six digits 0-9 or A-F.
bool ParseHtmlColor(const QString& text, vcl::TColor& color);

// Highlighter by the file's extension (case ignored).
synedit::THighlighterKind HighlighterForFile(const QString& fileName);

// " [n] " for a selection of n characters, empty for none.
QString SelectionLengthSuffix(int length);

// ---- text clips: tags ("X/" paired) and attributes
const QStringList& ClipTags();
const QStringList& ClipAttributes();
Insertion ClipTagInsertion(const QString& entry, const QString& selected);
Insertion ClipAttributeInsertion(const QString& attribute, const QString& selected);

} // namespace markup
