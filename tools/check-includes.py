#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and fails on an include that points upward, on a folder
that is not in the layer order, or on files that include each other in a circle.

The layer order, top first, is the one the README's Layout section states; folders on one line are side by side
and may include each other as long as no two files form a circle."""
import os
import re
import sys

LAYERS = [
    ["app"],
    ["tasks", "scripts", "organiser", "reports", "upgrade"],
    ["schedule"],
    ["scripting"],
    ["mail"],
    ["common"],
    ["lists", "treelist"],
    ["desktop"],
    ["print"],
    ["data"],
    ["ui"],
    ["platform"],
    ["runtime"],
]
LEVEL = {folder: depth for depth, row in enumerate(LAYERS) for folder in row}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    head = path.split("/", 1)[0]
    return head if "/" in path else "."


def read_graph(src):
    """Every source file (relative to src/) with the project files it includes (also relative to src/)."""
    graph = {}
    for root, _, names in os.walk(src):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(root, name), src)
            here = os.path.dirname(path)
            targets = []
            with open(os.path.join(src, path), encoding="utf-8", errors="replace") as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if os.path.exists(os.path.join(src, target)):
                        targets.append(target)
                    elif os.path.exists(os.path.join(src, here, target)):
                        targets.append(os.path.normpath(os.path.join(here, target)))
            graph[path] = targets
    return graph


def file_cycles(graph):
    """The circles among headers, each once (Tarjan's strongly connected components)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, []):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1 or node in graph.get(node, []):
                found.append(sorted(component))

    sys.setrecursionlimit(100000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    graph = read_graph(src)
    edges, faults = {}, []
    for path, targets in sorted(graph.items()):
        here = path.split("/", 1)[0] if "/" in path else "."
        for target in targets:
            there = target.split("/", 1)[0]
            if here == there:
                continue
            edges.setdefault((here, there), []).append(f"{path} -> {target}")
            if here == ".":
                continue
            for folder in (here, there):
                if folder not in LEVEL:
                    faults.append(f"{folder}/ is in no layer ({path} -> {target})")
            if here in LEVEL and there in LEVEL and LEVEL[there] < LEVEL[here]:
                faults.append(f"upward: {path} -> {target}")

    print("Folder include graph (folder -> folders it includes, with the number of includes):")
    for folder in sorted({a for a, _ in edges}, key=lambda f: (LEVEL.get(f, -1), f)):
        below = sorted(((b, len(v)) for (a, b), v in edges.items() if a == folder), key=lambda e: LEVEL.get(e[0], 99))
        print(f"  {folder:10} -> " + ", ".join(f"{b} ({n})" for b, n in below))

    for cycle in file_cycles(graph):
        faults.append("circle: " + " <-> ".join(cycle))
    # Folders side by side may include each other, but not in a circle of folders.
    folder_graph = {}
    for a, b in edges:
        folder_graph.setdefault(a, []).append(b)
    for cycle in file_cycles(folder_graph):
        faults.append("folder circle: " + " <-> ".join(cycle))

    if faults:
        print(f"\n{len(faults)} fault(s):")
        for fault in sorted(set(faults)):
            print("  " + fault)
        return 1
    print("\nEvery include points downward; no circles.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
