"""No circle of includes in the product code: a source file and its header are one unit, and no
unit reaches itself through the units it includes. A circle means two rooms (or two files of one
room) that cannot be understood, built or tested one without the other."""

import re
import sys
from pathlib import Path

ROOMS = ("app", "clients", "charts", "python", "sample_sites")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units(root: Path) -> dict[str, set[str]]:
    graph: dict[str, set[str]] = {}
    for room in ROOMS:
        for path in sorted((root / room).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            unit = str(path.relative_to(root).with_suffix(""))
            edges = graph.setdefault(unit, set())
            for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                target = str(Path(included).with_suffix(""))
                if target != unit and (root / included).exists():
                    edges.add(target)
    return graph


def a_circle(graph: dict[str, set[str]]):
    state: dict[str, int] = {}  # 1: on the path, 2: done
    path: list[str] = []

    def visit(unit: str):
        state[unit] = 1
        path.append(unit)
        for target in sorted(graph.get(unit, ())):
            if state.get(target) == 1:
                return path[path.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        path.pop()
        state[unit] = 2
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit)
            if found:
                return found
    return None


if __name__ == "__main__":
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    circle = a_circle(units(root))
    if circle:
        print("a circle of includes: " + " -> ".join(circle))
        sys.exit(1)
    print("no circle of includes")
