#!/usr/bin/python3
"""Checks the foreign formats we write and read against outside tools.

usage: check_foreign_interop.py DRIVER

DRIVER is foreign_interop_driver. "DRIVER write DIR" writes GraphML (NAME.xml), UCINET DL
(NAME.dat) and dendrograms (labels.eps, numbers.eps), with NAME.json holding each network
as it was in memory; "DRIVER read FILE" reads a network file and prints it as JSON.

  xmllint      every GraphML file is well-formed (labels hold < & " ', a character outside
               the Basic Multilingual Plane and "--").
  networkx     read_graphml gives the vertices, labels, directions, lines, weights and
               relation numbers (and coordinates of the complete form). It raises on
               directed="false" in a directed graph, so mixed networks are left to igraph;
               it applies no <default>: a line without weight has none (1 is meant).
  igraph       Read_GraphML as networkx (it applies the defaults; every line of a mixed
               network takes the graph's direction). Read_DL on the DL files, when the
               installed reader understands their layout: igraph 0.10 expects "DL N=n" on
               the first line, no label sections and 0/1 cells only, and is then skipped
               with a note.
  Ghostscript  each dendrogram renders with the bbox device without an error, the drawing
               inside the declared bounding box (labels hold \\ ( ) and a non-ASCII letter).
  RDKit        molfiles of several molecules (title line "NAME.mol", explicit hydrogens,
               charges as "M  CHG" lines, more than 99 atoms) read with the same atoms,
               elements, coordinates and bonds.
  OpenBabel    the same for molfiles written by obabel (compared with RDKit's reading of
               the file when RDKit is there, else with the atom and bond blocks).
Exit code 0 when every check passed, 1 on a mismatch, 77 (skipped) when no tool is there.
"""
import collections
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import networkx
except ImportError:
    networkx = None
try:
    import igraph
except ImportError:
    igraph = None
try:
    from rdkit import Chem
    from rdkit.Chem import AllChem
    from rdkit import RDLogger
    RDLogger.DisableLog("rdApp.*")
except ImportError:
    Chem = None

XMLLINT = shutil.which("xmllint")
GS = shutil.which("gs")
OBABEL = shutil.which("obabel")

GRAPHML = ["arcs", "edges", "mixed", "complete", "completeedges"]
DL = ["dlarcs", "dledges"]
# SMILES of the molecules: charges, rings, a double bond, more than 99 atoms with hydrogens.
MOLECULES = {
    "ethanol": "CCO",
    "salt": "C[NH3+].[O-]C(=O)c1ccccc1",
    "chain": "C" * 33,
    "caffeine": "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def close(a, b, tolerance):
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=tolerance)


def graphml_value(value):
    """A line value as the GraphML file holds it: integral or 7 decimals."""
    a = abs(value)
    return value if a - math.trunc(a) < 1e-7 else round(value, 7)


def same_lines(name, tool, want, have, directed):
    """Compares lists of (from, to, value, relation) as multisets."""
    def key(item):
        a, b = item[0], item[1]
        if not directed and a > b:
            a, b = b, a
        return (a, b, round(item[2], 6), item[3])
    check(sorted(map(key, want)) == sorted(map(key, have)),
          f"{name} ({tool}): lines {sorted(map(key, have))} instead of {sorted(map(key, want))}")


def expected_lines(expect):
    return [(l["from"], l["to"], graphml_value(l["value"]), l["relation"]) for l in expect["lines"]]


def is_directed(expect):
    arcs = sum(1 for l in expect["lines"] if not l["edge"])
    return arcs >= len(expect["lines"]) - arcs


# ---------------------------------------------------------------- GraphML

def check_xmllint(name, expect):
    result = subprocess.run([XMLLINT, "--noout", expect["file"]], capture_output=True, text=True)
    check(result.returncode == 0 and not result.stderr,
          f"{name} (xmllint): {result.returncode} {result.stderr.strip()}")
    with open(expect["file"], "rb") as f:
        check(all(b < 128 for b in f.read()), f"{name}: the file is not pure ASCII")


def check_networkx(name, expect):
    graph = networkx.read_graphml(expect["file"])
    directed = is_directed(expect)
    check(graph.is_directed() == directed, f"{name} (networkx): directed is {graph.is_directed()}")
    vertices = expect["vertices"]
    check(sorted(graph.nodes) == sorted(f"v{k}" for k in range(1, len(vertices) + 1)),
          f"{name} (networkx): vertices {sorted(graph.nodes)}")
    complete = expect["code"] == 9
    for k, v in enumerate(vertices, start=1):
        data = graph.nodes.get(f"v{k}", {})
        check(data.get("Label", f"v{k}") == v["label"],
              f"{name} (networkx): label of v{k} is {data.get('Label')!r}, not {v['label']!r}")
        if complete:
            check(close(data.get("x coordinate", math.nan), v["x"], 1e-7)
                  and close(data.get("y coordinate", math.nan), v["y"], 1e-7)
                  and close(data.get("z coordinate", math.nan), v["z"], 1e-7),
                  f"{name} (networkx): coordinates of v{k}: {data}")
    have = [(int(a[1:]), int(b[1:]), d.get("Weight", 1.0), d.get("Relation number", 1))
            for a, b, d in graph.edges(data=True)]
    same_lines(name, "networkx", expected_lines(expect), have, directed)


