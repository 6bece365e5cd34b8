#!/usr/bin/python3
"""Checks our triadic census, brokerage roles, geodesics, ring counts, Pathfinder and degree
assortativity against networkx and against brute force written from their definitions.

usage: census_interop_check.py DRIVER

DRIVER is census_interop_driver; it writes random networks (lines in network-ring order as
[from, to, edge, value, relation]) with our results. The network is read as a relation for
the census: x -> y when a line runs from x to y, an edge both ways, loops and repeats
dropped.
  census       networkx.triadic_census of that relation, all 16 counts, and its arcs
  brokerage    every two-step path x -> b -> y with x and y unjoined, by the classes of
               x, b and y (coordinator, itinerant, representative, gatekeeper, liaison)
  geodesics    x linked to y when the values from x to y sum to other than 0; lengths by
               single_source_shortest_path_length, counts by all_shortest_paths; the
               diagonal from the shortest way back into the source
  rings3       Undirected: common neighbours per edge and the sum of nx.triangles; Cyclic:
               the 3-cycles of simple_cycles; Shortcuts, Transitive, All: brute force
  rings4       Cyclic: the 4-cycles of simple_cycles; Undirected and All: the 4-cycles of the
               graph with directions ignored (simple_cycles of both directions, halved);
               Diamond, Genealogical, Transitive, Shortcuts: brute force
  pathfinder   r = 1: a line stays when its value equals dijkstra_path_length between its
               ends; r = Inf: when it equals the largest value on the path between its ends
               in minimum_spanning_tree; other r: a brute-force Floyd
  assortativity  degree_assortativity_coefficient for out/in x out/in
Where several lines join a pair the ring counts credit the first by relation number, then
the latest in the network ring. Exit code 0 when every check passed, 1 on a mismatch, 77
(skipped) without networkx.
"""
import collections
import itertools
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
TYPES = ["003", "012", "102", "021D", "021U", "021C", "111D", "111U", "030T", "030C", "201",
         "120D", "120U", "120C", "210", "300"]
MISSING = 999999999


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def relation(case):
    g = nx.DiGraph()
    g.add_nodes_from(range(1, case["n"] + 1))
    for u, v, edge, _, _ in case["lines"]:
        if u == v:
            continue
        g.add_edge(u, v)
        if edge:
            g.add_edge(v, u)
    return g


def check_census(case, name):
    g = relation(case)
    census = nx.triadic_census(g)
    check([census[t] for t in TYPES] == case["counts"], f"{name}: census {case['counts']} "
          f"against {[census[t] for t in TYPES]}")
    check(case["arcs"] == g.number_of_edges(), f"{name}: arcs")


def check_brokerage(case, name):
    g = relation(case)
    p = [None] + case["partition"]
    roles = [[0] * case["n"] for _ in range(5)]
    for b in g.nodes:
        for x in g.predecessors(b):
            for y in g.successors(b):
                if x == y or g.has_edge(x, y) or g.has_edge(y, x):
                    continue
                if p[x] == p[b] == p[y]:
                    role = 0
                elif p[x] == p[y]:
                    role = 1
                elif p[b] == p[x]:
                    role = 2
                elif p[b] == p[y]:
                    role = 3
                else:
                    role = 4
                roles[role][b - 1] += 1
    check(roles == case["roles"], f"{name}: brokerage roles differ")


def check_geodesics(case, name):
    n = case["n"]
    sums = collections.defaultdict(float)
    for u, v, edge, value, _ in case["lines"]:
        sums[(u, v)] += value
        if edge:
            sums[(v, u)] += value
    linked = nx.DiGraph()
    linked.add_nodes_from(range(1, n + 1))
    loops = set()
    for (u, v), s in sums.items():
        if s != 0:
            if u == v:
                loops.add(u)
            else:
                linked.add_edge(u, v)
    for i in range(1, n + 1):
        dist = nx.single_source_shortest_path_length(linked, i)
        paths = {j: len(list(nx.all_shortest_paths(linked, i, j))) for j in dist if j != i}
        paths[i] = 1
        for j in range(1, n + 1):
            length, count = case["length"][i - 1][j - 1], case["count"][i - 1][j - 1]
            if j == i:
                if i in loops:
                    want = (1, 1)
                else:
                    back = [dist[p] + 1 for p in linked.predecessors(i) if p in dist]
                    best = min(back) if back else MISSING
                    want = (best, sum(paths[p] for p in linked.predecessors(i)
                                      if p in dist and dist[p] + 1 == best) if back else 0)
            else:
                want = (dist[j], paths[j]) if j in dist else (MISSING, 0)
            check((length, count) == want, f"{name}: ({i}, {j}) is {(length, count)}, want {want}")


