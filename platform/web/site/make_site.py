#!/usr/bin/python3
"""Makes the static site: an index of the programs the registry names
(samples/programs.ini) and a page for each with the running program, the visitor's
copy of its guide and its scene's source, the guides' glossary (docs/glossary.md) and diagrams
(docs/diagrams/), and the window's face, a subset of Debian's IPA P Gothic.

make_site.py SOURCE_TREE PROGRAMS_DIR OUTPUT_DIR [--original-face]
PROGRAMS_DIR holds NAME.js and NAME.wasm for each program, as the browser build made them.
--original-face ships Debian's face file as it is in place of the subset.
"""
import configparser
import difflib
import html
import pathlib
import re
import shutil
import struct
import sys

import markdown

# The build runs this from the source tree: its module beside it is imported without
# leaving a __pycache__ there.
sys.dont_write_bytecode = True
import face_subset  # noqa: E402



def registry(tree):
    """Each program's row: (name, its fields), in the registry's order."""
    rows = configparser.ConfigParser(delimiters=("=",), comment_prefixes=("#",), interpolation=None)
    rows.read(tree / "samples" / "programs.ini", encoding="utf-8")
    return [(name, rows[name]) for name in rows.sections()]


FONT = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
FONT_LICENCE = pathlib.Path("/usr/share/doc/fonts-ipafont-gothic/copyright")
FONT_VERSION_FILE = pathlib.Path("/usr/share/doc/fonts-ipafont-gothic/changelog.Debian.gz")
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
{extra}</head>
<body>
"""

# A guide's passage for a reader with a clone, and what the page says in its place:
# <!-- clone --> ... <!-- page: ... -->, the page's words empty where it needs none.
CLONE_PASSAGE = re.compile(r"<!-- clone -->(.*?)<!-- page:(.*?)-->", re.S)
# What only a clone can do, which a visitor's copy must not ask of its reader.
CLONE_ONLY = re.compile(r"scripts/|KESTOVA_[A-Z_]+=")


def page(title, body, extra=""):
    return HEAD.format(title=html.escape(title), extra=extra) + body + "\n</body>\n</html>\n"


def anchor(rel):
    return "src-" + re.sub(r"[^A-Za-z0-9_.-]", "-", rel)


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


def exercises(tree, programs, name, row):
    """The guide's exercises built for the page (cmake/web_exercises.cmake): for
    each, its number, title and the unified diff its edit makes to the scene, from
    the edited copy the build made."""
    folder = row["folder"]
    guide = (tree / row["guide"]).read_text(encoding="utf-8")
    titles = dict(re.findall(r"^### ([0-9]+)\. (.+)$", guide, flags=re.M))
    found = []
    for n in sorted(titles, key=int):
        built = programs.parent / "exercises" / name / n
        if not (programs / f"{name}-exercise{n}.js").exists() or not built.is_dir():
            continue
        copies = [p for p in built.iterdir() if p.suffix == ".cpp"]
        if len(copies) != 1:
            continue
        original = tree / folder / copies[0].name
        shown = f"{folder}/{copies[0].name}"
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
        out.append(f'<details id="{anchor(rel)}"{opened}><summary><code>{rel}</code></summary>\n'
                   f'<pre class="kv-source"><code>{text}</code></pre></details>')
    return "\n".join(out), [f"{folder}/{f.name}" for f in files]


def visitor_text(text, source):
    """The guide's Markdown for a visitor: each passage for a reader with a clone
    replaced by what the page offers in its place."""
    out = CLONE_PASSAGE.sub(lambda m: m.group(2).strip(), text)
    fenced = False
    for number, line in enumerate(out.splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and CLONE_ONLY.search(line):
            raise SystemExit(f"{source}: the visitor's copy still asks for a clone, line {number} "
                             f"(put it in a <!-- clone --> ... <!-- page: ... --> passage): {line.strip()}")
    return out


def webp_size(path):
    """An animated or still WebP's width and height, from its header."""
    data = path.read_bytes()[:30]
    if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        return None
    chunk = data[12:16]
    if chunk == b"VP8X":
        w = int.from_bytes(data[24:27], "little") + 1
        h = int.from_bytes(data[27:30], "little") + 1
    elif chunk == b"VP8L":
        bits = struct.unpack("<I", data[21:25])[0]
        w, h = (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1
    elif chunk == b"VP8 ":
        w, h = (v & 0x3FFF for v in struct.unpack("<HH", data[26:30]))
    else:
        return None
    return w, h


def later_pictures(body, out):
    """The guide's pictures wait for the program's first frame (run.js), keeping their
    place on the page meanwhile; without JavaScript they load as usual."""
    def one(m):
        alt, src = m.group(1), m.group(2)
        size = webp_size(out / src) if (out / src).is_file() else None
        dims = f' width="{size[0]}" height="{size[1]}"' if size else ""
        return (f'<img alt="{alt}" data-src="{src}"{dims}>'
                f'<noscript><img alt="{alt}" src="{src}"{dims}></noscript>')
    return re.sub(r'<img alt="([^"]*)" src="(images/[^"]+)" ?/?>', one, body)


def svg_size(path):
    """A diagram's width and height, from its root element."""
    m = re.search(r'<svg\b[^>]*?\bwidth="(\d+)"[^>]*?\bheight="(\d+)"', path.read_text(encoding="utf-8")[:2000])
    return (int(m.group(1)), int(m.group(2))) if m else None


def lazy_diagrams(body, out):
    """The guide's diagrams load when they come near the screen, with their place kept
    meanwhile, so that none is fetched and decoded before the program's first frame."""
    def one(m):
        alt, src = m.group(1), m.group(2)
        size = svg_size(out / src) if (out / src).is_file() else None
        dims = f' width="{size[0]}" height="{size[1]}"' if size else ""
        return f'<img alt="{alt}" src="{src}"{dims} loading="lazy">'
    return re.sub(r'<img alt="([^"]*)" src="(diagrams/[^"]+\.svg)" ?/?>', one, body)


def site_links(body, programs):
    """Links between the guides and to the glossary point at their pages here."""
    for other, _ in programs:
        body = body.replace(f'href="{other}.md"', f'href="{other}.html"')
    return body.replace('href="glossary.md', 'href="glossary.html')


def guide(tree, path, programs, files, out):
    source = tree / path
    text = visitor_text(source.read_text(encoding="utf-8"), source)
    # md_in_html: the answers folded in <details markdown="1"> are Markdown too.
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "md_in_html"])
    # The page has its own heading; the guide's title becomes its first section's.
    body = body.replace("<h1>", "<h2>", 1).replace("</h1>", "</h2>", 1)
    body = site_links(body, programs)
    # A file the guide names links to its source on this page (code in running text,
    # not in a block of code).
    for rel in files:
        body = re.sub(rf"(?<!<pre>)<code>{re.escape(rel)}</code>",
                      f'<a href="#{anchor(rel)}"><code>{rel}</code></a>', body)
    return lazy_diagrams(later_pictures(body, out), out)


