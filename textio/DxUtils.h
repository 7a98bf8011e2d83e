#pragma once
// The text and shell utilities in one include.
#include "textio/Clock.h"
#include "textio/Dialogs.h"
#include "textio/DxErrors.h"
#include "textio/FileUtils.h"
#include "textio/Paths.h"
#include "textio/Shell.h"
#include "textio/Str16.h"
#include "textio/StrUtils.h"
