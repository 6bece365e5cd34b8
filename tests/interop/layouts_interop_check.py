#!/usr/bin/python3
"""Checks our structural layouts and the layout-distance correlation with numpy, scipy and
networkx.

usage: layouts_interop_check.py DRIVER

DRIVER is layouts_interop_driver; it writes small networks with our results.
  mds:   Pivot MDS with every vertex a pivot equals classical scaling: the two eigenvectors
         of -1/2 J D^2 J (D the networkx BFS distances) of largest |eigenvalue|, axes not
         weighted; scipy's procrustes disparity against ours is near 0.
  eigen: the weighted Laplacian L (every line both ways, loops cancelling; weight 1, the
         value or 1/value by the mode) from numpy's eigh restricted to the vectors
         orthogonal to the constant one: the reported values equal m - u of the selected
         distinct eigenvalues (m the largest degree with loops counted twice) to 1e-6, and
         every vector is a unit eigenvector of its value (index 0: the constant vector),
         vectors of one index orthogonal.
  corr:  per weak component of more than 2 vertices, Pearson's r of scipy's pdist (3D)
         against networkx BFS distances.
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without the tools.
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import networkx as nx
    import numpy as np
    from scipy.linalg import null_space
    from scipy.spatial import procrustes
    from scipy.spatial.distance import pdist
except ImportError:
    sys.exit(77)


def graph(net):
    g = nx.Graph()
    g.add_nodes_from(range(1, net["vertices"] + 1))
    for t, h, _, _ in net["lines"]:
        if t != h:
            g.add_edge(t, h)
    return g


def check_mds(net):
    g = graph(net)
    n = net["vertices"]
    d = np.zeros((n, n))
    for s, row in nx.all_pairs_shortest_path_length(g):
        for t, k in row.items():
            d[s - 1, t - 1] = k
    j = np.eye(n) - np.ones((n, n)) / n
    b = -0.5 * j @ (d ** 2) @ j
    w, v = np.linalg.eigh(b)
    order = np.argsort(-np.abs(w))
    if abs(abs(w[order[1]]) - abs(w[order[2]])) < 1e-6 * abs(w[order[0]]):
        return []  # the second axis is not determined
    theirs = v[:, order[:2]]
    ours = np.column_stack([net["x"], net["y"]])
    _, _, disparity = procrustes(theirs, ours)
    return [] if disparity < 1e-8 else [f"mds disparity {disparity}"]


def check_eigen(net):
    if not net["ok"]:
        return []
    n = net["vertices"]
    mode = net["mode"]
    a = np.zeros((n, n))
    loops = np.zeros(n)
    for t, h, _, value in net["lines"]:
        w = 1.0 if mode == "n" else value if mode == "s" else 1.0 / value
        if t == h:
            loops[t - 1] += 2 * w
        else:
            a[t - 1, h - 1] += w
            a[h - 1, t - 1] += w
    deg = a.sum(axis=1)
    lap = np.diag(deg) - a
    m = max(deg + loops)
    q = null_space(np.ones((1, n)))
    u = np.linalg.eigvalsh(q.T @ lap @ q)
    tol = 1e-8 * max(1.0, 2 * np.abs(lap).sum(axis=1).max())
    distinct = [u[0]]
    for x in u[1:]:
        if x - distinct[-1] > tol:
            distinct.append(x)
    problems = []
    if abs(net["m"] - m) > 1e-9:
        problems.append(f"m {net['m']} != {m}")
    vectors = [np.array(net[k]) for k in ("x", "y", "z")]
    for e, value, x in zip(net["e"], net["values"], vectors):
        if abs(np.linalg.norm(x) - 1) > 1e-9:
            problems.append(f"index {e}: not a unit vector")
        if e == 0:
            if abs(value - m) > 1e-9 or np.linalg.norm(x - x.mean()) > 1e-9:
                problems.append(f"index 0: {value}")
            continue
        expected = m - distinct[e - 1]
        if abs(value - expected) > 1e-6:
            problems.append(f"index {e}: value {value} != {expected}")
        residual = np.linalg.norm(lap @ x - (m - value) * x)
        if residual > 1e-6 or abs(x.sum()) > 1e-6:
            problems.append(f"index {e}: residual {residual}")
    for i in range(3):
        for k in range(i + 1, 3):
            if net["e"][i] == net["e"][k] and abs(vectors[i] @ vectors[k]) > 1e-6:
                problems.append(f"indices {i} {k} not orthogonal")
    return problems


def check_corr(net):
    g = graph(net)
    expected = []
    for comp in nx.connected_components(g):
        if len(comp) <= 2:
            continue
        vs = sorted(comp)
        pts = np.array([[net["x"][v - 1], net["y"][v - 1], net["z"][v - 1]] for v in vs])
        lengths = pdist(pts)
        dist = dict(nx.all_pairs_shortest_path_length(g.subgraph(vs)))
        geo = [dist[vs[i]][vs[k]] for i in range(len(vs)) for k in range(i + 1, len(vs))]
        r = np.corrcoef(lengths, geo)[0, 1] if np.std(geo) > 0 and np.std(lengths) > 0 else 0.0
        expected.append((len(vs), r))
    ours = sorted((s, r) for s, r in net["components"])
    expected.sort()
    if len(ours) != len(expected):
        return [f"components {ours} != {expected}"]
    return [f"corr {o} != {e}" for o, e in zip(ours, expected)
            if o[0] != e[0] or abs(o[1] - e[1]) > 1e-9]


def main():
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "layouts.json")
        subprocess.run([sys.argv[1], out], check=True)
        with open(out) as f:
            nets = json.load(f)
    checks = {"mds": check_mds, "eigen": check_eigen, "corr": check_corr}
    failures = 0
    counts = {}
    for k, net in enumerate(nets):
        counts[net["kind"]] = counts.get(net["kind"], 0) + 1
        for p in checks[net["kind"]](net):
            print(f"network {k} ({net['kind']}): {p}")
            failures += 1
    print(f"checked {counts}; {failures} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
