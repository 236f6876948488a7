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


def linked(map_text, own):
    """The headings of the libraries of others in a link, and what is unknown."""
    found, unknown = set(), set()
    for path, member in re.findall(r"([^\s()]+\.a)\(([^()\s]+)\)", map_text):
        if own and os.path.abspath(path).startswith(own) or not os.path.isabs(path):
            continue
        archive = os.path.basename(path)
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
    for path in re.findall(r"(?:^LOAD |\s)(/[^\s()]+\.o)\b", map_text, re.MULTILINE):
        name = os.path.basename(path)
        if name in OBJECTS:
            found.add(OBJECTS[name])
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
    parser.add_argument("map")
    args = parser.parse_args()
    with open(args.notices, encoding="utf-8") as f:
        notices = f.read()
    with open(args.map, encoding="utf-8", errors="replace") as f:
        map_text = f.read()
    own = os.path.abspath(args.own) + os.sep if args.own else ""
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
