// The picture of one track of 20,000 clips, every tenth changed: placing it in the pane's width
// (what the window draws from; aim: within 100 ms) and writing it as SVG (aim: within 1 s).
#include "changes/picture/PictureLayout.h"
#include "changes/picture/PictureSvg.h"

#include <benchmark/benchmark.h>

namespace {

using namespace reelkeep;

ChangePicture longTrack(std::size_t clips)
{
    ChangePicture picture;
    PictureSequence& sequence = picture.sequences.emplace_back();
    sequence.name = "Long sequence";
    PictureTrack& track = sequence.tracks.emplace_back();
    for (std::size_t i = 0; i < clips; ++i) {
        PictureClip& clip = track.clips.emplace_back();
        clip.name = "Clip " + std::to_string(i);
        clip.place = {static_cast<std::int64_t>(i) * 50, static_cast<std::int64_t>(i) * 50 + 50};
        if (i % 10 == 0) {
            clip.fate = ClipFate::Changed;
            clip.kinds = kTimingChange;
            clip.lines.push_back(picture.lines.size());
            picture.lines.push_back("In Point of " + clip.name + " changed");
        }
    }
    sequence.extent = {0, static_cast<std::int64_t>(clips) * 50};
    return picture;
}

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
