#include "ui/Icons.h"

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
    return QIcon::fromTheme(themeName, QIcon(":/icons/" + themeName + ".svg"));
}

QIcon ProgramIcon()
{
    InitResources();
    return QIcon(":/icons/semora.svg");
}
