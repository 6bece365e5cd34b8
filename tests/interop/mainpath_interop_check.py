#!/usr/bin/python3
"""Checks our traversal weights, standard global main paths and probabilistic flow against
paths that networkx enumerates.

usage: mainpath_interop_check.py DRIVER

DRIVER is mainpath_interop_driver; it writes random acyclic networks (parallel arcs and
isolated vertices included) with our results. For each network every path is enumerated
with networkx's all_simple_edge_paths on the multigraph (parallel arcs are different paths),
and the definitions are applied to them:
  SPC   in(v): paths from a source to v (1 at a source); out(v): paths from v to a sink
        (1 at a sink); flow: the source-to-sink paths; an arc's weight: the source-to-sink
        paths through it
  SPLC  in(v): paths ending at v from any vertex, the path of length 0 included; out as
        SPC; flow: 1 + in summed over the sinks with in-lines; an arc: the paths from any
        vertex to a sink through it
  SPNP  in as SPLC; out(v): paths from v to any vertex, length 0 included; flow: 1 + in
        summed over the vertices with lines; an arc: all paths through it
  main path   the arcs of the source-to-sink paths of largest total value
              (nx.dag_longest_path_length gives that value)
  visits      a walker starts at a uniformly chosen source and leaves by a uniformly chosen
              arc: the sum, over the source-to-sink paths through v, of their probabilities
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without networkx.
"""
import json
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


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def check_network(index, net):
    n = net["vertices"]
    g = nx.MultiDiGraph()
    g.add_nodes_from(range(1, n + 1))
    for k, (u, v, w) in enumerate(net["arcs"]):
        g.add_edge(u, v, key=k, weight=w)
    indeg = {v: g.in_degree(v) for v in g}
    outdeg = {v: g.out_degree(v) for v in g}
    source = lambda v: indeg[v] == 0
    sink = lambda v: outdeg[v] == 0
    # Every path of length 1 or more, as its arc keys.
    paths = []
    for s in g:
        for t in g:
            if s != t:
                for p in nx.all_simple_edge_paths(g, s, t):
                    paths.append((s, t, [k for (_, _, k) in p]))
    count = lambda pred: {v: sum(1 for (s, t, _) in paths if pred(s, t, v)) for v in g}

    spc_in = count(lambda s, t, v: t == v and source(s))
    spc_out = count(lambda s, t, v: s == v and sink(t))
    all_in = count(lambda s, t, v: t == v)
    all_out = count(lambda s, t, v: s == v)
    definitions = {
        "SPC": ({v: spc_in[v] + source(v) for v in g}, {v: spc_out[v] + sink(v) for v in g},
                lambda s, t: source(s) and sink(t), 0),
        "SPLC": ({v: all_in[v] + 1 for v in g}, {v: spc_out[v] + sink(v) for v in g},
                 lambda s, t: sink(t), 1),
        "SPNP": ({v: all_in[v] + 1 for v in g}, {v: all_out[v] + 1 for v in g},
                 lambda s, t: True, 1),
    }
    for name, (inn, out, counted, start) in definitions.items():
        ours = net[name]
        check([inn[v] for v in range(1, n + 1)] == ours["in"], f"network {index} {name} in")
        check([out[v] for v in range(1, n + 1)] == ours["out"], f"network {index} {name} out")
        if name == "SPC":
            flow = sum(1 for (s, t, _) in paths if counted(s, t))
        elif name == "SPLC":
            flow = 1 + sum(inn[v] for v in g if sink(v) and indeg[v] > 0)
        else:
            flow = 1 + sum(inn[v] for v in g if indeg[v] + outdeg[v] > 0)
        check(ours["flow"] == flow, f"network {index} {name} flow {ours['flow']} != {flow}")
        through = [sum(1 for (s, t, p) in paths if counted(s, t) and k in p)
                   for k in range(len(net["arcs"]))]
        check(ours["lines"] == through, f"network {index} {name} arc weights")

    # The standard global main path.
    if net["arcs"]:
        simple = nx.DiGraph()
        simple.add_nodes_from(g)
        for u, v, w in net["arcs"]:
            if not simple.has_edge(u, v) or simple[u][v]["weight"] < w:
                simple.add_edge(u, v, weight=w)
        best = nx.dag_longest_path_length(simple, weight="weight")
        weight = lambda p: sum(net["arcs"][k][2] for k in p)
        on = [0] * len(net["arcs"])
        for (s, t, p) in paths:
            if source(s) and sink(t) and weight(p) == best:
                for k in p:
                    on[k] = 1
        check(net["mainpath"] == on, f"network {index} main path {net['mainpath']} != {on}")

    # Probabilistic flow.
    sources = [v for v in g if source(v)]
    visits = {v: (1.0 / len(sources) if source(v) else 0.0) for v in g}
    for (s, t, p) in paths:
        if source(s) and sink(t):
            prob = 1.0 / len(sources)
            vertex = s
            for k in p:
                prob /= outdeg[vertex]
                vertex = net["arcs"][k][1]
            for v in {net["arcs"][k][1] for k in p}:
                visits[v] += prob
    check(all(close(visits[v], net["visits"][v - 1]) for v in g),
          f"network {index} visits {net['visits']} != {[visits[v] for v in g]}")
    check(close(sum(net["visits"][v - 1] for v in g if sink(v)), 1.0), f"network {index} sinks")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if nx is None:
        print("networkx is not installed: skipped")
        return 77
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "mainpath.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path, encoding="utf-8") as f:
            networks = json.load(f)
    for index, net in enumerate(networks):
        check_network(index, net)
    check(len(networks) >= 30, "too few networks checked")
    for failure in failures[:40]:
        print(failure)
    print(f"{len(networks)} acyclic networks: {'ok' if not failures else str(len(failures)) + ' mismatches'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
