// graph — the graphics device: the program's own BGI-style drawing library on the host's
// video memory. Viewport with optional clipping, colours, solid and user fill patterns
// anchored to screen coordinates, the extended write-mode bytes, lines, rectangles, bars,
// ellipses, arcs, flood fill, pixels, image blocks with 24 put operations and 8x8 text.
// Calls only host/.
#pragma once
#include <cstdint>

// Operation k = 8*c + r (putimage, write modes, text): r 0 copy, 1 XOR, 2 OR, 3 AND, 4..7 the
// same with the value inverted; c 0 both kinds written, 1 foreground only, 2 background only.
enum { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

enum { EMPTY_FILL = 0, SOLID_FILL = 1, USER_FILL = 12 };
enum { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };
enum { HORIZ_DIR = 0, VERT_DIR = 1 };
enum { grOk = 0, grNotDetected = -2, grInvalidMode = -10 };

struct viewporttype {
    int left, top, right, bottom;
    int clip;
};

struct fillsettingstype {
    int pattern;
    int color;
};

// Start and end.
int installuserdriver(const char* name, int (*detect)(void));
int registerfarbgidriver(void* driver);
unsigned setgraphbufsize(unsigned bufsize);
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult(void);
const char* grapherrormsg(int errorcode);
void closegraph(void);
int getmaxmode(void);  // after write mode 0x1E: the current line write mode
int getmaxx(void);
int getmaxy(void);

// State.
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* vp);
void setcolor(int color);
int getcolor(void);
void setfillstyle(int pattern, int color);
void setfillpattern(const char* upattern, int color);
void getfillpattern(char* pattern);
void getfillsettings(fillsettingstype* fs);
void setwritemode(int mode);
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);

// Drawing; coordinates relative to the viewport, rectangles inclusive.
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void arc(int x, int y, int stangle, int endangle, int radius);
void fillellipse(int x, int y, int xradius, int yradius);
void floodfill(int x, int y, int border);
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);

// Image blocks: 16-bit width-1, 16-bit height-1, then the pixels row by row.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Text with the installed 8x8 font.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);
void setfonttable(const uint8_t* glyphs);  // 256 glyphs of 8 bytes, bit 7 leftmost
