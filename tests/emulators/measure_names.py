#!/usr/bin/env python3
"""Measures how DOS emulators name and open host files.

Builds random trees of hostile host names, runs WALKNAMES.COM (assembled
from walknames.asm with nasm) in each emulator over each tree mounted as C:,
and writes one listing per tree: every host directory's entries in the order
the host lists them, and per emulator the names its directory search showed
there, in its order, with the host entry each name opened. The table test of
the names (tests/emulatornames_test.cpp) reads these listings.

  measure_names.py --out DIR [--seeds 1,2] [--tree ext4=DIR] [--tree tmpfs=DIR]
                   [--emulator 0.74=dosbox] [--emulator staging=PATH]
                   [--emulator x=PATH] [--emulator x-lfn=PATH]

x-lfn is DOSBox-X with long file names on ([dos] lfn=true). Each --tree
names a scratch directory on a file system to measure on (it is
emptied first); the listing of seed N there is DIR/<fs>-<N>.txt.

A listing is lines of words, names with every byte outside "!" to "~" and
every "%" written as "%" and two hex digits:
  tree <fs> <seed>
  dir <host path from the root, "." for the root>
  host <f|d> <name>                 the host's entries in its order, "." and ".." too
  emulator <name>
  in <host path> <DOS path> <walk>  a directory the walk entered (walk: W and the
                                    FindFirst error code, W00 when it started; host
                                    path "%" when no file in it opened)
  shown <f|d> <DOS name> <opened>   a name the search showed there, in its order:
                                    opened is the index among the host lines of the
                                    entry the name reached, "-" when it reached none,
                                    "dev" for a device, "x" for an entry elsewhere
"""

import argparse
import ctypes
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

WORDS = ["Sunset", "photo", "Album", "image", "holiday", "Wallpaper", "cars", "ab", "x",
         "Zarvonel", "My Pictures", "readme", "beach"]
EXTENSIONS = ["bmp", "BMP", "Bmp", "txt", "", "jpeg", "b", "bm"]
BAD = '"+=,;:<>[]|\\?*'
ODD = [".bmp", "..bmp", "  .bmp", ".hidden.bmp", ".AB", ".abcd", "...", ". .", ".a",
       "a.b.c", "v1.2.bmp", "archive.tar.gz", "name.", "a..", "x.y.z.bmp", "b..",
       "photo.jpeg", "dir.longext", "x.bmpx", "EXACTLY8.BMP", "ninechars.bmp",
       "con.bmp", "nul", "aux.txt", "prn.bmp", "com1.bmp", "lpt1", "clock$", "com3.bmp",
       "com2.txt", "com4", "lpt2.bmp", "lpt3", "emmxxxx0", "mscd001.bmp", "config$", "xmsxxxx0",
       "SUNSET~1.BMP", "sunset~2.bmp", "PHOTO~1.BMP", "AB~1.BMP", " ", "a b", "[x].bmp",
       "café.bmp", "naïve long name.bmp", "写真.bmp", "Ölbild.bmp", "über.BMP",
       "ÄÖÜ.bmp", "ñ.bmp", "Zarvonel Élan", "é", "a\tb.bmp", "long name.bmé"]
ODD_BYTES = [b"\xe9t\xe9.bmp", b"\x80.bmp", b"a\x01b.bmp", b"\xff", b"\xe5x.bmp",
             b"\xa0y.bmp", b"caf\xe9 long.bmp"]


