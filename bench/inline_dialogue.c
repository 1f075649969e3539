/* The dialogue's system calls, as the yardsticks of the whole-run benchmark:
 * one write per output character (standard output unbuffered), reads of
 * 8 KiB from standard input, a line at a time cut from the buffer, strtod for
 * the reply and %.17g for the result. Not a second implementation of the
 * program: it neither checks the reply's grammar nor shows shortest digits.
 *
 * The first argument says who makes each read and write:
 *   (none)    the main thread, inline;
 *   handover  one worker thread, the smallest hand-over there is: the asker
 *             fills one request line and bumps its number, the worker answers
 *             on a line of its own; each side spins up to 50 us for the other
 *             and then sleeps on a futex;
 *   yield     the same hand-over, each side yielding the processor until the
 *             other has answered (the floor of any worker design on one CPU:
 *             two context switches a call). */
#define _GNU_SOURCE
#include <errno.h>
#include <linux/futex.h>
#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

enum { INLINE, HANDOVER, YIELD };
static int how = INLINE;

/* ---- The hand-over: one request line written by the asker, one answer line
 * written by the worker. */
struct Request {
  _Alignas(64) atomic_uint seq; /* number of the last request */
  atomic_uint workerSleeps;
  int isWrite, fd;
  void* buf;
  size_t len;
};
struct Answer {
  _Alignas(64) atomic_uint seq; /* number of the last request answered */
  atomic_uint askerSleeps;
  long result;
};
static struct Request request;
static struct Answer answer;

static void futexWait(atomic_uint* w, unsigned old) {
  syscall(SYS_futex, w, FUTEX_WAIT_PRIVATE, old, NULL, NULL, 0);
}
static void futexWake(atomic_uint* w) {
  syscall(SYS_futex, w, FUTEX_WAKE_PRIVATE, INT_MAX, NULL, NULL, 0);
}

static uint64_t nowNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

/* Waits until *w differs from old: spins up to 50 us and then sleeps, with
 * *sleeps telling the other side to wake it; or, with YIELD, yields. */
static void awaitChange(atomic_uint* w, unsigned old, atomic_uint* sleeps) {
  if (how == YIELD) {
    while (atomic_load_explicit(w, memory_order_acquire) == old) sched_yield();
    return;
  }
  const uint64_t deadline = nowNs() + 50000;
  for (unsigned i = 1; atomic_load_explicit(w, memory_order_acquire) == old; ++i) {
    __builtin_ia32_pause();
    if (i % 32 == 0 && nowNs() >= deadline) {
      atomic_store(sleeps, 1);
      while (atomic_load(w) == old) futexWait(w, old);
      atomic_store_explicit(sleeps, 0, memory_order_relaxed);
      return;
    }
  }
}

static void announce(atomic_uint* w, unsigned value, atomic_uint* sleeps) {
  atomic_store(w, value);
  if (how != YIELD && atomic_load(sleeps)) futexWake(w);
}

static void* worker(void* arg) {
  (void)arg;
  unsigned done = 0;
  for (;;) {
    awaitChange(&request.seq, done, &request.workerSleeps);
    ++done;
    answer.result = request.isWrite ? write(request.fd, request.buf, request.len)
                                    : read(request.fd, request.buf, request.len);
    announce(&answer.seq, done, &answer.askerSleeps);
  }
  return NULL;
}

static long call(int isWrite, int fd, void* buf, size_t len) {
  static unsigned asked = 0;
  if (how == INLINE) return isWrite ? write(fd, buf, len) : read(fd, buf, len);
  request.isWrite = isWrite;
  request.fd = fd;
  request.buf = buf;
  request.len = len;
  ++asked;
  announce(&request.seq, asked, &request.workerSleeps);
  awaitChange(&answer.seq, asked - 1, &answer.askerSleeps);
  return answer.result;
}

/* ---- The dialogue. */
static char in[8192];
static size_t inL = 0, inR = 0;
static int atEnd = 0;

static void put(const char* s) {
  for (; *s; ++s) {
    if (*s == '\n' && call(1, 1, "\r", 1) != 1) exit(0);
    if (call(1, 1, (void*)s, 1) != 1) exit(0);
  }
}

/* One line into line[], without its line end; 0 at end of input. */
static int getLine(char* line, size_t cap) {
  size_t n = 0;
  int any = 0;
  for (;;) {
    if (inL == inR) {
      if (atEnd) return any;
      const long r = call(0, 0, in, sizeof in);
      if (r <= 0) {
        atEnd = 1;
        return any;
      }
      inL = 0;
      inR = (size_t)r;
    }
    const char c = in[inL++];
    any = 1;
    if (c == '\n') break;
    if (n + 1 < cap) line[n++] = c;
  }
  if (n > 0 && line[n - 1] == '\r') --n;
  line[n] = 0;
  return 1;
}

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "handover") == 0) how = HANDOVER;
  if (argc > 1 && strcmp(argv[1], "yield") == 0) how = YIELD;
  if (how != INLINE) {
    pthread_t t;
    if (pthread_create(&t, NULL, worker, NULL) != 0) return 1;
    pthread_detach(t);
  }
  char line[4096], out[64];
  for (;;) {
    put("Temp. in degrees F? ");
    if (!getLine(line, sizeof line)) break;
    char* end;
    const double f = strtod(line, &end);
    if (end == line) break;
    const double c = (f - 32.0) * (5.0 / 9.0);
    snprintf(out, sizeof out, "in degrees C is: %.17g\n", c);
    put(out);
  }
  put("bye!\n");
  return 0;
}
