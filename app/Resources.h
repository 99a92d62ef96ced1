#pragma once
// The pictures (buttons, icon, splash) are compiled into the static app
// library, whose resource initialiser the linker would otherwise drop; every
// user of them calls this first. Calling it again does nothing.
void InitPlektrixResources();
