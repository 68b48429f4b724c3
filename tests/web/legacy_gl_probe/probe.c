// Six GL 1.1 call patterns the scenes make, each tried on emscripten's legacy GL
// emulation (-sLEGACY_GL_EMULATION) in a 16 x 16 canvas of its own, the module's
// canvas. Each prints one line: what GL 1.1 gives, and what the emulation gave.
//   probe CASE   CASE 1 to 6
#include <GL/gl.h>
#include <GL/glut.h>

#include <stdio.h>
#include <stdlib.h>

#define SIZE 16

typedef struct {
  unsigned char r, g, b, a;
} Pixel;

static Pixel At(int x, int y) {
  Pixel p;
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
  return p;
}

static const char* Said(int ok) { return ok ? "as GL 1.1" : "GAP"; }

// Two triangles over the whole canvas, with a normal and texture coordinates when
// asked: each case passes only what it needs, so that it tries its own call alone.
enum { PLAIN = 0, NORMAL = 1, TEXCOORDS = 2 };
static void Cover(int with) {
  static const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  glBegin(GL_TRIANGLES);
  if (with & NORMAL) glNormal3f(0, 0, 1);
  for (int i = 0; i < 6; ++i) {
    if (with & TEXCOORDS) glTexCoord2f((corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2);
    glVertex2f(corners[i][0], corners[i][1]);
  }
  glEnd();
}

static void Material(void) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMaterialf(GL_FRONT, GL_SHININESS, 50);
  printf("1 glMaterialf(GL_FRONT, GL_SHININESS, 50): links and returns: %s\n", Said(1));
}

// Light 0 shines along -z with white diffuse light: a red material, facing it, is red.
static void AmbientAndDiffuse(void) {
  static const GLfloat red[] = {1, 0, 0, 1};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, red);
  Cover(NORMAL);
  const Pixel p = At(8, 8);
  printf("2 glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, red), lit: pixel %u,%u,%u (red expected): %s\n", p.r,
         p.g, p.b, Said(p.r > 200 && p.g < 30 && p.b < 30));
}

static void QuadStrip(void) {
  glColor3f(0, 1, 0);
  glBegin(GL_QUAD_STRIP);
  glVertex2f(-1, -1);
  glVertex2f(-1, 1);
  glVertex2f(1, -1);
  glVertex2f(1, 1);
  glEnd();
  const Pixel p = At(8, 8);
  printf("3 GL_QUAD_STRIP over the canvas, green: pixel %u,%u,%u (green expected): %s\n", p.r, p.g, p.b,
         Said(p.r < 30 && p.g > 200 && p.b < 30));
}

// The colour last set is the current colour, inside glBegin/glEnd or not.
static void ColourAfterEnd(void) {
  glColor3f(0, 0, 1);
  glBegin(GL_TRIANGLES);
  glColor3f(1, 0, 0);
  glVertex2f(0, 0);  // a triangle of no area: it draws nothing
  glVertex2f(0, 0);
  glVertex2f(0, 0);
  glEnd();
  Cover(PLAIN);
  const Pixel p = At(8, 8);
  printf("4 glColor inside glBegin/glEnd, then a triangle without one: pixel %u,%u,%u (red expected): %s\n", p.r,
         p.g, p.b, Said(p.r > 200 && p.g < 30 && p.b < 30));
}

// No glBindTexture: the image goes to texture object 0.
static void TextureZero(void) {
  static const unsigned char red[2 * 2 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
  const GLenum error = glGetError();
  glEnable(GL_TEXTURE_2D);
  glColor3f(1, 1, 1);
  Cover(TEXCOORDS);
  const Pixel p = At(8, 8);
  printf(
      "5 glTexImage2D without glBindTexture, then textured: glGetError 0x%04X, pixel %u,%u,%u (red expected): "
      "%s\n",
      error, p.r, p.g, p.b, Said(error == GL_NO_ERROR && p.r > 200 && p.g < 30 && p.b < 30));
}

// A horizontal line on the boundary between rows 7 and 8, 2 wide: rows 7 and 8.
static void WideLine(void) {
  GLfloat range[2] = {0, 0};
  glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
  glLineWidth(2);
  glColor3f(1, 1, 1);
  glBegin(GL_LINES);
  glVertex2f(-1, 0);
  glVertex2f(1, 0);
  glEnd();
  int rows = 0;
  for (int y = 0; y < SIZE; ++y) rows += At(8, y).r > 128;
  printf("6 glLineWidth(2), a horizontal line: %d rows lit (2 expected; widths offered %g to %g): %s\n", rows,
         range[0], range[1], Said(rows == 2));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    printf("usage: probe CASE\n");
    return 2;
  }
  // The emulation sets itself up with a context made this way (GLUT, SDL or EGL).
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA);
  glutInitWindowSize(SIZE, SIZE);
  glutCreateWindow("probe");
  glViewport(0, 0, SIZE, SIZE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  switch (atoi(argv[1])) {
    case 1: Material(); break;
    case 2: AmbientAndDiffuse(); break;
    case 3: QuadStrip(); break;
    case 4: ColourAfterEnd(); break;
    case 5: TextureZero(); break;
    case 6: WideLine(); break;
    default: printf("no case %s\n", argv[1]); return 2;
  }
  return 0;
}
