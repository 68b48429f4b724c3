#!/usr/bin/python3
"""Makes the static site: an index of the four programs and a page for each with
the running program, its guide (docs/kestovaN.md) and its scene's source.

make_site.py SOURCE_TREE PROGRAMS_DIR OUTPUT_DIR
PROGRAMS_DIR holds kestovaN.js and kestovaN.wasm as the browser build made them.
"""
import difflib
import html
import pathlib
import re
import shutil
import sys

import markdown

PROGRAMS = [
    ("kestova1", "draw2d", "OpenGL利用サンプル -- 2Dの描画", "flat 2D drawing", False),
    ("kestova2", "cube3d", "OpenGL利用サンプル -- 3Dのサンプル", "a rotating cube under depth testing", False),
    ("kestova3", "lighting", "OpenGL利用サンプル -- ライティング・マテリアル", "lighting and materials", True),
    ("kestova4", "texture", "OpenGL利用サンプル -- テクスチャ ＋ 半透明", "texture and translucency", True),
]
FONT = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
FONT_LICENCE = pathlib.Path("/usr/share/doc/fonts-ipafont-gothic/copyright")
# The scene's own files; the tool that drew the texture picture is not part of it.
LEFT_OUT = {"make_moon.cpp"}

HEAD = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="kestova.css">
<link rel="stylesheet" href="stepper.css">
</head>
<body>
"""


def uleb(data, at):
    value, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, at


# DWARF 4, as clang writes it for WebAssembly, names files in .debug_line itself;
# DWARF 5 in .debug_line_str.
LINE_SECTIONS = (b".debug_line", b".debug_line_str")


def line_tables(debug_module):
    """Of a module's DWARF file, the sections the inspector reads lines from, in a
    module of their own: the rest of the DWARF is many times their size."""
    out, at = bytearray(debug_module[:8]), 8
    while at < len(debug_module):
        start = at
        section_id = debug_module[at]
        size, at = uleb(debug_module, at + 1)
        end = at + size
        if section_id == 0:
            length, name_at = uleb(debug_module, at)
            if debug_module[name_at:name_at + length] in LINE_SECTIONS:
                out += debug_module[start:end]
        at = end
    return bytes(out)


def exercises(tree, programs, name, folder):
    """The guide's exercises built for the page (cmake/web_exercises.cmake): for
    each, its number, title and the unified diff its edit makes to the scene, from
    the edited copy the build made."""
    guide = (tree / "docs" / f"{name}.md").read_text(encoding="utf-8")
    titles = dict(re.findall(r"^### ([0-9]+)\. (.+)$", guide, flags=re.M))
    found = []
    for n in sorted(titles, key=int):
        built = programs.parent / "exercises" / name / n
        if not (programs / f"{name}-exercise{n}.js").exists() or not built.is_dir():
            continue
        copies = [p for p in built.iterdir() if p.suffix == ".cpp"]
        if len(copies) != 1:
            continue
        original = tree / "samples" / folder / copies[0].name
        shown = f"samples/{folder}/{copies[0].name}"
        diff = difflib.unified_diff(original.read_text(encoding="utf-8").splitlines(),
                                    copies[0].read_text(encoding="utf-8").splitlines(),
                                    fromfile=shown, tofile=shown, n=2, lineterm="")
        found.append((n, titles[n], list(diff)))
    return found


def exercise_list(name, found):
    if not found:
        return ""
    items = []
    for n, title, diff in found:
        lines = []
        for line in diff:
            kind = "kv-add" if line.startswith("+") and not line.startswith("+++") else \
                   "kv-del" if line.startswith("-") and not line.startswith("---") else ""
            text = html.escape(line)
            lines.append(f'<span class="{kind}">{text}</span>' if kind else text)
        items.append(f'<li class="kv-exercise" data-exercise="{n}"><h3><a href="{name}.html?exercise={n}">'
                     f'{n}. {html.escape(title)}</a></h3>\n<pre class="kv-diff">' + "\n".join(lines) + "</pre></li>")
    return f"""<section class="kv-exercises" aria-label="The guide's changes, ready to run">
