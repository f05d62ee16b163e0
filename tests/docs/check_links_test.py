#!/usr/bin/env python3
"""The link check against a small tree whose dead links are known, and the anchor rules
it holds headings to: a check that passed everything would pass the project's docs too."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402


class AnchorRules(unittest.TestCase):
    def test_headings_become_the_anchors_renderers_give_them(self):
        cases = [
            ("Quick start", "quick-start"),
            ("The search: `glimra-solver` and `glimra-assist`", "the-search-glimra-solver-and-glimra-assist"),
            ("Every compiler, and the WebAssembly module", "every-compiler-and-the-webassembly-module"),
            ("A request: one nextGuess call", "a-request-one-nextguess-call"),
            ("`glimra_program` and *emphasis*", "glimra_program-and-emphasis"),
            ("`__init__` and __strong__", "__init__-and-strong"),
            ("[A link](x.md) in it", "a-link-in-it"),
            ("Spaces  kept  twice", "spaces--kept--twice"),
            ("Rückblick – 3.5 %", "rückblick--35-"),
        ]
        for heading, anchor in cases:
            with self.subTest(heading=heading):
                self.assertEqual(check_links.slug(heading), anchor)

    def test_repeats_are_numbered_and_code_blocks_hold_no_headings(self):
        text = ("# Title\n\n## Notes\n\ntext\n\n## Notes ##\n\n```sh\n# Notes\n```\n\n"
                "Setext\n------\n\nNotes\n=====\n")
        self.assertEqual(check_links.anchors(text), {"title", "notes", "notes-1", "setext", "notes-2"})


class DeadLinks(unittest.TestCase):
    def test_finds_exactly_the_dead_links_of_a_tree(self):
        pages = {
            "README.md": "# Top\n\n## Part two\n\n"
                         "[ok](docs/a.md) [ok](docs/a.md#the-a) [ok](#part-two) [ok](docs) [ok](pic.png)\n"
                         "[gone](docs/missing.md) [bad anchor](docs/a.md#nothing) [self](#part-three)\n"
                         "[web](https://example.org/x.md) [mail](mailto:someone@example.org)\n"
                         "`[in code](nowhere.md)` <img src=\"gone.png\" alt=\"\">\n\n```\n[in a fence](nowhere.md)\n```\n"
                         "[ref]: docs/b.md\n",
            "docs/a.md": "# The A\n\n[up](../README.md#top) [up](../README.md#Top) ![pic](../pic.png)\n",
        }
        with tempfile.TemporaryDirectory() as root:
            for name, text in pages.items():
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                    f.write(text)
            open(os.path.join(root, "pic.png"), "wb").close()
            files, dead = check_links.check(root)
        self.assertEqual(files, ["README.md", "docs/a.md"])
        self.assertEqual([(name, line, target) for name, line, target, _ in dead], [
            ("README.md", 6, "docs/missing.md"),
            ("README.md", 6, "docs/a.md#nothing"),
            ("README.md", 6, "#part-three"),
            ("README.md", 8, "gone.png"),
            ("README.md", 13, "docs/b.md"),
            ("docs/a.md", 3, "../README.md#Top"),
        ])


if __name__ == "__main__":
    unittest.main()
