#!/usr/bin/python3
"""Checks our network products and affiliation networks against scipy.sparse.

usage: products_interop_check.py DRIVER

DRIVER is products_interop_driver; it writes random networks (arcs, edges, loops, multiple
lines; 1-mode and 2-mode, some with lines inside one mode) and what our commands made of
them. The matrices are built here from the lines as written:
  a network read as a matrix with rows R and columns C has at [r, c] the sum of the values
  of the arcs from r to c and of the edges between r and c (an edge loop once); for code 1
  rows and columns are all vertices; for codes 21 and 22 the first network's rows are its
  first mode and its columns its second mode, and so for the second network; other lines
  have no place.
  MULTIPLYNET      A @ B: one line per cell that some pair of lines reaches (the pattern of
                   the product of the line counts), valued by (A @ B); arcs on the first's
                   rows (codes 1 and 21) or edges from its rows to the second's columns (22);
                   rows in order, columns ascending within a row
  MULTIPLYNETDIAG  the diagonal of A @ B
  AFFILMULT        W @ W.T, W the rows (or columns) by the other mode: off the diagonal the
                   upper triangle; on it (W @ W.T + S) / 2 with loops and (W @ W.T - S) / 2
                   without, S the sums of squared line values; cells with sum 0 give no line
  AFFIL            the same sums from one edge per pair of lines, and sum(d (d +- 1) / 2)
                   edges over the degrees d of the other mode
Values are small integers, so every sum is exact. Exit code 0 when every check passed, 1 on
a mismatch, 77 (skipped) without scipy.
"""
import collections
import json
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    import scipy.sparse as sp
except ImportError:
    sp = None

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def matrix(net, code, counts=False):
    """The network as a sparse matrix (values, or line counts with counts)."""
    n, n1 = net["vertices"], net["first_mode"]
    if code == 1:
        rows, columns, row_base, column_base = n, n, 0, 0
    else:
        rows, columns, row_base, column_base = n1, n - n1, 0, n1
    r_idx, c_idx, data = [], [], []

    def put(u, v, w):
        r, c = u - row_base, v - column_base
        if 1 <= r <= rows and 1 <= c <= columns:
            r_idx.append(r - 1)
            c_idx.append(c - 1)
            data.append(1.0 if counts else float(w))

    for u, v, edge, w in net["lines"]:
        put(u, v, w)
        if edge and u != v:
            put(v, u, w)
    return sp.csr_matrix((data, (r_idx, c_idx)), shape=(rows, columns))


def check_product(case):
    code, a, b = case["code"], case["first"], case["second"]
    A, B = matrix(a, code), matrix(b, code)
    pattern = (matrix(a, code, True) @ matrix(b, code, True)).tocoo()
    product = (A @ B).todok()
    expected = {(int(r) + 1, int(c) + 1): product.get((r, c), 0.0) for r, c in zip(pattern.row, pattern.col)}
    shift = a["first_mode"] if code == 22 else 0
    ours = []
    for u, v, edge, w in case["result"]:
        check(edge == (code == 22), f"{case['name']} code {code}: kind of line {u} {v}")
        ours.append((u, v - shift, float(w)))
    cells = [(u, v) for u, v, _ in ours]
    check(len(cells) == len(set(cells)), f"{case['name']} code {code}: a cell twice")
    check(cells == sorted(cells), f"{case['name']} code {code}: lines not by rows and columns")
    got = {(u, v): w for u, v, w in ours}
    check(set(got) == set(expected), f"{case['name']} code {code}: cells {sorted(set(got) ^ set(expected))[:5]}")
    for cell, w in expected.items():
        if cell in got:
            check(got[cell] == w, f"{case['name']} code {code}: {cell} is {got[cell]}, scipy {w}")


def check_diagonal(case):
    code = case["code"]
    d = (matrix(case["first"], code) @ matrix(case["second"], code)).diagonal()
    check(list(map(float, case["vector"])) == list(map(float, d)),
          f"{case['name']} MULTIPLYNETDIAG {code}: {case['vector']} against {list(d)}")


def check_affiliation(case):
    net, rows, loops = case["first"], case["rows"], case["loops"]
    n, n1 = net["vertices"], net["first_mode"]
    size, others = (n1, n - n1) if rows else (n - n1, n1)
    r_idx, c_idx, data = [], [], []
    squares = np.zeros(size)
    degree = collections.Counter()
    for u, v, edge, w in net["lines"]:
        row, col = (min(u, v), max(u, v))  # every line joins a row (<= n1) to a column
        p, f = (row, col - n1) if rows else (col - n1, row)
        r_idx.append(p - 1)
        c_idx.append(f - 1)
        data.append(float(w))
        squares[p - 1] += float(w) ** 2
        degree[f] += 1
    W = sp.csr_matrix((data, (r_idx, c_idx)), shape=(size, others))
    Q = (W @ W.T).toarray()
    expected = {}
    for p in range(size):
        for q in range(p, size):
            s = Q[p, q] if p != q else (Q[p, p] + (squares[p] if loops else -squares[p])) / 2
            if s != 0:
                expected[(p + 1, q + 1)] = s
    name = f"{case['name']} {case['command']} rows={rows} loops={loops}"
    sums = collections.defaultdict(float)
    for u, v, edge, w in case["result"]:
        check(edge, f"{name}: an arc {u} {v}")
        sums[(min(u, v), max(u, v))] += float(w)
    if case["command"] == "AFFILMULT":
        check(len(sums) == len(case["result"]), f"{name}: a pair twice")
        check(all(w != 0 for w in sums.values()), f"{name}: a line of sum 0")
        cells = [(min(u, v), max(u, v)) for u, v, _, _ in case["result"]]
        check(cells == sorted(cells), f"{name}: lines not by rows and columns")
    else:
        pairs = sum(d * (d + (1 if loops else -1)) // 2 for d in degree.values())
        check(len(case["result"]) == pairs, f"{name}: {len(case['result'])} lines, {pairs} pairs")
    got = {cell: w for cell, w in sums.items() if w != 0}
    check(got == expected, f"{name}: {sorted(set(got.items()) ^ set(expected.items()))[:5]}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if sp is None:
        print("scipy is not installed: skipped")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "products.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path, encoding="utf-8") as f:
            cases = json.load(f)
    counts = collections.Counter()
    for case in cases:
        command = case["command"]
        counts[command] += 1
        if command == "MULTIPLYNET":
            check_product(case)
        elif command == "MULTIPLYNETDIAG":
            check_diagonal(case)
        else:
            check_affiliation(case)
    for message in failures[:20]:
        print("FAIL:", message)
    print(f"{len(cases)} results checked ({dict(counts)}), {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
