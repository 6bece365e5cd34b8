#!/usr/bin/python3
"""Checks our neighbour sums and extremes against numpy.

usage: vectors_interop_check.py DRIVER

DRIVER is vectors_interop_driver; it writes random networks (arcs, edges, loops, parallel
lines) with a vector and our results. From the lines as written, numpy builds the count
matrices A_in, A_out and A_all (A[v, u] the number of lines at v whose other end is u in
the direction; an edge counts in both directions at both ends, a loop once) and the value
matrices W likewise, and checks
  SUMd = A_d @ x, SUMINCLd = A_d @ x + x, LINESUMd = W_d @ 1,
  MINd / MAXINCLd = the extreme of x over the nonzero entries of row v of A_d (start
        999999999 / the vertex's own value),
  LINEMINd / LINEMAXd = the extreme of the values of the lines at v (0 without any, and 0
        when the extreme is +-999999999).
  NETVECk = matrix_power(V, k) @ x, V[t, h] the summed values of the lines from t to h,
        an edge both ways (an edge loop twice).
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without numpy.
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
except ImportError:
    np = None

FAR = 999999999.0


def matrices(net):
    n = net["vertices"]
    counts = {d: np.zeros((n, n)) for d in range(3)}
    values = {d: np.zeros((n, n)) for d in range(3)}
    at = {d: [[] for _ in range(n)] for d in range(3)}  # line values at each vertex

    def add(d, v, u, w):
        counts[d][v - 1, u - 1] += 1
        values[d][v - 1, u - 1] += w
        at[d][v - 1].append(w)

    for t, h, edge, w in net["lines"]:
        if edge:
            ends = [(t, h)] if t == h else [(t, h), (h, t)]
            for v, u in ends:
                for d in range(3):
                    add(d, v, u, w)
        else:
            add(1, t, h, w)
            add(0, h, t, w)
            add(2, t, h, w)
            if t != h:
                add(2, h, t, w)
    return counts, values, at


def value_matrix(net):
    n = net["vertices"]
    V = np.zeros((n, n))
    for t, h, edge, w in net["lines"]:
        V[t - 1, h - 1] += w
        if edge:
            V[h - 1, t - 1] += w
    return V


def main():
    if np is None:
        print("numpy missing: skipped")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "vectors.json")
        subprocess.run([sys.argv[1], out], check=True)
        with open(out, encoding="utf-8") as f:
            nets = json.load(f)
    failures = []
    for k, net in enumerate(nets):
        n = net["vertices"]
        x = np.array(net["vector"], dtype=float)
        counts, values, at = matrices(net)
        r = {key: np.array(v, dtype=float) for key, v in net["results"].items()}
        V = value_matrix(net)
        for p in range(4):
            want = np.linalg.matrix_power(V, p) @ x if p > 0 else np.zeros(n)
            if not np.allclose(r["NETVEC%d" % p], want, rtol=1e-12, atol=1e-9):
                failures.append("network %d NETVEC%d: ours %s, numpy %s"
                                % (k, p, r["NETVEC%d" % p], want))
        for d in range(3):
            A = counts[d]
            expected = {
                "SUM%d" % d: A @ x,
                "SUMINCL%d" % d: A @ x + x,
                "LINESUM%d" % d: values[d] @ np.ones(n),
                "MIN%d" % d: np.array([min([FAR] + list(x[A[v] > 0])) for v in range(n)]),
                "MAXINCL%d" % d: np.array([max([x[v]] + list(x[A[v] > 0])) for v in range(n)]),
            }
            for name, fold in (("LINEMIN", min), ("LINEMAX", max)):
                e = []
                for v in range(n):
                    y = fold(at[d][v]) if at[d][v] else 0.0
                    e.append(0.0 if abs(y) == FAR else y)
                expected["%s%d" % (name, d)] = np.array(e)
            for name, want in expected.items():
                if not np.allclose(r[name], want, rtol=0, atol=1e-9):
                    failures.append("network %d %s: ours %s, numpy %s" % (k, name, r[name], want))
    for f in failures[:20]:
        print(f)
    print("%d networks, %d mismatches" % (len(nets), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
