#!/usr/bin/env python3
"""Whole-run benchmark of the dialogue: pipes N replies through build/tempconv
and through the yardsticks of bench/inline_dialogue.c (the same system calls
made inline, through a minimal spin-then-sleep worker hand-over, and through
a yielding one), standard output to /dev/null, and prints:

  1. on two pinned CPUs: tempconv against the minimal hand-over, A B A B,
     median ratio of the pairs with their spread;
  2. on one pinned CPU: tempconv against the inline calls, and the yielding
     hand-over against them (the floor of any worker design on one CPU);
  3. the slowest of 15 plain (unpinned) runs of tempconv against their median;
  4. eight dialogues of 3,000 replies at once on the two CPUs against their
     fair share, four times one alone on one CPU;
  5. the maximum resident memory and thread count of tempconv for 10^4 and
     for --rss-replies replies, and the CPU time of a dialogue that waits
     two seconds for a reply that does not come.

The load average is printed before each part: other work on the machine
moves every figure, the ratios of paired runs least.

Usage: bench/dialogue.py [--exe build/tempconv] [--replies 20000] [--pairs 7]
                         [--cpus 6,7] [--cpu 7] [--rss-replies 1000000]
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def make_input(path, n):
    rnd = random.Random(1)
    samples = ["212", "98.6", "-40", "0", "451", "-459.67", "1e3", "37.5"]
    with open(path, "w") as f:
        for i in range(n):
            f.write(samples[i % len(samples)] if i % 3 else "%.3f" % rnd.uniform(-500, 500))
            f.write("\n")


def load():
    with open("/proc/loadavg") as f:
        return "load average " + " ".join(f.read().split()[:3])


def run(cmd, input_path, cpus=None):
    """One run, standard output to /dev/null; returns wall seconds."""
    prefix = ["taskset", "-c", cpus] if cpus else []
    with open(input_path, "rb") as stdin:
        start = time.perf_counter()
        p = subprocess.run(prefix + cmd, stdin=stdin, stdout=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    if p.returncode != 0:
        sys.exit("%s ended with status %d" % (cmd[0], p.returncode))
    return wall


def paired(a, b, input_path, cpus, pairs):
    """A B A B ...: the ratios a/b of the pairs, and each side's median."""
    ta, tb = [], []
    for _ in range(pairs):
        ta.append(run(a, input_path, cpus))
        tb.append(run(b, input_path, cpus))
    ratios = [x / y for x, y in zip(ta, tb)]
    return ratios, statistics.median(ta), statistics.median(tb)


def show_ratio(label, ratios, ma, mb):
    print("  %-34s %6.2fx  (%.2f-%.2f, %d pairs; medians %.3f s / %.3f s)" %
          (label, statistics.median(ratios), min(ratios), max(ratios), len(ratios), ma, mb))


def concurrent(cmd, input_path, cpus, n):
    """n runs started at once, all on cpus; the wall time of each."""
    procs = []
    for _ in range(n):
        stdin = open(input_path, "rb")
        procs.append((time.perf_counter(), stdin,
                      subprocess.Popen(["taskset", "-c", cpus] + cmd, stdin=stdin,
                                       stdout=subprocess.DEVNULL)))
    walls = []
    for start, stdin, p in procs:
        p.wait()
        walls.append(time.perf_counter() - start)
        stdin.close()
    return walls


