#!/usr/bin/python3
"""Checks what a reproducible build needs of each shipped Windows file: no
time stamp in its PE header, its export, import, resource and load
configuration directories and its version resource, no debug directory, and no path of the
folders it was built in.

    check_shipped_files.py [--path FOLDER]... FILE...

Exits 1 naming every file and field that fails."""
import argparse
import struct
import sys


class PeError(Exception):
    pass


class Pe:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        self.header = self.u32(0x3C)
        if data[self.header:self.header + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        coff = self.header + 4
        self.machine = self.u16(coff)
        sections = self.u16(coff + 2)
        optional_size = self.u16(coff + 16)
        optional = coff + 20
        magic = self.u16(optional)
        if magic == 0x10B:
            directories = optional + 96
        elif magic == 0x20B:
            directories = optional + 112
        else:
            raise PeError("unknown optional header 0x%x" % magic)
        count = self.u32(directories - 4)
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(min(count, 16))]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            at = table + 40 * i
            name = data[at:at + 8].rstrip(b"\0").decode("latin-1")
            virtual_size, address, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((name, address, max(virtual_size, raw_size), raw, raw_size))
        self.coff = coff

    def u16(self, at):
        return struct.unpack_from("<H", self.data, at)[0]

    def u32(self, at):
        return struct.unpack_from("<I", self.data, at)[0]

    def offset(self, rva):
        for _, address, size, raw, raw_size in self.sections:
            if address <= rva < address + size and rva - address < raw_size:
                return raw + rva - address
        raise PeError("address 0x%x lies in no section" % rva)

    def directory(self, index):
        if index >= len(self.directories):
            return None
        rva, size = self.directories[index]
        return (self.offset(rva), size) if rva and size else None

    def stamps(self):
        """Every time stamp field the file has, as (where, value)."""
        found = [("PE header", self.u32(self.coff + 4))]
        exports = self.directory(0)
        if exports:
            found.append(("export directory", self.u32(exports[0] + 4)))
        imports = self.directory(1)
        if imports:
            at = imports[0]
            while any(self.data[at:at + 20]):
                name = self.data[self.offset(self.u32(at + 12)):].split(b"\0", 1)[0].decode("latin-1")
                found.append(("import of %s" % name, self.u32(at + 4)))
                at += 20
        resources = self.directory(2)
        if resources:
            found.extend(self.resource_stamps(resources[0], resources[0], "resource directory", 0))
        debug = self.directory(6)
        if debug:
            for i in range(debug[1] // 28):
                found.append(("debug directory entry %d" % i, self.u32(debug[0] + 28 * i + 4)))
        # A version resource's fixed part ends with the file's date.
        if resources:
            at = self.data.find(b"\xbd\x04\xef\xfe", resources[0], resources[0] + resources[1])
            if at != -1:
                found.append(("version resource's file date", self.u32(at + 44) | self.u32(at + 48)))
        config = self.directory(10)
        if config:
            found.append(("load configuration", self.u32(config[0] + 4)))
        return found

    def resource_stamps(self, root, at, where, depth):
        found = [(where, self.u32(at + 4))]
        if depth > 3:
            return found
        entries = self.u16(at + 12) + self.u16(at + 14)
        for i in range(entries):
            target = self.u32(at + 16 + 8 * i + 4)
            if target & 0x80000000:
                found.extend(self.resource_stamps(root, root + (target & 0x7FFFFFFF),
                                                  "%s, entry %d" % (where, i), depth + 1))
        return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--path", action="append", default=[], help="a folder whose name must not appear")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    faults = []
    for name in args.files:
        with open(name, "rb") as f:
            data = f.read()
        try:
            pe = Pe(data)
            for where, value in pe.stamps():
                if value != 0:
                    faults.append("%s: the %s has the time stamp 0x%08x" % (name, where, value))
            if pe.directory(6):
                faults.append("%s: has a debug directory" % name)
        except (PeError, struct.error, IndexError) as e:
            faults.append("%s: not a PE file that can be read: %s" % (name, e))
        for path in args.path:
            path = path.rstrip("/")
            for spelling in (path.encode(), path.encode("utf-16-le"), path.replace("/", "\\").encode(),
                             path.replace("/", "\\").encode("utf-16-le")):
                at = data.find(spelling)
                if at != -1:
                    faults.append("%s: holds the build folder %s at offset 0x%x" % (name, path, at))
                    break
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("%d files: no time stamps, no debug directory, no build folder" % len(args.files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
