// The pictures drawn at start-up and the banner's resampling onto the left panel, with the
// design size (120 x 264 onto 126 x 299) and at 200% (onto 252 x 598).

#include "pictures/Artwork.h"
#include "pictures/Resample.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WizardBanner(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(WizardBanner());
}
BENCHMARK(BM_WizardBanner)->Unit(benchmark::kMillisecond);

void BM_AllButtonGlyphs(benchmark::State& State) {
    for (auto _ : State) {
        for (int G = 0; G <= static_cast<int>(TButtonGlyph::CloseFinal); ++G)
            for (bool Enabled : {true, false})
                benchmark::DoNotOptimize(ButtonGlyph(static_cast<TButtonGlyph>(G), Enabled));
        benchmark::DoNotOptimize(FolderGlyph());
    }
}
BENCHMARK(BM_AllButtonGlyphs)->Unit(benchmark::kMillisecond);

void BM_ResampleBanner(benchmark::State& State) {
    const TPixels Banner = WizardBanner();
    const int Scale = static_cast<int>(State.range(0));
    for (auto _ : State)
        benchmark::DoNotOptimize(ResampleLanczos3(Banner, 126 * Scale, 299 * Scale));
}
BENCHMARK(BM_ResampleBanner)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
