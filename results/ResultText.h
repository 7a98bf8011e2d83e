#pragma once
// Texts of the result windows built from the readers' 8-bit values.
#include <QString>
#include <string>

#include "ui/QtDialogs.h"

// name + " (" + the path shortened to 50 characters + ")"; just the name when there is no path.
QString NameWithFile(const std::string& name, const std::string& file);
// Right-aligned text the readers padded, without the padding.
QString ValueText(std::string_view value);
