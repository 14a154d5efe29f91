#!/usr/bin/python3
"""The sample as a screen reader sees it: its accessible tree over AT-SPI 2, read with pyatspi.

    /usr/bin/python3 atspi_sample_e2e.py build/sample/coinfold-sample
Runs itself again under a private session bus (atspi_session.py), where the accessibility bus
and its registry start on demand, and starts its own Xvfb; keys and clicks come through xdotool
as a person's would. Exits 77 (skip) when a tool is missing, 1 with the failed checks listed,
0 when all hold.
"""
import os
import shutil
import subprocess
import sys
import time

import atspi_session

SKIP = 77


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


if not shutil.which("dbus-run-session"):
    skip("dbus-run-session is not installed")
atspi_session.run_inside()

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as e:  # python3-pyatspi installs for the system interpreter only
    skip("pyatspi is not installed (%s)" % e)

for tool in ("Xvfb", "xdotool"):
    if not shutil.which(tool):
        skip(tool + " is not installed")

SAMPLE = sys.argv[1]
TITLE = "Coinfold Cumstom Component Sample"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)
    return condition


def pump(seconds=0.0):
    """Lets events in for SECONDS (at least one round)."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.005)


def wait_for(condition, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        try:
            if condition():
                return True
        except Exception:  # the tree may be half built while the program starts
            pass
        time.sleep(0.01)
    return False


class Events:
    """Every event of interest, as (type, role, name, detail1, any_data) at the time it came."""

    TYPES = ("object:text-changed", "object:state-changed", "object:children-changed",
             "object:property-change", "object:text-caret-moved", "focus:", "window:activate")

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.TYPES)

    def on_event(self, e):
        try:
            role, name = e.source.getRole(), e.source.name
        except Exception:
            role, name = None, None
        self.seen.append((e.type, role, name, e.detail1, e.any_data))

    def clear(self):
        pump()
        self.seen = []

    def has(self, kind, role=None, name=None, detail1=None, data=None):
        for t, r, n, d, a in self.seen:
            if (t.startswith(kind) and (role is None or r == role) and (name is None or n == name)
                    and (detail1 is None or d == detail1) and (data is None or a == data)):
                return True
        return False


class Sample:
    def __init__(self, display, *args):
        env = dict(os.environ, DISPLAY=display, COINFOLD_CARET_BLINK_MS="0")
        self.display = display
        self.process = subprocess.Popen([SAMPLE, "--platform=x11", *args], env=env,
                                        stdout=subprocess.DEVNULL)

    def app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=20).stdout

    def stop(self):
        self.process.kill()
        self.process.wait()


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                            stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(read, 1)
        if not c:
            break
        number += c
    os.close(read)
    if not number.strip():
        skip("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def children(node, role):
    return [c for c in node if c is not None and c.getRole() == role]


def text_of(entry):
    return entry.queryText().getText(0, -1)


def states(node):
    return node.getState()


def centre(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return str(e.x + e.width // 2), str(e.y + e.height // 2)


def inside(box, field):
    x, y, w, h = box
    return (w >= 0 and h > 0 and x >= field.x and y >= field.y and x + w <= field.x + field.width
            and y + h <= field.y + field.height)


PARENT_COORDS = 2  # Atspi.CoordType.PARENT, which pyatspi has no name for


def check_parent_coords(node):
    """NODE's box counted from the corner of its accessible parent, as a reader may ask."""
    mine = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    parent = node.parent.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    relative = node.queryComponent().getExtents(PARENT_COORDS)
    check((relative.x, relative.y, relative.width, relative.height)
          == (mine.x - parent.x, mine.y - parent.y, mine.width, mine.height)
          and (relative.x, relative.y) != (mine.x, mine.y),
          "%s's box in its parent's coordinates: %r, on the screen %r, its parent's %r"
          % (node.name, (relative.x, relative.y), (mine.x, mine.y), (parent.x, parent.y)))


