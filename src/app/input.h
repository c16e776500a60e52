// The input and idle callbacks: the only writers of the view and the display toggles after start.
#pragma once

void onKeyboard(unsigned char key, int x, int y);
void onSpecialKey(int key, int x, int y);
void onMouseButton(int button, int state, int x, int y);
void onMouseDrag(int x, int y);
void onIdle();

// Escape quits; "z" and "Z" zoom; "c" and "n" switch the frames-per-second text and the normal lines.
void handleKey(int key);
// The arrow keys only redraw.
void handleSpecialKey(int key);
