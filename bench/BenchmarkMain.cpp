#include "decoder/DecoderChild.h"
#include "platform/FormsApplication.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

// The benchmarks run on Qt's offscreen platform unless the environment
// names another, with one application object for all of them. Started
// again as the decoder process by the decode benchmarks.
int main(int argc, char **argv)
{
    if (const auto status = decoder::runDecoderIfAsked(argc, argv))
        return *status;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    platform::FormsApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
