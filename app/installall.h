#pragma once
// The program's one ordered install of every seam and screen (see installall.cpp).
void installall();