def glossary(tree, programs):
    """The glossary's page: each term's heading keeps the id the guides link to."""
    text = (tree / "docs" / "glossary.md").read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"])
    return site_links(body, programs)


def face_version():
    """Debian's version of the face package, for the face's README."""
    import gzip
    try:
        first = gzip.open(FONT_VERSION_FILE, "rt", encoding="utf-8").readline()
    except OSError:
        return "unknown"
    m = re.match(r"\S+ \(([^)]+)\)", first)
    return m.group(1) if m else "unknown"


def write_face(tree, out, original):
    """The window's face in out/fonts; returns its path within the site."""
    fonts = out / "fonts"
    shutil.copy(FONT_LICENCE, fonts / "LICENSE-IPA-Font.txt")
    if original:
        shutil.copy(FONT, fonts / FONT.name)
        return f"fonts/{FONT.name}"
    missing = face_subset.make(FONT, fonts / face_subset.FILE_NAME,
                               face_subset.drawn_characters(tree, LEFT_OUT))
    if missing:
        raise SystemExit("make_site: the face has no glyph for " + " ".join(f"U+{c:04X}" for c in missing))
    (fonts / "README.txt").write_text(FACE_README.format(
        file=face_subset.FILE_NAME, family=face_subset.FAMILY, original=FONT.name, version=face_version()),
        encoding="utf-8")
    return f"fonts/{face_subset.FILE_NAME}"


