#!/usr/bin/env python3
"""Whole-run benchmark of the dialogue: pipes N replies through build/tempconv
and through bench/inline_dialogue.c (the same system calls made inline:
one write per output character, reads of 8 KiB), with standard output to
/dev/null and through a pipe, also pinned to one CPU (taskset -c 0), and
prints wall and CPU time per line and the ratios; then the maximum resident
memory of tempconv for 10^4 and for --rss-replies replies.

Usage: bench/dialogue.py [--exe build/tempconv] [--replies 20000]
                         [--rss-replies 1000000] [--runs 3]
"""
import argparse
import os
import random
import shutil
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


def run_once(cmd, input_path, mode, pin):
    """Runs cmd once; returns (wall seconds, user+system seconds, max RSS KiB)."""
    prefix = ["taskset", "-c", "0"] if pin else []
    with open(input_path, "rb") as stdin:
        start = time.perf_counter()
        if mode == "null":
            p = subprocess.Popen(prefix + cmd, stdin=stdin, stdout=subprocess.DEVNULL)
            _, status, ru = os.wait4(p.pid, 0)
            reader = None
        else:
            p = subprocess.Popen(prefix + cmd, stdin=stdin, stdout=subprocess.PIPE)
            reader = subprocess.Popen(prefix + ["cat"], stdin=p.stdout, stdout=subprocess.DEVNULL)
            p.stdout.close()
            _, status, ru = os.wait4(p.pid, 0)
            reader.wait()
        wall = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit("%s ended with status %d" % (cmd[0], p.returncode))
    return wall, ru.ru_utime + ru.ru_stime, ru.ru_maxrss


def max_rss(exe, input_path):
    """The maximum resident memory of one run in KiB. Measured by GNU time when
    it is there: the rusage of a child forked from this script also counts the
    script's own pages from before the exec."""
    if os.access("/usr/bin/time", os.X_OK):
        with open(input_path, "rb") as stdin:
            p = subprocess.run(["/usr/bin/time", "-f", "%M", exe], stdin=stdin,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
        return int(p.stderr.split()[-1])
    return run_once([exe], input_path, "null", False)[2]


def best(cmd, input_path, mode, pin, runs):
    results = [run_once(cmd, input_path, mode, pin) for _ in range(runs)]
    return min(r[0] for r in results), min(r[1] for r in results)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default=os.path.join(HERE, "..", "build", "tempconv"))
    ap.add_argument("--replies", type=int, default=20000)
    ap.add_argument("--rss-replies", type=int, default=1000000)
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    if not os.access(args.exe, os.X_OK):
        sys.exit("no executable at %s: build first" % args.exe)

    work = tempfile.mkdtemp(prefix="tempconv-bench-")
    try:
        inline = os.path.join(work, "inline_dialogue")
        subprocess.check_call(["cc", "-O2", "-o", inline, os.path.join(HERE, "inline_dialogue.c")])
        replies = os.path.join(work, "replies.txt")
        make_input(replies, args.replies)

        n = args.replies
        print("%d replies, best of %d runs; times per line in microseconds" % (n, args.runs))
        print("%-22s %10s %10s %10s %10s %8s %8s" %
              ("mode", "wall", "cpu", "inl wall", "inl cpu", "wall x", "cpu x"))
        for label, mode, pin in [("stdout /dev/null", "null", False),
                                 ("stdout pipe", "pipe", False),
                                 ("/dev/null, 1 CPU", "null", True),
                                 ("pipe, 1 CPU", "pipe", True)]:
            if pin and shutil.which("taskset") is None:
                print("%-22s (no taskset)" % label)
                continue
            w, c = best([args.exe], replies, mode, pin, args.runs)
            iw, ic = best([inline], replies, mode, pin, args.runs)
            print("%-22s %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f" %
                  (label, w / n * 1e6, c / n * 1e6, iw / n * 1e6, ic / n * 1e6, w / iw, c / ic))

        print("\nmaximum resident memory of tempconv, stdout /dev/null")
        for count in (10000, args.rss_replies):
            make_input(replies, count)
            print("%9d replies: %8d KiB" % (count, max_rss(args.exe, replies)))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
