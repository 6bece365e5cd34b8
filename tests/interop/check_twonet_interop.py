#!/usr/bin/python3
"""Checks the operations on two networks and Transpose against networkx.

usage: check_twonet_interop.py DRIVER

DRIVER is twonet_interop_driver; it writes caseK.json files, each with three random simple
networks (first and second on the same vertices, third of another size; all directed or all
undirected, loops allowed) and our results of INTERSECT and CROSSINTERSECT with Add,
DIFFERENCE, FUSE (first and second), ADDNET (first and third) and Transpose (first). Each is
compared with networkx: intersection, difference, compose (FUSE keeps a line present in both
networks twice), union with the third's vertices shifted, and reverse. Values: an
intersection's line has the sum of the two values, the others keep their own.
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without networkx.
"""
import collections
import glob
import json
import os
import subprocess
import sys
import tempfile

try:
    import networkx as nx
except ImportError:
    print("networkx is not installed; skipped")
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def key(directed, u, v):
    return (u, v) if directed else (min(u, v), max(u, v))


def graph(directed, net):
    g = nx.DiGraph() if directed else nx.Graph()
    g.add_nodes_from(range(1, net["vertices_count"] + 1))
    for line in net["lines"]:
        g.add_edge(line["from"], line["to"], weight=line["value"])
    return g


def ours(directed, net):
    """Our lines as a multiset of (ends, value)."""
    lines = collections.Counter()
    for line in net["lines"]:
        check(line["edge"] != directed, "a line of the wrong kind: %r" % (line,))
        lines[(key(directed, line["from"], line["to"]), line["value"])] += 1
    return lines


def theirs(directed, g, value):
    lines = collections.Counter()
    for u, v in g.edges():
        lines[(key(directed, u, v), value(u, v))] += 1
    return lines


def compare(name, case, directed, net, n, expected):
    check(net["vertices_count"] == n,
          "%s %s: %d vertices, networkx %d" % (case, name, net["vertices_count"], n))
    got = ours(directed, net)
    check(got == expected, "%s %s:\n  ours     %s\n  networkx %s"
          % (case, name, sorted(got.items()), sorted(expected.items())))


def main():
    with tempfile.TemporaryDirectory() as directory:
        subprocess.run([sys.argv[1], directory], check=True)
        files = sorted(glob.glob(os.path.join(directory, "case*.json")))
        check(len(files) > 0, "the driver wrote no cases")
        for path in files:
            case = os.path.basename(path)
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
            directed = data["directed"]
            g, h, k = (graph(directed, data[name]) for name in ("first", "second", "third"))
            n = g.number_of_nodes()
            w = lambda graph_, u, v: graph_[u][v]["weight"]

            meet = nx.intersection(g, h)
            added = theirs(directed, meet, lambda u, v: w(g, u, v) + w(h, u, v))
            compare("intersection", case, directed, data["intersect"], n, added)
            compare("cross-intersection", case, directed, data["crossintersect"], n, added)

            rest = nx.difference(g, h)
            compare("difference", case, directed, data["difference"], n,
                    theirs(directed, rest, lambda u, v: w(g, u, v)))

            # compose gives the lines of either network once; a line of both stands twice in
            # ours, once with each network's value.
            both = nx.compose(g, h)
            fused = collections.Counter()
            for u, v in both.edges():
                for one in (g, h):
                    if one.has_edge(u, v):
                        fused[(key(directed, u, v), w(one, u, v))] += 1
            compare("union of lines", case, directed, data["fuse"], n, fused)

            shifted = nx.relabel_nodes(k, {v: v + n for v in k.nodes()})
            union = nx.union(g, shifted)
            compare("union of vertices", case, directed, data["addnet"], union.number_of_nodes(),
                    theirs(directed, union, lambda u, v: w(union, u, v)))

            turned = g.reverse(copy=True) if directed else g
            compare("transpose", case, directed, data["transpose"], n,
                    theirs(directed, turned, lambda u, v: w(turned, u, v)))
    for failure in failures:
        print(failure)
    print("%d cases, %d failures" % (len(files), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
