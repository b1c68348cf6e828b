// The main of every test program: the program's own new-handler first, so that
// a failed allocation in a test ends as it does in korvex; then the tests.
#include <gtest/gtest.h>

#include "core/fatal.h"

int main(int argc, char** argv) {
    installNewHandler();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
