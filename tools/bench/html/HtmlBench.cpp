// The HTML view against litehtml, side by side in one run:
// - fixed metrics: generated documents of 4, 16 and 32 KB laid out and
//   drawn by the view (Text assignment: parse, measure, draw) and laid out
//   by litehtml with a fixed-metrics host, so fonts do not enter the
//   comparison;
// - real fonts: the 40 KB release notes (page-40k.html beside the program)
//   in a view of 1000 x 700 pixels: parse, lay out and draw what the view
//   shows, by the view (a Text assignment) and by litehtml (parse, render
//   at the same width, draw clipped to the same view) with the same fonts;
// - hover: the pointer onto a link of that page and off it again, per move;
// - memory: a page of 40,000 pixels at 1,600 pixels wide scrolled through
//   to its end: what the page picture holds and what the process grew by.
// Prints Google Benchmark's table, then the medians side by side.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "LitehtmlFontHost.h"
#include "LitehtmlHost.h"
#include "forms/PictureBox.h"
#include "gdi/DrawingSurface.h"
#include "gdi/FontBackend.h"
#include "html/KVXHTML.h"

namespace {

constexpr int kWidthPixels = 600;
constexpr int kHeightPixels = 400;
const std::vector<int64_t> kSizesKb = {4, 16, 32};
// The view of the real-font measurements.
constexpr int kRealWidth = 1000;
constexpr int kRealHeight = 700;

// 32 KB is 32,767 characters, as in the figures kept from earlier runs.
size_t BytesFor(int64_t kb) { return kb == 32 ? 32767 : static_cast<size_t>(kb * 1024); }

std::string& RealPage() {
  static std::string page;
  return page;
}

void Ours(benchmark::State& state) {
  gdi::ScopedFixedMetrics metrics;
  const std::string doc = qvbench::GeneratedDocument(BytesFor(state.range(0)));
  kvctl2::KVXHTML html;
  html.SetEnableAnchors(true);
  html.SetEnableScroll(kvctl2::htmScrollBars::Beide);
  html.Move(0, 0, kWidthPixels * 15, kHeightPixels * 15);
  html.SetText(doc);  // the bars settle once
  for (auto _ : state) {
    html.SetText(doc);
    benchmark::DoNotOptimize(html.PageHeight());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["elements"] = html.ElementCount();
  state.counters["page_px"] = html.PageHeight();
}

void Litehtml(benchmark::State& state) {
  const std::string doc = qvbench::GeneratedDocument(BytesFor(state.range(0)));
  const std::string page = "<html><body>" + doc + "</body></html>";
  qvbench::LitehtmlHost host(kWidthPixels);
  litehtml::context context;
  context.load_master_stylesheet(qvbench::LitehtmlHost::MasterStyleSheet());
  int height = 0;
  for (auto _ : state) {
    litehtml::document::ptr document = litehtml::document::createFromString(page.c_str(), &host, &context);
    document->render(kWidthPixels);
    document->draw(0, 0, 0, nullptr);
    height = document->height();
    benchmark::DoNotOptimize(height);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
  state.counters["page_px"] = height;
}

void RealView(kvctl2::KVXHTML& html) {
  html.SetEnabled(true);
  html.SetEnableAnchors(true);
  html.SetHoverEnabled(true);
  html.SetEnableScroll(kvctl2::htmScrollBars::Beide);
  html.SetBackColor(0xFFFFFF);
  html.Move(0, 0, kRealWidth * 15, kRealHeight * 15);
}

void OursRealFonts(benchmark::State& state) {
  gdi::UsePangoMetrics();
  kvctl2::KVXHTML html;
  RealView(html);
  html.SetText(RealPage());  // the fonts are loaded and the bars settle once
  for (auto _ : state) {
    html.SetText(RealPage());
    benchmark::DoNotOptimize(html.PageHeight());
  }
  state.counters["page_px"] = html.PageHeight();
}

void LitehtmlRealFonts(benchmark::State& state) {
  gdi::UsePangoMetrics();
  qvbench::LitehtmlFontHost host(kRealWidth);
  litehtml::context context;
  context.load_master_stylesheet(qvbench::LitehtmlHost::MasterStyleSheet());
  gdi::DrawingSurface view(kRealWidth, kRealHeight);
  view.SetScaleMode(gdi::vbPixels);
  view.SetAutoRedraw(true);
  const litehtml::position shown(0, 0, kRealWidth, kRealHeight);
  int height = 0;
  auto once = [&] {
    litehtml::document::ptr document = litehtml::document::createFromString(RealPage().c_str(), &host, &context);
    document->render(kRealWidth);
    view.Cls();
    document->draw(static_cast<litehtml::uint_ptr>(gdi::ToInt(view.hDC())), 0, 0, &shown);
    height = document->height();
  };
  once();  // the fonts are loaded once
  for (auto _ : state) {
    once();
    benchmark::DoNotOptimize(height);
  }
  state.counters["page_px"] = height;
}

// The pointer onto a link in view and off it again: two hover changes.
void HoverRealFonts(benchmark::State& state) {
  gdi::UsePangoMetrics();
  kvctl2::KVXHTML html;
  RealView(html);
  html.SetText(RealPage());
  int x = 0, y = 0;
  for (size_t a = 0; a < html.Anchors().size(); ++a) {
    if (html.LinkPoint(static_cast<int>(a), x, y) && y > 0 && y < kRealHeight - 20) break;
  }
  auto move = [&html](int px, int py) {
    com::Args args{int16_t{0}, int16_t{0}, static_cast<double>(px), static_cast<double>(py)};
    html.ViewPort()->Events().Raise("MouseMove", args);
  };
  move(x, y);
  if (html.HoverAnchor() == 0) state.SkipWithError("no link in view to hover");
  move(x, kRealHeight - 2);
  for (auto _ : state) {
    move(x, y);
    move(x, kRealHeight - 2);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}

BENCHMARK(Ours)->ArgsProduct({kSizesKb})->Unit(benchmark::kMillisecond);
BENCHMARK(Litehtml)->ArgsProduct({kSizesKb})->Unit(benchmark::kMillisecond);
BENCHMARK(OursRealFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(LitehtmlRealFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverRealFonts)->Unit(benchmark::kMillisecond);

// Keeps the median time per iteration (ms) of each benchmark's repetitions.
class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
        millis[run.run_name.str()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> millis;
};

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A page of at least 40,000 pixels at 1,600 wide, scrolled through.
void MemoryReport() {
  gdi::UsePangoMetrics();
  kvctl2::KVXHTML html;
  html.SetEnableScroll(kvctl2::htmScrollBars::Beide);
  html.Move(0, 0, 1600 * 15, 900 * 15);
  std::string page;
  for (int i = 0; i < 1060; ++i) page += "<p>Line " + std::to_string(i) + "</p>";
  const double before = ResidentMegabytes();
  html.SetText(page);
  size_t most = html.Page().MemoryBytes();
  for (int step = 0; html.ScrollY() + html.ViewPort()->ScaleHeight() < html.PageHeight() && step < 10000; ++step) {
    com::Args pageDown{int16_t{34}, int16_t{0}};
    html.ViewPort()->Events().Raise("KeyDown", pageDown);
    most = std::max(most, html.Page().MemoryBytes());
  }
  const double after = ResidentMegabytes();
  const double mb = 1024.0 * 1024.0;
  const double whole = 4.0 * html.Page().PixelWidth() * html.Page().PixelHeight() / mb;
  std::printf("\nMemory: a page of %d x %d pixels (viewport %d x %d) scrolled to its end (%d):\n",
              html.Page().PixelWidth(), html.Page().PixelHeight(), static_cast<int>(html.ViewPort()->ScaleWidth()),
              static_cast<int>(html.ViewPort()->ScaleHeight()), html.ScrollY());
  std::printf("  page picture (display list and tiles), at most %.1f MB; the process grew by %.1f MB\n",
              static_cast<double>(most) / mb, after - before);
  std::printf("  (one picture of the whole page would take %.0f MB, twice that as a drawing surface)\n", whole);
}

std::string ReadBesideProgram(const std::string& name) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  std::ifstream in(program.parent_path() / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  RealPage() = ReadBesideProgram("page-40k.html");
  if (RealPage().empty()) {
    std::fprintf(stderr, "page-40k.html is missing beside the program\n");
    return 1;
  }
  // The machine may be busy: each benchmark runs a few times and the
  // median counts (options given on the command line come later and win).
  std::vector<char*> args{argv[0]};
  std::string repetitions = "--benchmark_repetitions=7";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  args.push_back(repetitions.data());
  args.push_back(aggregates.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);

  std::printf("\nFixed metrics:\n%6s %10s %12s %12s %14s %8s\n", "size", "bytes", "ours ms/doc", "ours us/KB",
              "litehtml ms/doc", "ratio");
  for (int64_t kb : kSizesKb) {
    const std::string arg = "/" + std::to_string(kb);
    const double ours = recorder.millis["Ours" + arg];
    const double theirs = recorder.millis["Litehtml" + arg];
    const double bytes = static_cast<double>(qvbench::GeneratedDocument(BytesFor(kb)).size());
    std::printf("%4ld KB %10.0f %12.3f %12.1f %14.3f %7.2fx\n", static_cast<long>(kb), bytes, ours,
                ours * 1e3 / (bytes / 1024.0), theirs, ours > 0 ? theirs / ours : 0.0);
  }
  const double ours = recorder.millis["OursRealFonts"];
  const double theirs = recorder.millis["LitehtmlRealFonts"];
  const double hover = recorder.millis["HoverRealFonts"] / 2;
  std::printf("\nReal fonts, the %zu-byte page at %d x %d:\n", RealPage().size(), kRealWidth, kRealHeight);
  std::printf("  parse, lay out and draw: ours %.1f ms, litehtml %.1f ms: litehtml takes %.2fx as long (goal 3x)\n",
              ours, theirs, ours > 0 ? theirs / ours : 0.0);
  std::printf("  hover onto a link and off: %.2f ms per move (goal at most 16 ms)\n", hover);
  MemoryReport();
  benchmark::Shutdown();
  return 0;
}
