"""Opens a catalog file with olefile and checks its layout: the header
stream at the top and a contents storage holding the given streams.

usage: check_catalog.py CATALOG HEADER-STREAM CONTENTS-STORAGE STREAM...
Prints what is missing and exits 1; exits 0 when everything is there."""
import sys

import olefile


def main(argv):
    path, header, contents, streams = argv[1], argv[2], argv[3], argv[4:]
    if not olefile.isOleFile(path):
        print("not a compound file: " + path)
        return 1
    missing = []
    with olefile.OleFileIO(path) as ole:
        if ole.get_type(header) != olefile.STGTY_STREAM:
            missing.append(header)
        if ole.get_type(contents) != olefile.STGTY_STORAGE:
            missing.append(contents)
        for name in streams:
            if ole.get_type(contents + "/" + name) != olefile.STGTY_STREAM:
                missing.append(contents + "/" + name)
            elif ole.get_size(contents + "/" + name) == 0:
                missing.append(contents + "/" + name + " (empty)")
        # Every stream can be read whole.
        for entry in ole.listdir(streams=True, storages=False):
            ole.openstream(entry).read()
    for name in missing:
        print("missing: " + name)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
