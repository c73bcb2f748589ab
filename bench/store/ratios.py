#!/usr/bin/env python3
"""Prints each row of bench_store's JSON output (--benchmark_out) as ours/SQLite.

With --benchmark_repetitions the medians are used.
"""
import json
import sys

times = {}
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"]).split("/")[0]
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        times[name] = b["real_time"] * scale
        if "ours_us" in b:  # a lockstep row carries both stores' times
            row = name[3:].rsplit("_", 1)[0]
            times[f"BM_{row}_Ours"] = b["ours_us"] * 1e-6
            times[f"BM_{row}_Sqlite"] = b["sqlite_us"] * 1e-6
rows = sorted({n[3:].rsplit("_", 1)[0] for n in times if not n.endswith("_Lockstep")})
print(f"{'row':24} {'ours':>14} {'sqlite':>14} {'ours/sqlite':>12}")
for row in rows:
    ours, lite = times.get(f"BM_{row}_Ours"), times.get(f"BM_{row}_Sqlite")
    if ours and lite:
        print(f"{row:24} {ours*1e6:12.2f}us {lite*1e6:12.2f}us {ours/lite:12.4f}")
