"""A small SVG writer whose output depends only on what is drawn: numbers are
written with at most two decimals, attributes in the order given, so the same
drawing gives the same bytes on every machine."""
import html


def num(value):
    """A coordinate as the file holds it: two decimals at most, no "-0"."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def rgb(colour):
    """A GL colour (components 0 to 1) as an SVG colour."""
    r, g, b = (max(0, min(255, round(c * 255))) for c in colour[:3])
    return f"#{r:02x}{g:02x}{b:02x}"


def _attributes(style):
    out = []
    for key, value in style.items():
        if value is None:
            continue
        if isinstance(value, float):
            value = num(value)
        out.append(f' {key.rstrip("_").replace("_", "-")}="{html.escape(str(value))}"')
    return "".join(out)


class Svg:
    FONT = "DejaVu Sans, Verdana, sans-serif"

    def __init__(self, width, height, title, description):
        self.width, self.height = width, height
        self.title, self.description = title, description
        self.items = []
        self.arrow_colours = []

    def _arrow(self, stroke, wanted):
        """The end marker of an arrow in the stroke's colour (markers take no colour
        from the line that uses them in SVG 1.1)."""
        if not wanted:
            return None
        if stroke not in self.arrow_colours:
            self.arrow_colours.append(stroke)
        return f"url(#arrow{self.arrow_colours.index(stroke)})"

    def add(self, tag, style, body=None):
        if body is None:
            self.items.append(f"<{tag}{_attributes(style)}/>")
        else:
            self.items.append(f"<{tag}{_attributes(style)}>{body}</{tag}>")

    def line(self, x1, y1, x2, y2, stroke="#222", width=1.0, dash=None, arrow=False):
        self.add("line", {"x1": num(x1), "y1": num(y1), "x2": num(x2), "y2": num(y2), "stroke": stroke,
                          "stroke_width": num(width), "stroke_dasharray": dash,
                          "marker_end": self._arrow(stroke, arrow)})

    def polyline(self, points, stroke="#222", width=1.0, fill="none", dash=None, arrow=False, closed=False,
                 opacity=None):
        d = " ".join(f"{num(x)},{num(y)}" for x, y in points)
        self.add("polygon" if closed else "polyline",
                 {"points": d, "fill": fill, "fill_opacity": opacity, "stroke": stroke,
                  "stroke_width": num(width), "stroke_dasharray": dash,
                  "marker_end": self._arrow(stroke, arrow)})

    def polygon(self, points, fill, stroke="#222", width=1.0, opacity=None, dash=None):
        self.polyline(points, stroke=stroke, width=width, fill=fill, dash=dash, closed=True, opacity=opacity)

    def circle(self, cx, cy, r, fill="none", stroke="#222", width=1.0, dash=None, opacity=None):
        self.add("circle", {"cx": num(cx), "cy": num(cy), "r": num(r), "fill": fill, "fill_opacity": opacity,
                            "stroke": stroke, "stroke_width": num(width), "stroke_dasharray": dash})

    def rect(self, x, y, w, h, fill="none", stroke="#222", width=1.0, dash=None, opacity=None):
        self.add("rect", {"x": num(x), "y": num(y), "width": num(w), "height": num(h), "fill": fill,
                          "fill_opacity": opacity, "stroke": stroke, "stroke_width": num(width),
                          "stroke_dasharray": dash})

    def path(self, d, stroke="#222", width=1.0, fill="none", arrow=False, dash=None):
        self.add("path", {"d": d, "fill": fill, "stroke": stroke, "stroke_width": num(width),
                          "stroke_dasharray": dash, "marker_end": self._arrow(stroke, arrow)})

    def text(self, x, y, words, size=13, anchor="start", weight=None, fill="#222", italic=False):
        self.add("text", {"x": num(x), "y": num(y), "font_size": size, "text_anchor": anchor,
                          "font_weight": weight, "font_style": "italic" if italic else None, "fill": fill},
                 html.escape(words))

    def _markers(self):
        if not self.arrow_colours:
            return ""
        markers = "".join(
            f'<marker id="arrow{i}" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" markerHeight="7" '
            f'orient="auto"><path d="M0,0 L10,5 L0,10 z" fill="{colour}"/></marker>'
            for i, colour in enumerate(self.arrow_colours))
        return f"<defs>{markers}</defs>\n"

    def render(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}" font-family="{self.FONT}" role="img">\n'
                f"<title>{html.escape(self.title)}</title>\n<desc>{html.escape(self.description)}</desc>\n"
                + self._markers() +
                f'<rect x="0" y="0" width="{self.width}" height="{self.height}" fill="#ffffff"/>\n')
        return head + "\n".join(self.items) + "\n</svg>\n"
