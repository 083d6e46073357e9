#include "platform/codepage.h"
#include "platform/value_rules.h"

#include <benchmark/benchmark.h>

// The settings loader turns a few hundred values through the leading-number rule at start-up.
static void BM_LeadingNumber(benchmark::State &state)
{
    const QString text = QStringLiteral("  -12 345.5E1 trailing");
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::leadingNumber(text));
}
BENCHMARK(BM_LeadingNumber);

// Every record file field goes through the code page.
static void BM_CodePageRoundTrip(benchmark::State &state)
{
    const QString text = QString(180, QChar(0x00E9));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::fromCodePage(platform::toCodePage(text)));
}
BENCHMARK(BM_CodePageRoundTrip);

BENCHMARK_MAIN();