def check_igraph_graphml(name, expect):
    graph = igraph.Graph.Read_GraphML(expect["file"])
    directed = is_directed(expect)
    check(graph.is_directed() == directed, f"{name} (igraph): directed is {graph.is_directed()}")
    vertices = expect["vertices"]
    if not check(graph.vcount() == len(vertices), f"{name} (igraph): {graph.vcount()} vertices"):
        return
    for k, v in enumerate(vertices):
        data = graph.vs[k].attributes()
        check(data.get("id") == f"v{k + 1}", f"{name} (igraph): vertex {k + 1} is {data.get('id')}")
        label = data.get("Label")
        check(label == v["label"] or (label == "NoLabel" and v["label"] == f"v{k + 1}"),
              f"{name} (igraph): label of vertex {k + 1} is {label!r}, not {v['label']!r}")
    have = [(e.source + 1, e.target + 1, e.attributes().get("Weight", 1.0),
             int(e.attributes().get("Relation number") or 1)) for e in graph.es]
    want = expected_lines(expect)
    if any(l["edge"] for l in expect["lines"]) and not all(l["edge"] for l in expect["lines"]):
        # igraph gives every line the graph's direction: compare the ends as pairs.
        directed = False
    same_lines(name, "igraph", want, have, directed)


# ---------------------------------------------------------------- UCINET DL

def igraph_reads_our_dl(directory):
    """True when the installed DL reader accepts the layout of our files."""
    probe = os.path.join(directory, "probe.dat")
    with open(probe, "w", encoding="ascii") as f:
        f.write('DL\nN=2 NM=1\nFORMAT = FULLMATRIX DIAGONAL PRESENT\nROW LABELS:\n"a"\n"b"\n'
                'COLUMN LABELS:\n"a"\n"b"\nLEVEL LABELS:\n"Network"\nDATA:\n'
                '          0.000          2.500\n          1.000          0.000\n')
    try:
        igraph.Graph.Read_DL(probe)
        return True
    except Exception:
        return False


def check_igraph_dl(name, expect):
    graph = igraph.Graph.Read_DL(expect["file"])
    vertices = expect["vertices"]
    if not check(graph.vcount() == len(vertices), f"{name} (igraph DL): {graph.vcount()} vertices"):
        return
    if "name" in graph.vs.attributes():
        check(graph.vs["name"] == [v["label"] for v in vertices],
              f"{name} (igraph DL): labels {graph.vs['name']}")
    want = []
    for l in expect["lines"]:
        want.append((l["from"], l["to"], round(l["value"], 3), 1))
        if l["edge"] and l["from"] != l["to"]:
            want.append((l["to"], l["from"], round(l["value"], 3), 1))
    have = [(e.source + 1, e.target + 1, e.attributes().get("weight", 1.0), 1) for e in graph.es]
    same_lines(name, "igraph DL", want, have, True)


# ---------------------------------------------------------------- dendrograms

