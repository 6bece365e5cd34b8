#!/usr/bin/python3
"""Checks our signed-network partitioning and travelling-salesman tours.

usage: signed_interop_check.py DRIVER

DRIVER is signed_interop_driver; it writes random signed networks with partitions, and
our results. From the lines as written this script computes
  structural balance: the error of the given partition for alpha 0, 0.5 and 1 (negative
      lines inside clusters, positive between, an edge twice, an arc once, a loop inside),
      the optimum by brute force over every assignment into k clusters (the search ran 200
      repetitions), and the error of every reported partition;
  relaxed balance: the block sums Pos and Neg with numpy (an edge in (i, j) and (j, i), a
      2-mode line once at (row cluster, column cluster)), the null-block choice, each
      block's error and the total, over a table of (z, L, D, penalty, alpha); the optimum
      by brute force, which the search must reach;
  travelling salesman: the matrix (line values, symmetric by the larger, 0 -> z off the
      diagonal, d on it, artificial rows and columns w), the closed length of the result,
      the brute-force optimum for m <= 9 (the result lies between it and the start), and a
      scan of both 3-opt move types that finds no gain on the result; networkx's
      approximation as a soft comparison (printed only).
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without numpy.
"""
import itertools
import json
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
except ImportError:
    np = None

EPS = 1e-9
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def structural_error(net, p, alpha):
    pos = neg = 0.0
    for t, h, edge, w in net["lines"]:
        f = 2.0 if edge else 1.0
        inside = t == h or p[t - 1] == p[h - 1]
        if inside and w < 0:
            neg += f * abs(w)
        elif not inside and w > 0:
            pos += f * w
    return alpha * neg + (1 - alpha) * pos


def block_sums(net, p, rows, k1, k2):
    pos = np.zeros((k1, k2))
    neg = np.zeros((k1, k2))

    def add(i, j, w):
        if w > 0:
            pos[i, j] += w
        else:
            neg[i, j] += abs(w)

    for t, h, edge, w in net["lines"]:
        if rows:
            r, c = (t, h) if t <= rows else (h, t)
            add(p[r - 1] - 1, p[c - 1] - k1 - 1, w)
        else:
            add(p[t - 1] - 1, p[h - 1] - 1, w)
            if edge:
                add(p[h - 1] - 1, p[t - 1] - 1, w)
    return pos, neg


