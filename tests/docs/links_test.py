#!/usr/bin/python3
"""The links of README.md and docs/*.md, with no network: every external link is
well formed (a reference page's address names a page that exists, and the call it
is given for); every relative link, anchors too, resolves in the tree, and again in
the site that platform/web/site/make_site.py builds, made here into a scratch folder
with stand-ins for the programs' files. Each guide links at least five reference
pages, links the first mention of each GL call to its page and the first use of each
glossary word to the glossary, links the guides before and after it, and asks at
least two questions with folded answers.

links_test.py SOURCE_TREE
"""
import html.parser
import pathlib
import re
import subprocess
import sys
import tempfile
import urllib.parse

KHRONOS = "https://registry.khronos.org/OpenGL-Refpages/gl2.1/xhtml/"
# The reference pages the guides link, each name checked to be a page there.
PAGES = {
    "glBegin", "glBlendFunc", "glClear", "glClearColor", "glColor", "glCullFace", "glDepthFunc", "glEnable",
    "glFrontFace", "glGetError", "glLight", "glLightModel", "glLineWidth", "glLoadIdentity", "glMaterial",
    "glMatrixMode", "glNormal", "glOrtho", "glPushMatrix", "glRotate", "glScale", "glShadeModel", "glTexCoord",
    "glTexEnv", "glTexImage2D", "glTexParameter", "glTranslate", "glVertex", "glViewport", "gluLookAt",
}
# Calls described on another call's page.
SHARED = {"glEnd": "glBegin", "glPopMatrix": "glPushMatrix", "glDisable": "glEnable"}
# The words the issue names, each of which the glossary must define.
REQUIRED_TERMS = ["vertex", "primitive", "clip space", "viewport", "modelview", "projection", "depth buffer",
                  "normal", "material", "texel", "blending", "culling", "winding", "double buffering"]
CALL = re.compile(r"^(glu?[A-Z][A-Za-z0-9]*)")
LINK = re.compile(r"(!?)\[((?:[^\[\]`]|`[^`]*`)*)\]\(([^()\s]+)\)")
CODE = re.compile(r"`[^`]+`")

failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what, file=sys.stdout if ok else sys.stderr)
    if not ok:
        failures.append(what)


def page_for(call):
    if call in SHARED:
        return SHARED[call]
    names = [p for p in PAGES if call.startswith(p)]
    return max(names, key=len) if names else None