def check_character_boxes(entry, frame):
    """Where ENTRY paints each character, as a magnifier and a reader's mouse review ask."""
    text = entry.queryText()
    field = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    size = text.characterCount
    boxes = [tuple(text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)) for i in range(size + 1)]
    check(all(inside(b, field) for b in boxes), "%s's boxes lie in its field %r: %r"
          % (entry.name, (field.x, field.y, field.width, field.height), boxes))
    check(all(a[0] + a[2] == b[0] and a[2] > 0 for a, b in zip(boxes, boxes[1:])),
          "%s's boxes rise in x, each where the one before ends: %r" % (entry.name, boxes))
    check(boxes[-1][2] <= 1, "%s's end has the caret's box: %r" % (entry.name, boxes[-1]))
    past = tuple(text.getCharacterExtents(size + 1, pyatspi.DESKTOP_COORDS))
    check(past == (-1, -1, 0, 0), "%s has no box past its end: %r" % (entry.name, past))
    hits = [text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS)
            for x, y, w, h in boxes[:-1]]
    check(hits == list(range(size)), "%s: the centre of each box gives its character: %r"
          % (entry.name, hits))
    x, y, w, h = boxes[0]
    outside = [text.getOffsetAtPoint(px, py, pyatspi.DESKTOP_COORDS) for px, py in
               ((field.x - 3, y + 1), (x, field.y + field.height + 3), (boxes[-1][0] + 1, y + 1))]
    check(outside == [-1, -1, -1], "%s: points off the text give -1: %r" % (entry.name, outside))
    top = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    in_window = tuple(text.getCharacterExtents(0, pyatspi.WINDOW_COORDS))
    check(in_window == (x - top.x, y - top.y, w, h),
          "%s's first box in window coordinates: %r" % (entry.name, in_window))
    check(text.getOffsetAtPoint(x - top.x, y - top.y, pyatspi.WINDOW_COORDS) == 0,
          "%s: a point in window coordinates" % entry.name)
    whole = tuple(text.getRangeExtents(0, size, pyatspi.DESKTOP_COORDS))
    check(whole == (x, y, boxes[-2][0] + boxes[-2][2] - x, h),
          "%s's whole text spans its boxes: %r" % (entry.name, whole))


