"""kestova3's diagrams, from its recorded first frame (drawn during its set-up): the
light, the four spheres and their materials, and one sphere's vertices and normals
in a slice through its poles."""
import math

from geometry import apply, normalise, rotations
from recording import named, primitives
from svg import Svg, rgb

PROGRAM = "kestova3"
GL_QUAD_STRIP = 8
GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION = 0x1200, 0x1201, 0x1202, 0x1203
GL_AMBIENT_AND_DIFFUSE = 0x1602
PLACES = {(1, 1): "upper right", (1, -1): "lower right", (-1, 1): "upper left", (-1, -1): "lower left"}


def first_frame(calls):
    """The calls of frame 1, which the set-up draws: from its glClear to its swap."""
    start = next(i for i, c in enumerate(calls) if c.name == "glClear")
    end = next(i for i, c in enumerate(calls) if c.name == "SwapBuffers")
    return calls[start:end + 1]


def spheres(frame):
    """Each sphere as (centre, radius, ambient and diffuse, specular)."""
    out, current = [], {}
    for c in frame:
        if c.name == "glTranslatef":
            current = {"centre": c.args[:3]}
        elif c.name == "glScalef":
            current["radius"] = c.args[0]
        elif c.name == "glMaterialfv" and int(c.args[1]) == GL_AMBIENT_AND_DIFFUSE:
            current["material"] = c.args[2:6]
        elif c.name == "glMaterialfv" and int(c.args[1]) == GL_SPECULAR:
            current["specular"] = c.args[2:6]
            out.append(current)
    return out


def triple(values, digits=2):
    return "(" + ", ".join(f"{v:.{digits}f}".rstrip("0").rstrip(".") if "." in f"{v:.{digits}f}" else f"{v}"
                           for v in values[:3]) + ")"


def scene(calls):
    frame = first_frame(calls)
    lights = {int(c.args[1]): c.args[2:6] for c in named(frame, "glLightfv")}
    model_ambient = named(calls, "glLightModelfv")[0].args[1:5]
    shininess = named(frame, "glMaterialf")[0].args[2]
    look = named(frame, "gluLookAt")[0]
    start = frame.index(look)
    tumble = [c for c in frame[start:] if c.name == "glRotatef"][:3]
    towards = normalise(apply(rotations(tumble), lights[GL_POSITION][:3]))
    balls = spheres(frame)

    svg = Svg(940, 520, f"{PROGRAM}, frame 1: the light, the four spheres and their materials",
              "The four spheres of radius 0.4 in the view volume's square, each in its ambient and diffuse "
              "colour with its specular colour beside it, the direction towards the light at frame 1, and the "
              "light's colours.")
    k, ox, oy = 200.0, 250.0, 270.0
    def at(x, y):
        return ox + x * k, oy - y * k
    svg.text(ox, 36, "the view volume's square, seen from the eye at (0, 0, 1)", size=15, anchor="middle",
             weight="bold")
    svg.rect(ox - k, oy - k, 2 * k, 2 * k, fill="#000000", stroke="#999")
    for n, ball in enumerate(balls, 1):
        (x, y, _), r = ball["centre"], ball["radius"]
        px, py = at(x, y)
        svg.circle(px, py, r * k, fill=rgb(ball["material"]), stroke="#888")
        svg.circle(px, py, r * k * 0.25, fill=rgb(ball["specular"]), stroke="#ffffff", width=0.5)
        svg.text(px, py - r * k - 6 if y > 0 else py + r * k + 16, f"{n}: {PLACES[(int(math.copysign(1, x)), int(math.copysign(1, y)))]}",
                 size=11, anchor="middle", fill="#ffffff")
    # Towards the light: its direction in eye coordinates, seen along z.
    tip = at(towards[0] * 0.9, towards[1] * 0.9)
    svg.line(ox, oy, *tip, stroke="#ffd700", width=3.0, arrow=True)
    svg.circle(ox, oy, 4, fill="#ffd700", stroke="none")

    tx = 500
    svg.text(tx, 70, "the spheres, in the order drawn", size=14, weight="bold")
    for n, ball in enumerate(balls, 1):
        y = 96 + (n - 1) * 48
        svg.rect(tx, y - 12, 16, 16, fill=rgb(ball["material"]))
        svg.rect(tx + 20, y - 12, 16, 16, fill=rgb(ball["specular"]))
        svg.text(tx + 46, y, f"{n}. at {triple(ball['centre'])}, radius {ball['radius']:.1f}", size=12)
        svg.text(tx + 46, y + 16, f"ambient and diffuse {triple(ball['material'])}, specular "
                 f"{triple(ball['specular'])}", size=12, fill="#444")
    y = 96 + 4 * 48 + 10
    svg.text(tx, y, "the light, GL_LIGHT0, at the bars' starting values", size=14, weight="bold")
    rows = [("diffuse", lights[GL_DIFFUSE]), ("specular", lights[GL_SPECULAR]), ("ambient", lights[GL_AMBIENT])]
    for n, (name, colour) in enumerate(rows):
        svg.rect(tx, y + 14 + n * 22, 16, 16, fill=rgb(colour))
        svg.text(tx + 26, y + 27 + n * 22, f"{name} {triple(colour, 3)}", size=12)
    position = lights[GL_POSITION]
    notes = [f"position {triple(position)} with w = {position[3]:g}: a direction, turned by the tumble;",
             f"at frame 1, towards the light: {triple(towards)} (the gold arrow)",
             f"global ambient {triple(model_ambient)}, shininess {shininess:g} for every sphere"]
    for n, words in enumerate(notes):
        svg.text(tx, y + 106 + n * 18, words, size=12)
    svg.text(tx, y + 170, "the small disc in each sphere is its specular colour", size=12, fill="#444")
    return svg.render()


