#include "ui/Icons.h"

#include <QFile>

// The resources are linked from a static library: register them before the first lookup.
static void InitResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

QIcon SmIcon(const QString& themeName)
{
    InitResources();
    // The program's own icons come first: a desktop theme's may be grey ones (Adwaita's legacy
    // set) that make an enabled toolbar button look disabled.
    const QString own = ":/icons/" + themeName + ".svg";
    if (QFile::exists(own)) return QIcon(own);
    return QIcon::fromTheme(themeName);
}

QIcon ProgramIcon()
{
    InitResources();
    return QIcon(":/icons/semora.svg");
}
