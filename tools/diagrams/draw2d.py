"""kestova1's diagram, from its recorded first frame: the cross and the triangle's
corners on their circle in clip space, and the same corners in the window's pixels
after the viewport."""
import math

from geometry import centroid
from recording import named, primitives
from svg import Svg, rgb

PROGRAM = "kestova1"
GL_LINES, GL_TRIANGLES = 1, 4


def corners_of(calls):
    """The triangle's corners as (x, y, colour), each with the colour set before it."""
    colour, out = None, []
    for c in calls:
        if c.name == "glColor3f":
            colour = c.args
        elif c.name == "glVertex2f":
            out.append((c.args[0], c.args[1], colour))
    return out


def mark_corners(svg, corners, points, dot, gap, label, lift=False):
    """Each corner at its point on the page: a dot of its colour, and label(x, y) gap
    pixels out from the triangle's centre; with lift, a label level with the centre
    (beside the cross's end) goes above it."""
    cx, cy = centroid(points)
    for (x, y, colour), (px, py) in zip(corners, points):
        svg.circle(px, py, dot, fill=rgb(colour), stroke="#222")
        dx, dy = px - cx, py - cy
        length = math.hypot(dx, dy)
        tx, ty = px + dx / length * gap, py + dy / length * gap + 4
        if lift and abs(dy) < 0.4 * length:
            ty -= 14
        svg.text(tx, ty, label(x, y), size=12, anchor="start" if dx > 0 else "end")


def draw(recordings, tree):
    calls = recordings.first_frame(PROGRAM)
    frame = [c for c in calls if c.step.startswith("frame")]
    step = frame[0].step
    prims = dict(primitives(frame))
    cross = [tuple(c.args) for c in prims[GL_LINES] if c.name == "glVertex2f"]
    corners = corners_of(prims[GL_TRIANGLES])
    _, _, width, height = (int(a) for a in named(frame, "glViewport")[0].args)
    radius = math.hypot(corners[0][0], corners[0][1])
    angle = math.atan2(corners[0][1], corners[0][0])

    svg = Svg(950, 450, f"{PROGRAM}, {step.replace('frame', 'frame ')}: the cross and the triangle in clip space and "
              "in the window",
              "Left: the square of clip space from -1 to 1, the cross along its axes, the circle of radius "
              f"{radius:.1f} and the triangle's red, green and blue corners with their coordinates. Right: the "
              f"same picture in the window's {width} by {height} pixels, where the circle becomes an ellipse.")
    # Clip space: 150 pixels of the drawing to a unit.
    k, ox, oy = 150.0, 220.0, 250.0
    def at(x, y):
        return ox + x * k, oy - y * k
    svg.text(ox, 30, "clip space: x and y from -1 to 1", size=15, anchor="middle", weight="bold")
    svg.text(ox, 50, "(glOrtho(-1, 1, -1, 1, -999, 999) maps z = 0 here)", size=12, anchor="middle")
    svg.rect(ox - k, oy - k, 2 * k, 2 * k, stroke="#999")
    svg.circle(ox, oy, radius * k, stroke="#888", dash="4 4")
    for (x1, y1), (x2, y2) in zip(cross[0::2], cross[1::2]):
        svg.line(*at(x1, y1), *at(x2, y2), stroke="#aaaaaa", width=2.0)
    for x, y in cross:
        px, py = at(x, y)
        svg.text(px + (8 if x >= 0 else -8) * (x != 0), py + (14 if y < 0 else -6) * (y != 0) + 4 * (y == 0),
                 f"({x:g}, {y:g})", size=11, anchor="start" if x > 0 else "end" if x < 0 else "middle",
                 fill="#666")
    points = [at(x, y) for x, y, _ in corners]
    svg.polygon(points, fill="#eeeeee", stroke="#444")
    # The first corner's angle, the turn of this frame.
    svg.line(ox, oy, *points[0], stroke="#444", dash="2 3")
    arc = 0.62 * radius * k
    svg.path(f"M {ox + arc:.2f},{oy:.2f} A {arc:.2f},{arc:.2f} 0 0 0 {ox + arc * math.cos(angle):.2f},"
             f"{oy - arc * math.sin(angle):.2f}", stroke="#444", width=1.5)
    svg.text(ox + arc - 6, oy + 16, f"a = {angle:.1f} rad", size=11, anchor="end")
    svg.text(ox + radius * k * math.cos(-0.6) + 6, oy + radius * k * math.sin(0.6) + 10,
             f"r = {radius:.1f}", size=11, fill="#666")
    mark_corners(svg, corners, points, 6, 16, lambda x, y: f"({x:.3f}, {y:.3f})", lift=True)

    # The window: glViewport maps -1..1 onto its pixels, y up from the bottom row.
    s, wx, wy = 0.75, 500.0, 100.0
    def pixel(x, y):
        return (x + 1) / 2 * width, (y + 1) / 2 * height
    def on_page(px, py):
        return wx + px * s, wy + (height - py) * s
    svg.text(wx + width * s / 2, 30, f"the window: glViewport(0, 0, {width}, {height})", size=15,
             anchor="middle", weight="bold")
    svg.text(wx + width * s / 2, 50, "in pixels, from the bottom-left corner", size=12, anchor="middle")
    svg.rect(wx, wy, width * s, height * s, fill="#f2f2f2", stroke="#999")
    svg.add("ellipse", {"cx": f"{wx + width * s / 2:.2f}", "cy": f"{wy + height * s / 2:.2f}",
                        "rx": f"{radius * width / 2 * s:.2f}", "ry": f"{radius * height / 2 * s:.2f}",
                        "fill": "none", "stroke": "#777777", "stroke_dasharray": "4 4"})
    for (x1, y1), (x2, y2) in zip(cross[0::2], cross[1::2]):
        svg.line(*on_page(*pixel(x1, y1)), *on_page(*pixel(x2, y2)), stroke="#aaaaaa", width=2.0)
    window_points = [on_page(*pixel(x, y)) for x, y, _ in corners]
    svg.polygon(window_points, fill="#dddddd", stroke="#444")
    mark_corners(svg, corners, window_points, 5, 14, lambda x, y: "({:.1f}, {:.1f})".format(*pixel(x, y)))
    svg.text(wx, wy + height * s + 24, f"the circle of radius {radius:.1f} becomes an ellipse whose radii are",
             size=12)
    svg.text(wx, wy + height * s + 40, f"{radius * width / 2:.0f} pixels across and {radius * height / 2:.0f} "
             "up and down", size=12)
    return {f"{PROGRAM}-clip-space.svg": svg.render()}
