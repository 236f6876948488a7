#!/usr/bin/python3
"""Checks that THIRD-PARTY-NOTICES.txt says what a shipped file holds of
others' code: every library that its linker map shows in the link is listed
for that file and architecture, and nothing listed there is missing from the
link. Reads GNU ld's and lld's maps.

    check_notices.py --notices FILE --file NAME --arch FOLDER --own DIR MAP

Exits 1 naming each library that the notices miss or claim wrongly."""
import argparse
import os
import re
import sys

# Where each library of others that a link may take comes from: the heading
# of its section in the notices. A library of none of these fails the check
# until it is named here and in the notices.
ARCHIVES = {
    "libmingw32.a": "mingw-w64 runtime",
    "libmingwex.a": "mingw-w64 runtime",
    "libmsvcrt.a": "mingw-w64 runtime",
    "libmsvcrt-os.a": "mingw-w64 runtime",
    "libmoldname.a": "mingw-w64 runtime",
    "libucrt.a": "mingw-w64 runtime",
    "libucrtbase.a": "mingw-w64 runtime",
    "libgcc.a": "GCC runtime library",
    "libgcc_eh.a": "GCC runtime library",
    "libstdc++.a": "libstdc++",
    "libsupc++.a": "libstdc++",
    "libpthread.a": "winpthreads",
    "libwinpthread.a": "winpthreads",
    "libz.a": "zlib",
    "libc++.a": "libc++",
    "libc++abi.a": "libc++",
    "libunwind.a": "libc++",
}
ARCHIVE_PATTERNS = [
    (re.compile(r"^libclang_rt\.builtins.*\.a$"), "compiler-rt"),
]
OBJECTS = {
    "crt1.o": "mingw-w64 runtime", "crt2.o": "mingw-w64 runtime",
    "crt1u.o": "mingw-w64 runtime", "crt2u.o": "mingw-w64 runtime",
    "dllcrt1.o": "mingw-w64 runtime", "dllcrt2.o": "mingw-w64 runtime",
    "crtbegin.o": "GCC runtime library", "crtend.o": "GCC runtime library",
}
# The import libraries of Windows DLLs, made by the mingw-w64 project: stubs
# that jump into the system's DLL.
IMPORT_LIBRARIES = re.compile(
    r"^lib(kernel32|user32|gdi32|comctl32|comdlg32|version|advapi32|shell32|ole32|oleaut32|uuid|winspool|"
    r"ntdll|api-ms-win-.*)\.a$")
# The members of libmingwex.a that are David M. Gay's number conversion.
GDTOA_MEMBERS = re.compile(
    r"(^|[-_])(arithchk|dmisc|dtoa|g__fmt|g_dfmt|g_ffmt|g_xfmt|gdtoa|gethex|gmisc|hd_init|hexnan|misc|qnan|"
    r"smisc|strtodg|strtodnrp|strtof|strtopx|sum|ulp|mingw_pformat|mingw_pformatw)\.o$")
# Code compiled into our own sources, which no link map shows.
HEADER_ONLY = {"stb_image"}
ARCHITECTURES = {"win32", "x64", "arm64"}


def archive_members(path):
    """The member names of an ar archive (GNU or BSD long names)."""
    names = []
    with open(path, "rb") as f:
        if f.read(8) != b"!<arch>\n":
            return names
        long_names = b""
        while True:
            header = f.read(60)
            if len(header) < 60:
                break
            name, size = header[:16].rstrip(), int(header[48:58].decode().strip() or 0)
            data_at = f.tell()
            if name == b"//":
                long_names = f.read(size)
            elif name.startswith(b"#1/"):
                length = int(name[3:])
                names.append(f.read(length).rstrip(b"\0").decode(errors="replace"))
            elif name.startswith(b"/") and name[1:].isdigit() and long_names:
                at = int(name[1:])
                end = long_names.find(b"\n", at)
                names.append(long_names[at:end].rstrip(b"/").decode(errors="replace"))
            elif name not in (b"/", b"/SYM64/", b"__.SYMDEF", b"__.SYMDEF SORTED"):
                names.append(name.rstrip(b"/").decode(errors="replace"))
            f.seek(data_at + size + (size & 1))
    return names


def member_index(folders):
    """Which archives below the folders hold a member of each name: lld's map
    names a member without its archive."""
    index = {}
    for folder in folders:
        for top, _, files in os.walk(folder):
            for name in files:
                if name.endswith(".a"):
                    for member in archive_members(os.path.join(top, name)):
                        index.setdefault(os.path.basename(member), set()).add(name)
    return index


