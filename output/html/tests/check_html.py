#!/usr/bin/env python3
"""Checks published HTML files: each parses, every table, row, cell,
frameset, font and link opened is closed in order, and no markup that a
report's data could have smuggled in shows up as markup (a script without
the writer's language attribute, an img with an event handler, a marquee or
an include tag). Prints one line per fault and exits 1 when there is any."""
import sys
from html.parser import HTMLParser

BALANCED = {"table", "tr", "td", "th", "frameset", "font", "a", "b", "i", "u", "html", "head", "body", "title"}
FORBIDDEN = {"marquee", "include"}


class Checker(HTMLParser):
    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.stack = []
        self.faults = []

    def fault(self, text):
        self.faults.append("%s:%d: %s" % (self.name, self.getpos()[0], text))

    def handle_starttag(self, tag, attrs):
        names = {key for key, _ in attrs}
        if tag in FORBIDDEN:
            self.fault("markup from data: <%s>" % tag)
        if tag == "script" and "language" not in names:
            self.fault("a script not written by the writer")
        if any(key.startswith("on") for key in names):
            self.fault("an event handler on <%s>" % tag)
        if tag in BALANCED:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag not in BALANCED:
            return
        if not self.stack or self.stack[-1] != tag:
            self.fault("</%s> closes %s" % (tag, self.stack[-1] if self.stack else "nothing"))
            return
        self.stack.pop()

    def close(self):
        super().close()
        if self.stack:
            self.fault("left open: " + " ".join(self.stack))


def main(paths):
    faults = []
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        if b"\n" in data.replace(b"\r\n", b""):
            faults.append("%s: a line end without CR" % path)
        checker = Checker(path)
        checker.feed(data.decode("utf-8"))
        checker.close()
        faults.extend(checker.faults)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
