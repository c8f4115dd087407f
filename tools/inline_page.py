#!/usr/bin/env python3
"""Writes the page as one file: the page's HTML with the program (emscripten's SINGLE_FILE output,
the WebAssembly inside it) in place of the script it would load, so that it runs opened from disk.
   inline_page.py PAGE.html PROGRAM.js OUT.html"""
import json
import sys

LOAD = 'script.src = "index.js";'


def main():
    page_path, program_path, out_path = sys.argv[1:4]
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    with open(program_path, encoding="utf-8") as f:
        program = f.read()
    if page.count(LOAD) != 1:
        sys.exit(f"inline_page: {page_path} must load index.js exactly once ({LOAD})")
    # A JavaScript string; "</" escaped so that no "</script>" inside it ends the page's script.
    text = json.dumps(program).replace("</", "<\\/")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(page.replace(LOAD, "script.text = " + text + ";"))


if __name__ == "__main__":
    main()
