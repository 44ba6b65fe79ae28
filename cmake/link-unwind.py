#!/usr/bin/env python3
"""Links a 32-bit PE program so that --gc-sections can drop unused functions.

The PE linker's own script keeps every .eh_frame input section, and each keeps the function it
describes, so that no function with unwind data is ever dropped: all 199 functions of the
runtime's copy-on-write string, for one. This link runs twice. The first pass keeps only the
plain .eh_frame sections and lets the collector drop the per-function ones (.eh_frame$NAME,
beside .text$NAME); the functions it keeps are then known. The second pass keeps the unwind
data of exactly those functions. Afterwards no kept function may have lost its unwind data:
an exception thrown through it would end the program.

Usage: link-unwind.py LINK-COMMAND...   (as CMake's RULE_LAUNCH_LINK)
"""
import os
import re
import struct
import subprocess
import sys

KEEP_ALL = "KEEP(*(.eh_frame*))"
# crtend.o's .eh_frame starts with the zero word that ends the list the unwinder walks: it stays
# last.
KEEP_PLAIN = "KEEP(*(EXCLUDE_FILE(*crtend.o) .eh_frame))"
KEEP_END = "KEEP(*crtend.o(.eh_frame))"


def fail(message):
    sys.exit(f"link-unwind.py: {message}")


def default_script(compiler):
    ld = subprocess.run([compiler, "-print-prog-name=ld"], check=True, capture_output=True,
                        text=True).stdout.strip()
    verbose = subprocess.run([ld, "--verbose"], check=True, capture_output=True,
                             text=True).stdout
    parts = verbose.split("==================================================")
    if len(parts) < 3 or KEEP_ALL not in parts[1]:
        fail(f"{ld} --verbose gives no script that keeps {KEEP_ALL}")
    return parts[1]


def map_sections(path):
    """Kept and discarded input sections of a link map, each a set of (section name)."""
    kept, discarded = set(), set()
    target = None
    with open(path, encoding="latin-1") as lines:
        for line in lines:
            if line.startswith("Discarded input sections"):
                target = discarded
                continue
            if line.startswith("Linker script and memory map"):
                target = kept
                continue
            if target is None:
                continue
            # An input section line: " .text$name  0xADDRESS  0xSIZE  file" (the name may
            # stand alone with the rest on the next line).
            match = re.match(r"^ (\.[^\s]+)", line)
            if match:
                target.add(match.group(1))
    return kept, discarded


def names_after(prefix, sections):
    return {s[len(prefix):] for s in sections if s.startswith(prefix)}


def kept_functions(kept):
    """NAME of every kept code section .text$NAME (also .text.unlikely$NAME and the like)."""
    return {s.split("$", 1)[1] for s in kept if s.startswith(".text") and "$" in s}


def list_end_in_map(path):
    """Offset of crtend.o's .eh_frame in the output .eh_frame, from a link map."""
    section = None
    with open(path, encoding="latin-1") as lines:
        for line in lines:
            match = re.match(r"^\.eh_frame\s+0x([0-9a-f]+)", line)
            if match:
                section = int(match.group(1), 16)
            match = re.match(r"^ \.eh_frame\s+0x([0-9a-f]+)\s+0x[0-9a-f]+\s+\S*crtend\.o$", line)
            if match and section is not None:
                return int(match.group(1), 16) - section
    fail(f"{path}: no .eh_frame of crtend.o")


def first_zero_record(image):
    """Offset in .eh_frame of the zero word where the unwinder's walk through the records
    stops."""
    data = open(image, "rb").read()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    count, = struct.unpack_from("<H", data, header + 6)
    symbols, symbol_count = struct.unpack_from("<II", data, header + 12)
    optional, = struct.unpack_from("<H", data, header + 20)
    strings = symbols + 18 * symbol_count
    for i in range(count):
        entry = header + 24 + optional + 40 * i
        name = data[entry:entry + 8].rstrip(b"\0")
        if name.startswith(b"/"):  # a long name, in the string table
            start = strings + int(name[1:])
            name = data[start:data.index(b"\0", start)]
        if name != b".eh_frame":
            continue
        _, _, raw_size, raw = struct.unpack_from("<IIII", data, entry + 8)
        frame = data[raw:raw + raw_size]
        at = 0
        while at + 4 <= len(frame):
            length, = struct.unpack_from("<I", frame, at)
            if length == 0:
                return at
            at += 4 + length
        fail(f"{image}: the unwind records have no end")
    fail(f"{image}: no .eh_frame section")


def link(command, output, script_text, map_path, script_path):
    with open(script_path, "w") as script:
        script.write(script_text)
    result = subprocess.run(command[:1] + [f"-Wl,-T,{script_path}", f"-Wl,-Map={map_path}"] +
                            [output if a == "@OUTPUT@" else a for a in command[1:]])
    if result.returncode != 0:
        sys.exit(result.returncode)


def main():
    command = sys.argv[1:]
    if "-o" not in command:
        fail("no -o in the link command")
    at = command.index("-o")
    output = command[at + 1]
    command[at + 1] = "@OUTPUT@"
    base = default_script(command[0])

    work = output + ".unwind"
    first = base.replace(KEEP_ALL, f"{KEEP_PLAIN} *(.eh_frame$*) {KEEP_END}")
    link(command, output, first, work + "1.map", work + "1.x")
    needed = kept_functions(map_sections(work + "1.map")[0])

    # The records kept may keep more (through the exception tables they name), so the second
    # pass repeats until the functions kept are those whose records it keeps.
    for _ in range(5):
        keep = "".join(f"\n    KEEP(*(.eh_frame${name}))" for name in sorted(needed))
        second = base.replace(KEEP_ALL, f"{KEEP_PLAIN}{keep}\n    *(.eh_frame$*) {KEEP_END}")
        link(command, output, second, work + "2.map", work + "2.x")
        kept, discarded = map_sections(work + "2.map")
        functions = kept_functions(kept)
        if functions <= needed:
            break
        needed |= functions
    else:
        os.remove(output)
        fail(f"{output}: the functions kept do not settle")
    lost = (functions & names_after(".eh_frame$", discarded)) - names_after(".eh_frame$", kept)
    if lost:
        os.remove(output)
        fail(f"{output}: kept functions without their unwind data: {', '.join(sorted(lost))}")
    # crtend.o's .eh_frame starts with the zero word that ends the unwinder's walk.
    if first_zero_record(output) != list_end_in_map(work + "2.map"):
        os.remove(output)
        fail(f"{output}: unwind records after the end of the list")
    for suffix in ("1.map", "1.x", "2.map", "2.x"):
        os.remove(work + suffix)


if __name__ == "__main__":
    main()
