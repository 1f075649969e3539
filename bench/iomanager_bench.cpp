// The hand-over of one device write to the I/O worker pool, from submission
// to the delivered outcome, beside the same write made directly: one byte to
// /dev/null and to a pipe that a reader thread drains. Besides wall time per
// write, the counter cpu_ns reports the CPU time the whole process burns per
// write (asker, worker and reader together). The last pair is the dialogue's
// path: hPutChar on an unbuffered Handle, through the pool or not at all.
#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/Platform.h"
#include "streams/handle/Buffering.h"
#include "streams/pool/IOManager.h"
#include "streams/handle/MkHandle.h"
#include "streams/text/TextOutput.h"

namespace {

using namespace tc;

double processCpuNs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A sink descriptor for the run: /dev/null, or a pipe drained by a thread.
class Sink {
 public:
  explicit Sink(bool pipe) {
    if (!pipe) {
      fd_ = ::open("/dev/null", O_WRONLY);
      return;
    }
    int p[2];
    if (::pipe(p) != 0) return;
    fd_ = p[1];
    readFd_ = p[0];
    reader_ = std::thread([this] {
      char buf[65536];
      while (::read(readFd_, buf, sizeof buf) > 0) {
      }
    });
  }
  ~Sink() {
    ::close(fd_);
    if (reader_.joinable()) reader_.join();
    if (readFd_ >= 0) ::close(readFd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  int readFd_ = -1;
  std::thread reader_;
};

template <typename Write>
void run(benchmark::State& state, Write write) {
  Sink sink(state.range(0) != 0);
  const double cpu0 = processCpuNs();
  for (auto _ : state) write(sink.fd());
  const double cpu = processCpuNs() - cpu0;
  state.counters["cpu_ns"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
  state.SetLabel(state.range(0) ? "pipe" : "/dev/null");
}

void BM_DirectWrite(benchmark::State& state) {
  const char byte = 'x';
  run(state, [&](int fd) { benchmark::DoNotOptimize(platform::deviceWrite(fd, &byte, 1)); });
}

void BM_PoolWrite(benchmark::State& state) {
  const char byte = 'x';
  run(state, [&](int fd) {
    benchmark::DoNotOptimize(streams::asyncWrite(fd, streams::DescriptorKind::File, 1, &byte));
  });
}

void BM_UnbufferedPutChar(benchmark::State& state) {
  Sink sink(state.range(0) != 0);
  const streams::HandleRef h =
      streams::mkHandle(streams::FD{sink.fd(), 0}, U"<out>", streams::HandleType::WriteHandle,
                        streams::Buffered::No, streams::codePageEncoding(437),
                        streams::universalNewlineMode, nullptr);
  streams::hSetBuffering(h, streams::BufferMode::noBuffering());
  const double cpu0 = processCpuNs();
  for (auto _ : state) streams::hPutChar(h, U'x');
  const double cpu = processCpuNs() - cpu0;
  state.counters["cpu_ns"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
  state.SetLabel(state.range(0) ? "pipe" : "/dev/null");
}

BENCHMARK(BM_DirectWrite)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_PoolWrite)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_UnbufferedPutChar)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
