# kestova3's own parts of its manual page; man/kestova.1.in is the frame around them.
# The caption in romaji, long vowels spelt out, for output with no Japanese glyphs.
set(CAPTION_ROMAJI "OpenGL riyou sanpuru -- raitingu, materiaru")
set(DESCRIPTION [=[
.B kestova3
is one of four OpenGL 1.1 teaching programs.
It shows four spheres of different materials, standing still,
lit by one directional light whose direction tumbles with the frame count.
.PP
Nine scroll bars to the right of the spheres set the red, green and blue,
each from 0 to 255, of the light's diffuse, specular and ambient colours,
three bars for each.
The label above each group of three shows its values,
such as
.ie '\*[.T]'utf8' \(lq拡散反射光：(255,255,255)\(rq
.el \(lqkakusan hanshakou:(255,255,255)\(rq
for the diffuse colour.
Every change of a bar relights the spheres at once by drawing one extra frame,
so the light tumbles faster while you drag a thumb.
The window has a fixed size.]=])
set(USAGE [=[
.SS The scroll bars
At start the drawing surface has the keyboard focus, and the arrow keys move nothing.
Tab moves the focus to the bars in order, top to bottom, and back to the surface;
Shift+Tab goes the other way.
A click on a bar gives it the focus and also does what the click does:
.TP
.B an arrow at either end
moves the bar by 1.
.TP
.B the trough beside the thumb
moves it by 10 towards the pointer;
held down, it keeps moving by 10 until the thumb reaches the pointer.
.TP
.B dragging the thumb
moves the bar with the pointer.
.PP
The bar that has the focus takes these keys:
.TP
.BR Left ", " Up
1 down.
.TP
.BR Right ", " Down
1 up.
.TP
.BR "Page Up" ", " "Page Down"
10 down, 10 up.
.TP
.BR Home ", " End
to 0, to 255.
.PP
Esc ends the program even while a bar has the focus.]=])
