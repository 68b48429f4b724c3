# kestova1's own parts of its manual page; man/kestova.1.in is the frame around them.
# The caption in romaji, long vowels spelt out, for output with no Japanese glyphs.
set(CAPTION_ROMAJI "OpenGL riyou sanpuru -- 2D no byouga")
set(DESCRIPTION [=[
.B kestova1
is the smallest of four OpenGL 1.1 teaching programs: a projection set once,
and on every frame a clear, a viewport, two primitives and a buffer swap.
.PP
On black, a white cross of 2-pixel lines marks the centre of the window.
A triangle with a red, a green and a blue corner turns counter-clockwise
by 0.1 radian a frame, its corner colours blended across its face.
The view volume is stretched over the whole drawing surface whatever its
shape, so on a window that is not square the corners move on an ellipse.
The window can be resized; the drawing follows at once.]=])
set(USAGE [=[
.PP
No other key and no mouse button does anything.]=])
