"""kestova4's diagrams: the tetrahedron's vertices, tints, texture coordinates and
faces, and frame 1's two culled passes, from its recorded first frame; the
texture's picture with its key colour and labels from the constants of the moon's
program and of the texture's source text."""
import math
import re

from geometry import apply, centroid, counter_clockwise_from_outside, multiply, rotation, rotations, signed_area
from recording import named, primitives
from source_text import constant, read
from svg import Svg, rgb

PROGRAM = "kestova4"
GL_TRIANGLE_FAN = 6
GL_FRONT, GL_BACK = 0x404, 0x405
NAMES = "ABCD"
TINTS = {(1, 1, 1): "white", (1, 0, 0): "red", (0, 1, 0): "green", (0, 0, 1): "blue"}


def vertices_of(body):
    """A fan's vertices as (position, tint, alpha, texture coordinate)."""
    out, colour, tex = [], None, None
    for c in body:
        if c.name == "glColor4f":
            colour = c.args
        elif c.name == "glTexCoord2f":
            tex = tuple(c.args[:2])
        elif c.name == "glVertex3f":
            out.append((tuple(c.args), tuple(colour[:3]), colour[3], tex))
    return out


def solid(calls):
    """The frame's first pass: its fans, the named vertices and the faces."""
    frame = [c for c in calls if c.step.startswith("frame")]
    culls = [i for i, c in enumerate(frame) if c.name == "glCullFace"]
    first_pass = frame[culls[0]:culls[1]]
    fans = [vertices_of(body) for mode, body in primitives(first_pass) if mode == GL_TRIANGLE_FAN]
    named_vertices = {}
    for v in fans[0] + fans[1]:
        if v[0] not in named_vertices:
            named_vertices[v[0]] = (NAMES[len(named_vertices)], v)
    faces = [[fan[0], fan[i], fan[i + 1]] for fan in fans for i in range(1, len(fan) - 1)]
    return frame, fans, named_vertices, faces


def name(named_vertices, v):
    return named_vertices[v[0]][0]


def face_name(named_vertices, face):
    return "-".join(name(named_vertices, v) for v in face)


def tint_name(colour):
    return TINTS.get(tuple(round(c) for c in colour), "?")


def tetrahedron(calls):
    _, fans, named_vertices, faces = solid(calls)
    half = max(abs(c) for p in named_vertices for c in p)
    svg = Svg(940, 480, f"{PROGRAM}: the tetrahedron's vertices, tints, texture coordinates and faces",
              f"The tetrahedron on alternate corners of the cube of half-edge {half:g}, its vertices A to D with "
              "their positions, tints and texture coordinates, and its four faces from two triangle fans, each "
              "wound counter-clockwise seen from outside.")
    view = multiply(rotation(20, 1, 0, 0), rotation(-30, 0, 1, 0))
    k, ox, oy = 250.0, 250.0, 260.0
    def at(p):
        q = apply(view, p)
        return ox + q[0] * k, oy - q[1] * k
    svg.text(ox, 30, "the solid as the frame gives it, before the tumble", size=15, anchor="middle", weight="bold")
    cube = [(x, y, z) for x in (-half, half) for y in (-half, half) for z in (-half, half)]
    for p in cube:
        for q in cube:
            if p < q and sum(a != b for a, b in zip(p, q)) == 1:
                svg.line(*at(p), *at(q), stroke="#bbbbbb", dash="4 4")
    for face in sorted(faces, key=lambda f: sum(apply(view, v[0])[2] for v in f)):
        tint = centroid([v[1] for v in face])
        svg.polygon([at(v[0]) for v in face], fill=rgb(tint), opacity=0.35, stroke="#333")
    for position, (label, v) in named_vertices.items():
        x, y = at(position)
        svg.circle(x, y, 7, fill=rgb(v[1]), stroke="#222")
        dx, dy = x - ox, y - oy
        length = math.hypot(dx, dy) or 1
        tx, ty = x + dx / length * 16, y + dy / length * 16 + 5
        svg.text(tx, ty, label, size=16, weight="bold", anchor="start" if dx > 0 else "end")

    tx = 520
    svg.text(tx, 70, "the vertices", size=14, weight="bold")
    for n, (position, (label, v)) in enumerate(named_vertices.items()):
        y = 96 + n * 22
        svg.circle(tx + 6, y - 4, 6, fill=rgb(v[1]), stroke="#222")
        p = ", ".join(f"{c:g}" for c in position)
        s, t = v[3]
        svg.text(tx + 20, y, f"{label} ({p}), {tint_name(v[1])}, texture (s, t) = ({s:g}, {t:g})", size=12)
    y = 96 + 4 * 22 + 24
    svg.text(tx, y, "the faces, from two triangle fans", size=14, weight="bold")
    for n, fan in enumerate(fans, 1):
        order = ", ".join(name(named_vertices, v) for v in fan)
        listed = ", ".join(face_name(named_vertices, [fan[0], fan[i], fan[i + 1]]) for i in range(1, len(fan) - 1))
        svg.text(tx, y + 24 + (n - 1) * 38, f"fan {n}: {order}", size=12)
        svg.text(tx, y + 41 + (n - 1) * 38, f"gives the face{'s' if len(fan) > 3 else ''} {listed}", size=12,
                 fill="#444")
    ccw = all(counter_clockwise_from_outside([v[0] for v in f]) for f in faces)
    svg.text(tx, y + 24 + 2 * 38 + 6,
             "every face runs counter-clockwise seen from outside" if ccw else
             "not every face runs counter-clockwise seen from outside", size=12)
    svg.text(tx, y + 24 + 2 * 38 + 24, "so each is a front face exactly when it faces you", size=12)
    return svg.render()