def hostile_name(rng):
    """One hostile host name, as bytes."""
    kind = rng.randrange(11)
    word = rng.choice(WORDS)
    ext = rng.choice(EXTENSIONS)
    dot_ext = "." + ext if ext else ""
    if kind == 0:  # a name DOS can hold
        name = word.replace(" ", "")[:8] + dot_ext[:4]
    elif kind == 1:  # long, with blanks
        name = "%s At The %s %d%s" % (word, rng.choice(WORDS), rng.randrange(30), dot_ext)
    elif kind == 2:  # long, no blanks, numbered
        name = "%s%s%d%s" % (word.replace(" ", ""), "name", rng.randrange(40), dot_ext)
    elif kind == 3:  # a short stem with blanks in it: aliases that number alike
        stem = list(rng.choice(["abcd", "ab", "xyz", "photo"]))
        for _ in range(rng.randrange(1, 4)):
            stem.insert(rng.randrange(len(stem) + 1), " ")
        name = "".join(stem) + dot_ext
    elif kind == 4:  # a case variant of a common name
        base = rng.choice(["photo.bmp", "album", "sunset.bmp", "cars.bmp", "readme.txt"])
        name = "".join(c.upper() if rng.random() < 0.5 else c for c in base)
    elif kind == 5:
        name = rng.choice(ODD)
    elif kind == 6:
        return rng.choice(ODD_BYTES)
    elif kind == 7:  # a character DOS refuses
        name = "a%sb%s" % (rng.choice(BAD), dot_ext)
    elif kind == 8:  # several dots
        name = ".".join(rng.choice(WORDS).replace(" ", "")[:rng.randrange(1, 6)]
                        for _ in range(rng.randrange(2, 4))) + dot_ext
    elif kind == 9:  # leading dots and blanks
        name = rng.choice([".", "..", " ", ". "]) + word + dot_ext
    else:  # eight or nine letters before the dot
        name = ("%s%s" % (word, "abcdefghi"))[:rng.choice([8, 9])] + dot_ext
    return name.encode()


class Tree:
    """A generated tree: each file holds "#" and its number."""

    def __init__(self, root):
        self.root = root
        self.files = {}  # number -> host path from the root (bytes)

    def add_file(self, path):
        number = len(self.files) + 1
        self.files[number] = path
        with open(os.path.join(self.root, path), "wb") as f:
            f.write(b"#%d" % number)

    def add_directory(self, path):
        os.mkdir(os.path.join(self.root, path))
        self.add_file(os.path.join(path, b"0"))


def fill(tree, directory, count, rng, depth):
    names = set()
    while len(names) < count:
        name = hostile_name(rng)
        if name in (b".", b"..") or name in names:
            continue
        names.add(name)
        path = os.path.join(directory, name)
        if depth == 0 and rng.random() < 0.08:
            tree.add_directory(path)
            fill(tree, path, rng.randrange(3, 12), rng, depth + 1)
        else:
            tree.add_file(path)


# Every tree also holds these, in directories of their own.
DEVICES = ["con", "con.bmp", "nul", "aux", "aux.txt", "prn", "com1", "com2.bmp", "com3", "com4",
           "lpt1", "lpt2.bmp", "lpt3", "clock$", "emmxxxx0", "mscd001", "xmsxxxx0", "config$"]
EXAMPLES = ["a;b.bmp", "[x].bmp", "a.b.c", ".bmp", "..bmp", "  .bmp", "PHOTO.BMP", "Photo.bmp",
            "photo.bmp", "café.bmp", "naïve long name.bmp", "写真.bmp", "a\tb.bmp", "SUNSET~1.BMP",
            "Sunset At The Beach.bmp", ".AB", ".hidden.bmp", "..BMP"] + [
            s + ".bmp" for s in [" ab", "a b", "ab ", "  ab", " a b", " ab ", "a  b", "a b ",
                                 "ab  ", "   ab", "  a b", "  ab ", " a  b", " a b "]]
EXAMPLE_DIRECTORIES = ["Album", "ALBUM", "album"]


