#!/usr/bin/python3
"""Checks the properties of our random and regular networks with networkx.

usage: generators_interop_check.py DRIVER

DRIVER is generators_interop_driver; it writes the lines of networks made by every
generator. Checked here, with networkx building the graphs from the lines as written:
  every generator   no loops
  simple variants   no multiple lines (the multigraph has as many edges as the simple graph)
  outdegree         out-degrees between min and max
  er, complete      exact line counts (m arcs; n(n-1) arcs, n(n-1)/2 edges)
  acyclic kinds     is_directed_acyclic_graph
  bipartite kinds   lines only between vertices 1..n1 and n1+1..n (is_bipartite with those sets)
  bernoulli counts  the mean of 200 line counts within 4 standard errors of V q
  small world       exactly n k edges; average_clustering falls as p grows, and lies near
                    C(0) (1-p)^3 loosely (C(0) = 3(k-1)/(2(2k-1)) for the ring lattice)
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without networkx.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

try:
    import networkx as nx
except ImportError:
    nx = None

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def graph(entry, multi=True):
    if entry["directed"]:
        g = nx.MultiDiGraph() if multi else nx.DiGraph()
    else:
        g = nx.MultiGraph() if multi else nx.Graph()
    g.add_nodes_from(range(1, entry["vertices"] + 1))
    g.add_edges_from((u, v) for u, v in entry["lines"])
    return g


def main():
    if nx is None:
        print("networkx is missing: skipped")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "generators.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path) as f:
            data = json.load(f)
    clustering = []
    for name, e in data.items():
        if e["kind"] == "counts":
            counts = e["counts"]
            mean = sum(counts) / len(counts)
            v, q = e["candidates"], e["probability"]
            sd = math.sqrt(v * q * (1 - q) / len(counts))
            check(abs(mean - v * q) <= 4 * sd, f"{name}: mean {mean} against {v * q}")
            continue
        g = graph(e)
        n = e["vertices"]
        check(nx.number_of_selfloops(g) == 0, f"{name}: loops")
        if e["simple"]:
            check(g.number_of_edges() == graph(e, multi=False).number_of_edges(),
                  f"{name}: multiple lines")
        kind = e["kind"]
        if kind == "outdegree":
            degrees = [d for _, d in g.out_degree()]
            check(all(e["min"] <= d <= e["max"] for d in degrees), f"{name}: out-degrees")
        if kind == "er":
            check(g.number_of_edges() == e["arcs"], f"{name}: {g.number_of_edges()} arcs")
        if kind == "complete":
            expected = n * (n - 1) if e["directed"] else n * (n - 1) // 2
            check(g.number_of_edges() == expected, f"{name}: {g.number_of_edges()} lines")
        if "acyclic" in kind:
            check(nx.is_directed_acyclic_graph(g), f"{name}: not acyclic")
        if "bipartite" in kind or kind == "2-mode":
            n1 = e["n1"]
            first = set(range(1, n1 + 1))
            check(all((u in first) != (v in first) for u, v in e["lines"]),
                  f"{name}: a line inside one mode")
            check(nx.is_bipartite(g.to_undirected()), f"{name}: not bipartite")
            if kind == "2-mode":
                check(e["firstMode"] == n1, f"{name}: first mode {e['firstMode']}")
        if kind == "smallworld":
            k, p = e["k"], e["p"]
            check(g.number_of_edges() == n * k, f"{name}: {g.number_of_edges()} edges")
            c = nx.average_clustering(nx.Graph(g))
            c0 = 3 * (k - 1) / (2 * (2 * k - 1))
            check(abs(c - c0 * (1 - p) ** 3) < 0.12, f"{name}: clustering {c} against "
                  f"{c0 * (1 - p) ** 3}")
            clustering.append((p, c))
    clustering.sort()
    check(all(a[1] > b[1] for a, b in zip(clustering, clustering[1:])),
          f"small world: clustering does not fall with p: {clustering}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(data)} networks checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
