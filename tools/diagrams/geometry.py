"""The arithmetic of GL's fixed transforms, in plain Python, for the diagrams: the
rotation glRotatef multiplies by, the viewport's mapping, and small vector helpers."""
import math


def rotation(degrees, x, y, z):
    """The 3 x 3 matrix glRotatef multiplies by: a turn about the axis (x, y, z),
    normalised, counter-clockwise when the axis points at the viewer."""
    length = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / length, y / length, z / length
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    t = 1 - c
    return [[x * x * t + c, x * y * t - z * s, x * z * t + y * s],
            [y * x * t + z * s, y * y * t + c, y * z * t - x * s],
            [x * z * t - y * s, y * z * t + x * s, z * z * t + c]]


def identity():
    return [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]


def multiply(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def rotations(calls):
    """The product of a run of glRotatef calls, in the order GL multiplies them."""
    m = identity()
    for c in calls:
        m = multiply(m, rotation(*c.args[:4]))
    return m


def sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def scale(a, k):
    return tuple(p * k for p in a)


def dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalise(a):
    return scale(a, 1 / math.sqrt(dot(a, a)))


def centroid(points):
    return tuple(sum(p[i] for p in points) / len(points) for i in range(len(points[0])))


def counter_clockwise_from_outside(corners, centre=(0.0, 0.0, 0.0)):
    """Whether corners, in the order given, run counter-clockwise seen from outside
    a solid around centre: their winding's normal points away from it."""
    n = cross(sub(corners[1], corners[0]), sub(corners[2], corners[0]))
    return dot(n, sub(centroid(corners), centre)) > 0


def signed_area(points):
    """Twice the signed area of a polygon in window coordinates (y up): positive when
    its corners run counter-clockwise, as GL's default front face."""
    return sum(points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
               for i in range(len(points)))
