/*
 * Turns the readers' 8-bit strings into window text: a name with its shortened file path, or a
 * trimmed value.
 */
#include "results/ResultText.h"

#include "textio/FileUtils.h"

QString NameWithFile(const std::string& name, const std::string& file)
{
    if (file.empty()) return FromFileText(name);
    return FromFileText(name + " (" + ShortenPath(file, 50) + ")");
}

QString ValueText(std::string_view value) { return FromFileText(std::string(value)).trimmed(); }
