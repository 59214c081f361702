// app/software_gl.h: the slower, driver-independent OpenGL (Mesa's software rasteriser) used
// when the graphics driver cannot give an OpenGL 3.3 context.
#pragma once

namespace zul {

// Makes the OpenGL library pick the software rasteriser; call before the window library starts.
void selectSoftwareGL();
// Mesa's software driver is installed (swrast_dri.so in a DRI driver folder).
bool softwareGLInstalled();
// Starts this program again with the single argument --software, without a shell.
// True when the new process started.
bool restartWithSoftwareGL();

}  // namespace zul
