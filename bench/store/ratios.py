#!/usr/bin/env python3
"""Reads Google Benchmark JSON from bench_store and prints each row as ours/SQLite."""
import json
import sys

data = json.load(open(sys.argv[1]) if len(sys.argv) > 1 else sys.stdin)
times = {}
for b in data["benchmarks"]:
    name = b["name"].split("/")[0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    times[name] = b["real_time"] * scale
rows = sorted({n[3:].rsplit("_", 1)[0] for n in times})
print(f"{'row':24} {'ours':>12} {'sqlite':>12} {'ours/sqlite':>12}")
for row in rows:
    ours, lite = times.get(f"BM_{row}_Ours"), times.get(f"BM_{row}_Sqlite")
    if ours and lite:
        print(f"{row:24} {ours*1e6:10.2f}us {lite*1e6:10.2f}us {ours/lite:12.4f}")
