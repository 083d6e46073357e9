#include "core/store.h"

#include <gtest/gtest.h>

TEST(Store, IsProgramWideAndResets)
{
    EXPECT_EQ(&store(), &store());
    resetStore();
}