def normals(calls):
    frame = first_frame(calls)
    strips = [body for mode, body in primitives(frame) if mode == GL_QUAD_STRIP]
    bands = len(strips) // 4  # four spheres, each the same
    strips = strips[:bands]
    columns = len(strips[0]) // 4  # a normal and a vertex, upper and lower, per column
    half_turn = (columns - 1) // 2

    def slice_points(strip, j):
        """The upper and lower vertices of column j, each (position, normal)."""
        calls = strip[4 * j:4 * j + 4]
        return [(tuple(calls[1].args), tuple(calls[0].args)), (tuple(calls[3].args), tuple(calls[2].args))]

    svg = Svg(900, 560, f"{PROGRAM}: one sphere's vertices and normals in a slice through its poles",
              f"The unit sphere of DrawSphere({columns - 1}, {bands}) cut through its poles: its {bands} bands "
              "are equally high in y, so they are wide in latitude near the poles and narrow at the equator. "
              "Each vertex is drawn with its normal, which is the vertex itself.")
    k, ox, oy = 220.0, 290.0, 300.0
    def at(x, y):
        return ox + x * k, oy - y * k
    svg.text(ox, 26, f"DrawSphere({columns - 1}, {bands}): the slice x-y through the poles", size=15,
             anchor="middle", weight="bold")
    svg.circle(ox, oy, k, stroke="#bbbbbb")
    heights = sorted({round(p[0][1], 6) for strip in strips for p in slice_points(strip, 0)})
    for y in heights:
        half = math.sqrt(max(0.0, 1 - y * y))
        svg.line(*at(-half, y), *at(half, y), stroke="#dddddd", width=0.8)
    for strip in strips:
        for j in (0, half_turn):
            for position, normal in slice_points(strip, j):
                x, y = position[0], position[1]
                svg.line(*at(x, y), *at(x + normal[0] * 0.11, y + normal[1] * 0.11), stroke="#1f5fbf", arrow=True)
                svg.circle(*at(x, y), 2.2, fill="#222", stroke="none")
    svg.line(*at(0, -1.1), *at(0, 1.14), stroke="#999", dash="4 4", arrow=True)
    svg.text(*at(0.03, 1.1), "y", size=12, fill="#666")
    tx = 560
    step = heights[1] - heights[0]
    polar = math.degrees(math.asin(heights[1]) - math.asin(heights[0]))
    middle = min(range(len(heights) - 1), key=lambda i: abs(heights[i]))
    equatorial = math.degrees(math.asin(heights[middle + 1]) - math.asin(heights[middle]))
    lines = [(f"{bands} bands, one quad strip each,", True),
             (f"from y = {heights[0]:g} up to y = {heights[-1]:g}", False),
             (f"every band {step:.2f} high in y;", False),
             (f"so a band next to a pole spans {polar:.1f} degrees", False),
             (f"of latitude, one at the equator {equatorial:.1f} degrees", False),
             ("", False),
             (f"{columns} columns around y, the last on the first:", True),
             (f"here column 0 (at +x) and column {half_turn} (at -x)", False),
             ("", False),
             ("each vertex's normal (blue) is the vertex", True),
             ("itself: on a unit sphere that is the outward", False),
             ("unit vector. glScalef(0.4) shrinks the normals", False),
             ("too; GL_NORMALIZE makes them unit again", False)]
    for n, (words, bold) in enumerate(lines):
        svg.text(tx, 90 + n * 20, words, size=13, weight="bold" if bold else None)
    return svg.render()


def draw(recordings, tree):
    calls = recordings.first_frame(PROGRAM)
    return {f"{PROGRAM}-scene.svg": scene(calls), f"{PROGRAM}-sphere-normals.svg": normals(calls)}
