// The picture cache with 100 MB of pictures (100 compressed pictures of
// 1 MB, written back as they were loaded): adding them in memory and in
// temporary files, saving the cache as XML and loading it again; the hex
// conversions against QByteArray's toHex and fromHex on 10 MB; and one vector
// picture entry of many records shown by many views of a page, each view read
// from the cache and drawn.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <random>
#include <vector>

#include "model/objects/kboPictureView.h"
#include "model/xml/kboXML.h"
#include "pages/kboPagesInit.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/vector/lmf4.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"

namespace {

// Both sizes also enter the reported rates and held_share: one pass over the pictures counts as
// 100 x 1,048,576 = 104,857,600 bytes. HexSource takes its length from PictureBytes too.
constexpr int PictureCount = 100;
constexpr int PictureBytes = 1 << 20;

// The same size and seed give the same bytes in every run. Each 32-bit random number supplies one
// byte, its low eight bits, and the loop writes every position, so the array may start
// uninitialized.
QByteArray RandomBytes(int size, unsigned seed) {
  std::mt19937 random(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& c : bytes) c = char(random());
  return bytes;
}

// A picture that writes its kept file bytes, as a loaded JPEG does.
class TKeptPicture : public TGraphic {
 public:
  explicit TKeptPicture(QByteArray bytes) : FBytes(std::move(bytes)) {}
  // Drawing and resizing do nothing and the size is fixed at 1 x 1: the benchmarks only store this
  // picture, and its cost lies in the bytes it writes.
  void Draw(TCanvas*, const TRect&) override {}
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void LoadFromStream(TStream& stream) override { FBytes = stream.ReadAll(); }
  void SaveToStream(TStream& stream) override { stream.WriteBuffer(FBytes); }

 private:
  QByteArray FBytes;
};

using Pictures = std::vector<std::unique_ptr<TKeptPicture>>;

// The index serves as the seed, so the hundred pictures differ in content and none can stand in
// for another as an equal copy.
Pictures MakePictures() {
  Pictures pictures;
  for (int i = 0; i < PictureCount; ++i)
    pictures.push_back(std::make_unique<TKeptPicture>(RandomBytes(PictureBytes, unsigned(i))));
  return pictures;
}

// Adds the blocks malloc maps separately (hblkhd) to those in its arenas (uordblks); buffers of a
// megabyte may land in either. The figure covers the whole process, so callers subtract a reading
// taken beforehand.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void FillCache(TkboPictureCache& cache, const Pictures& pictures) {
  for (const auto& picture : pictures) {
    // The index starts from 0 for each picture, and what the call leaves in it is not used.
    int index = 0;
    cache.AddGraphic(picture.get(), index);
  }
}

