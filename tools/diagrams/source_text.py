"""Constants read out of a scene's source text, for what a recorded frame does not
hold (the texture's picture and labels): each found by its name, so a changed value
changes the diagram and a renamed one stops it with the name it looked for."""
import re


def read(tree, path):
    return (tree / path).read_text(encoding="utf-8")


def constant(text, name):
    """The value of `constexpr TYPE NAME = VALUE;` as a float."""
    found = re.search(r"constexpr\s+[\w:]+\s+" + re.escape(name) + r"\s*=\s*([-+0-9.xXa-fA-F]+)", text)
    if not found:
        raise ValueError(f"no constant {name} in the source")
    value = found.group(1)
    return float(int(value, 16)) if value.lower().startswith("0x") else float(value)
