#!/usr/bin/env python3
"""Unpacks the standard's NormalizationTest.txt.bz2 for the NFC test:
    unpack_normalization_test.py SOURCE TARGET
Without SOURCE, TARGET is removed, and the test skips itself saying so."""
import bz2
import pathlib
import sys

source, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
target.parent.mkdir(parents=True, exist_ok=True)
if source.is_file():
    target.write_bytes(bz2.decompress(source.read_bytes()))
else:
    target.unlink(missing_ok=True)
    print(f"{source} not found: the NFC test against it will be skipped")
