#pragma once
// The program's own icon drawings, with the desktop's icon theme for names it has none of, so
// that every button has a coloured image that does not look disabled.
#include <QIcon>
#include <QString>

// themeName is a freedesktop icon name; ":/icons/<themeName>.svg" when there is one, else the theme's.
QIcon SmIcon(const QString& themeName);
// The program's own icon (the About box, window icons).
QIcon ProgramIcon();
