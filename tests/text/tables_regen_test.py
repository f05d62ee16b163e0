#!/usr/bin/env python3
"""The checked-in src/text/unicodeTables.cpp is what tools/unicode/make-tables.py makes
today from /usr/share/unicode: tables_regen_test.py SOURCE_DIR WORK_DIR. Exit status 77
(skipped) where the unicode-data files are not installed."""
import filecmp
import pathlib
import shutil
import subprocess
import sys

source, work = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
if not pathlib.Path("/usr/share/unicode/UnicodeData.txt").is_file():
    print("skipped: /usr/share/unicode/UnicodeData.txt is absent (Debian: apt-get install unicode-data)")
    sys.exit(77)
shutil.rmtree(work, ignore_errors=True)
subprocess.run([sys.executable, str(source / "tools/unicode/make-tables.py"), "--out", str(work)], check=True)
made, shipped = work / "unicodeTables.cpp", source / "src/text/unicodeTables.cpp"
if not filecmp.cmp(made, shipped, shallow=False):
    print(f"{shipped} differs from what make-tables.py makes now ({made}); "
          "make it again: python3 tools/unicode/make-tables.py", file=sys.stderr)
    sys.exit(1)