def check_ghostscript(name, path):
    result = subprocess.run([GS, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", path],
                            capture_output=True, text=True)
    output = result.stdout + result.stderr
    if not check(result.returncode == 0 and "Error" not in output,
                 f"{name} (gs): exit code {result.returncode}: {output.strip()}"):
        return
    with open(path, encoding="latin-1") as f:
        declared = re.search(r"^%%BoundingBox: (\S+) (\S+) (\S+) (\S+)$", f.read(), re.M)
    drawn = re.search(r"%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+)", output)
    if check(declared and drawn, f"{name} (gs): no bounding box in {output.strip()!r}"):
        d = [float(x) for x in declared.groups()]
        b = [float(x) for x in drawn.groups()]
        check(b[0] >= d[0] and b[1] >= d[1] and b[2] <= d[2] and b[3] <= d[3] and b[2] > b[0],
              f"{name} (gs): drawing {b} outside the bounding box {d}")


# ---------------------------------------------------------------- molfiles

def molfile_blocks(path):
    """Atoms (element, x, y, z) and bonds (a, b) of a V2000 molfile, by its columns."""
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    n, m = int(lines[3][0:3]), int(lines[3][3:6])
    atoms = []
    for line in lines[4:4 + n]:
        x, y, z, element = line.split()[:4]
        atoms.append((element, float(x), float(y), float(z)))
    bonds = [(int(line[0:3]), int(line[3:6])) for line in lines[4 + n:4 + n + m]]
    return atoms, bonds


def rdkit_blocks(path):
    mol = Chem.MolFromMolFile(path, removeHs=False, sanitize=False)
    conformer = mol.GetConformer()
    atoms = []
    for atom in mol.GetAtoms():
        p = conformer.GetAtomPosition(atom.GetIdx())
        atoms.append((atom.GetSymbol(), p.x, p.y, p.z))
    bonds = [(b.GetBeginAtomIdx() + 1, b.GetEndAtomIdx() + 1) for b in mol.GetBonds()]
    return atoms, bonds


def check_molfile(name, driver, path, atoms, bonds):
    result = subprocess.run([driver, "read", path], capture_output=True, text=True)
    if not check(result.returncode == 0, f"{name}: not read: {result.stderr.strip()}"):
        return
    network = json.loads(result.stdout)
    check(network["code"] == 7, f"{name}: read as kind {network['code']}, not as a molfile")
    got = network["vertices"]
    if not check(len(got) == len(atoms), f"{name}: {len(got)} atoms instead of {len(atoms)}"):
        return
    for k, (element, x, y, z) in enumerate(atoms):
        v = got[k]
        check(v["label"] == element, f"{name}: atom {k + 1} is {v['label']}, not {element}")
        check(close(v["x"], x, 1e-4) and close(v["y"], y, 1e-4) and close(v["z"], z, 1e-4),
              f"{name}: atom {k + 1} at {v['x']}, {v['y']}, {v['z']}, not {x}, {y}, {z}")
    want = sorted(tuple(sorted(b)) for b in bonds)
    have = sorted((l["from"], l["to"]) for l in network["lines"])
    check(all(l["edge"] and l["value"] == 1 for l in network["lines"]),
          f"{name}: lines {network['lines']}")
    check(have == want, f"{name}: bonds {have} instead of {want}")


def rdkit_molfiles(directory):
    for name, smiles in MOLECULES.items():
        mol = Chem.AddHs(Chem.MolFromSmiles(smiles))
        AllChem.Compute2DCoords(mol)
        mol.SetProp("_Name", name + ".mol")  # the title line names a molfile
        path = os.path.join(directory, "rdkit_" + name + ".mol")
        with open(path, "w", encoding="ascii") as f:
            f.write(Chem.MolToMolBlock(mol))
        yield "rdkit " + name, path


def obabel_molfiles(directory):
    for name, smiles in MOLECULES.items():
        path = os.path.join(directory, "obabel_" + name + ".txt")
        subprocess.run([OBABEL, "-:" + smiles, "-omol", "-O", path, "-h", "--gen2d",
                        "--title", name + ".mol"], check=True, capture_output=True)
        yield "obabel " + name, path


# ---------------------------------------------------------------- main

def run(function, name, *arguments):
    try:
        function(name, *arguments)
    except Exception as error:  # a file the tool cannot parse is a failure, not a crash
        failures.append(f"{name} ({function.__name__}): {type(error).__name__}: {error}")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    driver = sys.argv[1]
    tools = {"xmllint": XMLLINT, "networkx": networkx, "igraph": igraph, "gs": GS,
             "rdkit": Chem, "obabel": OBABEL}
    present = [t for t, found in tools.items() if found]
    if not present:
        print("check_foreign_interop: none of the tools is installed; skipped")
        return 77
    for t in tools:
        if t not in present:
            print(f"check_foreign_interop: {t} is not installed; its checks are skipped")
    with tempfile.TemporaryDirectory(prefix="omrex_foreign_") as directory:
        subprocess.run([driver, "write", directory], check=True)
        expect = {}
        for name in GRAPHML + DL:
            with open(os.path.join(directory, name + ".json"), encoding="utf-8") as f:
                expect[name] = json.load(f)
        for name in GRAPHML:
            if XMLLINT:
                run(check_xmllint, name, expect[name])
            if networkx and name != "mixed":
                run(check_networkx, name, expect[name])
            if igraph:
                run(check_igraph_graphml, name, expect[name])
        if igraph:
            if igraph_reads_our_dl(directory):
                for name in DL:
                    run(check_igraph_dl, name, expect[name])
            else:
                print(f"check_foreign_interop: igraph {igraph.__version__} does not read the DL "
                      "layout (N= on line 2, label sections, valued cells); DL checks skipped")
        if GS:
            for name in ["labels.eps", "numbers.eps"]:
                run(check_ghostscript, name, os.path.join(directory, name))
        if Chem:
            for name, path in rdkit_molfiles(directory):
                atoms, bonds = rdkit_blocks(path)
                run(check_molfile, name, driver, path, atoms, bonds)
        if OBABEL:
            for name, path in obabel_molfiles(directory):
                atoms, bonds = rdkit_blocks(path) if Chem else molfile_blocks(path)
                run(check_molfile, name, driver, path, atoms, bonds)
    for message in failures:
        print("FAIL:", message)
    print(f"check_foreign_interop: {len(failures)} failure(s); checked with {', '.join(present)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