def check_main_window(sample, events):
    check(wait_for(lambda: sample.app() is not None and sample.app().childCount > 0, 20),
          "the sample registers with the accessibility bus")
    app = sample.app()
    if app is None:
        return
    frame = app[0]
    # A reader that knew of the program only once it registered still hears where it stands.
    check(wait_for(lambda: events.has("window:activate", pyatspi.ROLE_FRAME, TITLE)),
          "the main window announces itself active")
    check(wait_for(lambda: events.has("object:state-changed:focused", pyatspi.ROLE_PUSH_BUTTON,
                                      "Show Properties", 1)),
          "the first focus (Button1) is announced")
    check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == TITLE,
          "the main window is a frame named by its caption: %s %r" % (frame.getRoleName(),
                                                                         frame.name))
    labels = [l.name for l in children(frame, pyatspi.ROLE_LABEL)]
    check({"Amount", "Discount", "Balance"} <= set(labels), "labels with captions: %r" % labels)
    entries = children(frame, pyatspi.ROLE_ENTRY)
    names = [e.name for e in entries]
    check(names == ["Amount", "Discount", "Balance"], "fields named by their labels: %r" % names)
    if len(entries) != 3:
        return
    amount, discount, balance = entries
    buttons = children(frame, pyatspi.ROLE_PUSH_BUTTON)
    check([b.name for b in buttons] == ["Show Properties"] * 3, "three Show Properties buttons")
    lists = children(frame, pyatspi.ROLE_LIST)
    check(len(lists) == 1, "one list")
    listing = lists[0] if lists else None

    # What each field says: the text as shown, the value, the amount in words.
    check(text_of(amount) == "1,548.65", "Amount's text: %r" % text_of(amount))
    check(text_of(discount) == "(578.32)", "Discount's text: %r" % text_of(discount))
    check(discount.description == "-578.32, negative",
          "Discount says its sign in words: %r" % discount.description)
    check(abs(balance.queryValue().currentValue - 970.33) < 1e-9,
          "Balance's value: %r" % balance.queryValue().currentValue)
    check(text_of(balance) == "$970.33", "Balance's text: %r" % text_of(balance))
    check(states(balance).contains(pyatspi.STATE_READ_ONLY)
          and not states(balance).contains(pyatspi.STATE_EDITABLE), "Balance is read-only")
    check(states(amount).contains(pyatspi.STATE_EDITABLE), "Amount is editable")
    labelled = [r.getTarget(0).name for r in amount.getRelationSet()
                if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    check(labelled == ["Amount"], "Amount is labelled by its label: %r" % labelled)
    check_character_boxes(amount, frame)
    check_parent_coords(amount)

    # A click moves the focus into Amount; a digit typed at its end changes both fields.
    window = sample.xdotool("search", "--sync", "--name", "^Coinfold Cumstom").split()
    if not check(window, "xdotool finds the window"):
        return
    sample.xdotool("windowfocus", "--sync", window[0])
    events.clear()
    x, y = centre(amount)
    sample.xdotool("mousemove", "--sync", x, y, "click", "1")
    check(wait_for(lambda: events.has("object:state-changed:focused", pyatspi.ROLE_ENTRY,
                                      "Amount", 1)), "a click on Amount sends a focus event")
    check(states(amount).contains(pyatspi.STATE_FOCUSED), "Amount has the focused state")
    wait_for(lambda: text_of(amount) == "1548.65")
    events.clear()
    sample.xdotool("key", "End", "5")
    check(wait_for(lambda: events.has("object:text-changed:insert", pyatspi.ROLE_ENTRY, "Amount",
                                      data="5")), "typing 5 sends text-changed on Amount")
    check(wait_for(lambda: events.has("object:text-changed", pyatspi.ROLE_ENTRY, "Balance")),
          "typing 5 sends text-changed on Balance")
    # 1548.655 less 578.32: Balance shows $970.34 and reads its value from what it shows.
    check(wait_for(lambda: abs(amount.queryValue().currentValue - 1548.655) < 1e-9),
          "Amount's new value: %r" % amount.queryValue().currentValue)
    check(wait_for(lambda: abs(balance.queryValue().currentValue - 970.34) < 1e-9),
          "Balance's new value: %r" % balance.queryValue().currentValue)
    check(wait_for(lambda: amount.description == "1548.655"),
          "Amount's new description: %r" % amount.description)
    check(wait_for(lambda: balance.description == "970.34"),
          "Balance's new description: %r" % balance.description)
    check(amount.queryText().caretOffset == len("1548.655"), "the caret stands after the 5")
    check(events.has("object:text-caret-moved", pyatspi.ROLE_ENTRY, "Amount"),
          "typing moves the caret with an event")
    # What a magnifier follows: the box at the caret, here right after the last character.
    text = amount.queryText()
    caret = tuple(text.getCharacterExtents(text.caretOffset, pyatspi.DESKTOP_COORDS))
    last = tuple(text.getCharacterExtents(text.caretOffset - 1, pyatspi.DESKTOP_COORDS))
    check(caret[0] == last[0] + last[2] and caret[2] <= 1
          and inside(caret, amount.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)),
          "the caret's box follows the 5: %r after %r" % (caret, last))

    # A screen reader's own edit goes through the field as a paste would; Balance refuses it.
    amount.queryEditableText().deleteText(len("1548.65"), len("1548.655"))
    check(wait_for(lambda: text_of(amount) == "1548.65"
                   and abs(balance.queryValue().currentValue - 970.33) < 1e-9),
          "deleting through the editable text: %r" % text_of(amount))
    balance.queryEditableText().setTextContents("1")
    pump(0.2)
    check(text_of(balance) == "$970.33", "Balance takes no edit: %r" % text_of(balance))

    # Tab moves on to Discount and then into the read-only Balance.
    for field in (discount, balance):
        events.clear()
        sample.xdotool("key", "Tab")
        check(wait_for(lambda: events.has("object:state-changed:focused", pyatspi.ROLE_ENTRY,
                                          field.name, 1)),
              "Tab sends a focus event for %s" % field.name)
        check(wait_for(lambda: events.has("object:state-changed:focused", pyatspi.ROLE_ENTRY,
                                          None, 0)),
              "the field left loses its focused state (%s)" % field.name)
        check(states(field).contains(pyatspi.STATE_FOCUSED), "%s is focused" % field.name)
        if field is discount:  # the focus gained by Tab selects the whole plain number
            text = discount.queryText()
            check(wait_for(lambda: text.getNSelections() == 1
                           and tuple(text.getSelection(0)) == (0, len("-578.32"))
                           and text_of(discount) == "-578.32"),
                  "Discount's selection: %r of %r" % (tuple(text.getSelection(0)),
                                                      text_of(discount)))

    # Each button's click action fills the list under its banner.
    if not listing:
        return
    banners = ["Amount - Coinfold1", "Discount - Coinfold2", "Balance - Coinfold3"]
    for button, banner in zip(buttons, banners):
        action = button.queryAction()
        check(action.nActions == 1 and action.getName(0) == "click", "a click action")
        events.clear()
        action.doAction(0)
        check(wait_for(lambda: listing.name == banner and listing.childCount == 5),
              "%s fills the list: %r, %d items" % (banner, listing.name, listing.childCount))
        check(wait_for(lambda: events.has("object:children-changed:add", pyatspi.ROLE_LIST)),
              "filling the list sends children-changed")
        items = [item.name for item in listing]
        check(all(item.getRole() == pyatspi.ROLE_LIST_ITEM for item in listing),
              "the list's children are list items")
        check(len(items) == 5 and items[0].startswith("   ColorNegative          "),
              "the items are readable: %r" % items)
    check(listing[3].name == "   NumericValue           970.33",
          "Balance's listing: %r" % listing[3].name)
    check_parent_coords(listing[3])

    # Tab into the list: Balance, which held its bare number, is formatted again, which clears
    # the listing. Filled once more, Down selects its first item; shift+Tab goes back.
    events.clear()
    sample.xdotool("key", "Tab")
    check(wait_for(lambda: events.has("object:state-changed:focused", pyatspi.ROLE_LIST, None, 1)),
          "Tab sends a focus event for the list")
    check(wait_for(lambda: events.has("object:children-changed:remove", pyatspi.ROLE_LIST)
                   and listing.childCount == 0 and listing.name == ""),
          "clearing the list sends children-changed (%d items left)" % listing.childCount)
    buttons[0].queryAction().doAction(0)
    check(wait_for(lambda: listing.childCount == 5), "Button1 fills the list again")
    sample.xdotool("key", "Down")
    selection = listing.querySelection()
    check(wait_for(lambda: selection.nSelectedChildren == 1
                   and selection.getSelectedChild(0).name == listing[0].name
                   and states(listing[0]).contains(pyatspi.STATE_SELECTED)),
          "Down selects the first item")
    events.clear()
    sample.xdotool("key", "shift+Tab")
    check(wait_for(lambda: events.has("object:state-changed:focused", pyatspi.ROLE_ENTRY,
                                      "Balance", 1)), "shift+Tab sends a focus event for Balance")


def check_message_box(sample):
    def alert():
        app = sample.app()
        found = [w for w in app if w is not None and w.getRole() == pyatspi.ROLE_ALERT]
        return found[0] if found else None
    check(wait_for(lambda: alert() is not None, 20), "a failed window shows an alert")
    box = alert()
    if box is None:
        return
    check(box.name == "Coinfold", "the alert is named by its caption: %r" % box.name)
    check(box.description == "Error creating window.", "its text: %r" % box.description)
    texts = [l.name for l in children(box, pyatspi.ROLE_LABEL)]
    check(texts == ["Error creating window."], "its text as a label inside: %r" % texts)
    check([b.name for b in children(box, pyatspi.ROLE_PUSH_BUTTON)] == ["OK"], "its OK button")


def main():
    xvfb, display = start_xvfb()
    try:
        events = Events()
        sample = Sample(display)
        try:
            check_main_window(sample, events)
        finally:
            sample.stop()
        box = Sample(display, "--fail-window=1")
        try:
            check_message_box(box)
        finally:
            box.stop()
    finally:
        xvfb.terminate()
        xvfb.wait()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
