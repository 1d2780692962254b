#include "TableReporter.h"

#include "components/WebView.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    fq::components::WebView::initialize();
    const QGuiApplication application(argc, argv);

    // Short repetitions in a shuffled order, so that a busy spell of the machine spoils no figure for good.
    // The command line comes after these, and so overrides them.
    std::string defaults[] = {"--benchmark_repetitions=7", "--benchmark_min_time=0.1",
                              "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments{argv[0]};
    for (std::string& argument : defaults)
        arguments.push_back(argument.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);

    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    fq::bench::TableReporter reporter;
    const std::size_t run = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return run == 0 || reporter.failed() ? 1 : 0;
}