FACE_README = """The window's face: {file} ("{family}")

{family} is a derived font of IPA P Gothic ({original}, from Debian's package
fonts-ipafont-gothic, version {version}), made by kestova's build
(platform/web/site/face_subset.py): it holds only the glyphs that kestova's pages
draw, with the original's outlines and metrics unchanged. It is licensed under the
IPA Font License Agreement v1.0, in LICENSE-IPA-Font.txt beside this file; as that
licence asks, it goes under a name of its own.

To put the original back:

1. Get IPA P Gothic: Debian's package fonts-ipafont-gothic installs it as
   /usr/share/fonts/opentype/ipafont-gothic/{original}, and its makers publish it
   at https://moji.or.jp/ipafont/.
2. Either build the site with it: make_site.py SOURCE_TREE PROGRAMS_DIR OUTPUT_DIR
   --original-face (cmake -DKESTOVA_WEB_ORIGINAL_FACE=ON for the build's site),
   or, in a site already made, copy {original} into this folder and, in each
   kestovaN.html, change fonts/{file} to fonts/{original} (the preload link and
   the run.js script's data-face).
"""

# While the program starts, the page lays out and paints only what is above the guide
# (kestova.css hides .kv-later under .kv-starting): the guide waits for the first
# frame, when run.js shows it, and at most a second, so that a program that is slow
# to come, or whose scripts never do, still leaves it to read. A visitor who follows a
# link into the guide sees it at once; without JavaScript nothing is hidden.
STARTING = """<script>
if (!location.hash) {
  document.documentElement.classList.add('kv-starting');
  setTimeout(() => document.documentElement.classList.remove('kv-starting'), 1000);
}
</script>
"""

