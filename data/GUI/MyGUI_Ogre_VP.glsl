#version 120
// The GUI's vertices arrive in clip space; render-to-texture passes flip y.
uniform float YFlipScale;

varying vec4 guiColour;
varying vec2 guiUv;

void main()
{
    gl_Position = vec4(gl_Vertex.x, gl_Vertex.y * YFlipScale, gl_Vertex.z, 1.0);
    guiColour = gl_Color;
    guiUv = gl_MultiTexCoord0.xy;
}
