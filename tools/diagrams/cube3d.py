"""kestova2's diagrams, from its recorded load and first frame: the cube's vertices,
faces and winding as the frame gives them, and the view volume of its glOrtho with
the depth each z becomes."""
import math

from geometry import apply, counter_clockwise_from_outside, multiply, rotation, signed_area
from recording import named, primitives
from svg import Svg, rgb

PROGRAM = "kestova2"
GL_QUADS = 7
COLOUR_NAMES = {(1, 0, 0): "red", (0, 1, 1): "cyan", (0, 1, 0): "green", (1, 0, 1): "magenta",
                (0, 0, 1): "blue", (1, 1, 0): "yellow"}


def faces_of(calls):
    """The quads' faces as (colour, four corners), in the order the frame emits them."""
    faces, colour, corners = [], None, []
    for c in calls:
        if c.name == "glColor3f":
            colour = tuple(c.args)
        elif c.name == "glVertex3f":
            corners.append(tuple(c.args))
            if len(corners) == 4:
                faces.append((colour, corners))
                corners = []
    return faces


def plane(corners):
    """A face's plane, as "z = +0.2"."""
    for axis, name in enumerate("xyz"):
        values = {p[axis] for p in corners}
        if len(values) == 1:
            return f"{name} = {next(iter(values)):+.1f}"
    return "?"


def cube(calls):
    frame = [c for c in calls if c.step.startswith("frame")]
    faces = faces_of(dict(primitives(frame))[GL_QUADS])
    spin = named(frame, "glRotatef")[0].args[1:4]
    half = max(abs(v) for _, corners in faces for p in corners for v in p)

    svg = Svg(960, 480, f"{PROGRAM}: the cube's vertices, faces and winding",
              "The cube of half-edge %.1f drawn from above and to the right, before its turn, with its eight "
              "vertices' coordinates, its six faces in their colours and, for each face, the order in which "
              "its four vertices are given and whether that order runs clockwise or counter-clockwise seen "
              "from outside." % half)
    # The drawing's own view: turned so three faces show.
    view = multiply(rotation(22, 1, 0, 0), rotation(-32, 0, 1, 0))
    k, ox, oy = 520.0, 270.0, 250.0
    def at(p):
        q = apply(view, p)
        return ox + q[0] * k, oy - q[1] * k
    def depth(p):
        return apply(view, p)[2]
    svg.text(270, 30, "the cube as the frame gives it, before glRotatef", size=15, anchor="middle", weight="bold")
    order = sorted(range(len(faces)), key=lambda i: sum(depth(p) for p in faces[i][1]))
    visible = set()
    for i in order:
        colour, corners = faces[i]
        points = [at(p) for p in corners]
        # Seen from the drawing's side when its outline runs the same way as seen from outside.
        shows = (signed_area([(x, -y) for x, y in points]) > 0) == counter_clockwise_from_outside(corners)
        if shows:
            visible.add(i)
        svg.polygon(points, fill=rgb(colour), opacity=0.8 if shows else 0.12, stroke="#222" if shows else "#999",
                    dash=None if shows else "3 3")
    # The order of each visible face's vertices, and the turn that order makes.
    for i in sorted(visible):
        colour, corners = faces[i]
        points = [at(p) for p in corners]
        cx, cy = sum(p[0] for p in points) / 4, sum(p[1] for p in points) / 4
        inset = [(cx + (x - cx) * 0.45, cy + (y - cy) * 0.45) for x, y in points]
        # The arrow stops short of the last number's disc, so its head shows.
        (px, py), (qx, qy) = inset[2], inset[3]
        gap = 10 / math.hypot(qx - px, qy - py)
        svg.polyline(inset[:3] + [(qx - (qx - px) * gap, qy - (qy - py) * gap)], stroke="#111", width=1.5,
                     arrow=True)
        for n, (x, y) in enumerate(inset, 1):
            svg.circle(x, y, 8, fill="#ffffff", stroke="#111")
            svg.text(x, y + 4, str(n), size=11, anchor="middle")
    # The turn's axis runs through two opposite corners, which it never moves.
    axis = [a / math.sqrt(sum(b * b for b in spin)) for a in spin]
    reach = half * math.sqrt(3)
    svg.line(*at([-1.2 * reach * a for a in axis]), *at([1.35 * reach * a for a in axis]), stroke="#555",
             dash="6 4", arrow=True)
    corners = sorted({p for _, face in faces for p in face})
    for p in corners:
        x, y = at(p)
        dx, dy = x - ox, y - oy
        length = math.hypot(dx, dy)
        label = "(" + ", ".join(f"{v:+.1f}" for v in p) + ")"
        if length < 40:  # the corner nearest the viewer projects near the middle
            tx, ty, anchor = x + 10, y - 8, "start"
        else:
            tx, ty, anchor = x + dx / length * 12, y + dy / length * 12 + 4, "start" if dx > 0 else "end"
        wide = 6.3 * len(label)
        svg.rect(tx - (wide if anchor == "end" else 0) - 2, ty - 11, wide + 4, 15, fill="#ffffff", stroke="none",
                 opacity=0.85)
        svg.text(tx, ty, label, size=11, anchor=anchor, fill="#333")

    # The table: every face, its colour, and its winding from outside.
    tx, ty = 560, 80
    svg.text(tx, ty - 30, "the six faces, in the order drawn", size=15, weight="bold")
    for n, (colour, corners) in enumerate(faces, 1):
        y = ty + (n - 1) * 50
        svg.rect(tx, y - 13, 18, 18, fill=rgb(colour))
        turn = "counter-clockwise" if counter_clockwise_from_outside(corners) else "clockwise"
        name = COLOUR_NAMES.get(tuple(round(c) for c in colour), "?")
        svg.text(tx + 28, y, f"{n}. {name}, the face {plane(corners)}", size=13)
        svg.text(tx + 28, y + 17, f"its corners run {turn} seen from outside", size=12, fill="#444")
    lines = [f"The frame turns the cube about the dashed axis ({spin[0]:g}, {spin[1]:g}, {spin[2]:g}),",
             f"through the corners (-{half:.1f}, -{half:.1f}, -{half:.1f}) and (+{half:.1f}, +{half:.1f}, "
             f"+{half:.1f}),", "which never move.",
             "No face is culled, so the winding does not matter here:",
             "the depth test alone decides which face shows."]
    for n, words in enumerate(lines):
        svg.text(tx, ty + 6 * 50 + 4 + n * 17, words, size=12)
    return svg.render()


