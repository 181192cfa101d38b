#!/usr/bin/python3
"""Walks Quillfen's window as a screen reader does, over the AT-SPI bus of the session it
runs in, and checks what a reader hears: every control named, the marks as check boxes
with their state, the blank side of a one-sided row described, differences in words.

    atspi_tree.py check-initial | check-marked
Exits 0 when every check holds, 1 with the failures on standard error.
"""
import sys
import time

import pyatspi

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def application():
    for _ in range(150):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Quillfen":
                return app
        time.sleep(0.2)
    sys.exit("the window never appeared on the AT-SPI bus")


def descendants(node):
    yield node
    # A table's cells are read through its table interface, as readers do.
    if node.getRole() == pyatspi.ROLE_TABLE:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child)


def states(node):
    return set(node.getState().getStates())


def table(app, name):
    for node in descendants(app):
        if node.getRole() == pyatspi.ROLE_TABLE and node.name == name:
            return node.queryTable()
    failures.append(f"no table named {name!r}")
    return None


def row_of(t, name):
    for r in range(t.nRows):
        if t.getAccessibleAt(r, 1).name == name:
            return r
    failures.append(f"no row for {name!r}")
    return None


NAMED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TABLE,
               pyatspi.ROLE_LIST, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_CHECK_BOX,
               pyatspi.ROLE_TEXT}


def check_initial(app):
    for node in descendants(app):
        # The lists that combo boxes drop down are named by their box.
        if node.getRole() in NAMED_ROLES and not (
                node.getRole() == pyatspi.ROLE_LIST
                and node.parent.getRole() == pyatspi.ROLE_COMBO_BOX):
            check(node.name != "", f"an unnamed {node.getRoleName()}")

    left, right = table(app, "Left files"), table(app, "Right files")
    if left is None or right is None:
        return
    for t in (left, right):
        check([t.getColumnDescription(c) for c in range(t.nColumns)] ==
              ["", "File Name", "Size", "Date", "Time", "Attr"], "the column titles")
        check(t.nRows == 4, f"{t.nRows} rows, not 4")

    both, left_only, right_only = (row_of(left, n) for n in
                                   ("both.txt", "leftonly.txt", "newer.doc"))
    right_only = None
    for r in range(right.nRows):
        if right.getAccessibleAt(r, 1).name == "rightonly.txt":
            right_only = r
    check(right_only is not None, "no row for rightonly.txt on the right")
    if None in (both, left_only, right_only):
        return

    # An unset mark is a check box that is not checked: a reader says so.
    for t, r, side in ((left, both, "left"), (right, both, "right"),
                       (left, left_only, "left"), (right, right_only, "right")):
        box = t.getAccessibleAt(r, 0)
        check(box.getRole() == pyatspi.ROLE_CHECK_BOX,
              f"the {side} mark of row {r} is a {box.getRoleName()}")
        check(pyatspi.STATE_CHECKED not in states(box), f"the {side} mark of row {r} is checked")
        check(box.name == t.getAccessibleAt(r, 1).name, f"the {side} mark of row {r} is "
              f"named {box.name!r}")

    # The blank side of a one-sided row says where the file is; it has nothing to mark.
    for t, r, said in ((right, left_only, "only on the left"),
                       (left, right_only, "only on the right")):
        for c in (0, 1, 2):
            cell = t.getAccessibleAt(r, c)
            check(cell.description == said,
                  f"blank cell {r},{c} says {cell.description!r}, not {said!r}")
        check(t.getAccessibleAt(r, 0).getRole() != pyatspi.ROLE_CHECK_BOX,
              f"the blank side of row {r} offers a mark")

    # What the colours say, in words.
    newer = row_of(left, "newer.doc")
    if newer is not None:
        check(left.getAccessibleAt(newer, 3).description == "newer", "the newer date is not told")
        check(right.getAccessibleAt(newer, 3).description == "older", "the older date is not told")
        check(left.getAccessibleAt(both, 3).description == "", "an equal date is told as a difference")


def check_marked(app):
    left = table(app, "Left files")
    if left is None:
        return
    # Space marked the current row, the first.
    box = left.getAccessibleAt(0, 0)
    check(box.getRole() == pyatspi.ROLE_CHECK_BOX, f"the first mark is a {box.getRoleName()}")
    check(pyatspi.STATE_CHECKED in states(box), "the mark Space set is not checked")
    for r in range(1, left.nRows):
        check(pyatspi.STATE_CHECKED not in states(left.getAccessibleAt(r, 0)),
              f"row {r} is checked too")
    panels = [n.name for n in descendants(app) if n.getRole() == pyatspi.ROLE_LABEL]
    check(any("Selected: 1 files" in p for p in panels), f"the totals say {panels}")


def main():
    app = application()
    {"check-initial": check_initial, "check-marked": check_marked}[sys.argv[1]](app)
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
