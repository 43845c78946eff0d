#include "OwnChildProbe.h"

#include <gtest/gtest.h>

extern char **environ;

// The child process tests' entry point, started again as the probe each
// test looks at its child through.
int main(int argc, char **argv)
{
    QByteArrayList environment;
    for (char **variable = environ; *variable; ++variable)
        environment << QByteArray(*variable);
    testsupport::runOwnChildProbeIfAsked(argc, argv, environment);
    testsupport::runProbeWithoutFileIfAsked(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