# What a static host should send with the site's files (docs/web.md says why):
# Netlify's and Cloudflare Pages' form, and Apache's.
HOST_HEADERS = """/*
  Cache-Control: no-cache
  X-Content-Type-Options: nosniff
/*.wasm
  Content-Type: application/wasm
"""
HTACCESS = """# Apache: the site's types, compression and revalidation (docs/web.md).
AddType application/wasm .wasm
AddType font/ttf .ttf
AddType image/webp .webp
<IfModule mod_deflate.c>
  AddOutputFilterByType DEFLATE text/html text/css text/javascript application/wasm font/ttf
</IfModule>
<IfModule mod_headers.c>
  Header set Cache-Control "no-cache"
</IfModule>
"""


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    original_face = "--original-face" in sys.argv[1:]
    tree, programs, out = (pathlib.Path(a) for a in args[:3])
    rows = registry(tree)
    if out.exists():
        shutil.rmtree(out)
    (out / "fonts").mkdir(parents=True)
    here = pathlib.Path(__file__).resolve().parent
    for f in ("kestova.css", "run.js", "stepper.js", "stepper.css"):
        shutil.copy(here / f, out / f)
    shutil.copy(here.parent / "page.js", out / "page.js")
    face = write_face(tree, out, original_face)
    face_bytes = (out / face).stat().st_size
    family = "IPA P Gothic" if original_face else f"{face_subset.FAMILY}, a subset of IPA P Gothic,"
    credit = (f'The window\'s text is drawn in {family} shipped with this site under the '
              f'<a href="fonts/LICENSE-IPA-Font.txt">IPA Font License</a>'
              + ("" if original_face else ' (<a href="fonts/README.txt">how it was made, and the original</a>)')
              + ".")
    (out / "_headers").write_text(HOST_HEADERS, encoding="utf-8")
    (out / ".htaccess").write_text(HTACCESS, encoding="utf-8")
    for folder in ("images", "diagrams"):
        if (tree / "docs" / folder).is_dir():
            shutil.copytree(tree / "docs" / folder, out / folder)
    body = f"""<header><p><a href="index.html">kestova</a></p></header>
<main>
{glossary(tree, rows)}
</main>"""
    (out / "glossary.html").write_text(page("kestova: glossary", body), encoding="utf-8")

    items = []
    for name, row in rows:
        caption, what = row["caption"], row["summary"]
        for suffix in (".js", ".wasm"):
            shutil.copy(programs / f"{name}{suffix}", out / f"{name}{suffix}")
            # The twin with line information, fetched only for the stepper or the check.
            shutil.copy(programs / f"{name}-lines{suffix}", out / f"{name}-lines{suffix}")
        (out / f"{name}-lines.lines").write_bytes(line_tables((programs / f"{name}-lines.debug.wasm").read_bytes()))
        # The guide's exercises built for the page: each fetched only when chosen.
        found = exercises(tree, programs, name, row)
        for n, _, _ in found:
            for suffix in (".js", ".wasm"):
                shutil.copy(programs / f"{name}-exercise{n}{suffix}", out / f"{name}-exercise{n}{suffix}")
                shutil.copy(programs / f"{name}-exercise{n}-lines{suffix}", out / f"{name}-exercise{n}-lines{suffix}")
            (out / f"{name}-exercise{n}-lines.lines").write_bytes(
                line_tables((programs / f"{name}-exercise{n}-lines.debug.wasm").read_bytes()))
        wasm_bytes = (out / f"{name}.wasm").stat().st_size
        source_html, files = sources(tree, row["folder"])
        # The module and the face start with the page, beside its scripts, not after them.
        # The module only where the page runs it: ?check, ?frame and ?exercise bring one of
        # their own (run.js), and a module preloaded but never used is a console warning.
        preload = ('<script>\nif (!/[?&](check|frame|exercise)\\b/.test(location.search)) {\n'
                   '  const link = document.createElement(\'link\');\n'
                   f'  Object.assign(link, {{rel: \'preload\', href: \'{name}.wasm\', as: \'fetch\', '
                   'type: \'application/wasm\', crossOrigin: \'anonymous\'});\n'
                   '  document.head.append(link);\n}\n</script>\n'
                   f'<link rel="preload" href="{face}" as="fetch" crossorigin>\n'
                   '<link rel="stylesheet" href="stepper.css">\n' + STARTING)
        body = f"""<header><p><a href="index.html">kestova</a></p><h1>{name}: {html.escape(what)}</h1></header>
<main>
<section class="kv-run" aria-label="The running program">
<div id="kv-host" class="kv-host"></div>
<div id="kv-status" class="kv-status" hidden><p id="kv-said" role="status"></p>
<button id="kv-restart" type="button">Start {name} again</button></div>
</section>
<p id="kv-face-note" class="kv-notice" role="status" hidden></p>
<noscript><p class="kv-notice">{name} runs in the page with JavaScript and WebAssembly; both are off here.</p></noscript>
<p>Esc or the window's × ends the program. The page then says how it ended. Tab and
Shift+Tab move into the window and out of it again.</p>
{exercise_list(name, found)}
<section class="kv-guide kv-later" aria-label="The guide">
{guide(tree, row["guide"], rows, files, out)}
</section>
<section class="kv-later" aria-label="The scene's source">
<h2>The scene's source</h2>
{source_html}
</section>
</main>
<footer class="kv-later"><p>{credit}</p></footer>
<script src="page.js"></script>
<script src="stepper.js"></script>
<script src="{name}.js"></script>
<script src="run.js" data-program="{name}" data-face="{face}" data-face-bytes="{face_bytes}"
 data-wasm-bytes="{wasm_bytes}"></script>"""
        (out / f"{name}.html").write_text(page(f"{name} — {caption}", body, preload), encoding="utf-8")
        items.append(f'<li><a href="{name}.html"><b>{name}</b></a>: {html.escape(what)}'
                     f' — <span lang="ja">{html.escape(caption)}</span></li>')

    body = f"""<header><h1>kestova</h1></header>
<main>
<p>Small OpenGL 1.1 teaching programs, built from their C++ sources for this
browser tab. Each page runs one program beside its guide and its scene's source.</p>
<ul>
{chr(10).join(items)}
</ul>
<p>The words the guides use are explained in the <a href="glossary.html">glossary</a>.</p>
<p id="kv-file" class="kv-notice" hidden>These pages are opened from a file. The
browser loads the programs' WebAssembly only from a web server: serve this folder
(<code>scripts/run-web</code> does) and open it from there.</p>
</main>
<footer><p>{credit}</p></footer>
<script>if (location.protocol === 'file:') document.getElementById('kv-file').hidden = false;</script>"""
    # Here the face is only a fallback for the captions' Japanese, loaded by CSS when needed.
    face_css = (f'<style>@font-face {{ font-family: "{face_subset.FAMILY}"; src: url("{face}"); '
                'font-display: swap; }</style>\n')
    (out / "index.html").write_text(page("kestova", body, face_css), encoding="utf-8")


if __name__ == "__main__":
    main()