def first_lines(case):
    """The first line of each pair: by relation number, then the latest in the ring."""
    first = {}
    for k, (u, v, edge, _, rel) in enumerate(case["lines"]):
        keys = [("arc", u, v)] + ([("arc", v, u)] if edge else []) + [("any", min(u, v), max(u, v))]
        for key in keys:
            if key not in first or (rel, -k) < (case["lines"][first[key]][4], -first[key]):
                first[key] = k
    return first


def simple_cycles_of_length(g, length):
    try:
        cycles = nx.simple_cycles(g, length_bound=length)
    except TypeError:
        cycles = nx.simple_cycles(g)
    return [c for c in cycles if len(c) == length]


def undirected_cycles(case, length):
    """The cycles of the graph with directions ignored, each once, as vertex lists."""
    g = relation(case)
    both = nx.DiGraph(g.to_undirected())
    seen = set()
    out = []
    for c in simple_cycles_of_length(both, length):
        key = frozenset(zip(c, c[1:] + c[:1])) | frozenset(zip(c[1:] + c[:1], c))
        if key not in seen:
            seen.add(key)
            out.append(c)
    return out


def check_rings3(case, name):
    kind, lines = case["kind"], case["lines"]
    g = relation(case)
    first = first_lines(case)
    values = [0] * len(lines)
    arc = lambda x, y: g.has_edge(x, y)
    for k, (x, y, _, _, _) in enumerate(lines):
        if x == y:
            continue
        for z in g.nodes:
            if z in (x, y):
                continue
            if kind in (1, 2, 4) and arc(x, z) and arc(z, y):
                values[k] += 1
                if kind != 1:
                    values[first[("arc", x, z)]] += 1
                    values[first[("arc", z, y)]] += 1
            if kind in (3, 4) and arc(z, x) and arc(y, z):
                values[k] += 1
            if kind == 5 and arc(x, z) and arc(y, z):
                values[k] += 1
    check(values == case["values"], f"{name}: brute force {values}, ours {case['values']}")
    if not case["simple"]:
        return
    if kind == 5:
        u = g.to_undirected()
        common = [0 if x == y else len(list(nx.common_neighbors(u, x, y))) for x, y, _, _, _ in lines]
        check(common == case["values"], f"{name}: common neighbours differ")
        check(sum(case["values"]) == sum(nx.triangles(u).values()),
              f"{name}: triangles {sum(nx.triangles(u).values()) // 3}, ours {sum(case['values']) / 3}")
    if kind == 3:
        through = collections.Counter()
        for c in simple_cycles_of_length(g, 3):
            for e in zip(c, c[1:] + c[:1]):
                through[e] += 1
        want = [0 if x == y else through[(x, y)] for x, y, _, _, _ in lines]
        check(want == case["values"], f"{name}: cyclic triangles {want}, ours {case['values']}")


def check_rings4(case, name):
    kind, lines = case["kind"], case["lines"]
    g = relation(case)
    first = first_lines(case)
    values = [0] * len(lines)
    rings = 0
    arc = lambda x, y: g.has_edge(x, y)
    joined = lambda x, y: g.has_edge(x, y) or g.has_edge(y, x)
    for i, a, c, b in itertools.permutations(g.nodes, 4):
        credit = []
        if kind == 1 and i < min(a, b, c) and arc(i, a) and arc(a, c) and arc(c, b) and arc(b, i):
            credit = [("arc", i, a), ("arc", a, c), ("arc", c, b), ("arc", b, i)]
        elif kind == 2 and a < b and arc(i, a) and arc(i, b) and arc(a, c) and arc(b, c):
            credit = [("arc", i, a), ("arc", i, b), ("arc", a, c), ("arc", b, c)]
        elif kind == 3 and a < b and i < c and arc(i, a) and arc(i, b) and arc(c, a) and arc(c, b):
            credit = [("arc", i, a), ("arc", i, b), ("arc", c, a), ("arc", c, b)]
        elif kind in (4, 6) and arc(i, a) and arc(a, c) and arc(c, b) and arc(i, b):
            credit = [("arc", i, a), ("arc", a, c), ("arc", c, b), ("arc", i, b)] if kind == 4 \
                else [("arc", i, b)]
        elif kind in (5, 7) and i < min(a, b, c) and a < b and joined(i, a) and joined(a, c) \
                and joined(c, b) and joined(b, i):
            credit = [("any", min(x, y), max(x, y)) for x, y in ((i, a), (a, c), (c, b), (b, i))]
        if credit:
            rings += 1
            for key in credit:
                values[first[key]] += 1
    check(values == case["values"] and rings == case["rings"],
          f"{name}: brute force {rings} rings {values}, ours {case['rings']} {case['values']}")
    if not case["simple"] or kind not in (1, 5, 7):
        return
    through = collections.Counter()
    cycles = simple_cycles_of_length(g, 4) if kind == 1 else undirected_cycles(case, 4)
    for c in cycles:
        for x, y in zip(c, c[1:] + c[:1]):
            through[("arc", x, y) if kind == 1 else ("any", min(x, y), max(x, y))] += 1
    want = [0] * len(lines)
    for key, count in through.items():
        want[first[key]] += count
    check(len(cycles) == case["rings"] and want == case["values"],
          f"{name}: simple_cycles {len(cycles)} {want}, ours {case['rings']} {case['values']}")