<h2>Run a change</h2>
<p>Each change of the guide below, made in a copy of the scene and built with the site: choose one to
run it here in place of the program as it comes (<a href="{name}.html">back to that</a>). The
stepper and its Pause button work on it too.</p>
<ul class="kv-exercise-list">
{chr(10).join(items)}
</ul>
</section>"""


def page(title, body):
    return HEAD.format(title=html.escape(title)) + body + "\n</body>\n</html>\n"


def sources(tree, folder):
    files = sorted(p for p in (tree / "samples" / folder).iterdir()
                   if p.suffix in (".cpp", ".h") and p.name not in LEFT_OUT)
    # The scene first, then its headers and helpers.
    files.sort(key=lambda p: (not p.stem.endswith("_scene"), p.suffix != ".cpp", p.name))
    out = []
    for i, f in enumerate(files):
        rel = f"samples/{folder}/{f.name}"
        text = html.escape(f.read_text(encoding="utf-8"))
        opened = " open" if i == 0 else ""
        out.append(f'<details{opened}><summary><code>{rel}</code></summary>\n'
                   f'<pre class="kv-source"><code>{text}</code></pre></details>')
    return "\n".join(out)


def guide(tree, name):
    text = (tree / "docs" / f"{name}.md").read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["tables", "fenced_code"])
    # The page has its own heading; the guide's title becomes its first section's.
    body = body.replace("<h1>", "<h2>", 1).replace("</h1>", "</h2>", 1)
    # Links between guides point at their pages here.
    for other, *_ in PROGRAMS:
        body = body.replace(f'href="{other}.md"', f'href="{other}.html"')
    return body


def main():
    tree, programs, out = (pathlib.Path(a) for a in sys.argv[1:4])
    if out.exists():
        shutil.rmtree(out)
    (out / "fonts").mkdir(parents=True)
    here = pathlib.Path(__file__).resolve().parent
    for f in ("kestova.css", "run.js", "stepper.js", "stepper.css"):
        shutil.copy(here / f, out / f)
    shutil.copy(here.parent / "page.js", out / "page.js")
    shutil.copy(FONT, out / "fonts" / "ipagp.ttf")
    shutil.copy(FONT_LICENCE, out / "fonts" / "LICENSE-IPA-Font.txt")
    images = tree / "docs" / "images"
    if images.is_dir():
        shutil.copytree(images, out / "images")

    items = []
    for name, folder, caption, what, _ in PROGRAMS:
        for suffix in (".js", ".wasm"):
            shutil.copy(programs / f"{name}{suffix}", out / f"{name}{suffix}")
            # The twin with line information, fetched only for the stepper or the check.
            shutil.copy(programs / f"{name}-lines{suffix}", out / f"{name}-lines{suffix}")
        (out / f"{name}-lines.lines").write_bytes(line_tables((programs / f"{name}-lines.debug.wasm").read_bytes()))
        # The guide's exercises built for the page: each fetched only when chosen.
        found = exercises(tree, programs, name, folder)
        for n, _, _ in found:
            for suffix in (".js", ".wasm"):
                shutil.copy(programs / f"{name}-exercise{n}{suffix}", out / f"{name}-exercise{n}{suffix}")
        body = f"""<header><p><a href="index.html">kestova</a></p><h1>{name}: {html.escape(what)}</h1></header>
<main>
<section class="kv-run" aria-label="The running program">
<div id="kv-host" class="kv-host"></div>
<div id="kv-status" class="kv-status" hidden><p id="kv-said" role="status"></p>
<button id="kv-restart" type="button">Start {name} again</button></div>
</section>
<noscript><p class="kv-notice">{name} runs in the page with JavaScript and WebAssembly; both are off here.</p></noscript>
<p>Esc or the window's × ends the program. The page then says how it ended.</p>
{exercise_list(name, found)}
<section class="kv-guide" aria-label="The guide">
{guide(tree, name)}
</section>
<section aria-label="The scene's source">
<h2>The scene's source</h2>
{sources(tree, folder)}
</section>
</main>
<footer><p>The window's text is drawn in IPA P Gothic, shipped with this site under the
<a href="fonts/LICENSE-IPA-Font.txt">IPA Font License</a>.</p></footer>
<script src="page.js"></script>
<script src="stepper.js"></script>
<script src="{name}.js"></script>
<script src="run.js" data-program="{name}"></script>"""
        (out / f"{name}.html").write_text(page(f"{name} — {caption}", body), encoding="utf-8")
        items.append(f'<li><a href="{name}.html"><b>{name}</b></a>: {html.escape(what)}'
                     f' — <span lang="ja">{html.escape(caption)}</span></li>')

    body = f"""<header><h1>kestova</h1></header>
<main>
<p>Four small OpenGL 1.1 teaching programs, built from their C++ sources for this
browser tab. Each page runs one program beside its guide and its scene's source.</p>
<ul>
{chr(10).join(items)}
</ul>
<p id="kv-file" class="kv-notice" hidden>These pages are opened from a file. The
browser loads the programs' WebAssembly only from a web server: serve this folder
(<code>scripts/run-web</code> does) and open it from there.</p>
</main>
<footer><p>Text in the windows: IPA P Gothic, under the <a href="fonts/LICENSE-IPA-Font.txt">IPA Font License</a>.</p></footer>
<script>if (location.protocol === 'file:') document.getElementById('kv-file').hidden = false;</script>"""
    (out / "index.html").write_text(page("kestova", body), encoding="utf-8")


if __name__ == "__main__":
    main()
