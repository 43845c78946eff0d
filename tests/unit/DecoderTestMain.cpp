#include "DecoderProbe.h"

#include "decoder/DecoderChild.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The decoder tests' entry point, started again as the decoder process when
// a test decodes a file; as the sandbox probe when the test asks for it.
int main(int argc, char **argv)
{
    const decoder::DecoderProbe probe = std::getenv(testsupport::SandboxProbeVariable) ? testsupport::sandboxProbe()
                                                                                  : decoder::DecoderProbe{};
    if (const auto status = decoder::runDecoderIfAsked(argc, argv, probe))
        return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