def relaxed(net, p, case, k1, k2):
    rows, n = net["rows"], net["n"]
    a, pen, z = case["alpha"], case["penalty"], case["z"]
    pos, neg = block_sums(net, p, rows, k1, k2)
    if rows:
        rs = np.array([sum(1 for v in range(rows) if p[v] == i + 1) for i in range(k1)])
        cs = np.array([sum(1 for v in range(rows, n) if p[v] == k1 + j + 1) for j in range(k2)])
        area = rows * (n - rows)
        location = 0
    else:
        rs = cs = np.array([p.count(i + 1) for i in range(k1)])
        area = n * n
        location = case["L"]
    nullerr = (1 - a) * pos + a * neg + pen * (1 - np.outer(rs, cs) / area)
    pn = np.minimum((1 - a) * pos, a * neg)
    if not rows and case["D"]:
        for i in range(k1):
            pn[i, i] = a * neg[i, i]
    null = np.zeros((k1, k2), dtype=bool)
    if z > 0 and location in (0, 1, 2):
        eligible = [(nullerr[i, j], i * k2 + j) for i in range(k1) for j in range(k2)
                    if location == 0 or (location == 1) == (i == j)]
        for _, b in sorted(eligible)[:z]:
            null[b // k2, b % k2] = True
    errors = np.where(null, nullerr, pn)
    total = 0.0
    for e in errors.flatten():
        total += e
    return pos, neg, null, errors, total


def close(a, b):
    return abs(a - b) <= EPS * max(1.0, abs(a), abs(b))


def check_structural(net):
    p = net["partition"]
    for alpha, ours in net["errors"].items():
        check(close(ours, structural_error(net, p, float(alpha))),
              f"structural error n={net['n']} alpha={alpha}: {ours}")
    n, k, alpha = net["n"], net["k"], net["alpha"]
    best = min(structural_error(net, q, alpha) for q in itertools.product(range(1, k + 1), repeat=n))
    search = net["search"]
    check(close(search["best"], best), f"structural optimum n={n}: ours {search['best']}, brute {best}")
    seen = set()
    for s in search["solutions"]:
        check(close(structural_error(net, s, alpha), search["best"]), f"structural solution {s}")
        check(tuple(s) not in seen, f"structural solution repeated {s}")
        seen.add(tuple(s))


def check_relaxed(net):
    p, k1, k2 = net["partition"], net["k1"], net["k2"]
    rows, n = net["rows"], net["n"]
    for case in net["cases"]:
        pos, neg, null, errors, total = relaxed(net, p, case, k1, k2)
        what = f"relaxed n={n} rows={rows} case={case['z'], case['L'], case['D']}"
        check(np.allclose(pos.flatten(), case["pos"]), what + " Pos")
        check(np.allclose(neg.flatten(), case["neg"]), what + " Neg")
        check(list(null.flatten()) == case["null"], what + " null blocks")
        check(np.allclose(errors.flatten(), case["errors"]), what + " block errors")
        check(close(total, case["total"]), what + f" total {case['total']} vs {total}")
    s = net["search"]
    if rows:
        spaces = [range(1, k1 + 1)] * rows + [range(k1 + 1, k1 + k2 + 1)] * (n - rows)
    else:
        spaces = [range(1, k1 + 1)] * n
    best = min(relaxed(net, list(q), s, k1, k2)[4] for q in itertools.product(*spaces))
    check(close(s["best"], best), f"relaxed optimum n={n} rows={rows}: ours {s['best']}, brute {best}")
    first = s["first"]
    shape_ok = all(1 <= c <= k1 for c in first[:rows or n]) and all(
        k1 < c <= k1 + k2 for c in first[rows:] if rows)
    if shape_ok:
        check(close(relaxed(net, first, s, k1, k2)[4], s["best"]), f"relaxed first partition n={n}")


def closed_length(M, tour):
    return sum(M[tour[i] - 1, tour[(i + 1) % len(tour)] - 1] for i in range(len(tour)))


def no_gain(M, tour):
    m = len(tour)
    if m < 5:
        return True
    succ = {tour[i]: tour[(i + 1) % m] for i in range(m)}
    t1 = 1
    for _ in range(m):
        t2 = succ[t1]
        t3 = t2
        for i in range(2, m - 2):
            t4 = succ[t3]
            t5 = succ[t4]
            for _ in range(m - i - 2):
                t6 = succ[t5]
                g = lambda a, b: M[a - 1, b - 1]
                old = g(t1, t2) + g(t3, t4) + g(t5, t6)
                if old - (g(t3, t1) + g(t5, t2) + g(t6, t4)) > 1e-9:
                    return False
                if old - (g(t1, t4) + g(t5, t2) + g(t3, t6)) > 1e-9:
                    return False
                t5 = t6
            t3 = t4
        t1 = t2
    return True


def check_tsp(net):
    n = net["n"]
    d, a, w, z = net["params"]
    m = n + a
    ours = np.array(net["matrix"]).reshape(m, m)
    M = np.zeros((m, m))
    for t, h, edge, v in net["lines"]:
        M[t - 1, h - 1] += v
        if edge:
            M[h - 1, t - 1] += v
    upper = np.maximum(M[:n, :n], M[:n, :n].T)
    for i in range(n):
        for j in range(n):
            if i != j:
                M[i, j] = upper[i, j]
    for i in range(m):
        for j in range(m):
            if M[i, j] == 0:
                M[i, j] = d if i == j else z
    for x in range(n, m):
        for j in range(m):
            if j != x:
                M[x, j] = M[j, x] = w
    check(np.array_equal(M, ours), f"tsp matrix n={n} a={a}")
    tour = net["tour"]
    check(sorted(tour) == list(range(1, m + 1)), f"tsp tour is no tour n={n}")
    check(close(closed_length(M, tour), net["best"]), f"tsp length n={n}: {net['best']}")
    if a == 0:
        check(close(closed_length(M, [v for v in tour if v <= n]), net["best"]),
              f"tsp permutation length n={n}")
    check(net["best"] <= net["startLength"] + EPS, f"tsp worse than its start n={n}")
    check(no_gain(M, tour), f"tsp result not 3-optimal n={n}")
    if m <= 9:
        opt = min(closed_length(M, (1,) + q) for q in itertools.permutations(range(2, m + 1)))
        check(net["best"] >= opt - EPS, f"tsp below the optimum n={n}")
    elif a == 0:
        try:
            import networkx as nx
            G = nx.Graph()
            for i in range(m):
                for j in range(i + 1, m):
                    G.add_edge(i + 1, j + 1, weight=M[i, j])
            path = nx.approximation.traveling_salesman_problem(G, cycle=True)
            theirs = sum(M[path[i] - 1, path[i + 1] - 1] for i in range(len(path) - 1))
            print(f"tsp n={n}: ours {net['best']:.1f}, networkx {theirs:.1f}")
        except ImportError:
            pass


def main():
    if np is None:
        print("numpy missing: skipped")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "signed.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path) as f:
            data = json.load(f)
    # Our integers come as JSON numbers with decimals.
    for net in data["structural"]:
        net["partition"] = [int(x) for x in net["partition"]]
        net["search"]["solutions"] = [[int(x) for x in s] for s in net["search"]["solutions"]]
    for net in data["relaxed"]:
        net["partition"] = [int(x) for x in net["partition"]]
        net["search"]["first"] = [int(x) for x in net["search"]["first"]]
    for net in data["tsp"]:
        net["tour"] = [int(x) for x in net["tour"]]
    for net in data["structural"]:
        check_structural(net)
    for net in data["relaxed"]:
        check_relaxed(net)
    for net in data["tsp"]:
        check_tsp(net)
    for f in failures:
        print("FAIL:", f)
    count = len(data["structural"]) + len(data["relaxed"]) + len(data["tsp"])
    print(f"{count} networks checked, {len(failures)} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