def build_tree(root, seed):
    for entry in os.listdir(root):
        path = os.path.join(root, entry)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.unlink(path)
    rng = random.Random(seed)
    tree = Tree(os.fsencode(root))
    fill(tree, b"", rng.randrange(110, 140), rng, 0)
    for directory, names, directories in ((b"devices", DEVICES, []),
                                          (b"examples", EXAMPLES, EXAMPLE_DIRECTORIES)):
        tree.add_directory(directory)
        for name in names:
            tree.add_file(os.path.join(directory, name.encode()))
        for name in directories:
            tree.add_directory(os.path.join(directory, name.encode()))
        tree.add_file(os.path.join(directory, b"\xe9t\xe9.bmp"))
    # A chain of directories deeper than the longest DOS path; around the
    # limits of 81 and 256 characters, files and directories whose names
    # take 1 to 12 and 1 to 8 characters put full paths on every length.
    chain = b""
    for level in range(30):
        chain = os.path.join(chain, b"deep level %02d" % level)
        tree.add_directory(chain)
        tree.add_file(os.path.join(chain, b"picture at level %02d.bmp" % level))
        if level in (7, 8, 26, 27, 28):
            for length in range(1, 13):
                name = b"p" * min(length, 8) + (b"." + b"b" * (length - 9) if length > 9 else b"")
                if length != 9:
                    tree.add_file(os.path.join(chain, name))
            for length in range(1, 9):
                tree.add_directory(os.path.join(chain, b"d" * length))
    return tree


class Dirent(ctypes.Structure):
    _fields_ = [("d_ino", ctypes.c_uint64), ("d_off", ctypes.c_int64),
                ("d_reclen", ctypes.c_ushort), ("d_type", ctypes.c_ubyte),
                ("d_name", ctypes.c_char * 256)]


LIBC = ctypes.CDLL(None, use_errno=True)
LIBC.opendir.restype = ctypes.c_void_p
LIBC.opendir.argtypes = [ctypes.c_char_p]
LIBC.readdir.restype = ctypes.POINTER(Dirent)
LIBC.readdir.argtypes = [ctypes.c_void_p]
LIBC.closedir.argtypes = [ctypes.c_void_p]


def host_listing(path):
    """The names in path in the host's own order, "." and ".." too."""
    handle = LIBC.opendir(path)
    if not handle:
        raise OSError(ctypes.get_errno(), "opendir", path)
    names = []
    while True:
        entry = LIBC.readdir(handle)
        if not entry:
            break
        names.append(entry.contents.d_name)
    LIBC.closedir(handle)
    return names


def emulator_command(kind, binary, tree_root, out_dir, scratch):
    mounts = ["mount c \"%s\"" % tree_root, "mount o \"%s\"" % out_dir, "o:\\walk.com"]
    conf = os.path.join(scratch, "run.conf")
    if kind == "0.74":
        with open(conf, "w") as f:
            f.write("[sdl]\noutput=surface\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n"
                    "[autoexec]\n" + "\n".join(mounts) + "\nexit\n")
        return [binary, "-conf", conf, "-noconsole"]
    if kind == "staging":
        command = [binary, "--noprimaryconf", "--nolocalconf", "--set",
                   "texture_renderer=software", "--set", "cpu_cycles=max"]
        for line in mounts + ["exit"]:
            command += ["-c", line]
        return command + ["--exit"]
    if kind in ("x", "x-lfn"):
        with open(conf, "w") as f:
            f.write("[cpu]\ncycles=max\n[dos]\nlfn=%s\n[autoexec]\n" % ("true" if kind == "x-lfn" else "auto")
                    + "\n".join(mounts) + "\nexit\n")
        return [binary, "-conf", conf, "-nopromptfolder", "-fastlaunch", "-exit", "-nomenu",
                "-time-limit", "290"]
    raise ValueError(kind)


