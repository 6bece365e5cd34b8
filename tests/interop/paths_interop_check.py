#!/usr/bin/python3
"""Checks our degrees, distances, shortest paths and induced subnetworks against networkx.

usage: paths_interop_check.py DRIVER

DRIVER is paths_interop_driver; it writes random networks of arcs and edges with loops and
multiple lines and what our routines computed on them. From the lines as written:
  degrees     in and out: in_degree and out_degree of a MultiDiGraph in which every edge is
              two opposite arcs (a loop edge two loop arcs); all: degree of the MultiGraph of
              every line (a loop counts twice), as the degree table says
  neighbours  single_source_shortest_path_length with cutoff on the digraph (out), its
              reverse (in) or its undirected view (all); unreached vertices 999999998
  paths       shortest_path_length, unweighted or with the values as weights; our path must
              be a walk along our lines of that length from the first to the last vertex
  all         the union of all shortest paths (or of the walks up to the limit): the
              vertices with dF(v) + dB(v) <= L and the lines (tail, head) with
              dF(tail) + w + dB(head) <= L (for an edge either way), both ends kept
  diameter    the largest finite distance over all ordered pairs, and the histogram of
              all_pairs_shortest_path_length
  induced     subgraph of the kept vertices relabelled 1..m in order; the first mode by
              the two-mode rule
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without networkx.
"""
import collections
import json
import os
import subprocess
import sys
import tempfile

try:
    import networkx as nx
except ImportError:
    nx = None

UNREACHED = 999999998
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def directed(net):
    """The lines as arcs: an edge (a loop edge too) both ways."""
    g = nx.MultiDiGraph()
    g.add_nodes_from(range(1, net["vertices"] + 1))
    for t, h, edge, w in net["lines"]:
        g.add_edge(t, h, weight=w)
        if edge:
            g.add_edge(h, t, weight=w)
    return g


def check_degrees(net, name):
    g = directed(net)
    undirected = nx.MultiGraph()
    undirected.add_nodes_from(range(1, net["vertices"] + 1))
    for t, h, _edge, w in net["lines"]:
        undirected.add_edge(t, h, weight=w)
    n = net["vertices"]
    expected = [
        [0] + [g.in_degree(v) for v in range(1, n + 1)],
        [0] + [g.out_degree(v) for v in range(1, n + 1)],
        [0] + [undirected.degree(v) for v in range(1, n + 1)],
    ]
    for mode in range(3):
        check(net["degrees"][mode] == expected[mode], "%s: degrees in mode %d" % (name, mode))


def check_neighbours(net, name):
    g = nx.DiGraph(directed(net))
    views = {0: g.reverse(copy=False), 1: g, 2: g.to_undirected(as_view=True)}
    for case in net["neighbours"]:
        cutoff = case["limit"] if case["limit"] > 0 else None
        lengths = nx.single_source_shortest_path_length(views[case["mode"]], case["start"], cutoff=cutoff)
        expected = [0] + [lengths.get(v, UNREACHED) for v in range(1, net["vertices"] + 1)]
        check(case["dist"] == expected, "%s: neighbours of %d in mode %d, limit %d" %
              (name, case["start"], case["mode"], case["limit"]))


def distances(g, source, values):
    if values:
        return nx.single_source_dijkstra_path_length(g, source, weight="weight")
    return nx.single_source_shortest_path_length(g, source)


def check_paths(net, name):
    g = directed(net)
    for case in net["paths"]:
        s, t, values = case["from"], case["to"], case["values"]
        what = "%s: path from %d to %d by %s" % (name, s, t, "values" if values else "lines")
        try:
            expected = nx.shortest_path_length(g, s, t, weight="weight" if values else None)
        except nx.NetworkXNoPath:
            expected = None
        if not check(case["distance"] == expected, what + ": distance %s, networkx %s" %
                     (case["distance"], expected)):
            continue
        if expected is None:
            continue
        vertices, lines = case["vertices"], case["lines"]
        check(vertices[0] == s and vertices[-1] == t and len(lines) == len(vertices) - 1, what + ": ends")
        total = 0
        for k, (a, b, edge, w) in enumerate(lines):
            u, v = vertices[k], vertices[k + 1]
            check((a, b) == (u, v) or (edge and (a, b) == (v, u)), what + ": line %d" % k)
            total += w if values else 1
        check(total == expected, what + ": its length")


