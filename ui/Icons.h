#pragma once
// Icons from the desktop's icon theme, with the program's own drawings as fallback, so that
// no button is ever left without an image.
#include <QIcon>
#include <QString>

// themeName is a freedesktop icon name; the fallback is ":/icons/<themeName>.svg".
QIcon SmIcon(const QString& themeName);
// The program's own icon (the About box, window icons).
QIcon ProgramIcon();
