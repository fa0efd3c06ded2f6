#pragma once
// Pictures of commands by freedesktop icon name: the desktop's icon theme first, then the
// installed Adwaita theme, then the set shipped in the program folder ("Icons"). Symbolic
// pictures are drawn in the colour of the text they stand for, so they stay readable under
// light and dark skins alike.
#include <QColor>
#include <QIcon>
#include <QString>

namespace theme {

// Once, before the first picture: where the shipped set lives.
void InitCommandIcons(const QString& programFolder);
// Empty when no source has the picture.
QIcon CommandIcon(const QString& name, const QColor& color);

} // namespace theme
