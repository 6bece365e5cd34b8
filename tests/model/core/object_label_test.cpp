#include "model/core/object_label.h"

#include <gtest/gtest.h>

namespace omrex {
namespace {

// Selectors, logs and saved projects compare labels byte for byte: the separator, the
// bracket and a description that is empty or holds its own brackets stay as written.
TEST(ObjectLabelTest, FormsOfTheLabel) {
  EXPECT_EQ(ObjectLabel(3, "Empty Network"), "3. Empty Network");
  EXPECT_EQ(ObjectLabel(3, "Empty Network", 10), "3. Empty Network (10)");
  EXPECT_EQ(ObjectLabel(12, "", 0), "12.  (0)");
  EXPECT_EQ(ObjectLabel(1, "Hubs [hubs=2] (weighted)", 2147483647),
            "1. Hubs [hubs=2] (weighted) (2147483647)");
  EXPECT_EQ(ObjectLabel(7, "Čas in N2"), "7. Čas in N2");
}

}  // namespace
}  // namespace omrex
