// The I/O worker pool: workers started on demand and kept, outcomes passed
// through unchanged, the hand-over under stress, interrupted waits that
// abandon their request, console reads aborted by a console event, and the
// end of the workers.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "streams/support/FakeDevice.h"
#include "streams/support/StreamFixture.h"
#include "process/failure/AsyncException.h"
#include "process/failure/Interrupt.h"
#include "streams/pool/IOManager.h"

namespace tc::streams::testing {
namespace {

using IOManagerTest = StreamTest;

TEST_F(IOManagerTest, SteadyDialogueKeepsOneWorker) {
  const std::uint32_t before = ioWorkerCount();
  const char byte = 'x';
  for (int i = 0; i < 500; ++i) {
    const platform::IoResult r = asyncWrite(1, DescriptorKind::File, 1, &byte);
    ASSERT_EQ(r.count, 1);
    // The first request of the run starts exactly one worker; later ones
    // reuse it.
    ASSERT_EQ(ioWorkerCount(), before == 0 ? 1u : before) << "request " << i;
  }
  EXPECT_EQ(dev.writes().size(), 500u);
}

TEST_F(IOManagerTest, OutcomesPassUnchanged) {
  char buf[16];
  const char data[] = "abcdef";
  struct Case {
    const char* name;
    std::function<void(FakeDevice&)> script;
    bool write;
    long count;
    int error;
  } cases[] = {
      {"write takes all", [](FakeDevice&) {}, true, 6, 0},
      {"short write", [](FakeDevice& d) { d.takeOnly(3); }, true, 3, 0},
      {"broken pipe", [](FakeDevice& d) { d.failWrite(EPIPE); }, true, -1, EPIPE},
      {"full disk", [](FakeDevice& d) { d.failWrite(ENOSPC); }, true, -1, ENOSPC},
      {"read delivers", [](FakeDevice& d) { d.deliver("12\n"); }, false, 3, 0},
      {"read error", [](FakeDevice& d) { d.failRead(EIO); }, false, -1, EIO},
      // Not an aborted console read: 0 bytes are the end of input.
      {"end of input", [](FakeDevice& d) { d.endOfInput(); }, false, 0, 0},
  };
  for (const Case& c : cases) {
    c.script(dev);
    const platform::IoResult r = c.write ? asyncWrite(1, DescriptorKind::File, 6, data)
                                         : asyncRead(0, DescriptorKind::File, sizeof buf, buf);
    EXPECT_EQ(r.count, c.count) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
  }
}

TEST_F(IOManagerTest, ManyAskersAtOnceEachGetTheirOwnOutcome) {
  // More askers than the queue has slots: submitters wait for room, more
  // workers start, and every outcome must reach the thread that asked.
  // Thread k writes k + 1 bytes, so a misdelivered outcome shows.
#ifdef TEMPCONV_SANITIZED
  constexpr int kRequests = 50;
#else
  constexpr int kRequests = 300;
#endif
  constexpr int kAskers = 20;
  const std::string data(kAskers, 'x');
  std::atomic<int> wrong{0};
  std::vector<std::thread> askers;
  for (int k = 0; k < kAskers; ++k) {
    askers.emplace_back([&, k] {
      for (int i = 0; i < kRequests; ++i) {
        const auto len = static_cast<std::size_t>(k) + 1;
        const platform::IoResult r = asyncWrite(1, DescriptorKind::File, len, data.data());
        if (r.count != k + 1 || r.error != 0) ++wrong;
      }
    });
  }
  for (std::thread& t : askers) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(dev.writes().size(), static_cast<std::size_t>(kAskers * kRequests));
}

// The hand-over under stress, on a real pipe: several threads write records
// through the pool at once while interrupts are asked for right after
// outcomes, so that some thread's wait is interrupted (its request
// abandoned, its bytes still written by the worker) or some thread's next
// request is refused before it is submitted (nothing written). A record is
// [thread, length, request number in 3 bytes, filler]; thread k writes
// lengths 5 + 2k and 6 + 2k in turn, so an outcome delivered to the wrong
// thread, or a late outcome of an abandoned request delivered to the next
// one, shows in its count.
TEST(HandOverStress, EveryByteOnceAndInOrderAndEachOutcomeItsOwn) {
#ifdef TEMPCONV_SANITIZED
  constexpr int kRecords = 400;
#else
  constexpr int kRecords = 4000;
#endif
  constexpr int kWriters = 4;
  constexpr int kInterruptEvery = 97;  // outcomes of writer 0
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string received;
  std::thread reader([&] {
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) received.append(buf, n);
  });

