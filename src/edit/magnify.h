// magnify — the magnified view with its read-outs, outlines and the edit loop of a stroke.
// Entry points: gInitMagVar, gCheckMagThings. Calls display/, edit/window, edit/ritkmd.
#pragma once

void gInitMagVar();      // draws the view frame and sets the view's start state
void gCheckMagThings();  // follows the pointer over the view and runs a stroke
