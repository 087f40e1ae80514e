// host_frame — turning video memory into a picture: 640x480 palette indices through the DAC
// into XRGB8888 pixels, or the RGBA bytes of a browser canvas. Used by the window's and the
// page's present paths and by the benchmarks.
#pragma once
#include <cstdint>

// rgb holds 640*480 pixels, row by row; DAC components v become 8 bits as v*4 + v/16.
void hostRenderFrame(uint32_t* rgb);
// Only the rows y0..y1 (inclusive) of rgb, the rest left as it is.
void hostRenderRows(uint32_t* rgb, int y0, int y1);
// Rows y0..y1 as RGBA bytes (r, g, b, 255 for each pixel), 640 * 4 bytes a row from rgba.
void hostRenderRowsRGBA(uint8_t* rgba, int y0, int y1);