def combine(r, a, b):
    if r == 0:
        return max(a, b)
    if r == 1:
        return a + b
    if r == 2:
        return math.sqrt(a * a + b * b)
    hi, lo = max(a, b), min(a, b)
    return hi if hi <= 0 else hi * math.pow(1 + math.pow(lo / hi, r), 1 / r)


def check_pathfinder(case, name):
    n, r, lines = case["n"], case["r"], case["lines"]
    undirected = all(edge for _, _, edge, _, _ in lines)
    inf = 999999999999999.9
    d = [[inf] * (n + 1) for _ in range(n + 1)]
    for u, v, edge, value, _ in lines:
        d[u][v] = min(d[u][v], value)
        if edge:
            d[v][u] = min(d[v][u], value)
    for k in range(1, n + 1):
        for i in range(1, n + 1):
            for j in range(i if undirected else 1, n + 1):
                d[i][j] = min(d[i][j], combine(r, d[i][k], d[k][j]))
                if undirected:
                    d[j][i] = d[i][j]
        d[k][k] = 0
    floyd = [1 if value == d[u][v] else 0 for u, v, _, value, _ in lines]
    check(floyd == case["keep"], f"{name}: Floyd keeps {floyd}, ours {case['keep']}")
    g = nx.Graph() if undirected else nx.DiGraph()
    g.add_nodes_from(range(1, n + 1))
    for u, v, _, value, _ in lines:
        if u != v:
            g.add_edge(u, v, weight=value)
    if r == 1:
        want = [int(u != v and value == nx.dijkstra_path_length(g, u, v)) for u, v, _, value, _ in lines]
        check(want == case["keep"], f"{name}: Dijkstra keeps {want}, ours {case['keep']}")
    if r == 0 and undirected:
        tree = nx.minimum_spanning_tree(g)
        want = []
        for u, v, _, value, _ in lines:
            path = nx.shortest_path(tree, u, v) if u != v else None
            largest = max(tree[x][y]["weight"] for x, y in zip(path, path[1:])) if path else None
            want.append(int(u != v and value == largest))
        check(want == case["keep"], f"{name}: spanning-tree minimax keeps {want}, ours {case['keep']}")


def check_assortativity(case, name):
    g = relation(case)
    for mode, ours in enumerate(case["r"]):
        x = "out" if mode & 2 else "in"
        y = "out" if mode & 1 else "in"
        with_nx = nx.degree_assortativity_coefficient(g, x=x, y=y)
        if ours is None:
            check(math.isnan(with_nx), f"{name} {x}-{y}: ours cannot be computed, networkx {with_nx}")
        else:
            check(abs(ours - with_nx) < 1e-9, f"{name} {x}-{y}: ours {ours}, networkx {with_nx}")


CHECKS = {"census": check_census, "brokerage": check_brokerage, "geodesics": check_geodesics,
          "rings3": check_rings3, "rings4": check_rings4, "pathfinder": check_pathfinder,
          "assortativity": check_assortativity}


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if nx is None:
        print("networkx is not installed: skipped")
        return 77
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "census.json")
        subprocess.run([sys.argv[1], path], check=True)
        import json
        with open(path, encoding="utf-8") as f:
            cases = json.load(f)
    seen = collections.Counter()
    import warnings
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)  # networkx's 0/0 of no variance
        for case in cases:
            seen[case["test"]] += 1
            CHECKS[case["test"]](case, f"{case['test']} {seen[case['test']]}")
    check(all(seen[t] >= 8 for t in CHECKS), f"too few cases: {dict(seen)}")
    for failure in failures[:40]:
        print(failure)
    print(f"{sum(seen.values())} cases {dict(seen)}: "
          f"{'ok' if not failures else str(len(failures)) + ' mismatches'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
