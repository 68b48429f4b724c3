#!/usr/bin/python3
"""Makes the static site: an index of the programs the registry names
(samples/programs.ini) and a page for each with the running program, its guide and
its scene's source.

make_site.py SOURCE_TREE PROGRAMS_DIR OUTPUT_DIR
PROGRAMS_DIR holds NAME.js and NAME.wasm for each program, as the browser build made them.
"""
import configparser
import html
import pathlib
import shutil
import sys

import markdown


def registry(tree):
    """Each program's row: (name, its fields), in the registry's order."""
    rows = configparser.ConfigParser(delimiters=("=",), comment_prefixes=("#",), interpolation=None)
    rows.read(tree / "samples" / "programs.ini", encoding="utf-8")
    return [(name, rows[name]) for name in rows.sections()]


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
</head>
<body>
"""


def page(title, body):
    return HEAD.format(title=html.escape(title)) + body + "\n</body>\n</html>\n"


def sources(tree, folder):
    files = sorted(p for p in (tree / folder).iterdir()
                   if p.suffix in (".cpp", ".h") and p.name not in LEFT_OUT)
    # The scene first, then its headers and helpers.
    files.sort(key=lambda p: (not p.stem.endswith("_scene"), p.suffix != ".cpp", p.name))
    out = []
    for i, f in enumerate(files):
        rel = f"{folder}/{f.name}"
        text = html.escape(f.read_text(encoding="utf-8"))
        opened = " open" if i == 0 else ""
        out.append(f'<details{opened}><summary><code>{rel}</code></summary>\n'
                   f'<pre class="kv-source"><code>{text}</code></pre></details>')
    return "\n".join(out)


def guide(tree, path, programs):
    text = (tree / path).read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["tables", "fenced_code"])
    # The page has its own heading; the guide's title becomes its first section's.
    body = body.replace("<h1>", "<h2>", 1).replace("</h1>", "</h2>", 1)
    # Links between guides point at their pages here.
    for other, _ in programs:
        body = body.replace(f'href="{other}.md"', f'href="{other}.html"')
    return body


def main():
    tree, programs, out = (pathlib.Path(a) for a in sys.argv[1:4])
    if out.exists():
        shutil.rmtree(out)
    (out / "fonts").mkdir(parents=True)
    here = pathlib.Path(__file__).resolve().parent
    for f in ("kestova.css", "run.js"):
        shutil.copy(here / f, out / f)
    shutil.copy(here.parent / "page.js", out / "page.js")
    shutil.copy(FONT, out / "fonts" / "ipagp.ttf")
    shutil.copy(FONT_LICENCE, out / "fonts" / "LICENSE-IPA-Font.txt")
    images = tree / "docs" / "images"
    if images.is_dir():
        shutil.copytree(images, out / "images")

    rows = registry(tree)
    items = []
    for name, row in rows:
        caption, what = row["caption"], row["summary"]
        for suffix in (".js", ".wasm"):
            shutil.copy(programs / f"{name}{suffix}", out / f"{name}{suffix}")
        body = f"""<header><p><a href="index.html">kestova</a></p><h1>{name}: {html.escape(what)}</h1></header>
<main>
<section class="kv-run" aria-label="The running program">
<div id="kv-host" class="kv-host"></div>
<div id="kv-status" class="kv-status" hidden><p id="kv-said" role="status"></p>
<button id="kv-restart" type="button">Start {name} again</button></div>
</section>
<noscript><p class="kv-notice">{name} runs in the page with JavaScript and WebAssembly; both are off here.</p></noscript>
<p>Esc or the window's × ends the program. The page then says how it ended.</p>
<section class="kv-guide" aria-label="The guide">
{guide(tree, row["guide"], rows)}
</section>
<section aria-label="The scene's source">
<h2>The scene's source</h2>
{sources(tree, row["folder"])}
</section>
</main>
<footer><p>The window's text is drawn in IPA P Gothic, shipped with this site under the
<a href="fonts/LICENSE-IPA-Font.txt">IPA Font License</a>.</p></footer>
<script src="page.js"></script>
<script src="{name}.js"></script>
<script src="run.js" data-program="{name}"></script>"""
        (out / f"{name}.html").write_text(page(f"{name} — {caption}", body), encoding="utf-8")
        items.append(f'<li><a href="{name}.html"><b>{name}</b></a>: {html.escape(what)}'
                     f' — <span lang="ja">{html.escape(caption)}</span></li>')

    body = f"""<header><h1>kestova</h1></header>
<main>
<p>Small OpenGL 1.1 teaching programs, built from their C++ sources for this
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
