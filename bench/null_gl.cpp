// The four GL entry points DrawSphere calls, doing nothing, so that its arithmetic
// alone is timed. In a file of their own, so the compiler cannot drop the calls.
#include <GL/gl.h>

extern "C" {
void glBegin(GLenum) {}
void glEnd() {}
void glNormal3f(GLfloat, GLfloat, GLfloat) {}
void glVertex3f(GLfloat, GLfloat, GLfloat) {}
}
