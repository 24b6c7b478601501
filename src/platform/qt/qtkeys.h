#pragma once
// The Qt side of the keyboard helpers of platform/os.h: text typed into the focused widget as
// its characters, the window or screen picture onto the clipboard. Lock keys read as off (the
// toolkit does not tell them).
namespace platform::qt {

void installqtkeys();

}  // namespace platform::qt
