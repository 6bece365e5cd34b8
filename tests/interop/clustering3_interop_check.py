#!/usr/bin/python3
"""Checks the partition-based routines against networkx, igraph and scipy.

usage: clustering3_interop_check.py DRIVER

DRIVER is clustering3_interop_driver; it writes random networks with what our routines
found:
  bowtie      the classes built from networkx's strongly_connected_components, descendants,
              ancestors and weakly_connected_components (LSSC, IN, OUT, TUBES, TENDRILS)
  kcore       the recursive degree reduction (All) keeps networkx's k_core
  incore      In and Out: igraph's coreness(mode) >= k
  fragments   networkx GraphMatcher: subgraph_isomorphisms_iter (induced) and
              subgraph_monomorphisms_iter (not induced); mappings, distinct vertex sets and
              per-vertex counts
  dissimilarities  d2 and d3 are scipy's jaccard and dice of the neighbour indicators after
              the exchange of u and v
  matchings   3000 configuration models of degrees 1,1,1,1 reach the three matchings
              uniformly (scipy chisquare, p > 0.001)
  regexp      the labels in class 1 of each regular-expression partition are the lines
              pcre2grep (UTF-8) prints of the labels written one a line
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without the tools.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import networkx as nx
    from networkx.algorithms import isomorphism
    import igraph
    import numpy as np
    from scipy.spatial import distance
    from scipy.stats import chisquare
except ImportError:
    sys.exit(77)
if shutil.which("pcre2grep") is None:
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def bowtie(n, arcs):
    g = nx.DiGraph()
    g.add_nodes_from(range(1, n + 1))
    g.add_edges_from(arcs)
    comps = list(nx.strongly_connected_components(g))
    best = max(len(c) for c in comps)
    # the first component of the largest size in our numbering: the one completing first
    # is not what networkx lists first, so the largest must be unique for the check
    largest = [c for c in comps if len(c) == best]
    if len(largest) > 1:
        return None
    lssc = largest[0]
    part = {v: 0 for v in g}
    for v in lssc:
        part[v] = 1
    into = set()
    for v in lssc:
        into |= nx.ancestors(g, v)
    into -= lssc
    out = set()
    for v in lssc:
        out |= nx.descendants(g, v)
    out -= lssc
    for v in into:
        part[v] = 2
    for v in out:
        part[v] = 3
    rest = {v for v in g if part[v] == 0}
    from_in = set()
    for v in into:
        from_in |= {w for w in nx.descendants(g.subgraph(rest | {v}), v)}
    to_out = set()
    for v in out:
        to_out |= {w for w in nx.ancestors(g.subgraph(rest | {v}), v)}
    for v in rest:
        if v in to_out:
            part[v] = 4 if v in from_in else 5
    root = min(lssc)
    weak = next(c for c in nx.weakly_connected_components(g) if root in c)
    for v in rest:
        if part[v] == 0 and v in weak:
            part[v] = 5
    return [part[v] for v in range(1, n + 1)]


def main():
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "c3.json")
        subprocess.run([sys.argv[1], path], check=True)
        with open(path) as f:
            data = json.load(f)
    for index, case in enumerate(data["cases"]):
        n, un = case["n"], case["un"]
        expected = bowtie(n, [tuple(a) for a in case["arcs"]])
        if expected is not None:
            check(case["bowtie"] == expected, "case %d bowtie %s != %s" % (index, case["bowtie"], expected))
        u = nx.Graph()
        u.add_nodes_from(range(1, un + 1))
        u.add_edges_from(tuple(e) for e in case["edges"])
        for k, classes in case["kcore"].items():
            core = set(nx.k_core(u, int(k)).nodes())
            check(classes == [1 if v in core else 0 for v in range(1, un + 1)], "case %d k_core %s" % (index, k))
        d = igraph.Graph(n=n + 1, edges=[tuple(a) for a in case["arcs"]], directed=True)
        for key, mode in (("incore", "in"), ("outcore", "out")):
            coreness = d.coreness(mode=mode)
            for k, classes in case[key].items():
                want = [1 if coreness[v] >= int(k) else 0 for v in range(1, n + 1)]
                check(classes == want, "case %d %s %s" % (index, key, k))
        for f in case["fragments"]:
            frag = nx.path_graph(f["size"]) if f["path"] else nx.cycle_graph(f["size"])
            matcher = isomorphism.GraphMatcher(u, frag)
            maps = list(matcher.subgraph_isomorphisms_iter() if f["induced"] else matcher.subgraph_monomorphisms_iter())
            sets = {frozenset(m.keys()) for m in maps}
            per = [0] * (un + 1)
            for s in (sets if f["once"] else [frozenset(m.keys()) for m in maps]):
                for v in s:
                    per[v] += 1
            want = len(sets) if f["once"] else len(maps)
            check(f["count"] == want, "case %d fragment %s count %d != %d" % (index, f, f["count"], want))
            check(f["perVertex"] == per[1:], "case %d fragment per vertex" % index)
        for measure, a, b, value in case["dissimilarities"]:
            na = set(u[a])
            nb = {a if w == b else b if w == a else w for w in u[b]}
            if not na and not nb:
                continue
            x = np.array([v in na for v in range(1, un + 1)])
            y = np.array([v in nb for v in range(1, un + 1)])
            want = distance.jaccard(x, y) if measure == 2 else distance.dice(x, y)
            check(abs(value - want) < 1e-9, "case %d d%d(%d,%d) %f != %f" % (index, measure, a, b, value, want))
    counts = data["matchings"]
    check(len(counts) == 3 and chisquare(counts).pvalue > 0.001, "matchings %s" % counts)
    regexp = data["regexp"]
    with tempfile.TemporaryDirectory() as scratch:
        labels = os.path.join(scratch, "labels.txt")
        with open(labels, "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(label + "\n" for label in regexp["labels"]))
        for p in regexp["patterns"]:
            run = subprocess.run(["pcre2grep", "-u", "-n", "-e", p["pattern"], labels],
                                 capture_output=True, text=True, encoding="utf-8")
            check(run.returncode in (0, 1), "pcre2grep %r: %s" % (p["pattern"], run.stderr))
            lines = {int(line.split(":", 1)[0]) for line in run.stdout.splitlines()}
            want = [1 if v in lines else 0 for v in range(1, len(regexp["labels"]) + 1)]
            check(p["classes"] == want, "regexp %r: %s != pcre2grep %s" % (p["pattern"], p["classes"], want))
    for f in failures[:20]:
        print(f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
