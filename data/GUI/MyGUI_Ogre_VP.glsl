#version 120
// worldViewProj places the GUI's quads on the screen (or flipped into a render target).
uniform mat4 worldViewProj;

varying vec4 guiColour;
varying vec2 guiUv;

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    guiColour = gl_Color;
    guiUv = gl_MultiTexCoord0.xy;
}
