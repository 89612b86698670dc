// The picture of one track of 20,000 clips, every tenth changed: placing it in the pane's width
// (what the window draws from; aim: within 100 ms) and writing it as SVG (aim: within 1 s).
#include "changes/picture/PictureLayout.h"
#include "changes/picture/PictureSvg.h"
#include "LongTrack.h"

#include <benchmark/benchmark.h>

namespace {

using namespace reelkeep;

void BM_LayoutLongTrack(benchmark::State& state)
{
    const ChangePicture picture = longTrack(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutSequence(picture.sequences.front(), 1000).boxes.size());
}
BENCHMARK(BM_LayoutLongTrack)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SvgLongTrack(benchmark::State& state)
{
    const ChangePicture picture = longTrack(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(pictureSvg(picture, 1200).size());
}
BENCHMARK(BM_SvgLongTrack)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
