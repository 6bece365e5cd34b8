#!/usr/bin/python3
"""Checks our modularity, signed modularity, Louvain and VOS clustering against networkx and
igraph.

usage: communities_interop_check.py DRIVER

DRIVER is communities_interop_driver. It is given two graphs written here (Zachary's karate
club from networkx, and a planted-partition graph of 10 groups of 100 vertices, p_in 0.1,
p_out 0.005) and writes what it computed:
  quality   the modularity of random partitions of random multigraphs with loops, parallel
            lines and opposite arcs: networkx's community.modularity(G, parts,
            weight="weight", resolution=gamma) on the undirected graph of summed values,
            the two missing codes one class, to 1e-12; the all-in-one partition 1 - gamma;
            the signed modularity (1 - alpha) Q+ - alpha Q- of the two signs apart
  detected  the best of 10 restarts: its Q is networkx's modularity of its partition; on
            the karate club Q >= 0.418; on the planted graph the adjusted Rand index
            against the planted groups is above 0.9 and Q is not below igraph's
            community_multilevel by more than 0.005; the VOS quality is the one computed
            here from its definition
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without the tools.
"""
import json
import math
import os
import random
import subprocess
import sys
import tempfile

try:
    import networkx as nx
    import igraph
except ImportError:
    sys.exit(77)

MISSING = 999999998
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def summed_graph(n, lines, keep=lambda w: True, value=lambda w: w):
    g = nx.Graph()
    g.add_nodes_from(range(1, n + 1))
    for a, b, w in lines:
        if not keep(w):
            continue
        if g.has_edge(a, b):
            g[a][b]["weight"] += value(w)
        else:
            g.add_edge(a, b, weight=value(w))
    return g


def parts_of(p):
    classes = {}
    for v, c in enumerate(p, start=1):
        classes.setdefault("missing" if c >= MISSING else c, set()).add(v)
    return list(classes.values())


def modularity(g, p, gamma):
    if g.size(weight="weight") == 0:
        return 0.0
    return nx.community.modularity(g, parts_of(p), weight="weight", resolution=gamma)


def check_quality(nets):
    for i, net in enumerate(nets):
        n, lines = net["vertices"], net["lines"]
        for k, part in enumerate(net["partitions"]):
            name = "network %d partition %d" % (i + 1, k)
            p, gamma = part["p"], part["gamma"]
            if net["signed"]:
                pos = summed_graph(n, lines, lambda w: w > 0)
                neg = summed_graph(n, lines, lambda w: w <= 0, lambda w: -w)
                if pos.size(weight="weight") == 0 or neg.size(weight="weight") == 0:
                    expected = 0.0
                else:
                    alpha = part["alpha"]
                    expected = (1 - alpha) * modularity(pos, p, gamma) - alpha * modularity(neg, p, gamma)
            else:
                expected = modularity(summed_graph(n, lines), p, gamma)
                if len(set(p)) == 1:
                    check(abs(part["q"] - (1 - gamma)) < 1e-12, "%s: all in one gives %r" % (name, part["q"]))
            check(abs(part["q"] - expected) < 1e-12, "%s: ours %r, expected %r" % (name, part["q"], expected))


def read_graph(path):
    with open(path) as f:
        n = int(f.readline())
        lines = [(int(a), int(b), float(w)) for a, b, w in (line.split() for line in f)]
    return n, lines


def vos_quality(n, lines, p, gamma):
    s = [0.0] * (n + 1)
    for a, b, w in lines:
        s[a] += abs(w)
        s[b] += abs(w)
    M = sum(abs(w) for _, _, w in lines)
    inner = total = 0.0
    for a, b, w in lines:
        x = abs(w) / (s[a] * s[b]) if s[a] * s[b] else 0.0
        total += x
        if p[a - 1] == p[b - 1]:
            inner += x
    size = {}
    for c in p:
        size[c] = size.get(c, 0) + 1
    return (2 * inner - gamma * sum(k * (k - 1) for k in size.values()) / (2 * M)) / (2 * total)


def adjusted_rand(a, b):
    def pairs(k):
        return k * (k - 1) / 2
    table = {}
    for x, y in zip(a, b):
        table[(x, y)] = table.get((x, y), 0) + 1
    rows, cols = {}, {}
    for (x, y), k in table.items():
        rows[x] = rows.get(x, 0) + k
        cols[y] = cols.get(y, 0) + k
    index = sum(pairs(k) for k in table.values())
    sr, sc = sum(pairs(k) for k in rows.values()), sum(pairs(k) for k in cols.values())
    expected = sr * sc / pairs(len(a))
    return (index - expected) / ((sr + sc) / 2 - expected)


def check_detected(runs, graphs, planted, igraph_q):
    for run in runs:
        path, method, p = run["file"], run["method"], run["p"]
        n, lines = graphs[path]
        name = "%s on %s" % (method, os.path.basename(path))
        check(sorted(set(p)) == list(range(1, run["clusters"] + 1)), name + ": clusters not 1..NC")
        firsts = []
        for c in p:
            if c not in firsts:
                firsts.append(c)
        check(firsts == sorted(firsts), name + ": clusters not numbered by first occurrence")
        if method == "vos":
            expected = vos_quality(n, lines, p, 1.0)
            check(abs(run["q"] - expected) < 1e-12, "%s: VOS quality %r, expected %r" % (name, run["q"], expected))
            continue
        expected = modularity(summed_graph(n, lines), p, 1.0)
        check(abs(run["q"] - expected) < 1e-12, "%s: Q %r, networkx %r" % (name, run["q"], expected))
        if "karate" in path:
            check(run["q"] >= 0.418, "%s: Q %r below 0.418" % (name, run["q"]))
        else:
            ari = adjusted_rand(p, planted)
            check(ari > 0.9, "%s: adjusted Rand index %r" % (name, ari))
            check(run["q"] >= igraph_q - 0.005, "%s: Q %r, igraph %r" % (name, run["q"], igraph_q))


def main():
    driver = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        graphs = {}

        def write(name, g):
            path = os.path.join(tmp, name)
            index = {v: i + 1 for i, v in enumerate(g.nodes())}
            lines = [(index[a], index[b], float(d.get("weight", 1))) for a, b, d in g.edges(data=True)]
            with open(path, "w") as f:
                f.write("%d\n" % g.number_of_nodes())
                f.writelines("%d %d %r\n" % line for line in lines)
            graphs[path] = (g.number_of_nodes(), lines)
            return path

        karate = nx.Graph(nx.karate_club_graph().edges())
        for a, b in karate.edges():
            karate[a][b]["weight"] = 1.0
        planted = nx.planted_partition_graph(10, 100, 0.1, 0.005, seed=20261213)
        paths = [write("karate.txt", karate), write("planted.txt", planted)]
        groups = [v // 100 for v in planted.nodes()]
        ig = igraph.Graph(n=planted.number_of_nodes(), edges=list(planted.edges()))
        random.seed(1)
        igraph_q = ig.community_multilevel().modularity

        out = os.path.join(tmp, "out.json")
        subprocess.run([driver, out] + paths, check=True)
        with open(out) as f:
            data = json.load(f)
    check_quality(data["quality"])
    check_detected(data["detected"], graphs, groups, igraph_q)
    for message in failures[:30]:
        print(message)
    print("%d mismatches" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
