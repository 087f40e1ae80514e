// textexp — the clip and the palette as source text: plain text, C, Pascal or assembler
// arrays ("BGI-Image Text", "PX-Bitmap Text", "RGB-Text"), dialect by the option textFil.
// Entry points: saveIMGText, savePXBText, saveRGBTxt, setTXTExt and the body writers.
// Calls display/mouse, ui/dialog, files/safefile, files/filhant, settings/config (options).
#pragma once
#include <cstdio>

// Savers: the file gFilhName; 0 written, 1 cannot create, 2 a write failed. A failure is
// reported with dialog 513 or 514, and "Nytt Försök" starts the save again.
int saveIMGText();          // the clip's image block
int savePXBText(int size);  // the first size bytes of the clip buffer (gReadPXBitmap's data)
int saveRGBTxt();           // the 256 palette colours

// Body writers: 0 written, 2 a formatted write failed.
int saveIMGStandardText(FILE* f);
int saveIMGCText(FILE* f, const char* name);
int saveIMGPascalText(FILE* f, const char* name);
int saveIMGAssemblerText(FILE* f, const char* name);
int savePXBStandardText(FILE* f, unsigned n);
int savePXBCText(FILE* f, const char* name, unsigned n);
int savePXBPascalText(FILE* f, const char* name, unsigned n);
int savePXBAssemblerText(FILE* f, const char* name, unsigned n);
int saveRGBStandardText(FILE* f);
int saveRGBCText(FILE* f, const char* name);
int saveRGBPascalText(FILE* f, const char* name);
int saveRGBAssemblerText(FILE* f, const char* name);

// The extension of the current textFil (".TXT", ".C", ".PAS", ".ASM") into dst (5 bytes).
void setTXTExt(char* dst);

// 1: the savers write a file ready to compile in the C, Pascal and assembler dialects: the
// heading lines as comments of the language, the array named by a valid identifier made from
// the file name, "const" in C, a length constant, and UTF-8 for the letters outside ASCII.
// 0 (the program): every byte as the text formats define them. pxconv's --compilable.
extern int gTextKompilerbar;