def peak(exe, input_path):
    """Maximum resident memory (KiB, by GNU time: the rusage of a child of
    this script would count the script's own pages from before the exec)
    and the most threads seen while it ran."""
    with open(input_path, "rb") as stdin:
        t = subprocess.Popen(["/usr/bin/time", "-f", "%M", exe], stdin=stdin,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        threads = 0
        while t.poll() is None:
            try:
                with open("/proc/%d/task/%d/children" % (t.pid, t.pid)) as f:
                    for child in f.read().split():
                        with open("/proc/%s/status" % child) as g:
                            for line in g:
                                if line.startswith("Threads:"):
                                    threads = max(threads, int(line.split()[1]))
            except OSError:
                pass
            time.sleep(0.05)
        err = t.stderr.read()
    return int(err.split()[-1]), threads


def idle_cpu(exe, seconds=2.0):
    """CPU seconds a dialogue burns while it waits for a reply."""
    r, w = os.pipe()
    p = subprocess.Popen([exe], stdin=r, stdout=subprocess.DEVNULL)
    os.close(r)
    time.sleep(seconds)
    with open("/proc/%d/stat" % p.pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime + stime
    os.close(w)
    p.wait()
    return ticks / os.sysconf("SC_CLK_TCK")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default=os.path.join(HERE, "..", "build", "tempconv"))
    ap.add_argument("--replies", type=int, default=20000)
    ap.add_argument("--pairs", type=int, default=7)
    ap.add_argument("--cpus", default="6,7", help="the two CPUs to pin to")
    ap.add_argument("--cpu", default="7", help="the one CPU to pin to")
    ap.add_argument("--concurrent-replies", type=int, default=3000)
    ap.add_argument("--rss-replies", type=int, default=1000000)
    args = ap.parse_args()
    if not os.access(args.exe, os.X_OK):
        sys.exit("no executable at %s: build first" % args.exe)
    if shutil.which("taskset") is None:
        sys.exit("taskset is needed")

    work = tempfile.mkdtemp(prefix="tempconv-bench-")
    try:
        yard = os.path.join(work, "inline_dialogue")
        subprocess.check_call(["cc", "-O2", "-pthread", "-o", yard,
                               os.path.join(HERE, "inline_dialogue.c")])
        replies = os.path.join(work, "replies.txt")
        make_input(replies, args.replies)
        tc = [args.exe]
        inline, handover, yielding = [yard], [yard, "handover"], [yard, "yield"]

        print("%d replies, standard output /dev/null; wall-time ratios of paired runs" %
              args.replies)
        print("1. two CPUs (%s), %s" % (args.cpus, load()))
        show_ratio("tempconv / minimal hand-over", *paired(tc, handover, replies, args.cpus,
                                                           args.pairs))
        print("2. one CPU (%s), %s" % (args.cpu, load()))
        show_ratio("tempconv / inline calls", *paired(tc, inline, replies, args.cpu, args.pairs))
        show_ratio("yielding hand-over / inline calls", *paired(yielding, inline, replies,
                                                                args.cpu, args.pairs))

        print("3. fifteen plain runs, %s" % load())
        walls = [run(tc, replies) for _ in range(15)]
        print("  slowest / median %6.2fx  (median %.3f s, slowest %.3f s)" %
              (max(walls) / statistics.median(walls), statistics.median(walls), max(walls)))

        small = os.path.join(work, "small.txt")
        make_input(small, args.concurrent_replies)
        print("4. eight dialogues of %d replies at once on CPUs %s, %s" %
              (args.concurrent_replies, args.cpus, load()))
        alone = statistics.median(run(tc, small, args.cpu) for _ in range(3))
        fair = alone * 8 / 2
        walls = concurrent(tc, small, args.cpus, 8)
        print("  median %.2f s, slowest %.2f s; fair share %.2f s (one alone on one CPU %.3f s)"
              % (statistics.median(walls), max(walls), fair, alone))
        print("  median / fair share %6.2fx, slowest / fair share %6.2fx" %
              (statistics.median(walls) / fair, max(walls) / fair))

        print("5. growth, %s" % load())
        for count in (10000, args.rss_replies):
            make_input(replies, count)
            rss, threads = peak(args.exe, replies)
            print("  %9d replies: maximum resident %8d KiB, %d threads" % (count, rss, threads))
        print("  a dialogue waiting 2 s for a reply used %.2f s of CPU" % idle_cpu(args.exe))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
