// A program of the session for `make bench`: waits for the vertical retrace the way a DOS program
// does, polling port 3DAh for bit 3, and reports what it saw on standard output.
//   retrace_probe pace N   waits for N retrace starts; prints the median interval in milliseconds,
//                          how many retraces of the clock it did not see, and how many intervals
//                          were over one and a half frames (a clock that woke late)
//   retrace_probe idle     waits for a retrace, polls the keyboard once, again and again until a
//                          key comes (the loop of a menu that waits for the user)
//   retrace_probe stack KB DOSPATH [TAIL...]
//                          runs the program DOSPATH in its place with the tail, as DOS would start
//                          it, with a stack of KB kilobytes
#include <fcntl.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "dos/dos_exec.h"
#include "machine/machine.h"
#include "session/session.h"

namespace {

constexpr double kFrameMs = 1000.0 / 70.0;

void WaitRetraceStart() {
  while (machine::PortIn(0x3DA) & 0x08) {
  }
  while (!(machine::PortIn(0x3DA) & 0x08)) {
  }
}

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

int Pace(int count) {
  const hostdos::Retrace& retrace = hostdos::Session().retrace;
  std::vector<double> intervals;
  intervals.reserve(static_cast<size_t>(count));
  WaitRetraceStart();
  uint32_t first = retrace.frames.load();
  double last = NowMs();
  for (int i = 0; i < count; ++i) {
    WaitRetraceStart();
    double now = NowMs();
    intervals.push_back(now - last);
    last = now;
  }
  long missed = static_cast<long>(retrace.frames.load() - first) - count;
  long late = 0;
  for (double interval : intervals) late += interval > 1.5 * kFrameMs ? 1 : 0;
  std::sort(intervals.begin(), intervals.end());
  std::printf("median %.4f missed %ld late %ld\n", intervals[intervals.size() / 2], missed, late);
  return 0;
}

int Idle() {
  for (;;) {
    WaitRetraceStart();
    if (machine::ConsoleInput() != 0) return 0;
  }
}

int RunWithStack(int kilobytes, char* dosPath, int argc, char** argv) {
  // The program is opened through the session's drives and started from that descriptor.
  uint16_t handle = 0;
  if (machine::OpenFile(dosPath, 0, handle) != 0) return 5;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return 3;
  // Only the soft limit: the programs it starts get the session's stack back.
  limit.rlim_cur = static_cast<rlim_t>(kilobytes) * 1024;
  if (setrlimit(RLIMIT_STACK, &limit) != 0) return 3;
  // The kernel moves a new program's stack down by a random amount of up to 8 KB, which counts
  // against the limit; without that the limit is what the program itself has.
  personality(static_cast<unsigned long>(personality(0xffffffff)) | ADDR_NO_RANDOMIZE);
  std::string tail;
  std::vector<char*> args{dosPath};
  for (int i = 0; i < argc; ++i) {
    tail += std::string(tail.empty() ? "" : " ") + argv[i];
    args.push_back(argv[i]);
  }
  args.push_back(nullptr);
  // The same process goes on as the program, so the tail stays meant for it.
  setenv(hostdos::dos::kTailVariable, tail.c_str(), 1);
  execveat(handle, "", args.data(), environ, AT_EMPTY_PATH);
  return 4;
}

}  // namespace

int main(int argc, char** argv) {
  machine::Start(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "pace") == 0) machine::Exit(static_cast<uint8_t>(Pace(std::atoi(argv[2]))));
  if (argc >= 2 && std::strcmp(argv[1], "idle") == 0) machine::Exit(static_cast<uint8_t>(Idle()));
  if (argc >= 4 && std::strcmp(argv[1], "stack") == 0)
    return RunWithStack(std::atoi(argv[2]), argv[3], argc - 4, argv + 4);
  std::fprintf(stderr, "usage: retrace_probe pace N | idle | stack KB DOSPATH [TAIL...]\n");
  machine::Exit(2);
}
