#!/usr/bin/env python3
"""Checks of a linked PE image that need no Windows to run it.

Every address slot of the delay-load import table must point at code inside the image: until
its DLL is loaded, a call through the slot jumps to the thunk that loads it. A slot of 0 (what
a linker that dropped the thunk code leaves) crashes the program at its first call into that DLL.
With --delay-loaded the image has such a table; with --stripped it carries no symbol table; with
--max-bytes N its file is at most N bytes.

Usage: image-check.py [--delay-loaded] [--stripped] [--max-bytes N] IMAGE...
"""
import argparse
import os
import struct
import sys

MEM_EXECUTE = 0x20000000
RVA_BASED = 1  # descriptor attribute: its fields are RVAs, not addresses


class Image:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        header = self.u32(0x3C)
        if self.data[header : header + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        self.symbol_count = self.u32(header + 16)
        optional = header + 24
        magic = self.u16(optional)
        if magic == 0x10B:  # PE32
            self.pointer_size, self.base = 4, self.u32(optional + 28)
        elif magic == 0x20B:  # PE32+
            self.pointer_size, self.base = 8, self.u64(optional + 24)
        else:
            raise ValueError("unknown optional header 0x%x" % magic)
        count, optional_size = self.u16(header + 6), self.u16(header + 20)
        table = optional + optional_size
        self.sections = []
        for i in range(count):
            entry = table + 40 * i
            name = self.data[entry : entry + 8].rstrip(b"\0").decode("latin-1")
            virtual_size, rva, raw_size, raw = struct.unpack_from("<IIII", self.data, entry + 8)
            flags = self.u32(entry + 36)
            self.sections.append((name, rva, max(virtual_size, raw_size), raw, raw_size, flags))

    def u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def u64(self, offset):
        return struct.unpack_from("<Q", self.data, offset)[0]

    def section_of(self, rva):
        for section in self.sections:
            if section[1] <= rva < section[1] + section[2]:
                return section
        return None

    def offset_of(self, rva):
        section = self.section_of(rva)
        if section is None or rva - section[1] >= section[4]:
            raise ValueError("address 0x%x lies outside the file's sections" % rva)
        return section[3] + rva - section[1]

    def pointer(self, offset):
        return self.u64(offset) if self.pointer_size == 8 else self.u32(offset)

    def text(self, rva):
        start = self.offset_of(rva)
        return self.data[start : self.data.index(b"\0", start)].decode("latin-1")


def delay_descriptors(image):
    """The image's delay-load descriptors, as (DLL name, IAT RVA, name table RVA).

    This linker leaves the data directory of the delay-load table empty, so the descriptors
    are found by their shape: attributes 1 (RVA-based); the RVAs of a DLL name, the module
    handle, the address table and the name table, all inside the image; three zero fields.
    """
    found = []
    for _, rva, _, raw, raw_size, _ in image.sections:
        for at in range(raw, raw + raw_size - 31, 4):
            fields = struct.unpack_from("<8I", image.data, at)
            if fields[0] != RVA_BASED or any(fields[5:]):
                continue
            if any(image.section_of(field) is None for field in fields[1:5]):
                continue
            try:
                dll = image.text(fields[1])
            except (ValueError, UnicodeDecodeError):
                continue
            if dll.lower().endswith(".dll") and dll.isprintable():
                found.append((dll, fields[3], fields[4]))
    return found


def delay_slot_faults(image):
    """The faults of the delay-load address slots, and how many slots were checked."""
    faults, slots = [], 0
    for dll, iat, names in delay_descriptors(image):
        for index in range(1 << 16):
            if image.pointer(image.offset_of(names + index * image.pointer_size)) == 0:
                break
            slots += 1
            target = image.pointer(image.offset_of(iat + index * image.pointer_size))
            section = image.section_of(target - image.base) if target else None
            if section is None or not section[5] & MEM_EXECUTE:
                where = "0" if target == 0 else "0x%x, outside the image's code" % target
                faults.append("%s slot %d points at %s" % (dll, index, where))
    return faults, slots


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--delay-loaded", action="store_true")
    parser.add_argument("--stripped", action="store_true")
    parser.add_argument("--max-bytes", type=int)
    parser.add_argument("images", nargs="+")
    options = parser.parse_args()
    failed = False
    for path in options.images:
        try:
            image = Image(path)
            faults, slots = delay_slot_faults(image)
        except (OSError, ValueError, struct.error) as error:
            print("FAIL %s: %s" % (path, error))
            failed = True
            continue
        size = len(image.data)
        if options.delay_loaded and slots == 0:
            faults.append("no delay-load import table")
        if options.stripped and image.symbol_count:
            faults.append("not stripped: %d symbols" % image.symbol_count)
        if options.max_bytes is not None and size > options.max_bytes:
            faults.append("%d bytes, more than %d" % (size, options.max_bytes))
        for fault in faults:
            print("FAIL %s: %s" % (path, fault))
        if faults:
            failed = True
        else:
            print("ok   %s: %d delay-load slots point at code; %d bytes" % (path, slots, size))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
