#!/usr/bin/python3
"""Checks hierarchical clustering, the relational constraint clustering, the tree reduction,
the network of a hierarchy, the symmetric-acyclic decomposition and the dendrograms.

usage: clustering2_interop_check.py DRIVER

DRIVER is clustering2_interop_driver; it writes random networks with what our routines
found:
  complete    complete networks with distinct dissimilarities: the sorted merge heights and
              the cophenetic dissimilarities of R's hclust single, complete, average,
              ward.D (Ward) and ward.D2 squared (Ward^2), of cluster::agnes flexible
              (0.625, 0.625, -0.25, 0) for the General default, and of scipy's linkage
              single, complete and average; the relational constraint clustering (Tolerant)
              gives the single, complete and average heights
  sparse      merges of the constraint clustering = vertices - components (networkx); the
              core of the reduction = networkx k_core(G, 2); the network of the reduction's
              tree is an arborescence; the decomposition's final network is acyclic (its
              loops aside)
  eps         every dendrogram renders with Ghostscript's bbox device inside its
              BoundingBox
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) without the tools.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import networkx as nx
    import numpy as np
    from scipy.cluster.hierarchy import linkage, cophenet
except ImportError:
    sys.exit(77)

RSCRIPT = shutil.which("Rscript")
GS = shutil.which("gs")
if not RSCRIPT or not GS:
    sys.exit(77)
if subprocess.run([RSCRIPT, "-e", "library(cluster)"], capture_output=True).returncode != 0:
    sys.exit(77)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def close(a, b, what):
    a, b = np.asarray(a, float), np.asarray(b, float)
    return check(a.shape == b.shape and np.allclose(a, b, rtol=1e-9, atol=1e-9),
                 f"{what}: ours {a.tolist()[:8]}... theirs {b.tolist()[:8]}...")


R_SCRIPT = r"""
args <- commandArgs(trailingOnly = TRUE)
d <- scan(args[1], quiet = TRUE)
n <- as.integer(args[2])
m <- matrix(0, n, n)
m[lower.tri(m)] <- d
D <- as.dist(m)
out <- function(h, c) cat(sprintf("%.17g", sort(h)), "\n", sprintf("%.17g", as.vector(c)), "\n")
for (method in c("single", "complete", "average", "ward.D", "ward.D2")) {
  h <- hclust(D, method = method)
  out(h$height, cophenetic(h))
}
library(cluster)
a <- agnes(D, diss = TRUE, method = "flexible", par.method = c(0.625, 0.625, -0.25, 0))
h <- as.hclust(a)
out(h$height, cophenetic(h))
"""


def r_results(d, n, work):
    data = os.path.join(work, "d.txt")
    script = os.path.join(work, "h.R")
    # R's lower triangle is filled column by column: (2,1), (3,1), ..., the order of
    # scipy's condensed form.
    with open(data, "w") as f:
        f.write(" ".join(repr(x) for x in d))
    with open(script, "w") as f:
        f.write(R_SCRIPT)
    run = subprocess.run([RSCRIPT, script, data, str(n)], capture_output=True, text=True)
    if not check(run.returncode == 0, f"R failed: {run.stderr[-400:]}"):
        return None
    rows = [list(map(float, line.split())) for line in run.stdout.strip().split("\n")]
    return [(rows[2 * k], rows[2 * k + 1]) for k in range(6)]


def check_complete(case, work):
    n, d = case["n"], case["d"]
    r = r_results(d, n, work)
    if r is None:
        return
    single, complete, average, ward_d, ward_d2, flexible = r
    ours = {m: case[f"m{m}"] for m in range(1, 7)}
    for m, (name, (h, coph)) in {2: ("single", single), 3: ("complete", complete),
                                  4: ("average", average), 5: ("ward.D", ward_d),
                                  1: ("agnes flexible", flexible)}.items():
        close(sorted(ours[m]["heights"]), h, f"n={n} {name} heights")
        close(ours[m]["cophenetic"], coph, f"n={n} {name} cophenetic")
    h2, coph2 = ward_d2
    close(sorted(ours[6]["heights"]), np.square(h2), f"n={n} ward.D2 squared heights")
    close(ours[6]["cophenetic"], np.square(coph2), f"n={n} ward.D2 squared cophenetic")
    for m, method in {2: "single", 3: "complete", 4: "average"}.items():
        z = linkage(np.asarray(d), method=method)
        close(sorted(ours[m]["heights"]), sorted(z[:, 2]), f"n={n} scipy {method} heights")
        close(ours[m]["cophenetic"], cophenet(z), f"n={n} scipy {method} cophenetic")
    for l, theirs in {1: single[0], 2: complete[0], 3: average[0]}.items():
        close(sorted(case[f"constraint{l}"]), theirs, f"n={n} constraint {l} heights")


def check_sparse(case, k):
    n = case["n"]
    g = nx.Graph()
    g.add_nodes_from(range(1, n + 1))
    g.add_edges_from(case["lines"])
    components = nx.number_connected_components(g)
    for l in (1, 2, 3):
        check(case[f"merges{l}"] == n - components,
              f"sparse {k}: linkage {l} made {case[f'merges{l}']} merges, want {n - components}")
    check(sorted(case["core"]) == sorted(nx.k_core(g, 2).nodes()),
          f"sparse {k}: core {case['core']} is not networkx's 2-core")
    t = nx.DiGraph()
    t.add_nodes_from(range(1, case["treeNetwork"]["n"] + 1))
    t.add_edges_from(case["treeNetwork"]["lines"])
    check(nx.is_arborescence(t), f"sparse {k}: the network of the tree is no arborescence")
    dec = case["decomposition"]
    a = nx.DiGraph()
    a.add_nodes_from(range(1, dec["n"] + 1))
    a.add_edges_from((u, v) for u, v in dec["lines"] if u != v)
    check(nx.is_directed_acyclic_graph(a), f"sparse {k}: the decomposition left a cycle")


def check_eps(path):
    run = subprocess.run([GS, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", path],
                         capture_output=True, text=True)
    output = run.stdout + run.stderr
    if not check(run.returncode == 0 and "Error" not in output, f"{path}: gs {output.strip()}"):
        return
    with open(path, encoding="latin-1") as f:
        declared = re.search(r"^%%BoundingBox: (\S+) (\S+) (\S+) (\S+)$", f.read(), re.M)
    drawn = re.search(r"%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+)", output)
    if check(declared and drawn, f"{path}: no bounding box in {output.strip()!r}"):
        dd = [float(x) for x in declared.groups()]
        b = [float(x) for x in drawn.groups()]
        check(b[0] >= dd[0] and b[1] >= dd[1] and b[2] <= dd[2] and b[3] <= dd[3] and b[2] > b[0],
              f"{path}: drawing {b} outside the bounding box {dd}")


def main():
    driver = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([driver, work], capture_output=True, text=True)
        if run.returncode != 0:
            print(f"driver failed: {run.stderr}")
            return 1
        with open(os.path.join(work, "results.json")) as f:
            results = json.load(f)
        for case in results["complete"]:
            check_complete(case, work)
        for k, case in enumerate(results["sparse"]):
            check_sparse(case, k)
        for path in results["eps"]:
            check_eps(path)
    for f in failures:
        print(f)
    print(f"{len(results['complete'])} complete networks, {len(results['sparse'])} sparse ones, "
          f"{len(results['eps'])} dendrograms; {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
