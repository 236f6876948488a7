#!/usr/bin/python3
"""Writes the release's zip archive of a folder, the same bytes from the same
files wherever and whenever it runs: entries in the order of their names,
each dated SOURCE_DATE_EPOCH (the commit's time), with the same permissions
and no extra fields.

    SOURCE_DATE_EPOCH=... make_archive.py FOLDER ARCHIVE.zip"""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    folder, archive = sys.argv[1], sys.argv[2]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch is None or not epoch.isdigit():
        sys.stderr.write("make_archive: SOURCE_DATE_EPOCH must be set to the commit's time in seconds\n")
        return 2
    # A zip entry's date goes back to 1980 at the earliest, in two-second steps.
    date = time.gmtime(max(int(epoch), 315532800))[:6]
    names = []
    for top, folders, files in os.walk(folder):
        folders.sort()
        for name in files:
            names.append(os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/"))
    names.sort(key=lambda name: name.encode())
    destination = os.path.abspath(archive)
    with zipfile.ZipFile(archive + ".part", "w") as zf:
        for name in names:
            path = os.path.join(folder, name)
            if os.path.abspath(path) in (destination, destination + ".part"):
                continue
            with open(path, "rb") as f:
                data = f.read()
            entry = zipfile.ZipInfo(name, date_time=date)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3
            entry.external_attr = 0o100644 << 16
            zf.writestr(entry, data, compresslevel=9)
    os.replace(archive + ".part", archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
