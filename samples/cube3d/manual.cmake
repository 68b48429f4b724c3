# kestova2's own parts of its manual page; man/kestova.1.in is the frame around them.
# The caption in romaji, long vowels spelt out, for output with no Japanese glyphs.
set(CAPTION_ROMAJI "OpenGL riyou sanpuru -- 3D no sanpuru")
set(DESCRIPTION [=[
.B kestova2
is one of four OpenGL 1.1 teaching programs.
It shows fixed white axes and a cube with six coloured faces,
turning one degree a frame about its body diagonal.
The depth test makes the faces hide each other and the axes:
where the cube's surface lies behind the plane of the axes,
the axis lines show across it.
The window can be resized; the drawing follows at once.]=])
set(USAGE [=[
.PP
No other key and no mouse button does anything.]=])