void BM_CacheAdd(benchmark::State& state) {
  const bool files = state.range(0) != 0;
  const Pictures pictures = MakePictures();
  QTemporaryDir dir;
  double held = 0;
  for (auto _ : state) {
    // A new cache for each pass, so that every pass fills an empty one. Its destruction at the end
    // of the pass falls within the measured time.
    TkboPictureCache cache;
    cache.SetTempDir(dir.path());
    cache.SetUseFileCache(files);
    const size_t before = HeapInUse();
    FillCache(cache, pictures);
    // Read while the cache is still alive; each pass overwrites the value, so the counter shows
    // the last one.
    held = double(HeapInUse()) - double(before);
    benchmark::DoNotOptimize(cache.Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * PictureCount * PictureBytes);
  // A share of 1 means that the heap grew by as much as the pictures' raw bytes; growth of
  // 209,715,200 bytes would give 2.
  state.counters["held_share"] = held / (double(PictureCount) * PictureBytes);
}
BENCHMARK(BM_CacheAdd)->ArgName("files")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CacheSaveAndLoad(benchmark::State& state) {
  const bool files = state.range(0) != 0;
  const Pictures pictures = MakePictures();
  QTemporaryDir dir;
  TkboPictureCache cache;
  cache.SetTempDir(dir.path());
  cache.SetUseFileCache(files);
  // Filled once before the loop, so the passes time saving and loading but not adding.
  FillCache(cache, pictures);
  for (auto _ : state) {
    TkboXMLItem item;
    cache.SaveToXML(&item);
    TkboPictureCache loaded;
    loaded.SetTempDir(dir.path());
    loaded.SetUseFileCache(files);
    loaded.LoadFromXML(&item);
    benchmark::DoNotOptimize(loaded.Count());
  }
  // The picture bytes count once per pass, although a pass both saves and loads them.
  state.SetBytesProcessed(int64_t(state.iterations()) * PictureCount * PictureBytes);
}
BENCHMARK(BM_CacheSaveAndLoad)
    ->ArgName("files")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

const QByteArray& HexSource() {
  static const QByteArray bytes = RandomBytes(10 * PictureBytes, 7);
  return bytes;
}

void BM_StreamToHex(benchmark::State& state) {
  TMemoryStream stream(HexSource());
  QByteArray text;
  for (auto _ : state) {
    // Every pass must start at the beginning of the data, wherever the conversion before it left
    // the position.
    stream.SetPosition(0);
    kboStreamToHex(stream, stream.Size(), text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * HexSource().size());
}
BENCHMARK(BM_StreamToHex)->Unit(benchmark::kMillisecond);

void BM_QtToHex(benchmark::State& state) {
  for (auto _ : state) {
    // toHex gives lower-case digits, so the conversion to upper case belongs to the measured work.
    QByteArray text = HexSource().toHex().toUpper();
    benchmark::DoNotOptimize(text.data());
  }
  // The rate counts source bytes, not hex digits: 10,485,760 bytes for 20,971,520 digits. The
  // other hex cases count the same way, which keeps their rates comparable.
  state.SetBytesProcessed(int64_t(state.iterations()) * HexSource().size());
}
BENCHMARK(BM_QtToHex)->Unit(benchmark::kMillisecond);

void BM_HexToStream(benchmark::State& state) {
  const QByteArray text = HexSource().toHex().toUpper();
  for (auto _ : state) {
    // A new stream for each pass, so the output starts empty instead of following the last pass's
    // bytes.
    TMemoryStream stream;
    kboHexToStream(text, stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * HexSource().size());
}
BENCHMARK(BM_HexToStream)->Unit(benchmark::kMillisecond);

void BM_QtFromHex(benchmark::State& state) {
  const QByteArray text = HexSource().toHex().toUpper();
  for (auto _ : state) {
    QByteArray bytes = QByteArray::fromHex(text);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * HexSource().size());
}
BENCHMARK(BM_QtFromHex)->Unit(benchmark::kMillisecond);

// Views x records: one cache entry, a vector picture of Records line
// records, read into Views picture views and each drawn small. The memory
// the views hold afterwards, per view, is the counter "held_per_view".
void BM_VectorEntryViews(benchmark::State& state) {
  const int views = int(state.range(0));
  const int records = int(state.range(1));
  TlmfImage image;
  image.SetWidth(200);
  image.SetHeight(200);
  {
    TlmfCanvas canvas(&image);
    // The remainders keep every point within the 200 x 200 image: record 30 goes to (30, 10),
    // since 210 % 200 is 10. The canvas ends with this block, before the image is handed to the
    // view.
    for (int i = 0; i < records; ++i) canvas.LineTo(i % 200, (i * 7) % 200);
  }
  const kbo::Owned<TkboPictureView> source(kbo::Create<TkboPictureView>(nullptr));
  source->Picture()->SetGraphic(&image);
  TkboPictureCache cache;
  cache.AddPicture(source.get());
  QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
  double held = 0;
  for (auto _ : state) {
    // Taken before the vector reserves its storage, so that storage counts in the held memory
    // along with the views.
    const size_t before = HeapInUse();
    std::vector<kbo::Owned<TkboPictureView>> shown;
    shown.reserve(size_t(views));
    TCanvas canvas(&target);
    for (int i = 0; i < views; ++i) {
      shown.emplace_back(kbo::Create<TkboPictureView>(nullptr));
      // The index selects the cache's only entry and has to be set before GetPicture, which
      // receives nothing but the view.
      shown.back()->SetImageIndex(1);
      cache.GetPicture(shown.back().get());
      shown.back()->Picture()->Graphic()->Draw(&canvas, TRect(0, 0, 40, 40));
    }
    held = double(HeapInUse()) - double(before);
    benchmark::DoNotOptimize(shown.data());
  }
  state.counters["held_MiB"] = held / (1 << 20);
  // Divides by the number of views: 6,000,000 bytes held by 60 views give 100,000 each, printed
  // with 1024-based prefixes.
  state.counters["held_per_view"] =
      benchmark::Counter(held / views, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
// Both runs use the same 20,000 records and differ tenfold in views, so comparing held_per_view
// shows how the memory grows with the views.
BENCHMARK(BM_VectorEntryViews)
    ->ArgNames({"views", "records"})
    ->Args({60, 20000})
    ->Args({600, 20000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  kbo::InitPages();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The caches and views are locals of the benchmark functions, so they are gone before the layer
  // shuts down.
  kbo::DonePages();
  return 0;
}