def run_walk(kind, binary, tree_root, walker):
    with tempfile.TemporaryDirectory() as scratch:
        out_dir = os.path.join(scratch, "out")
        os.mkdir(out_dir)
        shutil.copy(walker, os.path.join(out_dir, "WALK.COM"))
        env = dict(os.environ, HOME=scratch, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        command = emulator_command(kind, binary, tree_root, out_dir, scratch)
        result = subprocess.run(command, env=env, cwd=scratch, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=300)
        names = os.path.join(out_dir, "NAMES.TXT")
        if not os.path.exists(names):
            sys.stderr.write(result.stdout.decode(errors="replace")[-3000:])
            raise RuntimeError("%s wrote no NAMES.TXT" % kind)
        with open(names, "rb") as f:
            return f.read().decode("ascii").splitlines()


def parse_walk(lines):
    """The directories the walk entered, in order: DOS path -> (walk, entries)."""
    directories = {}
    entered = []
    for line in lines:
        path_hex, attribute, result = line.split(" ", 2)
        if path_hex == "--":
            entered.pop()
            continue
        path = bytes.fromhex(path_hex)
        if attribute == "--":
            directories[path] = (result, [])
            entered.append(path)
            continue
        parent = entered[-1]
        directories[parent][1].append((path[len(parent):], int(attribute, 16), result))
    return directories


def quote(name):
    return "".join(chr(b) if 0x21 <= b <= 0x7E and b != 0x25 else "%%%02X" % b for b in name)


def write_listing(out, fs, seed, tree, walks):
    host_dirs = [b"."]
    for directory, subdirs, _ in os.walk(tree.root):
        for sub in sorted(subdirs):
            host_dirs.append(os.path.relpath(os.path.join(directory, sub), tree.root))
    listings = {d: host_listing(os.path.join(tree.root, d)) for d in host_dirs}
    parent_of = {n: os.path.dirname(p) or b"." for n, p in tree.files.items()}
    with open(out, "w") as f:
        f.write("tree %s %d\n" % (fs, seed))
        for d in host_dirs:
            f.write("dir %s\n" % quote(d))
            for name in listings[d]:
                kind = "d" if os.path.isdir(os.path.join(tree.root, d, name)) else "f"
                f.write("host %s %s\n" % (kind, quote(name)))
        for kind, directories in walks:
            f.write("emulator %s\n" % kind)
            host_of = {}  # DOS directory path -> host directory
            for dos_path, (_, entries) in directories.items():
                for _, attribute, result in entries:
                    if not attribute & 0x10 and result.startswith("#"):
                        host_of[dos_path] = parent_of[int(result[1:])]
                        break
            for dos_path, (walk, entries) in directories.items():
                host = host_of.get(dos_path)
                f.write("in %s %s %s\n" % (quote(host) if host else "%", quote(dos_path), walk))
                listing = listings.get(host, [])
                for name, attribute, result in entries:
                    if attribute & 0x10:
                        reached = host_of.get(dos_path + name + b"\\")
                        opened = "-"
                        if reached is not None:
                            if os.path.dirname(reached) == (b"" if host == b"." else host):
                                opened = str(listing.index(os.path.basename(reached)))
                            else:
                                opened = "x"
                    elif result.startswith("#"):
                        reached = tree.files[int(result[1:])]
                        if parent_of[int(result[1:])] == host:
                            opened = str(listing.index(os.path.basename(reached)))
                        else:
                            opened = "x"
                    elif result == "V":
                        opened = "dev"
                    else:
                        opened = "-"
                    f.write("shown %s %s %s\n" % ("d" if attribute & 0x10 else "f", quote(name),
                                                  opened))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--seeds", default="1,2")
    parser.add_argument("--tree", action="append", required=True, help="FS=DIR")
    parser.add_argument("--emulator", action="append", required=True, help="KIND=BINARY")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        walker = os.path.join(scratch, "WALK.COM")
        subprocess.run(["nasm", "-f", "bin", "-o", walker,
                        os.path.join(HERE, "walknames.asm")], check=True)
        for tree_arg in args.tree:
            fs, root = tree_arg.split("=", 1)
            for seed in (int(s) for s in args.seeds.split(",")):
                tree = build_tree(root, seed)
                walks = []
                for emulator_arg in args.emulator:
                    kind, binary = emulator_arg.split("=", 1)
                    walks.append((kind, parse_walk(run_walk(kind, binary, root, walker))))
                out = os.path.join(args.out, "%s-%d.txt" % (fs, seed))
                write_listing(out, fs, seed, tree, walks)
                print("%s: %d files" % (out, len(tree.files)))


if __name__ == "__main__":
    main()
