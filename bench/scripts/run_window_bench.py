#!/usr/bin/env python3
"""The window benchmark and the reference editors on the same generated documents,
in one run, with the ratios.

  bench/scripts/install_references.sh        # once: FeatherPad, Mousepad, LibreOffice Writer
  bench/scripts/run_window_bench.py BUILD_DIR [FILES_DIR]

BUILD_DIR is a build configured with -DORVIK_BENCH=ON (window_bench built). Every
program, ours included, is started on the document from its command line under one
Xvfb server; the time until its processor use settles (no tick for half a second) and
its peak memory are read from /proc, and its idle processor ticks over 10 s after that.
LibreOffice Writer converts the RTF headless (the time and memory of the whole process).
The window benchmark's own figures (first page painted, ready, typing at the end and start) come
from inside our window and are printed as they are."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TICK = os.sysconf("SC_CLK_TCK")


def proc_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def proc_peak_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0


def settle(cmd, env, limit=180, idle_seconds=10):
    """Starts cmd; seconds until its processor use settles, peak MB, idle ticks."""
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)
    start = time.monotonic()
    last_busy = start
    last = 0
    settled = None
    try:
        while time.monotonic() - start < limit:
            time.sleep(0.05)
            t = proc_ticks(p.pid)
            now = time.monotonic()
            if t != last:
                last_busy = now
                last = t
            elif now - last_busy >= 0.5 and now - start > 0.3:
                settled = last_busy - start
                break
        peak = proc_peak_mb(p.pid)
        idle = None
        if settled is not None and idle_seconds:
            before = proc_ticks(p.pid)
            time.sleep(idle_seconds)
            idle = (proc_ticks(p.pid) - before) * 100 / TICK  # in 10 ms ticks
        return settled, peak, idle
    finally:
        os.killpg(p.pid, signal.SIGKILL)
        p.wait()


def viewable_window(env):
    """Whether a main window is shown on the display (a splash screen is smaller)."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True).stdout
    for line in tree.splitlines():
        fields = line.split()
        if not fields or not fields[0].startswith("0x"):
            continue
        size = next((f for f in fields[1:] if "x" in f and f.split("+")[0].replace("x", "").isdigit()), None)
        if not size or int(size.split("x")[0]) < 500:
            continue
        info = subprocess.run(["xwininfo", "-id", fields[0]], env=env, capture_output=True, text=True).stdout
        if "IsViewable" in info:
            return True
    return False


