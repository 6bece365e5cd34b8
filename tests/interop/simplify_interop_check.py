#!/usr/bin/python3
"""Checks our simplification, reversal and line removal against networkx.

usage: simplify_interop_check.py DRIVER

DRIVER is simplify_interop_driver; it writes random networks with multiple lines and loops
(arcs only or edges only) and the lines our commands left on copies of them. For each
network the same results are computed with networkx from the lines as written:
  SIMPLS, SIMPLD, SIMPLMIN, SIMPLMAX, SIMPLSINGLE  to_numpy_array of the multigraph with
        multigraph_weight sum, sum of unit weights, min, max, and max of unit weights
        (parallel lines merged; loops kept, merged with their like); a network without
        parallel lines stays as it was, since the command then keeps no copy
  DLOOPS    the multigraph without selfloop_edges
  TRAN      reverse() (an undirected network stays as it is)
  REMLINL 4, REMLINH 6, REMLININT 3 7   subgraph_view keeping the lines whose value is
        not below 4, not above 6, outside [3, 7]
  REMUPPER, REMLOWER   subgraph_view without the arcs from a smaller to a larger vertex
        (from a larger to a smaller); edges and loops stay
  BATOESUM, BATOEMIN, BATOEMAX (simple directed networks)   to_undirected(reciprocal=True)
        gives the pairs of opposite arcs, each an edge valued by the rule; the other arcs stay
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without networkx.
"""
import collections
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
    return condition


def multigraph(net):
    g = nx.MultiDiGraph() if net["directed"] else nx.MultiGraph()
    g.add_nodes_from(range(1, net["vertices"] + 1))
    for u, v, w in net["lines"]:
        g.add_edge(u, v, weight=w)
    return g


def line_key(u, v, edge, w):
    if edge:
        u, v = min(u, v), max(u, v)
    return (u, v, bool(edge), float(w))


def ours(net, keyword):
    return collections.Counter(line_key(*line) for line in net["results"][keyword])


def lines_of(g, edge):
    return collections.Counter(line_key(u, v, edge, d["weight"]) for u, v, d in g.edges(data=True))


def check_merge(net, keyword, weight, combine):
    name = net["name"]
    n = net["vertices"]
    g = multigraph(net)
    simple = nx.DiGraph(g) if net["directed"] else nx.Graph(g)
    if simple.number_of_edges() == g.number_of_edges():
        # Nothing to merge: the command keeps no copy, and the network stays as it was.
        weight, combine = "weight", sum
    expected = nx.to_numpy_array(g, nodelist=range(1, n + 1), weight=weight,
                                 multigraph_weight=combine, nonedge=math.nan)
    got = [[math.nan] * n for _ in range(n)]
    for u, v, edge, w in net["results"][keyword]:
        check(edge == (not net["directed"]), f"{name} {keyword}: {u} {v} changed its kind")
        cells = [(u, v)] if net["directed"] else {(u, v), (v, u)}
        for a, b in cells:
            check(math.isnan(got[a - 1][b - 1]), f"{name} {keyword}: {a} {b} left twice")
            got[a - 1][b - 1] = w
    for a in range(n):
        for b in range(n):
            e, g = expected[a][b], got[a][b]
            check((math.isnan(e) and math.isnan(g)) or e == g,
                  f"{name} {keyword}: line {a + 1} {b + 1} is {g}, networkx gives {e}")


def check_network(net):
    name = net["name"]
    directed = net["directed"]
    edge = not directed
    g = multigraph(net)

    check_merge(net, "SIMPLS", "weight", sum)
    check_merge(net, "SIMPLD", None, sum)
    check_merge(net, "SIMPLMIN", "weight", min)
    check_merge(net, "SIMPLMAX", "weight", max)
    check_merge(net, "SIMPLSINGLE", None, max)

    without_loops = g.copy()
    without_loops.remove_edges_from(list(nx.selfloop_edges(without_loops)))
    check(ours(net, "DLOOPS") == lines_of(without_loops, edge), f"{name} DLOOPS differs")

    reversed_graph = g.reverse() if directed else g
    check(ours(net, "TRAN") == lines_of(reversed_graph, edge), f"{name} TRAN differs")

    def kept(keep_edge):
        return lines_of(nx.subgraph_view(g, filter_edge=keep_edge), edge)

    value = lambda u, v, k: g.edges[u, v, k]["weight"]
    check(ours(net, "REMLINL") == kept(lambda u, v, k: value(u, v, k) >= 4), f"{name} REMLINL differs")
    check(ours(net, "REMLINH") == kept(lambda u, v, k: value(u, v, k) <= 6), f"{name} REMLINH differs")
    check(ours(net, "REMLININT") == kept(lambda u, v, k: not 3 <= value(u, v, k) <= 7),
          f"{name} REMLININT differs")
    check(ours(net, "REMUPPER") == kept(lambda u, v, k: edge or u >= v), f"{name} REMUPPER differs")
    check(ours(net, "REMLOWER") == kept(lambda u, v, k: edge or u <= v), f"{name} REMLOWER differs")

    if "BATOESUM" in net["results"]:
        simple = nx.DiGraph(g)
        check(simple.number_of_edges() == g.number_of_edges(), f"{name}: not simple")
        pairs = simple.to_undirected(reciprocal=True)
        for keyword, rule in (("BATOESUM", lambda a, b: a + b), ("BATOEMIN", min), ("BATOEMAX", max)):
            expected = collections.Counter()
            for u, v in pairs.edges():
                expected[line_key(u, v, True, rule(simple[u][v]["weight"], simple[v][u]["weight"]))] += 1
            for u, v, d in simple.edges(data=True):
                if not simple.has_edge(v, u):
                    expected[line_key(u, v, False, d["weight"])] += 1
            check(ours(net, keyword) == expected, f"{name} {keyword} differs")
        return True
    return False


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if nx is None:
        print("networkx is not installed: skipped")
        return 77
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "simplify.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path, encoding="utf-8") as f:
            networks = json.load(f)
    paired = sum(check_network(net) for net in networks)
    check(len(networks) >= 20 and paired >= 5, "too few networks checked")
    for failure in failures[:40]:
        print(failure)
    print(f"{len(networks)} networks, {paired} with opposite arcs paired: "
          f"{'ok' if not failures else str(len(failures)) + ' mismatches'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
