#!/usr/bin/python3
"""Runs container_bench (JSON) and the PPMd variant H reference of Debian's python3-ppmd
on the same inputs, then prints one JSON report with the comparisons.

Usage: run_container_bench.py PATH/TO/container_bench [--out report.json]
"""
import io
import json
import os
import subprocess
import sys
import tempfile
import time

import ppmd  # Debian package python3-ppmd

PPM_MODES = {6: (3, 10), 3: (5, 25), 4: (13, 50)}  # mode: (order, MB)
PPM_BLOCK = {6: 0x80000, 3: 0x100000, 4: 0x180000}


def reference(data, order, mb, block):
    """Compresses block by block like the container, returns (seconds, bytes)."""
    start = time.perf_counter()
    total = 0
    for pos in range(0, len(data), block):
        out = io.BytesIO()
        enc = ppmd.Ppmd7Encoder(out, order, mb << 20)
        enc.encode(data[pos:pos + block])
        enc.flush()
        enc.close()
        total += len(out.getvalue())
    return time.perf_counter() - start, total


def main():
    exe = sys.argv[1]
    out_path = sys.argv[sys.argv.index("--out") + 1] if "--out" in sys.argv else None
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([exe, "--dump-inputs=" + tmp], check=True)
        inputs = {name: open(os.path.join(tmp, name + ".txt"), "rb").read() for name in ("ru1251", "en")}
        result = subprocess.run([exe, "--benchmark_format=json"], check=True, capture_output=True, text=True)
    bench = json.loads(result.stdout)
    rows = {(b["name"], b.get("label", "")): b for b in bench["benchmarks"]}

    def row(name, label):
        for (n, l), b in rows.items():
            if n.startswith(name) and l == label:
                return b
        return None

    def mbps(b):
        return b["bytes_per_second"] / 2**20

    report = {"context": bench["context"], "benchmarks": bench["benchmarks"], "comparisons": []}
    for label in ("ru1251", "en"):
        for mode, engine, arg in ((1, "zlib", "level1"), (2, "zlib", "level5"), (5, "zlib", "level9"),
                                  (7, "bzip2", "block2"), (8, "bzip2", "block6"), (9, "bzip2", "block9")):
            for direction in ("Compress", "Decompress"):
                ours = row("Packed/%s/mode%d/" % (direction, mode), label)
                direct = row("Direct/%s/%s/%s/" % (engine, direction, arg), label)
                report["comparisons"].append({
                    "input": label, "mode": mode, "direction": direction,
                    "ours_MiBps": mbps(ours), "direct_MiBps": mbps(direct),
                    "speed_vs_direct": mbps(ours) / mbps(direct),
                    "goal_within_5pct": mbps(ours) >= 0.95 * mbps(direct)})
        for mode, (order, mb) in PPM_MODES.items():
            ours = row("Packed/Compress/mode%d/" % mode, label)
            seconds, size = reference(inputs[label], order, mb, PPM_BLOCK[mode])
            ref_mbps = len(inputs[label]) / seconds / 2**20
            entry = {"input": label, "mode": mode, "order": order, "memory_MB": mb,
                     "ours_bytes": ours["packed"], "reference_bytes": size,
                     "size_vs_reference": ours["packed"] / size,
                     "ours_MiBps": mbps(ours), "reference_MiBps": ref_mbps,
                     "speed_vs_reference": mbps(ours) / ref_mbps}
            if order == 5:
                entry["goal_size_within_3pct"] = ours["packed"] <= 1.03 * size
                entry["goal_speed_at_least_0_7x"] = mbps(ours) >= 0.7 * ref_mbps
            report["comparisons"].append(entry)
    archive = {}
    for b in bench["benchmarks"]:
        if b["name"].startswith("Archive/"):
            archive[b["name"].split("/iterations")[0]] = b["real_time"]
    report["archive_ms"] = archive
    text = json.dumps(report, indent=2)
    if out_path:
        open(out_path, "w").write(text)
    print(text)


if __name__ == "__main__":
    main()
