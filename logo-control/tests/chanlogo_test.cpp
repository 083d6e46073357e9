#include "logo-control/Chanlogo.h"

#include <gtest/gtest.h>

TEST(Chanlogo, CreatesAndShows)
{
    Chanlogo logo;
    logo.resize(64, 64);
    logo.show();
    EXPECT_TRUE(logo.isVisible());
    EXPECT_FALSE(logo.grab().isNull());
}
