#!/usr/bin/python3
"""Draws the guides' diagrams (docs/diagrams/*.svg) from the programs' own numbers:
each module here beside this file draws one program's diagrams from its recorded
load and frames and, where a picture needs them, from constants read out of its
scene's source text.

make_diagrams.py RECORDER SOURCE_TREE OUTPUT_DIR
RECORDER is the tests' kestova_record_frames; scripts/diagrams builds it and runs this.
"""
import importlib
import pathlib
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from recording import Recorder  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
NOT_PROGRAMS = {"make_diagrams", "svg", "recording", "geometry", "source_text"}


def main():
    recorder, tree, out = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    recordings = Recorder(recorder)
    for path in sorted(HERE.glob("*.py")):
        if path.stem in NOT_PROGRAMS:
            continue
        module = importlib.import_module(path.stem)
        for name, text in module.draw(recordings, tree).items():
            (out / name).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
