#include "results/ResultText.h"

#include "textio/FileUtils.h"
#include "ui/QtDialogs.h"

QString FileText(const std::string& text) { return FromFileText(text); }

QString NameWithFile(const std::string& name, const std::string& file)
{
    if (file.empty()) return FileText(name);
    return FileText(name + " (" + ShortenPath(file, 50) + ")");
}

QString ValueText(std::string_view value) { return FromFileText(std::string(value)).trimmed(); }
