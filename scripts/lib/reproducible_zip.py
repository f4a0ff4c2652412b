#!/usr/bin/python3
"""Writes a zip archive of one folder that depends only on the files' bytes
and modes: entries sorted by name, every time SOURCE_DATE_EPOCH (UTC),
no extra fields.

Usage: reproducible_zip.py ARCHIVE BASE FOLDER  (FOLDER is archived as
itself, relative to BASE)
"""
import os
import sys
import time
import zipfile


def main() -> None:
    archive, base, folder = sys.argv[1:4]
    epoch = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)  # zip times start in 1980
    date_time = time.gmtime(epoch)[:6]
    paths = []
    for root, dirs, files in os.walk(os.path.join(base, folder)):
        paths.append(root)
        paths.extend(os.path.join(root, name) for name in files)
    with zipfile.ZipFile(archive, "w") as out:
        for path in sorted(paths, key=lambda p: os.path.relpath(p, base)):
            name = os.path.relpath(path, base)
            mode = os.stat(path).st_mode
            if os.path.isdir(path):
                entry = zipfile.ZipInfo(name + "/", date_time)
                entry.external_attr = (mode & 0xFFFF) << 16 | 0x10
                out.writestr(entry, b"")
            else:
                entry = zipfile.ZipInfo(name, date_time)
                entry.external_attr = (mode & 0xFFFF) << 16
                entry.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as source:
                    out.writestr(entry, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