def check_all_paths(net, name):
    g = directed(net)
    back = g.reverse(copy=True)
    n = net["vertices"]
    for case in net["all"]:
        s, t, values, limit = case["from"], case["to"], case["values"], case["limit"]
        what = "%s: all paths from %d to %d by %s up to %d" % (
            name, s, t, "values" if values else "lines", limit)
        forward = distances(g, s, values)
        if s == t or t not in forward or (limit > 0 and forward[t] > limit):
            check(case["distance"] is None, what + ": reached")
            continue
        if not check(case["distance"] == forward[t], what + ": distance"):
            continue
        backward = distances(back, t, values)
        bound = limit if limit > 0 else forward[t]
        check(case["maxLength"] == bound, what + ": limit")
        kept = {v for v in range(1, n + 1)
                if v in forward and v in backward and forward[v] > 0 and backward[v] > 0
                and forward[v] + backward[v] <= bound}
        check(case["vertices"] == [s] + sorted(kept) + [t], what + ": vertices")
        inside = kept | {s, t}
        expected = []
        for tail, head, edge, w in net["lines"]:
            if tail not in inside or head not in inside:
                continue
            length = w if values else 1
            on = lambda a, b: a in forward and b in backward and forward[a] + length + backward[b] <= bound
            if on(tail, head) or (edge and on(head, tail)):
                expected.append([tail, head, edge, w])
        check(case["lines"] == expected, what + ": lines")


def check_diameter(net, name):
    g = nx.DiGraph(directed(net))
    histogram = collections.Counter()
    largest = 0
    for _source, lengths in nx.all_pairs_shortest_path_length(g):
        for _target, d in lengths.items():
            if d > 0:
                histogram[d] += 1
            largest = max(largest, d)
    expected = [0] + [histogram[d] for d in range(1, max(histogram, default=0) + 1)]
    check(net["diameter"] == largest, "%s: diameter %d, networkx %d" % (name, net["diameter"], largest))
    check(net["histogram"] == expected, "%s: distance histogram" % name)


def check_induced(net, name):
    g = nx.MultiDiGraph()
    for k, (t, h, edge, w) in enumerate(net["lines"]):
        g.add_edge(t, h, key=k, edge=edge, weight=w)
    for case in net["induced"]:
        keep = case["keep"]
        rank = {v: i + 1 for i, v in enumerate(keep)}
        sub = g.subgraph(keep)
        expected = collections.Counter()
        for t, h, data in sub.edges(data=True):
            a, b = rank[t], rank[h]
            if data["edge"]:
                a, b = min(a, b), max(a, b)
            expected[(a, b, data["edge"], data["weight"])] += 1
        ours = collections.Counter(tuple(line) for line in case["lines"])
        check(ours == expected, "%s: induced subnetwork of %d vertices" % (name, len(keep)))
        first = sum(1 for v in keep if v <= case["first"])
        check(case["dimen2"] == (0 if first == len(keep) else first), "%s: first mode" % name)


def main():
    if nx is None:
        print("networkx is not installed; skipped")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "paths.json")
        subprocess.run([sys.argv[1], out], check=True)
        with open(out, encoding="utf-8") as f:
            networks = json.load(f)
    for net in networks:
        name = net["name"]
        check_degrees(net, name)
        check_neighbours(net, name)
        check_paths(net, name)
        check_all_paths(net, name)
        check_diameter(net, name)
        check_induced(net, name)
    for failure in failures[:40]:
        print(failure)
    print("%d networks, %d failures" % (len(networks), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
