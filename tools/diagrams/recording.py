"""A program's recorded calls as the recorder of the tests prints them
(tests/support/record_frames.cpp), every argument exact, in hexadecimal floating
point: its load and first frame as the window first shows (--first-frame), or any
of its first 120 frames drawn one after the other (--full)."""
import subprocess
from dataclasses import dataclass


@dataclass
class Call:
    step: str   # "load" or "frameN"
    name: str
    args: list  # floats; a pointer's values follow the call's own arguments


def parse(out, program, steps=None):
    calls = []
    for line in out.splitlines():
        who, step, name, *args = line.split()
        if who != program or (steps is not None and step not in steps):
            continue
        calls.append(Call(step, name, [float.fromhex(a) for a in args if not a.startswith("data[")]))
    if not calls:
        raise ValueError(f"the recorder printed nothing for {program}" + (f" in {steps}" if steps else ""))
    return calls


class Recorder:
    def __init__(self, path):
        self.path = path
        self.full = None

    def _run(self, *options):
        return subprocess.run([self.path, *options], check=True, capture_output=True, text=True).stdout

    def first_frame(self, program):
        """The program's load and its first frame, as drawn when the window shows."""
        return parse(self._run("--first-frame", program), program)

    def frame(self, program, n):
        """The program's load and its frame n, of the frames drawn in order."""
        if self.full is None:
            self.full = self._run("--full")
        return parse(self.full, program, {"load", f"frame{n}"})


def named(calls, name):
    return [c for c in calls if c.name == name]


def primitives(calls):
    """Each glBegin ... glEnd as (mode, the calls between)."""
    out, current = [], None
    for c in calls:
        if c.name == "glBegin":
            current = (int(c.args[0]), [])
        elif c.name == "glEnd":
            out.append(current)
            current = None
        elif current is not None:
            current[1].append(c)
    return out