def texture_picture(calls, tree):
    _, _, named_vertices, faces = solid(calls)
    moon = read(tree, "samples/texture/make_moon.cpp")
    size, centre, radius = (constant(moon, n) for n in ("kSize", "kCentre", "kRadius"))
    texture_source = read(tree, "samples/texture/texture.cpp")
    key = int(constant(read(tree, "samples/texture/texture.h"), "KEY_COLOR"))
    key_rgb = ((key >> 16) & 255, (key >> 8) & 255, key & 255)
    labels = []
    for m in re.finditer(r"\{(RGB\((\d+), (\d+), (\d+)\)|KEY_COLOR), (\d+), (\d+), \"", texture_source):
        colour = key_rgb if m.group(1) == "KEY_COLOR" else tuple(int(m.group(i)) for i in (2, 3, 4))
        labels.append((colour, int(m.group(5)), int(m.group(6))))

    svg = Svg(990, 500, f"{PROGRAM}: the texture's picture, its key colour and the faces' texture coordinates",
              f"The {size:g} by {size:g} picture with its moon on the key colour, the places where the labels are "
              "printed, and the triangles of the picture that the four faces carry, two faces on each diagonal.")
    side = 300.0
    panels = [(90.0, [f for f in faces if face_name(named_vertices, f) in ("A-B-C", "A-C-D")]),
              (560.0, [f for f in faces if face_name(named_vertices, f) in ("A-D-B", "B-D-C")])]
    top = 70.0
    for px, panel_faces in panels:
        def at(s, t, px=px):
            return px + s * side, top + (1 - t) * side
        svg.rect(px, top, side, side, fill=rgb([c / 255 for c in key_rgb]), stroke="#222")
        svg.circle(px + centre / size * side, top + centre / size * side, radius / size * side, fill="#a39d92",
                   stroke="none")
        # Where each label's text starts: its top-left corner, numbered in printing order.
        for n, (colour, x, y) in enumerate(labels, 1):
            lx, ly = px + x / size * side, top + y / size * side
            svg.path(f"M {lx:.2f},{ly + 14:.2f} L {lx:.2f},{ly:.2f} L {lx + 14:.2f},{ly:.2f}", stroke="#111111",
                     width=2.0)
            svg.text(lx + 5, ly + 14, str(n), size=11, weight="bold", fill="#111111")
        for face in panel_faces:
            points = [at(*v[3]) for v in face]
            svg.polygon(points, fill="none", stroke="#111111", width=2.0)
            cx, cy = centroid(points)
            svg.text(cx, cy + 5, face_name(named_vertices, face), size=14, anchor="middle", weight="bold",
                     fill="#111111")
        for v in {v[0]: v for f in panel_faces for v in f}.values():
            x, y = at(*v[3])
            dx = -14 if v[3][0] == 0 else 14
            dy = 18 if v[3][1] == 0 else -8
            svg.text(x + dx, y + dy, f"{name(named_vertices, v)} ({v[3][0]:g}, {v[3][1]:g})", size=12,
                     anchor="end" if dx < 0 else "start")
        svg.text(px + side / 2, top - 30, "faces " + " and ".join(face_name(named_vertices, f) for f in panel_faces),
                 size=14, anchor="middle", weight="bold")
    svg.text(60, top + side + 44, f"s runs right and t up: t = 0 is the picture's bottom row. The magenta "
             f"{key_rgb} around the moon is the key colour:", size=12)
    svg.text(60, top + side + 62, "each of its texels gets alpha 0, so a face shows nothing there. The corners "
             "1, 2, 3 mark where the labels start,", size=12)
    svg.text(60, top + side + 80, "at (" + "), (".join(f"{x}, {y}" for _, x, y in labels) +
             ") pixels from the top-left corner; the last is printed in the key colour and turns see-through too.",
             size=12)
    return svg.render()


