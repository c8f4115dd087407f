#!/usr/bin/env python3
"""Writes the page as one file: the page's HTML with the program (emscripten's SINGLE_FILE output,
the WebAssembly inside it) in place of the script it would load, and the icons it links as data
URLs, so that it runs opened from disk with nothing beside it.
   inline_page.py PAGE.html PROGRAM.js ICON_DIR OUT.html"""
import base64
import json
import os
import re
import sys

LOAD = 'script.src = "index.js";'
ICON = re.compile(r'href="(zingorbals-\d+\.png)"')


def main():
    page_path, program_path, icon_dir, out_path = sys.argv[1:5]
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    with open(program_path, encoding="utf-8") as f:
        program = f.read()
    if page.count(LOAD) != 1:
        sys.exit(f"inline_page: {page_path} must load index.js exactly once ({LOAD})")
    if not ICON.search(page):
        sys.exit(f"inline_page: {page_path} links no icon (href=\"zingorbals-N.png\")")

    def data_url(match):
        with open(os.path.join(icon_dir, match.group(1)), "rb") as f:
            return 'href="data:image/png;base64,' + base64.b64encode(f.read()).decode("ascii") + '"'

    page = ICON.sub(data_url, page)
    # A JavaScript string; "</" escaped so that no "</script>" inside it ends the page's script.
    text = json.dumps(program).replace("</", "<\\/")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(page.replace(LOAD, "script.text = " + text + ";"))


if __name__ == "__main__":
    main()