  struct Writer {
    // Every record outlives the test's requests: the worker of an abandoned
    // request still reads its bytes.
    std::vector<std::string> records;
    std::vector<bool> interrupted;  // the request whose call ended in an interrupt
    int wrongOutcomes = 0;
  };
  std::vector<Writer> writers(kWriters);
  for (int k = 0; k < kWriters; ++k) {
    for (int seq = 0; seq < kRecords; ++seq) {
      const std::size_t len = 5 + 2 * static_cast<std::size_t>(k) + seq % 2;
      std::string record(len, static_cast<char>('a' + k));
      record[0] = static_cast<char>(k);
      record[1] = static_cast<char>(len);
      record[2] = static_cast<char>(seq >> 16);
      record[3] = static_cast<char>(seq >> 8);
      record[4] = static_cast<char>(seq);
      writers[k].records.push_back(std::move(record));
    }
    writers[k].interrupted.assign(kRecords, false);
  }
  std::vector<std::thread> threads;
  for (int k = 0; k < kWriters; ++k) {
    threads.emplace_back([&, k] {
      Writer& w = writers[k];
      for (int seq = 0; seq < kRecords; ++seq) {
        const std::string& record = w.records[seq];
        const std::size_t len = record.size();
        try {
          const platform::IoResult r = asyncWrite(fds[1], DescriptorKind::File, len, record.data());
          if (r.count != static_cast<long>(len) || r.error != 0) ++w.wrongOutcomes;
          if (k == 0 && seq % kInterruptEvery == 0) process::raiseUserInterrupt();
        } catch (const process::UserInterrupt&) {
          w.interrupted[seq] = true;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  process::claimInterrupt();  // one asked for after the last wait stays unclaimed
  // The pipe ends for the reader; the worker of a request abandoned last
  // may still write, and finds /dev/null in its place.
  const int null = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  ASSERT_EQ(::dup2(null, fds[1]), fds[1]);
  ::close(null);
  reader.join();
  ::close(fds[0]);

  // Records arrive whole (a pipe write below PIPE_BUF bytes is atomic), in
  // the order of each thread's requests; one that was not interrupted
  // arrives exactly once, one that was at most once.
  std::vector<int> next(kWriters, 0);
  int interruptions = 0;
  for (const Writer& w : writers) {
    for (bool i : w.interrupted) interruptions += i;
  }
  std::size_t at = 0;
  while (at + 5 <= received.size()) {
    const int k = received[at];
    ASSERT_TRUE(k >= 0 && k < kWriters) << "at byte " << at;
    const std::size_t len = static_cast<unsigned char>(received[at + 1]);
    const int seq = static_cast<unsigned char>(received[at + 2]) << 16 |
                    static_cast<unsigned char>(received[at + 3]) << 8 |
                    static_cast<unsigned char>(received[at + 4]);
    ASSERT_EQ(len, 5 + 2 * static_cast<std::size_t>(k) + seq % 2) << "at byte " << at;
    ASSERT_LE(at + len, received.size());
    EXPECT_EQ(received.substr(at + 5, len - 5), std::string(len - 5, static_cast<char>('a' + k)));
    ASSERT_GE(seq, next[k]) << "thread " << k << ": request " << seq << " out of order";
    for (int skipped = next[k]; skipped < seq; ++skipped) {
      EXPECT_TRUE(writers[k].interrupted[skipped])
          << "thread " << k << ": request " << skipped << " lost";
    }
    next[k] = seq + 1;
    at += len;
  }
  EXPECT_EQ(at, received.size());
  for (int k = 0; k < kWriters; ++k) {
    for (int skipped = next[k]; skipped < kRecords; ++skipped) {
      EXPECT_TRUE(writers[k].interrupted[skipped])
          << "thread " << k << ": request " << skipped << " lost";
    }
    EXPECT_EQ(writers[k].wrongOutcomes, 0) << "thread " << k;
  }
  // Each interrupt asked for ended one call (but perhaps the last).
  EXPECT_GE(interruptions, kRecords / kInterruptEvery);
}

TEST_F(IOManagerTest, InterruptAbandonsTheAwaitedRequest) {
  dev.blockRead();
  dev.deliver("late");
  std::thread raiser([&] {
    dev.waitUntilBlocked();
    process::raiseUserInterrupt();
  });
  char buf[8];
  EXPECT_THROW(asyncRead(0, DescriptorKind::File, sizeof buf, buf), process::UserInterrupt);
  raiser.join();
  EXPECT_FALSE(process::interruptPending());
  // The worker finishes the read; its outcome goes nowhere, and the next
  // request gets its own.
  dev.releaseRead();
  dev.waitIdle();
  dev.deliver("next");
  const platform::IoResult r = asyncRead(0, DescriptorKind::File, sizeof buf, buf);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(std::string(buf, 4), "next");
}

TEST_F(IOManagerTest, InterruptAskedBeforeSubmittingSubmitsNothing) {
  process::raiseUserInterrupt();
  const char byte = 'x';
  EXPECT_THROW(asyncWrite(1, DescriptorKind::File, 1, &byte), process::UserInterrupt);
  EXPECT_TRUE(dev.writeCalls().empty());
}

TEST_F(IOManagerTest, AbortedConsoleReadIsReadAgainAfterThePulse) {
  dev.abortedRead();
  dev.deliver("212\r\n");
  // The pulse may come while the aborted read is still returning: the
  // worker must not sleep through it.
  std::thread events([&] {
    while (dev.readCalls() == 0) std::this_thread::yield();
    pulseConsoleEventCompletion(0);
  });
  char buf[16];
  const platform::IoResult r = asyncRead(0, DescriptorKind::File, sizeof buf, buf);
  events.join();
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(dev.readCalls(), 2);
}

TEST_F(IOManagerTest, AbortedConsoleReadOfAnAbandonedRequestEndsWithoutOutcome) {
  dev.abortedRead();
  std::atomic<bool> thrown{false};
  std::thread events([&] {
    while (dev.readCalls() == 0) std::this_thread::yield();
    process::raiseUserInterrupt();
    while (!thrown) std::this_thread::yield();
    pulseConsoleEventCompletion(1);
  });
  char buf[16];
  try {
    asyncRead(0, DescriptorKind::File, sizeof buf, buf);
    ADD_FAILURE() << "no interrupt";
  } catch (const process::UserInterrupt&) {
    thrown = true;
  }
  events.join();
  // The worker gave the read up instead of reading again; the next request
  // is the second read of the device.
  dev.deliver("x");
  const platform::IoResult r = asyncRead(0, DescriptorKind::File, sizeof buf, buf);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(dev.readCalls(), 2);
}

TEST_F(IOManagerTest, ShutdownEndsTheWorkersAndLaterRequestsStillComplete) {
  // In a fresh child process: the exit event stays set for the rest of a
  // run, and a forked copy of this process would lack its workers.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const char byte = 'x';
        asyncWrite(1, DescriptorKind::File, 1, &byte);
        shutdownIOManager();
        for (int i = 0; i < 10000 && ioWorkerCount() != 0; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool ended = ioWorkerCount() == 0;
        const platform::IoResult r = asyncWrite(1, DescriptorKind::File, 1, &byte);
        std::_Exit(ended && r.count == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tc::streams::testing