def prose(text):
    """The text a reader reads as prose: no fenced or indented code, no headings, and
    no HTML comments (a guide's words for the site's page wait in one)."""
    text = re.sub(r"<!--.*?-->", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    out, fenced, previous_blank, in_code = [], False, True, False
    for line in text.split("\n"):
        if line.startswith("```"):
            fenced = not fenced
            out.append("")
            continue
        in_code = (line.startswith("    ") and (previous_blank or in_code)) and not fenced
        if fenced or in_code or line.startswith("#"):
            out.append("")
        else:
            out.append(line)
        previous_blank = line.strip() == ""
    return "\n".join(out)


def segments(text):
    """Prose split into ("text", words) and ("link", words, target) in reading order;
    images are left out."""
    out, at = [], 0
    for m in LINK.finditer(text):
        out.append(("text", text[at:m.start()]))
        if not m.group(1):
            out.append(("link", m.group(2), m.group(3)))
        at = m.end()
    out.append(("text", text[at:]))
    return out


def slug(heading):
    """The anchor GitHub and Markdown's toc give a heading."""
    words = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return words.replace(" ", "-")


def anchors(path):
    return {slug(line.lstrip("#")) for line in path.read_text(encoding="utf-8").split("\n")
            if line.startswith("#")}


def well_formed(url, label, where):
    parts = urllib.parse.urlsplit(url)
    ok = parts.scheme in ("https", "http") and "." in parts.netloc and not re.search(r"\s", url)
    check(ok, f"{where}: {url} is a well-formed address")
    if url.startswith("https://registry.khronos.org/"):
        name = url[len(KHRONOS):-len(".xml")] if url.startswith(KHRONOS) and url.endswith(".xml") else None
        check(name in PAGES, f"{where}: {url} is a GL 2.1 reference page")
        call = CALL.match(label.strip("`"))
        if call and name:
            check(page_for(call.group(1)) == name, f"{where}: {label} links its own page ({name})")


def tree_links(tree, path):
    where = str(path.relative_to(tree))
    text = path.read_text(encoding="utf-8")
    shown = prose(text)
    for kind, *rest in segments(shown) + [("image", m.group(3)) for m in LINK.finditer(shown) if m.group(1)]:
        if kind == "text":
            continue
        target = rest[-1]
        label = rest[0] if kind == "link" else ""
        if urllib.parse.urlsplit(target).scheme:
            well_formed(target, label, where)
            continue
        file, _, fragment = target.partition("#")
        resolved = (path.parent / file).resolve() if file else path
        check(resolved.exists(), f"{where}: {target} resolves in the tree")
        if fragment and resolved.suffix == ".md" and resolved.exists():
            check(fragment in anchors(resolved), f"{where}: {target} names a heading there")


def guide_rules(tree, path, glossary_terms):
    where = str(path.relative_to(tree))
    text = path.read_text(encoding="utf-8")
    parts = segments(prose(text))
    pages, first_call, term_first_use, term_first_link = set(), {}, {}, {}
    for i, (kind, *rest) in enumerate(parts):
        if kind == "link":
            label, target = rest
            call = CALL.match(label.strip("`")) if label.startswith("`") else None
            if call and call.group(1) not in first_call:
                first_call[call.group(1)] = target
            if target.startswith(KHRONOS):
                pages.add(target)
            if target.startswith("glossary.md#"):
                term_first_link.setdefault(target[len("glossary.md#"):], i)
            continue
        words = rest[0]
        for code in CODE.findall(words):
            call = CALL.match(code.strip("`"))
            if call and call.group(1) not in first_call:
                first_call[call.group(1)] = None
        plain = CODE.sub(" ", words)
        for anchor, term in glossary_terms.items():
            if anchor not in term_first_use and re.search(r"\b" + re.escape(term) + r"(s|es)?\b", plain, re.I):
                term_first_use[anchor] = i
    check(len(pages) >= 5, f"{where}: links at least five reference pages ({len(pages)})")
    for call, target in first_call.items():
        page = page_for(call)
        if page is None:
            continue  # not a GL call the reference pages hold (SwapBuffers is the platform's)
        check(target == f"{KHRONOS}{page}.xml", f"{where}: the first mention of {call} links {page}.xml")
    for anchor, i in sorted(term_first_use.items()):
        linked = term_first_link.get(anchor)
        check(linked is not None and linked <= i,
              f"{where}: the first use of \"{glossary_terms[anchor]}\" links glossary.md#{anchor}")
    n = int(re.search(r"kestova(\d)", path.name).group(1))
    for other in (n - 1, n + 1):
        if (path.parent / f"kestova{other}.md").exists():
            check(f"](kestova{other}.md)" in text, f"{where}: links the guide kestova{other}.md")
    questions = len(re.findall(r"<details", text))
    check(questions >= 2, f"{where}: asks at least two questions with folded answers ({questions})")


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.links = set(), []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id":
                self.ids.add(value)
            if name in ("href", "src") and value:
                self.links.append(value)


def site_links(tree):
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        programs = scratch / "programs"
        programs.mkdir()
        # Empty stand-ins for each program and its twin with line information.
        for guide in sorted((tree / "docs").glob("kestova[0-9].md")):
            for suffix in (".js", ".wasm", "-lines.js", "-lines.wasm", "-lines.debug.wasm"):
                (programs / f"{guide.stem}{suffix}").write_text("", encoding="utf-8")
        site = scratch / "site"
        subprocess.run(["/usr/bin/python3", str(tree / "platform/web/site/make_site.py"), str(tree), str(programs),
                        str(site)], check=True)
        pages = {}
        for path in sorted(site.glob("*.html")):
            page = Page()
            page.feed(path.read_text(encoding="utf-8"))
            pages[path.name] = page
        for name, page in pages.items():
            for target in page.links:
                if urllib.parse.urlsplit(target).scheme:
                    continue
                parts = urllib.parse.urlsplit(target)
                file, fragment = parts.path, parts.fragment
                exists = (site / file).exists() if file else True
                check(exists, f"site/{name}: {target} resolves in the site")
                if fragment and exists:
                    held = pages.get(file or name)
                    check(held is not None and fragment in held.ids, f"site/{name}: {target} names an id there")
        for guide in sorted((tree / "docs").glob("kestova[0-9].md")):
            links = pages[f"{guide.stem}.html"].links
            check(any(t.startswith("diagrams/") for t in links), f"site/{guide.stem}.html shows a diagram")
            check(any(t.startswith("glossary.html#") for t in links), f"site/{guide.stem}.html links the glossary")


def main():
    tree = pathlib.Path(sys.argv[1]).resolve()
    documents = [tree / "README.md"] + sorted((tree / "docs").glob("*.md"))
    for path in documents:
        tree_links(tree, path)
    glossary = tree / "docs" / "glossary.md"
    terms = {slug(line[3:]): line[3:].strip() for line in glossary.read_text(encoding="utf-8").split("\n")
             if line.startswith("## ")}
    for word in REQUIRED_TERMS:
        check(any(t.lower().startswith(word) for t in terms.values()), f"the glossary defines \"{word}\"")
    for path in sorted((tree / "docs").glob("kestova[0-9].md")):
        guide_rules(tree, path, terms)
        check(f"docs/{path.name}" in (tree / "README.md").read_text(encoding="utf-8"),
              f"README.md links docs/{path.name}")
    site_links(tree)
    print(f"{'FAIL' if failures else 'ok'}: {len(failures)} of the checks failed" if failures else
          "ok: every link is well formed and resolves, in the tree and in the site")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
