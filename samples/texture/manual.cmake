# kestova4's own parts of its manual page; man/kestova.1.in is the frame around them.
# The caption in romaji, long vowels spelt out, for output with no Japanese glyphs.
set(CAPTION_ROMAJI "OpenGL riyou sanpuru -- tekusucha + hantoumei")
set(DESCRIPTION [=[
.B kestova4
is one of four OpenGL 1.1 teaching programs.
At start it prints three labels, in white, black and magenta,
onto a picture of the moon whose background is exactly magenta,
and makes a texture of the result in which every pixel of exactly that
colour is transparent.
The picture is built into the program.
.PP
The texture rides on a tumbling tetrahedron whose corners tint it
white, red, green and blue.
Its opacity climbs over 255 frames and then drops to zero,
and its far faces are drawn before its near ones,
so the faces blend from back to front without a depth test.
The labelled picture itself shows in the top-left corner,
so you can compare it with the texture;
the magenta lettering is see-through on the solid.
The window can be resized; the drawing follows at once.]=])
set(USAGE [=[
.PP
No other key and no mouse button does anything.]=])
