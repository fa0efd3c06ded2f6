#pragma once
// Skin files: our own text format, read with every field checked.
//
// A skin file is UTF-8 text (an optional byte-order mark is skipped), lines ending in LF or
// CR LF, at most kMaxFileSize bytes, no NUL bytes. Blank lines and lines whose first
// non-blank character is ';' are ignored, except inside [Style]. Three sections, in this
// order:
//
//   [Skin]                      required, first
//   Format=1                    required; the only version there is
//   Name=Cool 21                required; 1 to 64 characters, no control characters
//
//   [Palette]                   required
//   Window=#d8e4f0              Role=#RRGGBB, one line per role, each role at most once.
//   ...                         Required roles: Window, WindowText, Base, Text, Button,
//                               ButtonText, Highlight, HighlightedText. Optional:
//                               AlternateBase, ToolTipBase, ToolTipText, PlaceholderText,
//                               BrightText, Light, Midlight, Mid, Dark, Shadow, Link,
//                               LinkVisited. Any other key is an error.
//
//   [Style]                     optional, last; every line up to the end of the file is
//   QToolBar { border: 0; }     a Qt style sheet, at most kMaxStyleSize bytes, braces
//                               balanced, and no "url(": a skin carries no pictures, so
//                               it never makes the program open other files.
//
// Keys and section names are compared exactly; values are trimmed. Anything else (an
// unknown section or key, a key twice, a line without '=', a section out of order) makes
// the file no skin: the reader throws SkinFileError naming the line.
#include "vcl/SysUtils.h"

#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <QString>

#include <map>

namespace theme {

inline constexpr qsizetype kMaxFileSize = 256 * 1024;
inline constexpr qsizetype kMaxStyleSize = 64 * 1024;
inline constexpr int kMaxNameLength = 64;

class SkinFileError : public vcl::Exception {
public:
    using vcl::Exception::Exception;
};

struct Skin {
    QString name;
    std::map<QPalette::ColorRole, QColor> colours;  // the roles the file gives
    QString styleSheet;
    // The palette: the given roles in every colour group, the rest derived from Button and
    // Window the way Qt derives them.
    QPalette Palette() const;
};

// Roles a skin may name, with their key in the file.
struct PaletteRoleName {
    QPalette::ColorRole role;
    const char* key;
    bool required;
};
const std::map<QString, PaletteRoleName>& PaletteRoleNames();

// Throws SkinFileError. `source` names the file in messages.
Skin ParseSkin(const QByteArray& bytes, const QString& source = QString());
// Throws SkinFileError also when the file is missing, unreadable or too large.
Skin ReadSkinFile(const QString& path);

} // namespace theme
