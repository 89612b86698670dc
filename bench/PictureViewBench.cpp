// The picture of one track of 20,000 clips, every tenth changed, painted by the pane's widget into
// an image offscreen (aim: within 100 ms): laid out and painted as on first showing, and painted
// again from the layout it keeps.
#include "LongTrack.h"
#include "ui/PictureView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1000;

QImage paint(reelkeep::ui::PictureView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

void BM_FirstPaintLongTrack(benchmark::State& state)
{
    const reelkeep::ChangePicture picture = longTrack(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        reelkeep::ui::PictureView view(picture);
        view.resize(kWidth, view.heightForWidth(kWidth));
        state.ResumeTiming();
        benchmark::DoNotOptimize(paint(view).sizeInBytes());
    }
}
BENCHMARK(BM_FirstPaintLongTrack)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_RepaintLongTrack(benchmark::State& state)
{
    reelkeep::ui::PictureView view(longTrack(static_cast<std::size_t>(state.range(0))));
    view.resize(kWidth, view.heightForWidth(kWidth));
    paint(view);
    for (auto _ : state)
        benchmark::DoNotOptimize(paint(view).sizeInBytes());
}
BENCHMARK(BM_RepaintLongTrack)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