def classify_archive(archive, member, found, unknown):
    if archive == "libmingwex.a" and GDTOA_MEMBERS.search(member):
        found.add("gdtoa")
    elif archive in ARCHIVES:
        found.add(ARCHIVES[archive])
    elif IMPORT_LIBRARIES.match(archive):
        found.add("mingw-w64 runtime")
    else:
        for pattern, heading in ARCHIVE_PATTERNS:
            if pattern.match(archive):
                found.add(heading)
                break
        else:
            unknown.add(archive)


def object_heading(path):
    """crtbegin.o and crtend.o are GCC's in its own folder, mingw-w64's in a
    clang sysroot."""
    name = os.path.basename(path)
    heading = OBJECTS.get(name)
    if heading == "GCC runtime library" and "/gcc/" not in path:
        heading = "mingw-w64 runtime"
    return heading


def linked_lld(map_text, own, index, own_members):
    """The same as linked() for lld's map, whose inputs are paths of objects
    or bare names of archive members."""
    found, unknown = set(), set()
    inputs = re.findall(r"^[0-9a-f]+ +[0-9a-f]+ +[0-9]+ +(\S+\.(?:o|obj)):\(", map_text, re.MULTILINE)
    for name in set(inputs):
        if os.path.isabs(name):
            if own and os.path.abspath(name).startswith(own):
                continue
            heading = object_heading(name)
            if heading:
                found.add(heading)
            else:
                unknown.add(os.path.basename(name))
        elif "/" in name or name in own_members:
            continue  # an object or a library of this build
        else:
            # A member in several archives (the C library's import libraries
            # share theirs) counts when they all come from one place.
            headings, strays = set(), set()
            for archive in index.get(name, ()):
                classify_archive(archive, name, headings, strays)
            if len(headings) == 1 and not strays:
                found |= headings
            else:
                unknown.add(name)
    return found, unknown


def linked(map_text, own):
    """The headings of the libraries of others in a link, and what is unknown."""
    found, unknown = set(), set()
    for path, member in re.findall(r"([^\s()]+\.a)\(([^()\s]+)\)", map_text):
        if own and os.path.abspath(path).startswith(own) or not os.path.isabs(path):
            continue
        classify_archive(os.path.basename(path), member, found, unknown)
    for path in re.findall(r"(?:^LOAD |\s)(/[^\s()]+\.o)\b", map_text, re.MULTILINE):
        name = os.path.basename(path)
        if name in OBJECTS:
            found.add(object_heading(path))
        elif not (own and os.path.abspath(path).startswith(own)):
            unknown.add(name)
    return found, unknown


def listed(notices, file_name, arch):
    """The headings the notices list for a file in an architecture's folder."""
    lines = notices.splitlines()
    entries = None
    for i, line in enumerate(lines):
        if re.match(r"^  %s\b" % re.escape(file_name), line):
            entries = set()
            for entry in lines[i + 1:]:
                if not entry.strip():
                    break
                match = re.match(r"^    - ([^:(]+?)(?: \(([^)]*)\))?:", entry)
                if match:
                    folders = {f.strip() for f in match.group(2).split(",")} if match.group(2) else ARCHITECTURES
                    if arch in folders:
                        entries.add(match.group(1))
            break
    return entries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--notices", required=True)
    parser.add_argument("--file", required=True, help="the shipped file's name")
    parser.add_argument("--arch", required=True, choices=sorted(ARCHITECTURES))
    parser.add_argument("--own", default="", help="the build folder: libraries in it are ours")
    parser.add_argument("--archives", action="append", default=[],
                        help="a folder of the archives an lld link takes members from")
    parser.add_argument("map")
    args = parser.parse_args()
    with open(args.notices, encoding="utf-8") as f:
        notices = f.read()
    with open(args.map, encoding="utf-8", errors="replace") as f:
        map_text = f.read()
    own = os.path.abspath(args.own) + os.sep if args.own else ""
    if map_text.startswith("Address  Size"):
        own_members = set(member_index([args.own])) if args.own else set()
        found, unknown = linked_lld(map_text, own, member_index(args.archives), own_members)
    else:
        found, unknown = linked(map_text, own)
    claimed = listed(notices, args.file, args.arch)
    if claimed is None:
        print("the notices have no list for %s" % args.file)
        return 1
    faults = []
    for name in sorted(unknown):
        faults.append("%s links %s, whose origin the notices check does not know" % (args.file, name))
    for heading in sorted(found - claimed):
        faults.append("%s (%s) holds %s, which the notices do not list for it" % (args.file, args.arch, heading))
    for heading in sorted(claimed - found - HEADER_ONLY):
        faults.append("the notices list %s in %s (%s), which its link does not hold" % (heading, args.file, args.arch))
    for heading in sorted(found | claimed):
        if not re.search(r"^=+\n%s\n=+$" % re.escape(heading), notices, re.MULTILINE):
            faults.append("the notices have no section for %s" % heading)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("%s (%s): the notices list what its link holds: %s" % (args.file, args.arch, ", ".join(sorted(found))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