def view_volume(calls):
    left, right, bottom, top, near, far = named(calls, "glOrtho")[0].args
    frame = [c for c in calls if c.step.startswith("frame")]
    faces = faces_of(dict(primitives(frame))[GL_QUADS])
    half = max(abs(v) for _, corners in faces for p in corners for v in p)
    reach = half * math.sqrt(3)
    zz = -2 / (far - near)
    zw = -(far + near) / (far - near)

    def depth(z):  # window depth of an eye z, with the default depth range 0 to 1
        return ((zz * z + zw) + 1) / 2

    svg = Svg(920, 500, f"{PROGRAM}: the view volume of glOrtho and the depth it gives each z",
              f"The box that glOrtho({left:g}, {right:g}, {bottom:g}, {top:g}, {near:g}, {far:g}) keeps, its "
              "projection matrix, and how z becomes the depth that the depth test compares: the near face of "
              "the box at depth 0, the far face at 1, and the cube near 0.5.")
    svg.text(30, 34, f"glOrtho({left:g}, {right:g}, {bottom:g}, {top:g}, {near:g}, {far:g}): the box it keeps",
             size=15, weight="bold")
    # The box seen from the side, not to scale: z runs left to right towards the viewer.
    bx, by, bw, bh = 60.0, 80.0, 460.0, 150.0
    svg.rect(bx, by, bw, bh, fill="#f4f4f4", stroke="#666")
    for x in (bx + bw * 0.3, bx + bw * 0.7):  # the break: the box is far longer than it is tall
        svg.path(f"M {x - 6:.2f},{by - 8:.2f} L {x + 6:.2f},{by + 8:.2f} M {x - 6:.2f},{by + bh - 8:.2f} "
                 f"L {x + 6:.2f},{by + bh + 8:.2f}", stroke="#666")
    svg.text(bx, by + bh + 22, f"z = {-far:g}: the far face, depth 1", size=12)
    svg.text(bx + bw, by + bh + 22, f"z = {-near:g}: the near face, depth 0", size=12, anchor="end")
    svg.text(bx - 8, by + 4, f"y = {top:g}", size=12, anchor="end")
    svg.text(bx - 8, by + bh + 4, f"y = {bottom:g}", size=12, anchor="end")
    cx, cy, cs = bx + bw / 2, by + bh / 2, bh / 2 * half
    svg.rect(cx - cs, cy - cs, 2 * cs, 2 * cs, fill="#ff0000", opacity=0.5, stroke="#222")
    svg.text(cx, cy + cs + 18, "the cube, around z = 0", size=12, anchor="middle")
    svg.line(bx + bw + 70, cy, bx + bw + 10, cy, stroke="#222", width=1.5, arrow=True)
    svg.text(bx + bw + 12, cy + 20, "you look", size=12)
    svg.text(bx + bw + 12, cy + 36, "down -z", size=12)

    # The matrix, as glOrtho builds it from its six numbers.
    mx, my = 640, 100
    svg.text(mx, my - 24, "the projection matrix", size=13, weight="bold")
    rows = [(2 / (right - left), 0, 0, -(right + left) / (right - left)),
            (0, 2 / (top - bottom), 0, -(top + bottom) / (top - bottom)), (0, 0, zz, zw), (0, 0, 0, 1)]
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            text = f"{v:.6f}" if abs(v - round(v)) > 1e-12 else f"{round(v):d}"
            svg.text(mx + (30, 80, 150, 215)[c], my + r * 22, text, size=12, anchor="middle")
    svg.path(f"M {mx + 8},{my - 16} L {mx + 2},{my - 16} L {mx + 2},{my + 72} L {mx + 8},{my + 72}", stroke="#222")
    svg.path(f"M {mx + 237},{my - 16} L {mx + 243},{my - 16} L {mx + 243},{my + 72} L {mx + 237},{my + 72}",
             stroke="#222")
    svg.text(mx, my + 100, f"z_ndc = {zz:.6f} z", size=12)
    svg.text(mx, my + 118, "depth = (z_ndc + 1) / 2", size=12)

    # The depth scale, and a closer look at the little of it that the cube uses.
    sx, sy, sw = 60.0, 330.0, 780.0
    svg.text(sx, sy - 36, "the depth the test compares (GL_LESS: a nearer fragment has a smaller depth)", size=13,
             weight="bold")
    svg.line(sx, sy, sx + sw, sy, stroke="#222", width=1.5)
    for d in (0, 0.25, 0.5, 0.75, 1):
        x = sx + d * sw
        svg.line(x, sy - 5, x, sy + 5, stroke="#222")
        svg.text(x, sy + 20, f"{d:g}", size=12, anchor="middle")
    svg.text(sx, sy - 12, "near face", size=11, fill="#555")
    svg.text(sx + sw, sy - 12, "far face, and the clear value", size=11, anchor="end", fill="#555")
    zoom_x, zoom_y, zoom_w = sx + sw * 0.2, sy + 80, sw * 0.6
    lo, hi = depth(reach) - (depth(-reach) - depth(reach)) * 0.25, depth(-reach) + (depth(-reach) - depth(reach)) * 0.25
    svg.path(f"M {sx + 0.5 * sw - 3:.2f},{sy + 6:.2f} L {zoom_x:.2f},{zoom_y - 8:.2f} M {sx + 0.5 * sw + 3:.2f},"
             f"{sy + 6:.2f} L {zoom_x + zoom_w:.2f},{zoom_y - 8:.2f}", stroke="#999", dash="3 3")
    svg.line(zoom_x, zoom_y, zoom_x + zoom_w, zoom_y, stroke="#222", width=1.5)
    def on_zoom(d):
        return zoom_x + (d - lo) / (hi - lo) * zoom_w
    svg.rect(on_zoom(depth(reach)), zoom_y - 9, on_zoom(depth(-reach)) - on_zoom(depth(reach)), 18, fill="#ff0000",
             opacity=0.35, stroke="none")
    for z, label in ((reach, f"z = +{reach:.3f}"), (0.0, "z = 0, the axes"), (-reach, f"z = -{reach:.3f}")):
        x = on_zoom(depth(z))
        svg.line(x, zoom_y - 12, x, zoom_y + 12, stroke="#222")
        svg.text(x, zoom_y + 28, f"{depth(z):.7f}", size=12, anchor="middle")
        svg.text(x, zoom_y - 18, label, size=11, anchor="middle", fill="#444")
    svg.text(zoom_x + zoom_w / 2, zoom_y + 54, f"the cube's corners reach at most {reach:.3f} from its centre: "
             "all of it lies within 0.0002 of depth 0.5", size=12, anchor="middle")
    return svg.render()


def draw(recordings, tree):
    calls = recordings.first_frame(PROGRAM)
    return {f"{PROGRAM}-cube.svg": cube(calls), f"{PROGRAM}-view-volume.svg": view_volume(calls)}
