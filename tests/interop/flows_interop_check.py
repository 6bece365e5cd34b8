#!/usr/bin/python3
"""Checks our maximum flows, bicomponents and colourings against networkx and igraph.

usage: flows_interop_check.py DRIVER

DRIVER is flows_interop_driver; it writes random networks (arcs only or edges only, with
parallel lines and loops, whole line values 0..5) with what our routines found. For each
network:
  flows     maximum_flow_value on a DiGraph whose capacities are the sums of the parallel
            arcs (an edge counts as two opposite arcs); by values and by lines (each path one
            unit against the same capacities) both give it; igraph's maxflow_value as well
  cluster   the same for every ordered pair of members with a positive flow (unordered pairs,
            the smaller place first, when every line is an edge)
  bicomponents   biconnected_components and articulation_points of the simple undirected view
            without loops (bicomponents of two or more vertices); igraph's
            biconnected_components as well
  colours   greedy_color of the simple undirected view, taking the vertices in our order:
            ours are its colours plus 1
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
try:
    import igraph
except ImportError:
    igraph = None

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def capacity_graph(net):
    capacity = collections.Counter()
    for u, v, w in net["lines"]:
        if u == v:
            continue
        capacity[(u, v)] += w
        if not net["directed"]:
            capacity[(v, u)] += w
    g = nx.DiGraph()
    g.add_nodes_from(range(1, net["vertices"] + 1))
    for (u, v), w in capacity.items():
        g.add_edge(u, v, capacity=w)
    return g, capacity


def simple_view(net):
    g = nx.Graph()
    g.add_nodes_from(range(1, net["vertices"] + 1))
    g.add_edges_from((u, v) for u, v, _ in net["lines"] if u != v)
    return g


def check_network(net):
    name = net["name"]
    n = net["vertices"]
    g, capacity = capacity_graph(net)
    ig = None
    if igraph is not None:
        edges = list(capacity)
        ig = igraph.Graph(n=n + 1, edges=edges, directed=True)
        ig.es["capacity"] = [capacity[e] for e in edges]

    for s, t, by_values, by_lines in net["flows"]:
        expected = nx.maximum_flow_value(g, s, t)
        check(by_values == expected, f"{name}: flow {s} -> {t} by values {by_values}, networkx {expected}")
        check(by_lines == expected, f"{name}: flow {s} -> {t} by lines {by_lines}, networkx {expected}")
        if ig is not None:
            other = ig.maxflow_value(s, t, capacity="capacity")
            check(by_values == other, f"{name}: flow {s} -> {t} {by_values}, igraph {other}")

    members = net["cluster"]
    only_edges = not net["directed"] or not net["lines"]
    expected = []
    for a, u in enumerate(members):
        for b, v in enumerate(members):
            if u == v or (only_edges and b <= a):
                continue
            f = nx.maximum_flow_value(g, u, v)
            if f > 0:
                expected.append([u, v, f])
    check(net["clusterFlows"] == expected, f"{name}: cluster flows {net['clusterFlows']}, networkx {expected}")

    simple = simple_view(net)
    ours = sorted(sorted(c) for c in net["bicomponents"])
    theirs = sorted(sorted(c) for c in nx.biconnected_components(simple))
    check(ours == theirs, f"{name}: bicomponents {ours}, networkx {theirs}")
    check(all(len(set(c)) == len(c) for c in net["bicomponents"]), f"{name}: a vertex twice in a bicomponent")
    articulation = sorted(nx.articulation_points(simple))
    check(net["articulation"] == articulation,
          f"{name}: articulation points {net['articulation']}, networkx {articulation}")
    if igraph is not None:
        ug = igraph.Graph(n=n + 1, edges=list(simple.edges()))
        components = sorted(sorted(c) for c in ug.biconnected_components() if len(c) >= 2)
        check(ours == components, f"{name}: bicomponents {ours}, igraph {components}")

    order = net["order"]
    colours = nx.coloring.greedy_color(simple, strategy=lambda graph, colors: order)
    expected = [colours[v] + 1 for v in range(1, n + 1)]
    check(net["colours"] == expected, f"{name}: colours {net['colours']}, networkx {expected}")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if nx is None:
        print("networkx is not installed: skipped")
        return 77
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "flows.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path, encoding="utf-8") as f:
            networks = json.load(f)
    for net in networks:
        check_network(net)
    check(len(networks) >= 30, "too few networks checked")
    for failure in failures[:40]:
        print(failure)
    print(f"{len(networks)} networks{'' if igraph else ' (without igraph)'}: "
          f"{'ok' if not failures else str(len(failures)) + ' mismatches'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
