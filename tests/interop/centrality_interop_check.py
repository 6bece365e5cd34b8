#!/usr/bin/python3
"""Checks our centralities, clustering coefficients, hubs and authorities and constraint
against networkx and igraph.

usage: centrality_interop_check.py DRIVER

DRIVER is centrality_interop_driver; it writes random networks (undirected and directed,
simple or with parallel arcs and loops, connected or in pieces) and the vectors our
commands made of them. Each is compared after our own normalisation:
  betweenness   networkx betweenness_centrality(normalized=True) on simple networks (an
                edge both ways; our sums are divided by (n-1)(n-2)), igraph betweenness
                times 1/((n-1)(n-2)) on multigraphs, where parallel arcs are separate
                shortest paths; the centralization (n max - sum) / (n - 1)
  closeness     r(r+1)/(n sum of distances) from networkx shortest path lengths, r the
                vertices reached, for Input (distances to the vertex), Output and All; on
                connected networks also networkx closeness_centrality of the reversed graph
                (Output), the graph (Input) and the undirected graph (All)
  clustering    CC1: networkx clustering of undirected simple networks (vertices of degree
                at least two), transitivity, and Watts-Strogatz as the mean of clustering
                over those vertices; of directed ones E/(k(k-1)) computed here
  hubs          networkx hits, rescaled to unit length, of connected networks (the
                weights summed over parallel arcs), and of the network with a loop of
                value 1 at every vertex
  constraint    networkx constraint(weight="weight") of the network with loops removed and
                parallel arcs summed; for a vertex without successors (NaN in networkx) the
                sum of local_constraint over all its neighbours, 1 for an isolated vertex
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without networkx.
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import warnings

try:
    import networkx as nx
except ImportError:
    nx = None
try:
    import igraph
except ImportError:
    igraph = None

MISSING = 999999998
failures = []
compared = {}


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def close(a, b, tolerance=1e-9):
    return abs(a - b) <= tolerance * (1 + abs(b))


def compare(name, ours, theirs, tolerance=1e-9):
    """ours: list for vertices 1..n; theirs: dict vertex -> value (missing vertices skipped)."""
    measure = re.sub(r"^.*? \d+ ", "", name).split(" ")[0]  # the word after the network's number
    compared[measure] = compared.get(measure, 0) + len(theirs)
    for v, value in theirs.items():
        if not check(close(ours[v - 1], value, tolerance),
                     "%s: vertex %d: ours %r, theirs %r" % (name, v, ours[v - 1], value)):
            return


def graphs(net):
    """The simple directed (or undirected) graph, with parallel weights summed and loops kept,
    and the multigraph of the lines as written."""
    n = net["vertices"]
    directed = net["directed"]
    g = nx.DiGraph() if directed else nx.Graph()
    multi = nx.MultiDiGraph() if directed else nx.MultiGraph()
    g.add_nodes_from(range(1, n + 1))
    multi.add_nodes_from(range(1, n + 1))
    for u, v, edge, w in net["lines"]:
        assert edge != directed
        multi.add_edge(u, v, weight=w)
        if g.has_edge(u, v):
            g[u][v]["weight"] += w
        else:
            g.add_edge(u, v, weight=w)
    return g, multi


def check_betweenness(net, g):
    name = net["name"] + " betweenness"
    n = net["vertices"]
    ours = net["betweenness"]
    if net["simple"]:
        theirs = nx.betweenness_centrality(g, normalized=True)
        compare(name + " (networkx)", ours, theirs)
    if igraph is not None:
        ig = igraph.Graph(n=n + 1, edges=[(u, v) for u, v, _, _ in net["lines"]], directed=net["directed"])
        raw = ig.betweenness(directed=net["directed"])
        scale = 1 if net["directed"] else 2  # igraph counts an unordered pair once
        compare(name + " (igraph)", ours, {v: scale * raw[v] / ((n - 1) * (n - 2)) for v in range(1, n + 1)})
    values = ours
    expected = (n * max(max(values), 0) - sum(values)) / (n - 1)
    check(close(net["betweenness_centralization"], expected),
          "%s centralization: ours %r, expected %r" % (name, net["betweenness_centralization"], expected))


def check_closeness(net, g):
    n = net["vertices"]
    undirected = g.to_undirected(as_view=True) if net["directed"] else g
    views = {0: g.reverse(copy=False) if net["directed"] else g, 1: g, 2: undirected}
    for d, view in views.items():
        name = "%s closeness %d" % (net["name"], d)
        ours = net["closeness %d" % d]
        expected = {}
        connected = True
        for s in range(1, n + 1):
            lengths = nx.single_source_shortest_path_length(view, s)
            r = len(lengths) - 1
            total = sum(lengths.values())
            connected = connected and r == n - 1
            expected[s] = r * (r + 1) / (n * total) if r > 0 else 0.0
        compare(name, ours, expected)
        # networkx's own closeness of the incoming distances: reversed for Output.
        if connected:
            theirs = nx.closeness_centrality(views[{0: 1, 1: 0, 2: 2}[d]] if net["directed"] else view)
            compare(name + " (closeness_centrality)", ours, theirs)
        check((net["closeness centralization %d" % d] is not None) == (connected and n >= 3),
              "%s: a centralization exactly for connected networks" % name)


def check_clustering(net, g):
    if "clustering" not in net:
        check(not net["simple"], net["name"] + ": clustering refused a simple network")
        return
    name = net["name"] + " clustering"
    ours = net["clustering"]
    plain = nx.Graph(g)  # the neighbours whatever the direction
    plain.remove_edges_from(list(nx.selfloop_edges(plain)))
    if not net["directed"]:
        local = nx.clustering(plain)
        many = [v for v in plain if plain.degree(v) >= 2]
        compare(name, ours, {v: local[v] for v in many})
        compare(name + " (missing code)", ours, {v: MISSING for v in plain if plain.degree(v) < 2})
        check(close(net["transitivity"], nx.transitivity(plain)),
              "%s transitivity: ours %r, networkx %r" % (name, net["transitivity"], nx.transitivity(plain)))
        ws = sum(local[v] for v in many) / len(many)
        check(close(net["watts_strogatz"], ws), "%s Watts-Strogatz: ours %r, expected %r" % (name, net["watts_strogatz"], ws))
    else:
        expected = {}
        for v in plain:
            k = plain.degree(v)
            if k < 2:
                expected[v] = MISSING
                continue
            around = set(plain[v])
            arcs = sum(1 for a, b in g.edges() if a in around and b in around and a != b)
            expected[v] = arcs / (k * (k - 1))
        compare(name + " (directed)", ours, expected)


def check_hits(net, g, multi):
    if not nx.is_weakly_connected(g) if net["directed"] else not nx.is_connected(g):
        return
    for suffix in ("", "_loops"):
        name = net["name"] + " hits" + suffix
        h = nx.DiGraph() if net["directed"] else nx.Graph()
        h.add_nodes_from(g)
        for u, v, data in multi.edges(data=True):
            w = data["weight"]
            if h.has_edge(u, v):
                h[u][v]["weight"] += w
            else:
                h.add_edge(u, v, weight=w)
        if suffix:
            for v in list(h):
                if h.has_edge(v, v):
                    h[v][v]["weight"] += 1
                else:
                    h.add_edge(v, v, weight=1)
        hubs, authorities = nx.hits(h, max_iter=100000, tol=1e-14)
        for kind, theirs in (("hubs", hubs), ("authorities", authorities)):
            length = math.sqrt(sum(x * x for x in theirs.values()))
            scaled = {v: x / length for v, x in theirs.items()}
            # Ours writes weights not above 10^-10 as 0.
            ours = net[kind + suffix]
            compare("%s %s" % (name, kind), ours,
                    {v: (x if abs(x) > 1e-10 else 0.0) for v, x in scaled.items()}, 1e-6)


def check_constraint(net, g):
    name = net["name"] + " constraint"
    plain = nx.DiGraph(g) if net["directed"] else nx.Graph(g)
    plain.remove_edges_from(list(nx.selfloop_edges(plain)))
    theirs = nx.constraint(plain, weight="weight")
    # networkx gives NaN to a vertex without successors; its constraint comes from all its
    # neighbours, and an isolated vertex has 1 here.
    for v, x in theirs.items():
        if math.isnan(x):
            around = set(nx.all_neighbors(plain, v))
            theirs[v] = sum(nx.local_constraint(plain, v, u, weight="weight") for u in around) if around else 1.0
    compare(name, net["constraint"], theirs)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    if nx is None:
        print("networkx is not installed: skipped", file=sys.stderr)
        return 77
    warnings.simplefilter("ignore", FutureWarning)
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "centralities.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path, encoding="utf-8") as f:
            networks = json.load(f)
    for net in networks:
        g, multi = graphs(net)
        check_betweenness(net, g)
        check_closeness(net, g)
        check_clustering(net, g)
        check_hits(net, g, multi)
        check_constraint(net, g)
    for failure in failures[:30]:
        print(failure, file=sys.stderr)
    print("%d networks; values compared: %s; %d failures"
          % (len(networks), ", ".join("%s %d" % kv for kv in sorted(compared.items())), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
