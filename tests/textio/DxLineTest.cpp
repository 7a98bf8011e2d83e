#include <gtest/gtest.h>

#include "textio/DxLine.h"

TEST(DxLine, Placeholder) { TDxLine l; l.SetStr("a b"); EXPECT_EQ(l.NoOfWords(), 2); }
