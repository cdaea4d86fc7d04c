// Chooses between GPU and software rendering for GTK and WebKit.
#pragma once

namespace shell {

/// True when the machine exposes a GPU render node (/dev/dri/renderD*). Without one, OpenGL
/// would run on the CPU (llvmpipe), which is slower and far hungrier for memory than plain
/// software painting.
bool gpu_available();

/// Switches GTK to its software renderer unless the user chose one with GSK_RENDERER; call
/// before GTK initialises.
void prefer_software_renderer();

}  // namespace shell