def passes(calls):
    frame, _, named_vertices, faces = solid(calls)
    step = frame[0].step.replace("frame", "frame ")
    turn = rotations(named(frame, "glRotatef"))
    culls = [int(c.args[0]) for c in named(frame, "glCullFace")]
    alpha = faces[0][0][2]
    svg = Svg(940, 450, f"{PROGRAM}, {step}: the two culled passes",
              "The tetrahedron as the tumble turns it at this frame, drawn twice: the first pass culls the front "
              "faces and so draws the faces that look away, the second culls the back faces and draws those "
              "that look towards you, over the first.")
    k = 150.0
    def at(p, ox):
        q = apply(turn, p)
        return ox + q[0] * k, 250 - q[1] * k
    titles = {GL_FRONT: "glCullFace(GL_FRONT): the faces that look away", GL_BACK:
              "glCullFace(GL_BACK): the faces that look at you"}
    for n, cull in enumerate(culls):
        ox = 235.0 + n * 470
        svg.text(ox, 40, f"pass {n + 1}: {titles[cull]}", size=14, anchor="middle", weight="bold")
        for face in faces:
            points = [at(v[0], ox) for v in face]
            front = signed_area([(x, -y) for x, y in points]) > 0
            kept = front if cull == GL_BACK else not front
            svg.polygon(points, fill=rgb(centroid([v[1] for v in face])) if kept else "none",
                        opacity=0.5 if kept else None, stroke="#222" if kept else "#aaaaaa",
                        dash=None if kept else "4 4")
            if kept:
                cx, cy = centroid(points)
                svg.text(cx, cy + 5, face_name(named_vertices, face), size=13, anchor="middle", weight="bold")
        for position, (label, v) in named_vertices.items():
            x, y = at(position, ox)
            svg.circle(x, y, 5, fill=rgb(v[1]), stroke="#222")
            svg.text(x + 9, y - 7, label, size=13, weight="bold")
    svg.text(40, 410, f"At {step} every vertex has alpha {alpha:.4f}, the frame's opacity. Without a depth test "
             "the order alone decides what covers what:", size=12)
    svg.text(40, 428, "the far faces are drawn first, and the near faces are blended over them.", size=12)
    return svg.render()


# A frame whose tumble shows two faces towards the viewer and two away, none edge on.
PASSES_FRAME = 40


def draw(recordings, tree):
    calls = recordings.first_frame(PROGRAM)
    return {f"{PROGRAM}-tetrahedron.svg": tetrahedron(calls), f"{PROGRAM}-texture.svg": texture_picture(calls, tree),
            f"{PROGRAM}-passes.svg": passes(recordings.frame(PROGRAM, PASSES_FRAME))}