def shown(cmd, env, runs=5, limit=20):
    """Median seconds from the start of cmd until its window is shown."""
    times = []
    for _ in range(runs):
        p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
        start = time.monotonic()
        try:
            while time.monotonic() - start < limit:
                if viewable_window(env):
                    times.append(time.monotonic() - start)
                    break
                time.sleep(0.005)
        finally:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
        time.sleep(0.3)
    return sorted(times)[len(times) // 2] if times else None


def timed_process(cmd, env, limit=900):
    """Wall seconds and peak MB of a process that ends by itself."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as out:
        start = time.monotonic()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name] + cmd, env=env, timeout=limit,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.monotonic() - start
        lines = [l for l in open(out.name).read().split() if l.strip().isdigit()]
        return wall, (int(lines[-1]) / 1024 if lines else 0)


def fmt(v, unit=""):
    return "-" if v is None else f"{v:.2f}{unit}"


def ratio(a, b):
    return "-" if a is None or not b else f"{a / b:.2f}"


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    files = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "bench-files"))
    subprocess.run([sys.executable, os.path.join(HERE, "make_bench_files.py"), files], check=True,
                   stdout=subprocess.DEVNULL)
    texts = ["text_1mb.txt", "text_5mb.txt", "text_50mb.txt"]
    rtf = "rich_10mb.rtf"

    display = ":%d" % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    home = tempfile.mkdtemp(prefix="bench-home-")
    env["HOME"] = home  # the references start with their default settings
    try:
        # our window, inside: one process per document
        inside = {}
        bench = os.path.join(build, "bench", "window", "window_bench")
        for name in ["empty"] + texts + [rtf]:
            pattern = "IdleCpu/empty/" if name == "empty" else name.replace(".", "\\.")
            with tempfile.NamedTemporaryFile("r", suffix=".json") as out:
                subprocess.run([bench, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                                "--benchmark_out=" + out.name],
                               env=dict(env, ORVIK_BENCH_FILES=files), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=1800)
                try:
                    results = json.load(open(out.name)).get("benchmarks", [])
                except ValueError:
                    results = []
                    print(f"(the window benchmark gave nothing for {name})")
                for b in results:
                    inside[b["name"].split("/iterations")[0]] = b
        print("Our window, from inside (first page painted, ready = pages cut and spelling done):")
        for key, b in inside.items():
            counters = {k: v for k, v in b.items() if k in (
                "first_page_s", "ready_s", "key_while_loading_ms", "longest_wait_ms", "pages", "rss_mb", "peak_rss_mb",
                "ticks_10s", "mean_ms", "worst_ms", "pages_done_s", "spelling_done_s")}
            print(f"  {key:32s} " + " ".join(f"{k}={v:.3g}" for k, v in counters.items()))

        # every editor from outside, the same way
        editors = [("Orvik.1", [os.path.join(build, "Orvik.1", "orvik")])]
        for name, exe in [("FeatherPad", "featherpad"), ("Mousepad", "mousepad")]:
            if shutil.which(exe):
                editors.append((name, [exe]))
            else:
                print(f"({name} is not installed: bench/scripts/install_references.sh)")
        outside = {}
        for doc in [None] + texts + [rtf]:
            for name, cmd in editors:
                if doc == rtf and name != "Orvik.1":
                    continue
                args = cmd + ([os.path.join(files, doc)] if doc else [])
                idle = 10 if doc in (None, "text_50mb.txt") else 0
                outside[(name, doc or "empty")] = settle(args, env, limit=300, idle_seconds=idle)
        print("\nFrom outside: seconds until the processor settles, peak MB, idle ticks in 10 s")
        print(f"  {'document':16s} {'program':11s} {'settled':>8s} {'peak MB':>8s} {'idle':>6s}   ours/this")
        for doc in ["empty"] + texts + [rtf]:
            ours = outside.get(("Orvik.1", doc))
            for name, _ in editors:
                r = outside.get((name, doc))
                if not r:
                    continue
                rel = "" if name == "Orvik.1" else f"   time {ratio(ours[0], r[0])}  memory {ratio(ours[1], r[1])}"
                print(f"  {doc:16s} {name:11s} {fmt(r[0]):>8s} {fmt(r[1]):>8s} {fmt(r[2]):>6s}{rel}")

        if shutil.which("xwininfo"):
            print("\nStart to window shown, empty document (median of 5; the poll adds a few ms to each)")
            ours = None
            for name, cmd in editors:
                t = shown(cmd, env)
                ours = t if name == "Orvik.1" else ours
                rel = "" if name == "Orvik.1" else f"   ours/this {ratio(ours, t)}"
                print(f"  {name:11s} {fmt(t, ' s')}{rel}")
        else:
            print("(xwininfo is not installed: bench/scripts/install_references.sh)")

        if shutil.which("soffice") or shutil.which("libreoffice"):
            office = shutil.which("soffice") or shutil.which("libreoffice")
            outdir = tempfile.mkdtemp(prefix="bench-office-")
            wall, peak = timed_process([office, "--headless", "--convert-to", "odt", "--outdir", outdir,
                                        os.path.join(files, rtf)], env)
            ready = inside.get("OpenFirstPage/" + rtf, {}).get("ready_s")
            print(f"\nLibreOffice Writer, headless RTF conversion of {rtf}: {wall:.2f} s, {peak:.0f} MB"
                  f"; our window ready in {fmt(ready, ' s')} (ratio {ratio(ready, wall)})")
            shutil.rmtree(outdir, ignore_errors=True)
        else:
            print("(LibreOffice Writer is not installed: bench/scripts/install_references.sh)")
    finally:
        xvfb.terminate()
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
